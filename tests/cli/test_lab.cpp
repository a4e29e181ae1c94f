// gauss-solve --arith, --pivot=… and --order: the textbook's four-digit
// example, the failures with the program's exit statuses, unknowns numbered
// as typed after column exchanges, and the program's two choices giving
// their own passes' output byte for byte.
#include "tests/cli/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::Case;
using testing::expectRun;
using testing::Outcome;
using testing::runGaussSolve;
using testing::ScratchDir;

// 0.003 x1 + 59.14 x2 = 59.17, 5.291 x1 − 6.13 x2 = 46.78: x1 = 10, x2 = 1.
const std::string kTextbook = "0,003000\t59,14\t59,17\n5,291\t-6,130\t46,78\n";

// Worked by hand in four digits, rounding half away from zero. Without an
// exchange m = 5.291 / 0.003 = 1764, a22 = −6.13 − fl(1764 × 59.14) =
// −104300, b2 = 46.78 − fl(1764 × 59.17) = −104400, x2 = 1.001; then
// x1 = (59.17 − fl(59.14 × 1.001)) / 0.003 = −0.03 / 0.003 = −10.00 (the
// program's order, dividing the rows first, gives 19720 − fl(19710 × 1.001)
// = −10.00 alike). With the rows exchanged m = 0.000567, a22 = b2 = 59.14,
// x2 = 1.000 and x1 = 52.91 / 5.291 = 10.00.
TEST(GaussSolveLab, TextbookExampleInFourDigits) {
    const std::string lost = "x2=1,001\nx1=-10,00\n", kept = "x2=1,000\nx1=10,00\n";
    const Case cases[] = {
        {"without pivoting", {"--separator=,", "--arith=dec:4"}, kTextbook, lost, "", 0},
        {"textbook order", {"--separator=,", "--arith=dec:4", "--order=textbook"}, kTextbook, lost, "", 0},
        {"partial pivoting", {"--separator=,", "--arith=dec:4", "--pivot"}, kTextbook, kept, "", 0},
        {"partial pivoting, textbook order",
         {"--separator=,", "--order=textbook", "--pivot=column", "--arith=dec:4"}, kTextbook, kept, "", 0},
        {"values, x1 first", {"--separator=,", "--arith=dec:4", "--values"}, kTextbook, "-10,00\n1,001\n", "", 0},
        // Exact in double: 10 and 1 to the last digit.
        {"double with pivoting", {"--separator=,", "--arith=double", "--pivot"}, kTextbook, "x2=1\nx1=10\n", "", 0},
    };
    for (const Case &c : cases) expectRun(c, runGaussSolve(c.args, c.input));
}

TEST(GaussSolveLab, StepsSayTheChoiceAndShowEachMatrix) {
    const auto run = runGaussSolve({"--separator=,", "--arith=dec:4", "--pivot", "--steps", "--triangular"}, kTextbook);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "# арифметика: dec:4, выбор ведущего: column, порядок: program\n\n"
                       "# Исходная матрица, 2 × 3\n0,003000\t59,14\t59,17\n5,291\t-6,130\t46,78\n\n"
                       "# Строки 1 и 2 переставлены\n5,291\t-6,130\t46,78\n0,003000\t59,14\t59,17\n\n"
                       "# Строка 2 := строка 2 − 0,0005670 × строка 1\n5,291\t-6,130\t46,78\n0\t59,14\t59,14\n\n"
                       "# Строка 1 := строка 1 : 5,291\n1,000\t-1,159\t8,841\n0\t59,14\t59,14\n\n"
                       "# Строка 2 := строка 2 : 59,14\n1,000\t-1,159\t8,841\n0\t1,000\t1,000\n\n"
                       "# x2 = 1,000\n\n# x1 := x1 + 1,159 × x2\n\n# x1 = 10,00\n\n"
                       "1,000\t-1,159\t8,841\n0\t1,000\t1,000\n\nx2=1,000\nx1=10,00\n");
}

