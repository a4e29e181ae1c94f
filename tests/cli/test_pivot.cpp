// gauss-solve --pivot: where no row is exchanged it prints what the plain run
// prints, byte for byte, with every output option; where rows are exchanged
// its steps say so; a column without a pivot stops it.
#include "tests/cli/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::Case;
using testing::ScratchDir;
using testing::expectRun;
using testing::runGaussSolve;

// A system whose every diagonal element outweighs the rest of its column:
// the elimination keeps that, so no column ever has a larger element below
// its diagonal and no row is exchanged.
std::string columnDominant(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> digit(-9, 9);
    std::vector<std::vector<int>> a(std::size_t(n), std::vector<int>(std::size_t(n) + 1));
    for (int c = 0; c <= n; ++c)
        for (int r = 0; r < n; ++r) a[std::size_t(r)][std::size_t(c)] = digit(random);
    for (int c = 0; c < n; ++c) {
        int column = 1;
        for (int r = 0; r < n; ++r)
            if (r != c) column += std::abs(a[std::size_t(r)][std::size_t(c)]);
        a[std::size_t(c)][std::size_t(c)] = c % 2 ? -column : column;
    }
    std::string text;
    for (const auto &row : a) {
        for (int c = 0; c <= n; ++c) text += std::to_string(row[std::size_t(c)]) + (c < n ? " " : "\n");
    }
    return text;
}

TEST(GaussSolvePivot, WithoutExchangesPrintsWhatThePlainRunPrints) {
    const struct {
        const char *name;
        std::string system;
    } systems[] = {
        {"integers", "1 1 1 6\n1 2 2 11\n1 2 3 14\n"},
        {"thirds", "4 1 2 12\n1 3 1 7\n2 1 5 9\n"},
        {"one unknown", "2 5\n"},
        // Above 20 unknowns the steps list only the rows each step changes.
        {"24 unknowns", columnDominant(24, 7)},
    };
    const std::vector<std::vector<std::string>> options = {
        {},
        {"--triangular"},
        {"--only-triangular"},
        {"--values"},
        {"--separator=,", "--triangular"},
        {"--steps"},
        {"--steps=full"},
        {"--steps=latex"},
        {"--check"},
        {"--check", "--values", "--triangular", "--steps"},
    };
    for (const auto &system : systems) {
        for (const std::vector<std::string> &args : options) {
            std::vector<std::string> pivoting = args;
            pivoting.push_back("--pivot");
            const testing::Outcome plain = runGaussSolve(args, system.system);
            const testing::Outcome pivot = runGaussSolve(pivoting, system.system);
            std::string name = system.name;
            for (const std::string &arg : args) name += " " + arg;
            ASSERT_EQ(plain.status, 0) << name << "\n" << plain.err;
            EXPECT_EQ(pivot.out, plain.out) << name;
            EXPECT_EQ(pivot.err, plain.err) << name;
            EXPECT_EQ(pivot.status, plain.status) << name;
        }
    }
}

// The lines of text that start with "# ": the steps' titles.
std::vector<std::string> titles(const std::string &text) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("# ")) found.push_back(line.substr(2));
    return found;
}

