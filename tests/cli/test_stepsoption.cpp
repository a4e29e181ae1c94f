// gauss-solve --steps: the step lists of the window's worked examples, text
// for text; the rows shown above 20 unknowns; the LaTeX document.
#include "documents/steptext.h"
#include "tests/cli/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::Case;
using testing::Outcome;
using testing::ScratchDir;
using testing::expectRun;
using testing::runGaussSolve;

// Each run pins the whole output byte for byte, so a change to one step's wording breaks several
// rows here. In the first system row 2 minus 1 × row 1 gives 0 1 2, the divisions by 1 leave the
// rows as they are, and back substitution starts at the last unknown: x2 = 2, then x1 = 3 − 1 × 2
// = 1.
TEST(GaussSolveSteps, WorkedExamples) {
    // A row reads: name, arguments, standard input, expected standard output, expected error
    // output, exit status. Status 0 is a solved run, 1 a failure while reading a cell or
    // calculating, 2 a bad option. A failing run still prints the steps made before the failure,
    // so its expected output is not empty.
    const Case cases[] = {
        {"n = 2", {"--steps"}, "1 1 3\n1 2 5\n",
         "# Исходная матрица, 2 × 3\n1\t1\t3\n1\t2\t5\n\n"
         "# Строка 2 := строка 2 − 1 × строка 1\n1\t1\t3\n0\t1\t2\n\n"
         "# Строка 1 := строка 1 : 1\n1\t1\t3\n0\t1\t2\n\n"
         "# Строка 2 := строка 2 : 1\n1\t1\t3\n0\t1\t2\n\n"
         "# x2 = 2\n\n"
         "# x1 := x1 − 1 × x2 = 1\n\n"
         "# x1 = 3 − 1 × x2 = 1\n\n"
         "x2=2\nx1=1\n",
         "", 0},
        {"n = 3", {"--steps=text"}, "1 1 1 6\n1 2 2 11\n1 2 3 14\n",
         "# Исходная матрица, 3 × 4\n1\t1\t1\t6\n1\t2\t2\t11\n1\t2\t3\t14\n\n"
         "# Строка 2 := строка 2 − 1 × строка 1\n1\t1\t1\t6\n0\t1\t1\t5\n1\t2\t3\t14\n\n"
         "# Строка 3 := строка 3 − 1 × строка 1\n1\t1\t1\t6\n0\t1\t1\t5\n0\t1\t2\t8\n\n"
         "# Строка 3 := строка 3 − 1 × строка 2\n1\t1\t1\t6\n0\t1\t1\t5\n0\t0\t1\t3\n\n"
         "# Строка 1 := строка 1 : 1\n1\t1\t1\t6\n0\t1\t1\t5\n0\t0\t1\t3\n\n"
         "# Строка 2 := строка 2 : 1\n1\t1\t1\t6\n0\t1\t1\t5\n0\t0\t1\t3\n\n"
         "# Строка 3 := строка 3 : 1\n1\t1\t1\t6\n0\t1\t1\t5\n0\t0\t1\t3\n\n"
         "# x3 = 3\n\n"
         "# x2 := x2 − 1 × x3 = 2\n\n"
         "# x2 = 5 − 1 × x3 = 2\n\n"
         "# x1 := x1 − 1 × x3 = 3\n\n"
         "# x1 := x1 − 1 × x2 = 1\n\n"
         "# x1 = 6 − 1 × x3 − 1 × x2 = 1\n\n"
         "x3=3\nx2=2\nx1=1\n",
         "", 0},
        // The warning is a step of its own; negative zero is written "0".
        {"zero on the diagonal, then solved, comma", {"--steps", "--separator=,"}, "1 1 3\n1 0 1\n",
         "# Исходная матрица, 2 × 3\n1\t1\t3\n1\t0\t1\n\n"
         "# Неверно заданна матрица: на диагонали нуль, строка 2\n\n"
         "# Строка 2 := строка 2 − 1 × строка 1\n1\t1\t3\n0\t-1\t-2\n\n"
         "# Строка 1 := строка 1 : 1\n1\t1\t3\n0\t-1\t-2\n\n"
         "# Строка 2 := строка 2 : (-1)\n1\t1\t3\n0\t1\t2\n\n"
         "# x2 = 2\n\n# x1 := x1 − 1 × x2 = 1\n\n# x1 = 3 − 1 × x2 = 1\n\n"
         "x2=2\nx1=1\n",
         "gauss-solve: Неверно заданна матрица, строка 2\n", 0},
        {"n = 1, a fraction", {"--steps"}, "2 5\n",
         "# Исходная матрица, 1 × 2\n2\t5\n\n# Строка 1 := строка 1 : 2\n1\t2.5\n\n# x1 = 2.5\n\nx1=2.5\n", "", 0},
        {"zero on the diagonal, then division by zero", {"--steps"}, "0 1 2\n1 1 3\n",
         "# Исходная матрица, 2 × 3\n0\t1\t2\n1\t1\t3\n\n"
         "# Неверно заданна матрица: на диагонали нуль, строка 1\n\n"
         "# Ошибка при вычитании строки 1 из строки 2 (на диагонали строки 1 нуль):"
         " Floating point division by zero.\n\n",
         "gauss-solve: Неверно заданна матрица, строка 1\ngauss-solve: Floating point division by zero.\n", 1},
        {"singular: 0/0 in the normalisation", {"--steps"}, "1 2 3\n2 4 6\n",
         "# Исходная матрица, 2 × 3\n1\t2\t3\n2\t4\t6\n\n"
         "# Строка 2 := строка 2 − 2 × строка 1\n1\t2\t3\n0\t0\t0\n\n"
         "# Строка 1 := строка 1 : 1\n1\t2\t3\n0\t0\t0\n\n"
         "# Ошибка при делении строки 2 (делитель равен нулю): Invalid floating point operation.\n\n",
         "gauss-solve: Invalid floating point operation.\n", 1},
        // The row divided up to the failing column is shown as it was left.
        {"overflow inside a row", {"--steps"}, "1e-300 1e10\n",
         "# Исходная матрица, 1 × 2\n1E-300\t10000000000\n\n"
         "# Ошибка при делении строки 1, столбец 2: Floating point overflow.\n1\t10000000000\n\n",
         "gauss-solve: Floating point overflow.\n", 1},
        {"a cell that is not a number", {"--steps"}, "1 x 3\n1 2 5\n",
         "# Ошибка в ячейке исходной матрицы: строка 1, столбец 2: 'x' is not a valid floating point value.\n\n",
         "gauss-solve: -:1: ячейка 2: 'x' is not a valid floating point value.\n", 1},
        {"forward pass only", {"--steps", "--only-triangular"}, "2 5\n",
         "# Исходная матрица, 1 × 2\n2\t5\n\n# Строка 1 := строка 1 : 2\n1\t2.5\n\n1\t2.5\n", "", 0},
        {"a format that does not exist", {"--steps=pdf"}, "2 5\n", "",
         "gauss-solve: вид хода решения «pdf» не годится: нужен text, full, latex, latex-full или html\n"
         "Попробуйте «gauss-solve --help» для получения более подробного описания.\n",
         2},
    };
    // No row here sets env, which follows the status in Case, so these runs add nothing to the
    // environment.
    for (const Case &c : cases) expectRun(c, runGaussSolve(c.args, c.input, c.env));
}