// x1 + 4 x2 = 9, 2 x1 + x2 = 4: x1 = 1, x2 = 2. Row and complete pivoting
// both bring x2's column first; the answer still names the unknowns as typed.
TEST(GaussSolveLab, ColumnExchangesKeepTheUnknownsNumberedAsTyped) {
    const std::string system = "1 4 9\n2 1 4\n";
    for (const char *pivot : {"--pivot=row", "--pivot=complete"}) {
        const Case cases[] = {
            {pivot, {"--arith=double", pivot}, system, "x2=2\nx1=1\n", "", 0},
            {pivot, {"--arith=double", pivot, "--values"}, system, "1\n2\n", "", 0},
            // The triangular matrix stands in the working column order.
            {pivot, {"--arith=dec:4", pivot, "--only-triangular"}, system, "1.000\t0.2500\t2.250\n0\t1.000\t1.000\n",
             "", 0},
        };
        for (const Case &c : cases) expectRun(c, runGaussSolve(c.args, c.input));
    }
    const auto steps = runGaussSolve({"--arith=double", "--pivot=complete", "--steps"}, system);
    EXPECT_NE(steps.out.find("# Столбцы 1 и 2 переставлены (x1 и x2)\n4\t1\t9\n1\t2\t4\n\n"), std::string::npos)
        << steps.out;
    EXPECT_NE(steps.out.find("# x1 = 1\n\n# x2 := x2 − 0.25 × x1\n\n# x2 = 2\n"), std::string::npos) << steps.out;
}

