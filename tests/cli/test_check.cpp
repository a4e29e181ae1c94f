// gauss-solve --check: the exact lines after the usual ones, for solved,
// singular, zero-pivot and failed systems, with both separators; the exit
// status stays the pass's.
#include "tests/cli/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::runGaussSolve;

TEST(GaussSolveCheck, PrintsTheExactAnswerAndTheVerdict) {
    struct Case {
        const char *name;
        std::vector<std::string> args;
        std::string input, out;
        int status;
    };
    const Case cases[] = {
        {"integers", {"--check"}, "1 1 1 6\n1 2 2 11\n1 2 3 14\n",
         "x3=3\nx2=2\nx1=1\n\n"
         "x1=1\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x2=2\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x3=3\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "Невязка max|b - A·x|: 0\nВсе 15 значащих цифр верны\n",
         0},
        {"14 digits of 15", {"--check", "--separator=,"}, "-2 -3 -6 16\n8 -6 -4 28\n-2 -1 -5 10\n",
         "x3=-2\nx2=-2\nx1=0,999999999999999\n\n"
         "x1=1\tверных цифр: 14 из 15\tпогрешность: 1E-15\n"
         "x2=-2\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x3=-2\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "Невязка max|b - A·x|: 8E-15\nx1: верны 14 из 15 значащих цифр\n",
         0},
        {"fractions, comma", {"--check", "--separator=,"}, "3;0;4\n0;3;-4\n",
         "x2=-1,33333333333333\nx1=1,33333333333333\n\n"
         "x1=4/3\tверных цифр: 15 из 15\tпогрешность: 3,33E-15\n"
         "x2=-4/3\tверных цифр: 15 из 15\tпогрешность: 3,33E-15\n"
         "Невязка max|b - A·x|: 1E-14\nВсе 15 значащих цифр верны\n",
         0},
        {"decimals and exponents, point", {"--check", "--separator=."}, "0.1 0 0.3\n0 2.5E-3 1\n",
         "x2=400\nx1=3\n\n"
         "x1=3\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x2=400\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "Невязка max|b - A·x|: 0\nВсе 15 значащих цифр верны\n",
         0},
        {"zero pivot, solvable", {"--check"}, "0 1 1\n1 1 2\n",
         "x1=1\nx2=1\nРешение единственное, но метод без перестановки строк останавливается на нулевом элементе "
         "в строке 1; переставьте уравнения 1 и 2\n",
         1},
        {"no solution", {"--check"}, "1 2 3\n2 4 7\n",
         "Система вырождена: решений нет (ранг матрицы 1, расширенной матрицы 2); метод без перестановки строк "
         "останавливается на нулевом элементе в строке 2\n",
         1},
        {"infinitely many", {"--check"}, "0 1 2\n0 1 2\n",
         "Система вырождена: решений бесконечно много (ранг матрицы 1, расширенной матрицы 1); метод без "
         "перестановки строк останавливается на нулевом элементе в строке 1\n",
         1},
        {"forward pass only", {"--check", "--only-triangular"}, "2 5\n", "1\t2.5\n\nx1=5/2\nРешение единственное\n", 0},
        {"not a number", {"--check"}, "1 x 3\n1 2 5\n",
         "Проверка не выполнена: 'x' is not a valid floating point value.\n", 1},
        {"overflow while reading", {"--check"}, "1E400 1\n",
         "x1=1/1" + std::string(400, '0') +
             "\nРешение единственное, но прямой ход завершился ошибкой: точный метод без перестановки строк нулевых "
             "элементов не встречает, программу остановило округление или переполнение\n",
         1},
        // x2 = 1E300 is printed, x1 = -1E600 overflows: nothing of the back pass is printed.
        {"back pass fails", {"--check"}, "1 1E300 0\n0 1 1E300\n",
         "x1=-1" + std::string(600, '0') + "\nx2=1" + std::string(300, '0') +
             "\nОбратный ход завершился ошибкой: выведены не все неизвестные. Решение единственное\n",
         1},
        {"not a system: nothing to check", {"--check"}, "1 2\n3 4\n", "", 2},
    };
    for (const Case &c : cases) {
        const testing::Outcome run = runGaussSolve(c.args, c.input);
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.status, c.status) << c.name;
    }
}

TEST(GaussSolveCheck, RefusesCellsOfMoreThan5000Digits) {
    // The pass reads all digits as one whole number, so only leading zeros
    // take a text this long past it.
    const std::string long5001 = "0." + std::string(4999, '0') + "1";
    const testing::Outcome run = runGaussSolve({"--check"}, "1 " + long5001 + "\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("x1=0\n\nПроверка не выполнена: В ячейке (строка 1, столбец 2) 5001 цифр"),
              std::string::npos)
        << run.out;
}

TEST(GaussSolveCheck, EachFileGetsItsOwnCheckAndTheWorstStatus) {
    testing::ScratchDir dir;
    const std::string singular = dir.write("singular.txt", "1 2 3\n2 4 7\n");
    const std::string thirds = dir.write("thirds.txt", "3 1\n");
    const testing::Outcome run = runGaussSolve({"--check", "--separator=.", singular, thirds}, "");
    EXPECT_EQ(run.out, "==> " + singular + " <==\n"
                       "Система вырождена: решений нет (ранг матрицы 1, расширенной матрицы 2); метод без перестановки "
                       "строк останавливается на нулевом элементе в строке 2\n"
                       "\n==> " + thirds + " <==\n"
                       "x1=0.333333333333333\n\nx1=1/3\tверных цифр: 15 из 15\tпогрешность: 3.33E-16\n"
                       "Невязка max|b - A·x|: 1E-15\nВсе 15 значащих цифр верны\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "gauss-solve: " + singular + ": Invalid floating point operation.\n");
}

TEST(GaussSolveCheck, IsInTheHelp) {
    const testing::Outcome run = runGaussSolve({"--help"}, "");
    EXPECT_NE(run.out.find("--check"), std::string::npos);
}

} // namespace
} // namespace gauss