// The system is the first worked example, which solves with status 0, so status 3 can come only
// from the output side.
TEST(GaussSolveSteps, OutputThatCannotBeWritten) {
    // The last argument is where standard output goes. On Linux /dev/full accepts being opened and
    // fails each write with ENOSPC, which gives the "No space left on device" text.
    const Outcome run = runGaussSolve({"--steps"}, "1 1 3\n1 2 5\n", {}, "/dev/full");
    EXPECT_EQ(run.err, "gauss-solve: стандартный вывод: No space left on device\n");
    EXPECT_EQ(run.status, 3);
}

// A diagonal system of 21 unknowns: each step prints only the row it changed,
// unless whole matrices are asked for.
TEST(GaussSolveSteps, ChangedRowsAboveTwentyUnknowns) {
    std::string system;
    for (int r = 0; r < 21; ++r) {
        for (int c = 0; c <= 21; ++c) system.append(c ? " " : "").append(c == r ? "2" : c == 21 ? "4" : "0");
        system += '\n';
    }
    const Outcome rows = runGaussSolve({"--steps"}, system);
    ASSERT_EQ(rows.status, 0) << rows.err;
    const std::string twos = "0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t2\t4\n";
    EXPECT_NE(rows.out.find("# Строка 21 := строка 21 − 0 × строка 20\n" + twos + "\n# Строка 1 := строка 1 : 2\n"),
              std::string::npos);
    EXPECT_NE(rows.out.find("# Исходная матрица, 21 × 22\n"), std::string::npos);

    const Outcome full = runGaussSolve({"--steps=full"}, system);
    ASSERT_EQ(full.status, 0) << full.err;
    const std::size_t step = full.out.find("# Строка 21 := строка 21 − 0 × строка 20\n");
    ASSERT_NE(step, std::string::npos);
    const std::size_t next = full.out.find("\n\n", step);
    std::size_t lines = 0;
    for (std::size_t i = step; i < next; ++i) lines += full.out[i] == '\n';
    EXPECT_EQ(lines, 21u); // the title's line ends the first of 21 + 1 lines
}