TEST(GaussSolveLab, FailuresEndWithTheProgramsStatuses) {
    const std::string singular = "1 2 3\n2 4 6\n";
    const Case cases[] = {
        {"singular, partial pivoting", {"--arith=dec:4", "--pivot"}, singular, "",
         "gauss-solve: Шаг 2: ведущий элемент равен нулю — система вырождена.\n", 1},
        {"singular, complete pivoting", {"--arith=double", "--pivot=complete"}, singular, "",
         "gauss-solve: Шаг 2: ведущий элемент равен нулю — система вырождена.\n", 1},
        {"zero pivot without exchange", {"--arith=dec:4"}, "0 1 1\n1 1 2\n", "",
         "gauss-solve: Неверно заданна матрица, строка 1\ngauss-solve: Floating point division by zero.\n", 1},
        {"zero over zero", {"--arith=float", "--order=textbook"}, "0 0 1\n0 1 2\n", "",
         "gauss-solve: Неверно заданна матрица, строка 1\ngauss-solve: Invalid floating point operation.\n", 1},
        {"overflow in the elimination", {"--arith=float"}, "1e-30 1e30 1\n1e30 1 2\n", "",
         "gauss-solve: Floating point overflow.\n", 1},
        {"a cell beyond float", {"--arith=float"}, "1 1 2\n1 1e39 2\n", "",
         "gauss-solve: -:2: ячейка 2: Floating point overflow.\n", 1},
        // The first exchange finds a non-zero pivot where none is the program's failure.
        {"first non-zero", {"--arith=dec:3", "--pivot=first"}, "0 1 1\n1 1 2\n", "x2=1,00\nx1=1,00\n", "", 0},
        {"unknown arithmetic", {"--arith=dec"}, singular, "",
         "gauss-solve: Неизвестная арифметика «dec»: допустимы x87, double, float, dec:K и dec:K:chop (K от 1 до "
         "18)\nПопробуйте «gauss-solve --help» для получения более подробного описания.\n",
         2},
    };
    for (const Case &c : cases) expectRun(c, runGaussSolve(c.args, c.input, {"LC_ALL=ru_RU.UTF-8"}));
}

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The text pdflatex's PDF of tex holds, its lines joined; fails the test when it does not compile.
std::string compiledText(const std::string &tex) {
    ScratchDir dir;
    dir.write("lab.tex", tex);
    const std::string command = "cd '" + dir.path() +
                                "' && pdflatex -interaction=nonstopmode -halt-on-error lab.tex > out.txt 2>&1 && "
                                "pdftotext -enc UTF-8 lab.pdf text.txt";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "pdflatex failed:\n" << dir.read("out.txt").substr(0, 4000);
        return {};
    }
    std::string text = dir.read("text.txt");
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The textbook's example in four digits as a LaTeX document: it compiles,
// names the choice first, shows each number as the arithmetic writes it
// (trailing zeros kept, the separator given) and the answer lost without
// an exchange, kept with one.
TEST(GaussSolveLab, LatexStepsInTheChosenArithmetic) {
    const std::string dotted = "0.003000 59.14 59.17\n5.291 -6.130 46.78\n";
    struct LatexCase {
        const char *name;
        std::vector<std::string> args;
        std::string system;
        std::vector<std::string> words; // in the PDF's text, in this order
    };
    const LatexCase cases[] = {
        {"comma, no exchange", {"--separator=,", "--arith=dec:4"}, kTextbook,
         {"арифметика: dec:4, выбор ведущего: none, порядок: program", "0,003000", "−6,130",
          "Строка 2 := строка 2 − 1764 × строка 1", "−104300", "x1 = −10,00", "Ответ", "x1 = −10,00", "x2 = 1,001"}},
        {"point, partial pivoting", {"--separator=.", "--arith=dec:4", "--pivot"}, dotted,
         {"арифметика: dec:4, выбор ведущего: column, порядок: program", "Строки 1 и 2 переставлены",
          "0.0005670", "Ответ", "x1 = 10.00", "x2 = 1.000"}},
        {"textbook order, chopped", {"--separator=.", "--arith=dec:4:chop", "--order=textbook"}, dotted,
         {"арифметика: dec:4:chop, выбор ведущего: none, порядок: textbook", "Ответ"}},
    };
    for (const LatexCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.push_back("--steps=latex");
        const Outcome run = runGaussSolve(args, c.system);
        ASSERT_EQ(run.status, 0) << run.err;
        // The document is the whole output, as the program's own.
        ASSERT_TRUE(run.out.ends_with("\\end{document}\n")) << run.out;
        const std::string text = compiledText(run.out);
        std::size_t at = 0;
        for (const std::string &word : c.words) {
            const std::size_t found = text.find(word, at);
            EXPECT_NE(found, std::string::npos) << word << "\n" << text;
            if (found != std::string::npos) at = found + word.size();
        }
        // The choice is the document's first paragraph.
        EXPECT_TRUE(text.starts_with(c.words.front())) << text.substr(0, 200);
    }
}

// HTML of column exchanges: the exchange is a step, the matrix after it is
// in the working column order, the answer names the unknowns as typed;
// --only-triangular leaves the back pass and the answer out.
TEST(GaussSolveLab, HtmlStepsOfColumnExchanges) {
    const std::string system = "1 4 9\n2 1 4\n";
    const Outcome run = runGaussSolve({"--arith=double", "--pivot=complete", "--steps=html"}, system);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("<!DOCTYPE html>")) << run.out;
    EXPECT_TRUE(run.out.ends_with("</html>\n")) << run.out;
    for (const std::string &part :
         {std::string("<p>арифметика: double, выбор ведущего: complete, порядок: program</p>"),
          std::string("<p>Столбцы 1 и 2 переставлены (теперь в них x2 и x1)</p>\n<table>\n"
                      "<tr><td>4</td><td>1</td><td>9</td></tr>\n<tr><td>1</td><td>2</td><td>4</td></tr>\n</table>"),
          std::string("<p class=\"answer\">x<sub>1</sub> = 1<br>\nx<sub>2</sub> = 2</p>")})
        EXPECT_TRUE(has(run.out, part)) << part << "\n" << run.out;
    const Outcome forward =
        runGaussSolve({"--arith=double", "--pivot=complete", "--steps=html", "--only-triangular"}, system);
    ASSERT_EQ(forward.status, 0) << forward.err;
    EXPECT_TRUE(has(forward.out, "переставлены")) << forward.out;
    EXPECT_FALSE(has(forward.out, "Ответ")) << forward.out;
    EXPECT_FALSE(has(forward.out, "x1 =")) << forward.out;
    EXPECT_TRUE(forward.out.ends_with("</html>\n")) << forward.out;
}

