// gauss-solve --steps: the step lists of the window's worked examples, text
// for text; the rows shown above 20 unknowns; the LaTeX document.
#include "tests/cli/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::Case;
using testing::Outcome;
using testing::ScratchDir;
using testing::expectRun;
using testing::runGaussSolve;

TEST(GaussSolveSteps, WorkedExamples) {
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
        {"a format that does not exist", {"--steps=html"}, "2 5\n", "",
         "gauss-solve: вид хода решения «html» не годится: нужен text, latex или full\n"
         "Попробуйте «gauss-solve --help» для получения более подробного описания.\n",
         2},
    };
    for (const Case &c : cases) expectRun(c, runGaussSolve(c.args, c.input, c.env));
}

TEST(GaussSolveSteps, OutputThatCannotBeWritten) {
    const Outcome run = runGaussSolve({"--steps"}, "1 1 3\n1 2 5\n", {}, "/dev/full");
    EXPECT_EQ(run.err, "gauss-solve: стандартный вывод: No space left on device\n");
    EXPECT_EQ(run.status, 3);
}

// A diagonal system of 21 unknowns: each step prints only the row it changed,
// unless whole matrices are asked for.
TEST(GaussSolveSteps, ChangedRowsAboveTwentyUnknowns) {
    std::string system;
    for (int r = 0; r < 21; ++r) {
        for (int c = 0; c <= 21; ++c) system += (c ? " " : "") + std::string(c == r ? "2" : c == 21 ? "4" : "0");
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

// The LaTeX document compiles with a basic TeX installation unchanged; where
// there is none, its structure is checked.
TEST(GaussSolveSteps, LatexDocument) {
    const Outcome run = runGaussSolve({"--steps=latex", "--separator=,"}, "1 1 3\n1 0,5 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string &tex = run.out;
    EXPECT_TRUE(tex.starts_with("\\documentclass{article}\n")) << tex;
    EXPECT_TRUE(tex.ends_with("\\end{document}\n")) << tex;
    EXPECT_EQ(tex.find("x2="), std::string::npos); // the document is the whole output
    // The changed row bold, the pivot row italic.
    EXPECT_NE(tex.find("\\xrightarrow{R_{2} - 1\\,R_{1}} \\left(\\begin{array}{rr|r}\n\\mathit{1} & \\mathit{1} & "
                       "\\mathit{3} \\\\\n"
                       "\\mathbf{0} & \\mathbf{-0{,}5} & \\mathbf{-2}\n\\end{array}\\right) \\]"),
              std::string::npos)
        << tex;
    EXPECT_NE(tex.find("% Строка 2 := строка 2 − 1 × строка 1\n"), std::string::npos);
    const Outcome help = runGaussSolve({"--help"}, "");
    EXPECT_NE(help.out.find("--steps[=ВИД]"), std::string::npos);
    EXPECT_NE(help.out.find("только строки, изменённые шагом"), std::string::npos);

    if (std::system("command -v pdflatex > /dev/null 2>&1") != 0) GTEST_SKIP() << "no pdflatex: structure checked only";
    ScratchDir dir;
    dir.write("steps.tex", tex);
    const std::string command =
        "cd '" + dir.path() + "' && pdflatex -interaction=nonstopmode -halt-on-error steps.tex > log.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << dir.read("log.txt");
    EXPECT_TRUE(dir.read("steps.pdf").starts_with("%PDF"));
}

} // namespace
} // namespace gauss