TEST(GaussSolvePivot, ExchangesRowsAndSaysSo) {
    // The largest of column 1 is in row 3, of column 2 (once reduced) in row 3 again.
    const std::string system = "1 2 3 14\n2 1 1 7\n4 1 2 12\n";
    const testing::Outcome run = runGaussSolve({"--pivot", "--steps=full"}, system);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> expected = {
        "Исходная матрица, 3 × 4",
        "Строки 1 и 3 переставлены",
        "Строки 2 и 3 переставлены",
        "Строка 2 := строка 2 − 0.25 × строка 1",
        "Строка 3 := строка 3 − 0.5 × строка 1",
        "Строка 3 := строка 3 − 0.285714285714286 × строка 2",
        "Строка 1 := строка 1 : 4",
        "Строка 2 := строка 2 : 1.75",
        "Строка 3 := строка 3 : (-0.714285714285714)",
        "x3 = 3",
        "x2 := x2 − 1.42857142857143 × x3 = 2",
        "x2 = 6.28571428571429 − 1.42857142857143 × x3 = 2",
        "x1 := x1 − 0.5 × x3 = 1.5",
        "x1 := x1 − 0.25 × x2 = 1",
        "x1 = 3 − 0.5 × x3 − 0.25 × x2 = 1",
    };
    EXPECT_EQ(titles(run.out), expected);
    // Each exchange shows the matrix after it, the two rows swapped whole;
    // row 2 is exchanged as read, just before it is reduced.
    EXPECT_NE(run.out.find("# Строки 1 и 3 переставлены\n4\t1\t2\t12\n2\t1\t1\t7\n1\t2\t3\t14\n\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("# Строки 2 и 3 переставлены\n4\t1\t2\t12\n1\t2\t3\t14\n2\t1\t1\t7\n\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(run.out.ends_with("\nx3=3\nx2=2\nx1=1\n")) << run.out;

    // LaTeX marks both rows of an exchange as changed.
    const testing::Outcome latex = runGaussSolve({"--pivot", "--steps=latex"}, system);
    EXPECT_NE(latex.out.find("% Строки 1 и 3 переставлены\n\\words{Строки 1 и 3 переставлены\\par}"
                             "{{\\centering $R_{1} \\leftrightarrow R_{3}$\\par}}\n"
                             "\\begin{center}\\fit{$\\left(\\begin{array}{rrr|r}\n"
                             "\\mathbf{4} & \\mathbf{1} & \\mathbf{2} & \\mathbf{12} \\\\\n2 & 1 & 1 & 7 \\\\\n"
                             "\\mathbf{1} & \\mathbf{2} & \\mathbf{3} & \\mathbf{14}\n"),
              std::string::npos)
        << latex.out;
}

TEST(GaussSolvePivot, SolvesWhatThePlainRunCannot) {
    const Case cases[] = {
        // name, args, standard input, standard output, standard error, status
        {"zero pivot", {"--pivot", "--triangular"}, "0 1 1\n1 1 2\n", "1\t1\t2\n0\t1\t1\n\nx2=1\nx1=1\n", "", 0},
        // No warning of the zero: the exchange moves it off the diagonal.
        {"zero pivot, values", {"--pivot", "--values"}, "0 1 1\n1 1 2\n", "1\n1\n", "", 0},
        {"tiny pivot", {"--pivot"}, "1e-300 1 1\n1 1 2\n", "x2=1\nx1=1\n", "", 0},
        // Without exchanges the tiny pivot swamps the digits.
        {"tiny pivot, plain", {}, "1e-300 1 1\n1 1 2\n", "x2=1\nx1=0\n", "", 0},
        {"forward pass only", {"--pivot", "--only-triangular"}, "0 2 4\n2 0 2\n", "1\t0\t1\n0\t1\t2\n", "", 0},
        // The zero pivot was the plain run's only trouble; the check measures the printed x.
        {"check", {"--pivot", "--check"}, "0 1 1\n1 1 2\n",
         "x2=1\nx1=1\n\n"
         "x1=1\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x2=1\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "Невязка max|b - A·x|: 0\n"
         "Решение единственное, но метод без перестановки строк останавливается на нулевом элементе в строке 1; "
         "переставьте уравнения 1 и 2\n"
         "Число обусловленности (∞-норма): ≈ 3.33\n"
         "Может быть потеряно цифр: ≈ 1\tпотеряно: 0\n"
         "Матрица обусловлена хорошо: цифр потеряно не больше, чем она допускает.\n"
         "Рост элементов без перестановки строк: не измерен: Floating point division by zero.\n"
         "С выбором главного элемента:\n"
         "x1=1\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x2=1\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "Рост элементов с выбором главного элемента: 1\n",
         "", 0},
    };
    for (const Case &c : cases) expectRun(c, runGaussSolve(c.args, c.input, c.env));
}

TEST(GaussSolvePivot, Failures) {
    const std::string singular2 =
        "gauss-solve: Столбец 2: на диагонали и ниже нет ненулевого элемента — система вырождена.\n";
    const Case cases[] = {
        {"singular", {"--pivot"}, "1 2 3\n2 4 6\n", "", singular2, 1},
        // The forward pass fails: no triangular matrix.
        {"singular, triangular", {"--pivot", "--triangular"}, "1 2 3\n2 4 6\n", "", singular2, 1},
        {"zero column 1", {"--pivot"}, "0 1 1\n0 2 2\n", "",
         "gauss-solve: Столбец 1: на диагонали и ниже нет ненулевого элемента — система вырождена.\n", 1},
        {"one unknown, zero", {"--pivot"}, "0 5\n", "",
         "gauss-solve: Столбец 1: на диагонали и ниже нет ненулевого элемента — система вырождена.\n", 1},
        // The steps end with the failure, in words the message gives.
        {"singular, steps", {"--pivot", "--steps"}, "1 2 3\n2 4 6\n",
         "# Исходная матрица, 2 × 3\n1\t2\t3\n2\t4\t6\n\n"
         "# Строки 1 и 2 переставлены\n2\t4\t6\n1\t2\t3\n\n"
         "# Строка 2 := строка 2 − 0.5 × строка 1\n2\t4\t6\n0\t0\t0\n\n"
         "# Столбец 2: на диагонали и ниже нет ненулевого элемента — система вырождена.\n\n",
         singular2, 1},
        // The forward pass completes, so its rows are shown; the back pass fails.
        {"overflow in the back pass", {"--pivot", "--triangular"}, "1 1 -1e300 1\n0 1 0 0\n0 0 1 1e300\n",
         "1\t1\t-1E300\t1\n0\t1\t0\t0\n0\t0\t1\t1E300\n", "gauss-solve: Floating point overflow.\n", 1},
        {"a cell that is no number", {"--pivot"}, "1 x 3\n1 2 5\n", "",
         "gauss-solve: -:1: ячейка 2: 'x' is not a valid floating point value.\n", 1},
        // A value names the lab's choice of the leading element.
        {"with a value", {"--pivot=yes"}, "2 5\n", "",
         "gauss-solve: Неизвестный выбор ведущего элемента «yes»: допустимы none, first, column, scaled, row и "
         "complete\n"
         "Попробуйте «gauss-solve --help» для получения более подробного описания.\n",
         2},
    };
    for (const Case &c : cases) expectRun(c, runGaussSolve(c.args, c.input, c.env));

    // Among several files the message names its file, and the others are solved.
    ScratchDir dir;
    const std::string singular = dir.write("singular.txt", "1 2 3\n2 4 6\n");
    const std::string solvable = dir.write("solvable.txt", "0 1 1\n1 1 2\n");
    expectRun({"two files",
               {},
               "",
               "==> " + singular + " <==\n\n==> " + solvable + " <==\nx2=1\nx1=1\n",
               "gauss-solve: " + singular +
                   ": Столбец 2: на диагонали и ниже нет ненулевого элемента — система вырождена.\n",
               1},
              runGaussSolve({"--pivot", singular, solvable}, ""));
}

} // namespace
} // namespace gauss