// A failure ends the document with its words and the program's status; a
// system of many files is a problem set whose sections compile together.
TEST(GaussSolveLab, DocumentsOfFailuresAndProblemSets) {
    const Outcome singular = runGaussSolve({"--arith=dec:4", "--pivot", "--steps=html"}, "1 2 3\n2 4 6\n");
    EXPECT_EQ(singular.status, 1);
    EXPECT_EQ(singular.err, "gauss-solve: Шаг 2: ведущий элемент равен нулю — система вырождена.\n");
    EXPECT_TRUE(has(singular.out, "<p>Шаг 2: ведущий элемент равен нулю — система вырождена.</p>")) << singular.out;
    EXPECT_TRUE(singular.out.ends_with("</html>\n")) << singular.out;

    ScratchDir dir;
    const std::string one = dir.write("one.txt", kTextbook), two = dir.write("two.txt", "1 1 2\n1 -1 0\n");
    const Outcome set = runGaussSolve({"--separator=,", "--arith=dec:3", "--steps=latex", one, two}, "");
    ASSERT_EQ(set.status, 0) << set.err;
    const std::string text = compiledText(set.out);
    EXPECT_TRUE(has(text, "one.txt")) << text;
    EXPECT_TRUE(has(text, "two.txt")) << text;
    EXPECT_TRUE(has(text, "x1 = 1,00")) << text;
}

#ifdef GAUSS_REGRESS_DIR
std::string regressSystem(const char *name) {
    std::ifstream in(std::string(GAUSS_REGRESS_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
#endif

// The program's two choices named in full run the program's own passes:
// every digit, step and message as without the names.
TEST(GaussSolveLab, TheProgramsChoicesNamedPrintTheirOwnPassesOutput) {
#ifdef GAUSS_REGRESS_DIR
    const std::string system = regressSystem("sys40.txt");
#else
    const std::string system;
#endif
    if (system.empty()) GTEST_SKIP() << "the recorded systems are not beside the checkout";
    const std::vector<std::string> plain = {"--arith=x87", "--pivot=none", "--order=program"};
    const std::vector<std::string> pivoting = {"--order=program", "--pivot=column", "--arith=x87"};
    for (const std::vector<std::string> &output :
         std::vector<std::vector<std::string>>{{"--triangular"}, {"--values"}, {"--steps", "--only-triangular"},
                                               {"--steps=full"}}) {
        const auto with = [&](std::vector<std::string> args, const std::vector<std::string> &more) {
            args.insert(args.begin(), "--separator=.");
            args.insert(args.end(), output.begin(), output.end());
            args.insert(args.end(), more.begin(), more.end());
            return args;
        };
        const auto bare = runGaussSolve(with({}, {}), system);
        const auto named = runGaussSolve(with(plain, {}), system);
        EXPECT_EQ(bare.status, 0) << output[0];
        EXPECT_EQ(named.out, bare.out) << output[0];
        EXPECT_EQ(named.err, bare.err) << output[0];
        const auto pivot = runGaussSolve(with({"--pivot"}, {}), system);
        const auto pivotNamed = runGaussSolve(with(pivoting, {}), system);
        EXPECT_EQ(pivot.status, 0) << output[0];
        EXPECT_EQ(pivotNamed.out, pivot.out) << output[0];
        EXPECT_EQ(pivotNamed.err, pivot.err) << output[0];
    }
}

} // namespace
} // namespace gauss