// The LaTeX document compiles with a basic TeX installation unchanged.
TEST(GaussSolveSteps, LatexDocument) {
    // The comma separator applies to input and output alike: 0,5 is read as a half and comes back
    // as 0{,}5, where the braces stop TeX from adding a space after the comma in math. Row 2
    // becomes 1−1, 0.5−1, 1−3, that is 0, −0.5, −2.
    const Outcome run = runGaussSolve({"--steps=latex", "--separator=,"}, "1 1 3\n1 0,5 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string &tex = run.out;
    EXPECT_TRUE(tex.starts_with("\\documentclass[a4paper]{article}\n")) << tex;
    EXPECT_TRUE(tex.ends_with("\\end{document}\n")) << tex;
    EXPECT_EQ(tex.find("x2="), std::string::npos); // the document is the whole output
    // The step's words, then its matrix: the changed row bold, the pivot row italic.
    EXPECT_NE(tex.find("% Строка 2 := строка 2 − 1 × строка 1\n"
                       "\\words{Строка 2 := строка 2 \\ensuremath{-} 1 \\ensuremath{\\times} строка 1\\par}"
                       "{{\\centering $R_{2} - 1\\,R_{1}$\\par}}\n"
                       "\\begin{center}\\fit{$\\left(\\begin{array}{rr|r}\n\\mathit{1} & \\mathit{1} & "
                       "\\mathit{3} \\\\\n"
                       "\\mathbf{0} & \\mathbf{-0{,}5} & \\mathbf{-2}\n\\end{array}\\right)$}\\end{center}"),
              std::string::npos)
        << tex;
    const Outcome help = runGaussSolve({"--help"}, "");
    EXPECT_NE(help.out.find("--steps[=ВИД]"), std::string::npos);
    EXPECT_NE(help.out.find("только строки, изменённые шагом"), std::string::npos);

    ScratchDir dir;
    dir.write("steps.tex", tex);
    // The cd keeps the files pdflatex writes inside the scratch directory. In nonstopmode it does
    // not wait for the keyboard, and -halt-on-error turns the first TeX error into a non-zero
    // status; without these two a broken document could hang the test or go unnoticed.
    const std::string command =
        "cd '" + dir.path() + "' && pdflatex -interaction=nonstopmode -halt-on-error steps.tex > log.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << dir.read("log.txt");
    // The signature is checked as well as the status, because LaTeX also ends with status 0 when a
    // document yields no pages and so no PDF.
    EXPECT_TRUE(dir.read("steps.pdf").starts_with("%PDF"));

    // As a TeX without Cyrillic fonts sees a whole handout, the check in it.
    const Outcome handout = runGaussSolve({"--steps=latex", "--check"}, "2 1 -1 8\n-3 -1 2 -11\n-2 1 2 -3\n");
    ASSERT_EQ(handout.status, 0) << handout.err;
    std::string bare = handout.out;
    const std::string probe = "\\IfFileExists{t2aenc.def}";
    // The assertion guards the replace below, which would throw std::out_of_range for a position
    // of npos.
    ASSERT_NE(bare.find(probe), std::string::npos);
    // A file name that TeX cannot find sends \IfFileExists into its other branch, so the fallback
    // is compiled even on a machine that has the Cyrillic fonts.
    bare.replace(bare.find(probe), probe.size(), "\\IfFileExists{no-such-encoding.def}");
    // A second directory keeps the auxiliary files of the first compilation, which used the other
    // branch, from being read here.
    ScratchDir other;
    other.write("steps.tex", bare);
    const std::string again =
        "cd '" + other.path() + "' && pdflatex -interaction=nonstopmode -halt-on-error steps.tex > log.txt 2>&1";
    EXPECT_EQ(std::system(again.c_str()), 0) << other.read("log.txt");
}

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// A system of n equations, row by row, from cell(i, k), k = n + 1 the right-hand side.
template <class Cell>
std::string systemOf(int n, Cell cell) {
    std::string text;
    for (int i = 1; i <= n; ++i) {
        for (int k = 1; k <= n + 1; ++k) text.append(k > 1 ? " " : "").append(cell(i, k));
        text += '\n';
    }
    return text;
}

// Seventeen significant digits are enough for any finite double to be read back unchanged. The
// text is often longer than it need be: 1.0 / 3 gives 0.33333333333333331.
std::string shortest(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string hilbert(int n) {
    // With i and k counted from 1 the top left entry is 1/1, and for n = 8 the bottom right one is
    // 1/15. The 1.0 keeps the division from being done in integers, which would give 0 for all
    // entries but the first.
    return systemOf(n, [n](int i, int k) { return k > n ? std::string("1") : shortest(1.0 / (i + k - 1)); });
}

// Numbers of 15 significant digits, of either sign, up to 1000.
std::string random15(int n, unsigned seed) {
    // The fixed seed repeats the same system on each run. The standard fixes the engine's sequence
    // but not how the distribution maps it, so another standard library may give other numbers for
    // the same seed.
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(-1000, 1000);
    // The indices are ignored, and the generator is captured by reference so that each cell moves
    // it on; a copy made per call would repeat one number throughout.
    return systemOf(n, [&](int, int) {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", uniform(random));
        return std::string(text);
    });
}

// Diagonal 2, right-hand side 4: every elimination subtracts 0 x a row.
std::string diagonal(int n) {
    // Each unknown comes out as 4 : 2 = 2. For n = 2 the text is "2 0 4" and "0 2 4", one row to a
    // line.
    return systemOf(n, [n](int i, int k) { return k > n ? std::string("4") : std::string(i == k ? "2" : "0"); });
}

// Compiles tex in dir; returns pdflatex's status, its log in log.
int compile(const ScratchDir &dir, const std::string &tex, std::string *log) {
    // pdflatex names its log after the input, so this name must agree with handout.log below. The
    // console output goes to out.txt, which the caller prints when the compilation fails.
    dir.write("handout.tex", tex);
    const std::string command =
        "cd '" + dir.path() + "' && pdflatex -interaction=nonstopmode -halt-on-error handout.tex > out.txt 2>&1";
    const int status = std::system(command.c_str());
    *log = dir.read("handout.log");
    // This is the value of std::system, not always the bare exit code; the callers compare it with
    // 0 alone.
    return status;
}

// The lines of the log that report a line wider than the text by more than 1 pt.
std::vector<std::string> overfull(const std::string &log) {
    std::vector<std::string> found;
    // From "Overfull \hbox (12.3pt too wide) in paragraph" the group takes 12.3, and the tail of
    // the pattern keeps the rest of the line for the failure message.
    const std::regex line(R"(Overfull \\hbox \(([0-9.]+)pt too wide\)[^\n]*)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        if (std::stod((*it)[1].str()) > 1) found.push_back(it->str());
    // The strings are copies, so they stay valid after the log they were found in is gone.
    return found;
}

// What --check adds to the usual output: the lines after the empty line.
std::string checkLines(const std::string &system, const std::string &separator = ".") {
    // This run has no --steps, so the first empty line in its output is the one between the answer
    // and the check. The separator must be the one used for the document it is compared with, or
    // the numbers would differ in text.
    const Outcome plain = runGaussSolve({"--check", "--separator=" + separator}, system);
    const std::size_t gap = plain.out.find("\n\n");
    // Skipping two characters drops both line breaks. Output with no empty line gives an empty
    // string, which the handout test rejects before it goes on.
    return gap == std::string::npos ? std::string() : plain.out.substr(gap + 2);
}

// A handout a teacher prints: it compiles, nothing runs past the margin, the
// answer is there and, with --check, every line of the check, inside the
// document.
TEST(GaussSolveSteps, HandoutsCompileWithinTheMargins) {
    const struct {
        const char *name;
        std::string system;
    } cases[] = {
        {"3 x 3", "2 1 -1 8\n-3 -1 2 -11\n-2 1 2 -3\n"},
        {"Hilbert 8 x 8", hilbert(8)},
        {"12 x 12 of 15 digits", random15(12, 2026)},
    };
    for (const auto &c : cases) {
        const std::string lines = checkLines(c.system);
        ASSERT_FALSE(lines.empty()) << c.name;
        for (const bool check : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (check ? ", --check" : ""));
            std::vector<std::string> args{"--steps=latex"};
            if (check) args.push_back("--check");
            const Outcome run = runGaussSolve(args, c.system);
            ASSERT_EQ(run.status, 0) << run.err;
            const std::string &tex = run.out;
            EXPECT_TRUE(tex.ends_with("\n\\end{document}\n"));
            EXPECT_EQ(tex.find("\\end{document}"), tex.size() - 15) << "one end, the last line";
            const std::size_t answer = tex.find("\\section*{Ответ}");
            EXPECT_NE(answer, std::string::npos);
            EXPECT_NE(tex.find("$x_{1} = ", answer), std::string::npos);
            const std::size_t checked = tex.find("\\section*{Проверка}");
            EXPECT_EQ(checked != std::string::npos, check);
            if (check) {
                EXPECT_LT(answer, checked);
                // The unknowns in the table, each a row of its own; every
                // line after them in the comment above its paragraph.
                const std::size_t table = tex.find("\\begin{longtable}", checked);
                ASSERT_NE(table, std::string::npos);
                std::size_t from = table;
                std::size_t at = 0;
                for (std::smatch unknown; std::regex_search(lines.begin() + std::ptrdiff_t(at), lines.end(), unknown,
                                                            std::regex(R"(^x([0-9]+)=[^\n]*\n)"),
                                                            std::regex_constants::match_continuous);
                     at += std::size_t(unknown.length(0))) {
                    const std::size_t row = tex.find("\n$x_{" + unknown[1].str() + "}$ & ", from);
                    ASSERT_NE(row, std::string::npos) << unknown[0];
                    from = row + 1;
                }
                ASSERT_GT(at, 0u) << lines;
                from = tex.find("\\end{longtable}", from);
                ASSERT_NE(from, std::string::npos);
                while (at < lines.size()) {
                    std::string line = lines.substr(at, lines.find('\n', at) - at);
                    at += line.size() + 1;
                    // A negative number's sign and an exponent's are minus signs.
                    line = std::regex_replace(line, std::regex(R"((^|[ (=:;\t\[])-([0-9]))"), "$1−$2");
                    line = std::regex_replace(line, std::regex(R"(([0-9]E)-([0-9]))"), "$1−$2");
                    for (std::size_t tab; (tab = line.find('\t')) != std::string::npos;) line.replace(tab, 1, "\\x09");
                    // A fraction of more than 40 characters by its value and its length.
                    std::string pattern = std::regex_replace(line, std::regex(R"([\\^$.|?*+()\[\]{}])"), R"(\$&)");
                    pattern = std::regex_replace(pattern, std::regex(R"(=(−?)[0-9/]{41,})"),
                                                 R"( ≈ $1[0-9]+([.][0-9]+)?(E−?[0-9]+)? \(дробь из [0-9]+ знак(а|ов)?\))");
                    std::smatch found;
                    const std::string rest = tex.substr(from);
                    ASSERT_TRUE(std::regex_search(rest, found, std::regex("\n% " + pattern + "\n\\\\words\\{")))
                        << line;
                    from += std::size_t(found.position(0));
                }
            }
            ScratchDir dir;
            std::string log;
            ASSERT_EQ(compile(dir, tex, &log), 0) << dir.read("out.txt");
            EXPECT_TRUE(dir.read("handout.pdf").starts_with("%PDF"));
            EXPECT_EQ(overfull(log), std::vector<std::string>{});
        }
    }
}

// A wide matrix comes in parts of as many columns as fit at a readable
// size, not shrunk to the page's width: every number of the PDF is at least
// 0.8 of the size of the words around it (their boxes as pdftotext reads
// them), in a Hilbert 8 x 8 of 17-digit cells and a 20 x 20 system.
TEST(GaussSolveSteps, MatricesReadableAtAnySize) {
    const struct {
        const char *name;
        std::string system;
    } cases[] = {
        {"Hilbert 8 x 8", hilbert(8)},
        {"20 x 20 of 15 digits", random15(20, 7)},
    };
    const std::regex word(R"re(<word xMin="[0-9.]+" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    const std::regex number(R"([−-]?[0-9][0-9.,E−-]{3,})");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = runGaussSolve({"--steps=latex"}, c.system);
        ASSERT_EQ(run.status, 0) << run.err;
        ScratchDir dir;
        std::string log;
        ASSERT_EQ(compile(dir, run.out, &log), 0) << dir.read("out.txt");
        ASSERT_EQ(std::system(("cd '" + dir.path() + "' && pdftotext -bbox handout.pdf words.html").c_str()), 0);
        const std::string words = dir.read("words.html");
        double text = 0, smallest = 1e9;
        std::string smallestWord;
        std::size_t numbers = 0;
        for (auto it = std::sregex_iterator(words.begin(), words.end(), word); it != std::sregex_iterator(); ++it) {
            const double height = std::stod((*it)[2].str()) - std::stod((*it)[1].str());
            const std::string shown = (*it)[3].str();
            if (shown == "Исходная") text = height;
            if (!std::regex_match(shown, number)) continue;
            ++numbers;
            if (height < smallest) smallest = height, smallestWord = shown;
        }
        ASSERT_GT(text, 0) << "the first step's title";
        EXPECT_GT(numbers, 100u);
        EXPECT_GE(smallest, 0.8 * text - 0.05) << smallestWord;
    }
}

// Eliminations by a multiplier of 0 change nothing: a run of them is one
// line with no matrix, in LaTeX and HTML; the text lists each as before.
TEST(GaussSolveSteps, EliminationsByZeroFolded) {
    // Row 3 by rows 1 and 2, row 4 by rows 1 and 2: a run of four.
    const std::string twoRows = "2 1 1 1 5\n4 3 1 1 9\n0 0 2 0 2\n0 0 1 2 3\n";
    // Row 3 by row 1; row 4 by rows 1 to 3.
    const std::string oneRow = "2 1 1 1 5\n4 3 1 1 9\n0 1 2 0 3\n0 0 0 2 2\n";
    // Eliminations go row by row, which decides what forms a run. In the second system row 3 minus
    // 1 × row 2 stands between the zero steps of row 3 and those of row 4, so two separate lines
    // appear. For diagonal(6) the 1 + 2 + 3 + 4 + 5 = 15 zero steps make one line.
    const struct {
        const char *format;
        std::string system;
        std::vector<std::string> lines; // in order
    } cases[] = {
        {"latex", twoRows,
         {"\\words{Строка 2 := строка 2 \\ensuremath{-} 2 \\ensuremath{\\times} строка 1\\par}",
          "\\words{Строки 3, 4 не меняются: множители равны 0\\par}{{\\centering $R_{i} - 0\\,R_{k},\\ i = 3,\\ "
          "4$\\par}}\n\n% Строка 4 := строка 4 − 0.5 × строка 3\n"}},
        {"html", twoRows,
         {"<p>Строка 2 := строка 2 − 2 × строка 1</p>",
          "</table>\n<p>Строки 3, 4 не меняются: множители равны 0</p>\n<p>Строка 4 := строка 4 − 0.5 × строка 3</p>"}},
        {"latex", oneRow,
         {"\\words{Строка 3 не меняется: множитель при строке 1 равен 0\\par}{{\\centering $R_{i} - 0\\,R_{k},\\ i = "
          "3$\\par}}\n\n% Строка 3 := строка 3 − 1 × строка 2\n",
          "\\words{Строка 4 не меняется: множители при строках 1\\textendash{}3 равны 0\\par}{{\\centering $R_{i} - "
          "0\\,R_{k},\\ i = 4$\\par}}\n\n% Строка 1 := строка 1 : 2\n"}},
        {"html", oneRow,
         {"</table>\n<p>Строка 3 не меняется: множитель при строке 1 равен 0</p>\n"
          "<p>Строка 3 := строка 3 − 1 × строка 2",
          "</table>\n<p>Строка 4 не меняется: множители при строках 1–3 равны 0</p>\n<p>Строка 1 := строка 1 : 2</p>"}},
        // A long run names its rows as a range.
        {"html", diagonal(6),
         {"</table>\n<p>Строки 2–6 не меняются: множители равны 0</p>\n<p>Строка 1 := строка 1 : 2</p>"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + "\n" + c.system);
        const Outcome run = runGaussSolve({std::string("--steps=") + c.format}, c.system);
        ASSERT_EQ(run.status, 0) << run.err;
        std::size_t from = 0;
        for (const std::string &line : c.lines) {
            const std::size_t at = run.out.find(line, from);
            ASSERT_NE(at, std::string::npos) << line << "\n" << run.out;
            // Moving past the match makes the expected pieces appear in order and without overlap.
            from = at + line.size();
        }
        // No zero elimination may keep a line of its own. The leading space lets multipliers such
        // as 10 pass, and the LaTeX output is covered too, because its comment lines carry the
        // step's words with a plain × sign.
        EXPECT_FALSE(has(run.out, " 0 × строка")) << run.out;
    }
    const Outcome text = runGaussSolve({"--steps"}, twoRows);
    EXPECT_TRUE(has(text.out, "# Строка 3 := строка 3 − 0 × строка 1\n2\t1\t1\t1\t5\n"));
    EXPECT_TRUE(has(text.out, "# Строка 4 := строка 4 − 0 × строка 2\n"));
}

// The system at the top: signs folded, a coefficient 1 and a term 0 left
// out, numbers as the program writes them with its separator.
TEST(GaussSolveSteps, SystemAtTheTop) {
    const struct {
        std::string row, latex, html;
    } cases[] = {
        {"2 1 -1 8", "2x_{1} & {}+{} & x_{2} & {}-{} & x_{3} & = & 8 \\\\",
         "2x<sub>1</sub> + x<sub>2</sub> − x<sub>3</sub> = 8"},
        {"-1 0 -2,5 -3", "-x_{1} &  &  & {}-{} & 2{,}5x_{3} & = & -3 \\\\",
         "−x<sub>1</sub> − 2,5x<sub>3</sub> = −3"},
        {"0 -1 1e-20 0", " & - & x_{2} & {}+{} & 1\\mathrm{E}{-}20x_{3} & = & 0 \\\\",
         "−x<sub>2</sub> + 1E−20x<sub>3</sub> = 0"},
        {"0 0 0 1", "0 &  &  &  &  & = & 1 \\\\", "0 = 1"},
        // As typed: trailing zeros kept, the decimal mark the document's, "+" as the sign it is.
        {"0,003000 -0 1,50 -0", "0{,}003000x_{1} &  &  & {}+{} & 1{,}50x_{3} & = & -0 \\\\",
         "0,003000x<sub>1</sub> + 1,50x<sub>3</sub> = −0"},
        {"1E5 +3 -1,0e+2 +0,10", "1\\mathrm{E}5x_{1} & {}+{} & 3x_{2} & {}-{} & 1{,}0\\mathrm{E}{+}2x_{3} & = & 0{,}10 \\\\",
         "1E5x<sub>1</sub> + 3x<sub>2</sub> − 1,0E+2x<sub>3</sub> = 0,10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const std::string system = "1 1 1 3\n" + c.row + "\n1 2 4 7\n";
        const Outcome latex = runGaussSolve({"--steps=latex", "--separator=,"}, system);
        EXPECT_TRUE(has(latex.out, "\\\\\n" + c.latex + "\nx_{1} & {}+{} & 2x_{2}"))
            << latex.out.substr(0, 1200);
        const Outcome html = runGaussSolve({"--steps=html", "--separator=,"}, system);
        EXPECT_TRUE(has(html.out, "<br>\n" + c.html + "<br>\n")) << html.out.substr(0, 1200);
    }
}

// Above 12 unknowns a document shows the rows each step changed and says
// so; above 40, LaTeX only when asked for by latex-full.
TEST(GaussSolveSteps, LargeSystemsInDocuments) {
    const Outcome twelve = runGaussSolve({"--steps=latex"}, diagonal(12));
    ASSERT_EQ(twelve.status, 0) << twelve.err;
    EXPECT_FALSE(has(twelve.out, "показаны только строки"));
    EXPECT_TRUE(has(twelve.out, "\\begin{center}\\fit{$\\left(\\begin{array}"));

    for (const auto &[n, unknowns] : {std::pair{13, "13 неизвестных"}, std::pair{21, "21 неизвестная"},
                                      std::pair{22, "22 неизвестных"}}) {
        const std::string cut = std::string("В системе ") + unknowns +
                                ": матрица целиком не поместилась бы на страницу, поэтому после каждого шага показаны "
                                "только строки, которые он изменил.";
        for (const char *format : {"--steps=latex", "--steps=html"}) {
            const Outcome run = runGaussSolve({format}, diagonal(n));
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(has(run.out, cut)) << format << ' ' << n;
        }
    }
    const Outcome thirteen = runGaussSolve({"--steps=latex"}, diagonal(13));
    // A row of 14 numbers in two parts of its columns, one under the other,
    // the right-hand side after the bar.
    EXPECT_TRUE(has(thirteen.out, "\\words{Строка 13 := строка 13 : 2\\par}{{\\centering $R_{13} : 2$\\par}}\n"
                                      "\\begin{center}\\fit{$\\begin{array}{@{}l@{}}\n"
                                      "R_{13}\\,[k = 1\\ldots 7] = \\left(\\begin{array}{rrrrrrr}\n"
                                      "\\mathbf{0} & \\mathbf{0} & \\mathbf{0} & \\mathbf{0} & \\mathbf{0} & \\mathbf{0} & "
                                      "\\mathbf{0}\n\\end{array}\\right) \\\\[1ex]\n"
                                      "R_{13}\\,[k = 8\\ldots 14] = \\left(\\begin{array}{rrrrrr|r}\n"
                                      "\\mathbf{0} & \\mathbf{0} & \\mathbf{0} & \\mathbf{0} & \\mathbf{0} & \\mathbf{1} & "
                                      "\\mathbf{2}\n\\end{array}\\right)\n\\end{array}$}\\end{center}\n"))
        // The matrix as read, 13 rows: parts of their own, columns of one width.
        << thirteen.out;
    EXPECT_TRUE(has(thirteen.out, "\\settowidth{\\cellwidth}{$\\mathbf{2}$}\n\\begin{center}\\fit{$A\\,[k = 1\\ldots 7] = "
                                      "\\left(\\begin{array}{NNNNNNN}\n"));

    const Outcome forty = runGaussSolve({"--steps=latex"}, diagonal(40));
    EXPECT_EQ(forty.status, 0) << forty.err;
    // «из 41 уравнения», «из 42 уравнений»: the count agrees.
    for (const auto &[n, equations] : {std::pair{41, "41 уравнения"}, std::pair{42, "42 уравнений"},
                                       std::pair{45, "45 уравнений"}, std::pair{51, "51 уравнения"}}) {
        const Case refused{"refused", {"--steps=latex"}, diagonal(n), "",
                           std::string("gauss-solve: -: ход решения системы из ") + equations +
                               " в LaTeX занял бы сотни страниц: --steps=latex пишет его до 40 уравнений, весь "
                               "документ при любом n — --steps=latex-full\n",
                           2};
        expectRun(refused, runGaussSolve(refused.args, refused.input));
    }
    const Outcome full = runGaussSolve({"--steps=latex-full", "--check"}, diagonal(41));
    EXPECT_EQ(full.status, 0) << full.err;
    EXPECT_TRUE(has(full.out, "\\section*{Проверка}"));
    EXPECT_TRUE(full.out.ends_with("$x_{1} = 2$\n\n\\words{\\section*{Проверка}}{}\n") ||
                full.out.ends_with("\\end{document}\n"));
    const Outcome html = runGaussSolve({"--steps=html"}, diagonal(41));
    EXPECT_EQ(html.status, 0) << html.err;
}

// Numbers of `digits` random digits, exponents from -300 to 300.
std::string wideRange(int n, int digits, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> digit(0, 9), exponent(-300, 300);
    return systemOf(n, [&](int, int) {
        std::string text = std::to_string(1 + digit(random) % 9) + ".";
        for (int d = 1; d < digits; ++d) text += char('0' + digit(random));
        return text + "E" + std::to_string(exponent(random));
    });
}

// The longest line of text.
std::size_t longestLine(const std::string &text) {
    std::size_t longest = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        longest = std::max(longest, end - at);
        at = end + 1;
    }
    return longest;
}

// Documents of what once broke pdflatex (a line over its buffer, a matrix
// over its memory): each compiles, no line of it is long, and the text read
// back from the PDF is the Russian typed.
TEST(GaussSolveSteps, HostileDocumentsCompile) {
    const struct {
        const char *name;
        std::vector<std::string> args;
        std::string system;
        std::vector<std::string> words; // in the PDF's text
    } cases[] = {
        {"a failing cell of 14500 characters", {"--steps=latex", "--check"},
         "1 " + std::string(14499, '7') + "x 3\n1 2 5\n",
         {"Ошибка в ячейке исходной матрицы", "(14500 символов)", "Проверка не выполнена"}},
        {"a failing cell of a million characters", {"--steps=latex", "--check"},
         "1 " + std::string(999999, '7') + "x 3\n1 2 5\n", {"(1000000 символов)", "Проверка"}},
        {"fractions of thousands of digits", {"--steps=latex", "--check"}, wideRange(3, 57, 9),
         {"Система", "Ход решения", "дробь из"}},
        {"40 unknowns from 1E-300 to 1E300", {"--steps=latex", "--check"}, wideRange(40, 3, 40),
         {"Система", "Проверка", "дробь из"}},
        {"a check stopped by its limit", {"--steps=latex", "--check", "--check-limit=0.01"}, wideRange(40, 3, 40),
         {"Проверка остановлена: она шла дольше предела"}},
        {"100 unknowns, the whole document", {"--steps=latex-full"}, random15(100, 100),
         {"Система", "показаны частями", "Ответ"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = runGaussSolve(c.args, c.system);
        ASSERT_TRUE(run.out.ends_with("\\end{document}\n")) << run.err;
        EXPECT_LE(longestLine(run.out), kLatexLongestLine);
        ScratchDir dir;
        std::string log;
        ASSERT_EQ(compile(dir, run.out, &log), 0) << dir.read("out.txt").substr(0, 4000);
        const std::string command =
            "cd '" + dir.path() + "' && pdftotext -enc UTF-8 handout.pdf text.txt > pdftotext.log 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << dir.read("pdftotext.log");
        std::string text = dir.read("text.txt");
        // Lines broken in the PDF read as one.
        std::replace(text.begin(), text.end(), '\n', ' ');
        for (const std::string &word : c.words) EXPECT_TRUE(has(text, word)) << word << "\n" << text.substr(0, 3000);
    }
}

// The check's lines reach a document as the check wrote them, escaped for
// that document's markup, not for a terminal: a backslash is one, a format
// character that turns a paragraph's direction is shown by its code.
TEST(GaussSolveSteps, CheckLinesEscapedForTheirDocument) {
    const std::string system = "1 \xE2\x80\xAE\xE2\x80\x8B 3\n1 2 \\input\n";
    const Outcome page = runGaussSolve({"--steps=html", "--check"}, system);
    EXPECT_EQ(page.status, 1);
    EXPECT_FALSE(has(page.out, "\xE2\x80\xAE")) << page.out;
    EXPECT_FALSE(has(page.out, "\xE2\x80\x8B")) << page.out;
    EXPECT_TRUE(has(page.out, "строка 1, столбец 2: '<code>\\u202E</code><code>\\u200B</code>' is not a valid"));
    EXPECT_TRUE(has(page.out, "<h2>Проверка</h2>\n<p>Проверка не выполнена: '<code>\\u202E</code><code>\\u200B</code>' "
                              "is not a valid floating point value.</p>"))
        << page.out;
    // Standard error is a terminal's: escaped there.
    EXPECT_TRUE(has(page.err, "'\\u202E\\u200B' is not a valid")) << page.err;

    const std::string backslash = "1 2 3\n1 \\input 5\n";
    const Outcome html = runGaussSolve({"--steps=html", "--check"}, backslash);
    EXPECT_TRUE(has(html.out, "<p>Проверка не выполнена: '\\input' is not a valid")) << html.out;
    const Outcome latex = runGaussSolve({"--steps=latex", "--check"}, backslash);
    EXPECT_TRUE(has(latex.out, "\n% Проверка не выполнена: '\\input' is not a valid floating point value.\n"
                               "\\words{{\\raggedright Проверка не выполнена: \\textquotesingle{}\\textbackslash{}"
                               "input\\textquotesingle{} is not"))
        << latex.out;
}

// The web page holds what the LaTeX document does: the system, the steps,
// the answer as Memo1 gives it and the check.
TEST(GaussSolveSteps, HtmlPage) {
    const std::string system = "2 1 -1 8\n-3 -1 2 -11\n-2 1 2 -3\n";
    const Outcome run = runGaussSolve({"--steps=html", "--check", "--separator=,"}, system);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string &page = run.out;
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n"));
    EXPECT_TRUE(page.ends_with("</body>\n</html>\n"));
    const std::vector<std::string> parts = {
        "<h2>Система</h2>\n<p class=\"system\">2x<sub>1</sub> + x<sub>2</sub> − x<sub>3</sub> = 8<br>\n"
        "−3x<sub>1</sub> − x<sub>2</sub> + 2x<sub>3</sub> = −11<br>\n"
        "−2x<sub>1</sub> + x<sub>2</sub> + 2x<sub>3</sub> = −3</p>\n<h2>Ход решения</h2>\n<p>Исходная матрица, 3 × 4</p>\n<table>\n",
        "<p>Строка 2 := строка 2 + 1,5 × строка 1</p>\n<table>\n",
        "<p>x1 = 4 + 0,5 × x3 − 0,5 × x2 = 2</p>\n"
        "<h2>Ответ</h2>\n<p class=\"answer\">x<sub>3</sub> = −1<br>\nx<sub>2</sub> = 3<br>\nx<sub>1</sub> = 2</p>\n"
        "<h2>Проверка</h2>\n<table class=\"check\">\n<tr><th>Неизвестная</th><th>Напечатано</th>"
        "<th>Точное значение</th><th>Верных цифр из 15</th></tr>\n"
        "<tr><td>x<sub>1</sub></td><td>2</td><td>2</td><td>15</td></tr>\n"
        "<tr><td>x<sub>2</sub></td><td>3</td><td>3</td><td>15</td></tr>\n"
        "<tr><td>x<sub>3</sub></td><td>−1</td><td>−1</td><td>15</td></tr>\n</table>\n"
        "<p>Невязка max|b - A·x|: 0</p>\n",
    };
    std::size_t from = 0;
    for (const std::string &part : parts) {
        const std::size_t at = page.find(part, from);
        ASSERT_NE(at, std::string::npos) << part << "\n" << page;
        from = at + part.size();
    }
    // Every line of the check after the unknowns, after the table.
    const std::string lines = checkLines(system, ",");
    for (std::size_t at = lines.find("Невязка"); at < lines.size();) {
        std::string line = lines.substr(at, lines.find('\n', at) - at);
        at += line.size() + 1;
        line = std::regex_replace(line, std::regex(R"((^|[ (=:;\t\[])-([0-9]))"), "$1−$2");
        line = std::regex_replace(line, std::regex(R"(([0-9]E)-([0-9]))"), "$1−$2");
        for (std::size_t tab; (tab = line.find('\t')) != std::string::npos;) line.replace(tab, 1, "&emsp;");
        EXPECT_TRUE(has(page, "<p>" + line + "</p>\n")) << line;
    }
}

// Several files in a document make a problem set: one document, a section
// per file headed by its name (escaped for the markup), in the order given;
// a file that gives no steps has a section that says why. The LaTeX
// compiles and reads back.
TEST(GaussSolveSteps, ProblemSetOfSeveralFiles) {
    ScratchDir dir;
    dir.write("first.txt", "2 1 -1 8\n-3 -1 2 -11\n-2 1 2 -3\n");
    dir.write("a&b<1>_%.txt", "1 2\n3 x\n");
    dir.write("third.txt", "4 1 6\n1 3 7\n");
    const std::vector<std::string> files = {dir.path() + "/first.txt", dir.path() + "/a&b<1>_%.txt",
                                            dir.path() + "/third.txt"};
    for (const bool check : {false, true}) {
        SCOPED_TRACE(check ? "--check" : "");
        std::vector<std::string> args{"--steps=latex"};
        if (check) args.push_back("--check");
        args.insert(args.end(), files.begin(), files.end());
        const Outcome latex = runGaussSolve(args, "");
        EXPECT_EQ(latex.status, 2) << latex.err;
        EXPECT_TRUE(has(latex.err, "ячейка 2: 'x' — не число")) << latex.err;
        const std::string &tex = latex.out;
        EXPECT_TRUE(tex.starts_with("\\documentclass"));
        EXPECT_EQ(tex.find("\\documentclass", 1), std::string::npos);
        EXPECT_EQ(tex.find("\\end{document}"), tex.size() - 15);
        // A path may break after each "/" and in a run of 24 characters.
        const auto heading = [&](const std::string &name) {
            std::string shown;
            std::size_t run = 0;
            for (const char c : dir.path() + "/") {
                shown += c;
                if (c == '/' || ++run == 24) shown += "\\hspace{0pt}", run = 0;
            }
            return "\\section*{\\texttt{" + shown + name + "}}";
        };
        const std::size_t first = tex.find(heading("first.txt"));
        const std::size_t second = tex.find(heading("a\\&b<1>\\_\\%.txt"));
        const std::size_t third = tex.find(heading("third.txt"));
        ASSERT_NE(first, std::string::npos) << tex;
        ASSERT_NE(second, std::string::npos) << tex;
        ASSERT_NE(third, std::string::npos) << tex;
        EXPECT_LT(first, second);
        EXPECT_LT(second, third);
        // Each system's own headings under its section.
        EXPECT_NE(tex.find("\\subsection*{Система}", first), std::string::npos);
        EXPECT_LT(tex.find("\\subsection*{Ответ}", first), second);
        EXPECT_EQ(tex.find("\\subsection*{Система}", second) < third, false) << "the failed file has no system";
        EXPECT_GT(tex.find("\\subsection*{Система}", third), third);
        EXPECT_EQ(tex.find("\\subsection*{Проверка}", first) < second, check);
        EXPECT_EQ(tex.find("\\subsection*{Проверка}", third) != std::string::npos, check);
        const std::string why = tex.substr(second, third - second);
        EXPECT_TRUE(has(why, "не число")) << why;

        ScratchDir build;
        std::string log;
        ASSERT_EQ(compile(build, tex, &log), 0) << build.read("out.txt");
        ASSERT_EQ(std::system(("cd '" + build.path() + "' && pdftotext -enc UTF-8 handout.pdf text.txt").c_str()), 0);
        const std::string text = build.read("text.txt");
        for (const char *words : {"first.txt", "a&b<1>_%.txt", "third.txt", "не число", "Ответ"})
            EXPECT_TRUE(has(text, words)) << words << "\n" << text;
    }
    std::vector<std::string> args{"--steps=html", "--check"};
    args.insert(args.end(), files.begin(), files.end());
    const Outcome html = runGaussSolve(args, "");
    EXPECT_EQ(html.status, 2);
    const std::string &page = html.out;
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n"));
    EXPECT_EQ(page.find("<!DOCTYPE", 1), std::string::npos);
    EXPECT_TRUE(page.ends_with("</body>\n</html>\n"));
    EXPECT_EQ(page.find("==>"), std::string::npos) << "the sections name the files";
    const std::size_t second = page.find("<h1>" + dir.path() + "/a&amp;b&lt;1&gt;_%.txt</h1>\n<p>");
    EXPECT_NE(second, std::string::npos) << page;
    EXPECT_LT(page.find("<h1>" + dir.path() + "/first.txt</h1>\n<h2>Система</h2>"), second);
    EXPECT_GT(page.find("<h1>" + dir.path() + "/third.txt</h1>\n<h2>Система</h2>"), second);
    std::size_t tables = 0;
    for (std::size_t at = 0; (at = page.find("<table class=\"check\">", at)) != std::string::npos; ++at) ++tables;
    EXPECT_EQ(tables, 2u);
}

} // namespace
} // namespace gauss
