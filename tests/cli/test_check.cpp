// gauss-solve --check: the exact lines after the usual ones, for solved,
// singular, zero-pivot and failed systems, with both separators; the exit
// status stays the pass's.
#include "cli/checkmodule.h"
#include "numbers/concat.h"
#include "tests/cli/process.h"
#include "tests/support/hostilesystems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace gauss {
namespace {

using testing::runGaussSolve;

// The lines on conditioning and pivoting for 3x = 1, with the point.
const std::string kThirdAccuracy = "Число обусловленности (∞-норма): ≈ 1\nМожет быть потеряно цифр: ≈ 0\tпотеряно: 0\n"
                                   "Матрица обусловлена хорошо: цифр потеряно не больше, чем она допускает.\n"
                                   "Рост элементов без перестановки строк: 1\nС выбором главного элемента:\n"
                                   "x1=0.333333333333333\tверных цифр: 15 из 15\tпогрешность: 3.33E-16\n"
                                   "Рост элементов с выбором главного элемента: 1\n";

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
         "Невязка max|b - A·x|: 0\nВсе 15 значащих цифр верны\n"
         "Число обусловленности (∞-норма): ≈ 24\nМожет быть потеряно цифр: ≈ 1\tпотеряно: 0\n"
         "Матрица обусловлена хорошо: цифр потеряно не больше, чем она допускает.\n"
         "Рост элементов без перестановки строк: 1\nС выбором главного элемента:\n"
         "x1=1\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x2=2\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x3=3\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "Рост элементов с выбором главного элемента: 1\n",
         0},
        {"14 digits of 15", {"--check", "--separator=,"}, "-2 -3 -6 16\n8 -6 -4 28\n-2 -1 -5 10\n",
         "x3=-2\nx2=-2\nx1=0,999999999999999\n\n"
         "x1=1\tверных цифр: 14 из 15\tпогрешность: 1E-15\n"
         "x2=-2\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x3=-2\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "Невязка max|b - A·x|: 8E-15\nx1: верны 14 из 15 значащих цифр\n"
         "Число обусловленности (∞-норма): ≈ 25,1\nМожет быть потеряно цифр: ≈ 1\tпотеряно: 1\n"
         "Матрица обусловлена хорошо: цифр потеряно не больше, чем она допускает.\n"
         // The pivot 8 keeps the elements from growing, and the digit.
         "Рост элементов без перестановки строк: 3,5\nС выбором главного элемента:\n"
         "x1=1\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x2=-2\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x3=-2\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "Рост элементов с выбором главного элемента: 1\n",
         0},
        {"fractions, comma", {"--check", "--separator=,"}, "3;0;4\n0;3;-4\n",
         "x2=-1,33333333333333\nx1=1,33333333333333\n\n"
         "x1=4/3\tверных цифр: 15 из 15\tпогрешность: 3,33E-15\n"
         "x2=-4/3\tверных цифр: 15 из 15\tпогрешность: 3,33E-15\n"
         "Невязка max|b - A·x|: 1E-14\nВсе 15 значащих цифр верны\n"
         "Число обусловленности (∞-норма): ≈ 1\nМожет быть потеряно цифр: ≈ 0\tпотеряно: 0\n"
         "Матрица обусловлена хорошо: цифр потеряно не больше, чем она допускает.\n"
         "Рост элементов без перестановки строк: 1\nС выбором главного элемента:\n"
         "x1=1,33333333333333\tверных цифр: 15 из 15\tпогрешность: 3,33E-15\n"
         "x2=-1,33333333333333\tверных цифр: 15 из 15\tпогрешность: 3,33E-15\n"
         "Рост элементов с выбором главного элемента: 1\n",
         0},
        {"decimals and exponents, point", {"--check", "--separator=."}, "0.1 0 0.3\n0 2.5E-3 1\n",
         "x2=400\nx1=3\n\n"
         "x1=3\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x2=400\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "Невязка max|b - A·x|: 0\nВсе 15 значащих цифр верны\n"
         "Число обусловленности (∞-норма): ≈ 40\nМожет быть потеряно цифр: ≈ 2\tпотеряно: 0\n"
         "Матрица обусловлена хорошо: цифр потеряно не больше, чем она допускает.\n"
         "Рост элементов без перестановки строк: 1\nС выбором главного элемента:\n"
         "x1=3\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x2=400\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "Рост элементов с выбором главного элемента: 1\n",
         0},
        {"zero pivot, solvable", {"--check"}, "0 1 1\n1 1 2\n",
         "x1=1\nx2=1\nРешение единственное, но метод без перестановки строк останавливается на нулевом элементе "
         "в строке 1; переставьте уравнения 1 и 2\n"
         // Nothing printed: no loss measured, nothing to explain.
         "Число обусловленности (∞-норма): ≈ 3.33\nМожет быть потеряно цифр: ≈ 1\n"
         "Рост элементов без перестановки строк: не измерен: Floating point division by zero.\n"
         "С выбором главного элемента:\n"
         "x1=1\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "x2=1\tверных цифр: 15 из 15\tпогрешность: 0\n"
         "Рост элементов с выбором главного элемента: 1\n",
         1},
        {"no solution", {"--check"}, "1 2 3\n2 4 7\n",
         "Система вырождена: решений нет (ранг матрицы 1, расширенной матрицы 2); метод без перестановки строк "
         "останавливается на нулевом элементе в строке 2\nУравнение 2 противоречит уравнению 1\n"
         "Матрица вырождена: число обусловленности бесконечно\n"
         "Рост элементов без перестановки строк: 1\nС выбором главного элемента:\n"
         "Столбец 2: на диагонали и ниже нет ненулевого элемента — система вырождена.\n",
         1},
        {"no solution from the third equation", {"--check", "--separator=,"}, "1 0 0 1\n0 1 0 1\n1 0 0 2,5\n",
         "Система вырождена: решений нет (ранг матрицы 2, расширенной матрицы 3); метод без перестановки строк "
         "останавливается на нулевом элементе в строке 3\nУравнение 3 противоречит уравнениям 1–2\n"
         "Матрица вырождена: число обусловленности бесконечно\n"
         "Рост элементов без перестановки строк: 1\n"
         "С выбором главного элемента:\n"
         "Столбец 3: на диагонали и ниже нет ненулевого элемента — система вырождена.\n",
         1},
        {"infinitely many", {"--check"}, "0 1 2\n0 1 2\n",
         "Система вырождена: решений бесконечно много (ранг матрицы 1, расширенной матрицы 1); метод без "
         "перестановки строк останавливается на нулевом элементе в строке 1\nx1=t1\nx2=2\n"
         "Матрица вырождена: число обусловленности бесконечно\n"
         "Рост элементов без перестановки строк: не измерен: Invalid floating point operation.\n"
         "С выбором главного элемента:\n"
         "Столбец 1: на диагонали и ниже нет ненулевого элемента — система вырождена.\n",
         1},
        {"infinitely many, two parameters", {"--check", "--separator=,"},
         "2 4 0 -1 6\n0 0 4 1 0\n2 4 4 0 6\n0 0 0 0 0\n",
         "Система вырождена: решений бесконечно много (ранг матрицы 2, расширенной матрицы 2); метод без "
         "перестановки строк останавливается на нулевом элементе в строке 2\n"
         "x1=3-2*t1+1/2*t2\nx2=t1\nx3=-1/4*t2\nx4=t2\n"
         "Матрица вырождена: число обусловленности бесконечно\n"
         "Рост элементов без перестановки строк: не измерен: Invalid floating point operation.\n"
         "С выбором главного элемента:\n"
         "Столбец 2: на диагонали и ниже нет ненулевого элемента — система вырождена.\n",
         1},
        {"one zero equation", {"--check"}, "0 0\n",
         "Система вырождена: решений бесконечно много (ранг матрицы 0, расширенной матрицы 0); метод без "
         "перестановки строк останавливается на нулевом элементе в строке 1\nx1=t1\n"
         "Матрица вырождена: число обусловленности бесконечно\n"
         "Рост элементов без перестановки строк: не измерен: все элементы нулевые\n"
         "С выбором главного элемента:\n"
         "Столбец 1: на диагонали и ниже нет ненулевого элемента — система вырождена.\n",
         1},
        {"forward pass only", {"--check", "--only-triangular"}, "2 5\n",
         "1\t2.5\n\nx1=5/2\nРешение единственное\nЧисло обусловленности (∞-норма): ≈ 1\n"
         "Может быть потеряно цифр: ≈ 0\nРост элементов без перестановки строк: 1\nС выбором главного элемента:\n"
         "x1=2.5\tверных цифр: 15 из 15\tпогрешность: 0\nРост элементов с выбором главного элемента: 1\n",
         0},
        {"not a number", {"--check"}, "1 x 3\n1 2 5\n",
         "Проверка не выполнена: 'x' is not a valid floating point value.\n", 1},
        {"overflow while reading", {"--check"}, "1E400 1\n",
         "x1=1/1" + std::string(400, '0') +
             "\nРешение единственное, но прямой ход завершился ошибкой: точный метод без перестановки строк нулевых "
             "элементов не встречает, программу остановило округление или переполнение\n"
             "Число обусловленности не оценено: Floating point overflow.\n",
         1},
        // x2 = 1E300 is printed, x1 = -1E600 overflows: nothing of the back pass is printed.
        {"back pass fails", {"--check"}, "1 1E300 0\n0 1 1E300\n",
         "x1=-1" + std::string(600, '0') + "\nx2=1" + std::string(300, '0') +
             "\nОбратный ход завершился ошибкой: выведены не все неизвестные. Решение единственное\n"
             // κ∞ is about 1E600.
             "Число обусловленности (∞-норма): больше 1.8E308\nМожет быть потеряно цифр: не меньше 308\n"
             "Рост элементов без перестановки строк: 1\nС выбором главного элемента:\nFloating point overflow.\n",
         1},
        {"not a system: nothing to check", {"--check"}, "1 2\n3 4\n", "", 2},
    };
    for (const Case &c : cases) {
        const testing::Outcome run = runGaussSolve(c.args, c.input);
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.status, c.status) << c.name;
    }
}

// n rows of n + 1 cells: the diagonal `diagonal`, the rest `other`, the
// right-hand side `b`, one row a line; a header line and a blank line first,
// so that a row's line is its number + 2.
std::string systemText(int n, const std::string &diagonal, const std::string &other, const std::string &b) {
    std::string text = "# system\n\n";
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) text += (c == r ? diagonal : other) + "\t";
        text += b + "\n";
    }
    return text;
}

// Cells are refused by the size of the integers they become, named as the
// passes name a cell: the file's line, the place in the line.
TEST(GaussSolveCheck, RefusesCellsTooLargeNamingTheirLine) {
    const std::string long5001 = "0." + std::string(4999, '0') + "1";
    const struct {
        const char *name;
        std::string input, refusal;
    } cases[] = {
        // The pass reads all digits as one whole number, so only leading
        // zeros take a text this long past it.
        {"more than 5000 digits typed", "# system\n1 " + long5001 + "\n",
         "-:2: ячейка 2: 5001 цифра, а точная проверка читает не больше 5000 цифр в числе\n"},
        // 21-character cells that become 5293-digit integers once their row is whole.
        {"a small right-hand side scales its row", systemText(80, "9.99999999999999E293", "1E293", "1E-4999"),
         "-:3: ячейка 1: число из 5293 цифр после приведения строки к целым; точная проверка такой системы шла бы "
         "слишком долго: оценка работы больше предела в "},
        {"4900-digit numbers in 200 rows", systemText(200, "1." + std::string(4899, '3'), "2", "1"),
         "-:3: ячейка 1: число из 4900 цифр после приведения строки к целым; точная проверка такой системы шла бы "
         "слишком долго: оценка работы больше предела в "},
    };
    for (const auto &c : cases) {
        const testing::Outcome run = runGaussSolve({"--check"}, c.input);
        const std::size_t at = run.out.find("\nПроверка не выполнена: ");
        ASSERT_NE(at, std::string::npos) << c.name << ": " << run.out.substr(0, 200);
        EXPECT_EQ(run.out.substr(at + 1 + std::string("Проверка не выполнена: ").size(), c.refusal.size()), c.refusal)
            << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
    }
}

// A system the check admits but works on for seconds: 254 equations of
// 80-digit integers, solved by the passes at once. (Of 40-digit ones it took
// 1.06 s of CPU here, too near the second of the kill below.)
std::string slowSystem() {
    std::mt19937_64 random(11);
    std::string text;
    for (int r = 0; r < 254; ++r) {
        for (int c = 0; c <= 254; ++c) {
            text += std::to_string(1 + random() % 9);
            for (int d = 0; d < 79; ++d) text += char('0' + random() % 10);
            text += c < 254 ? '\t' : '\n';
        }
    }
    return text;
}

TEST(GaussSolveCheck, TheSolutionIsOutBeforeTheCheckStartsAndTheLimitStopsIt) {
    testing::ScratchDir dir;
    const std::string slow = dir.write("slow.txt", slowSystem());
    const std::string small = dir.write("small.txt", "3 1\n");
    const std::string solved = runGaussSolve({slow}, "").out;
    ASSERT_NE(solved.find("x1="), std::string::npos);

    // Killed for its CPU time while checking: what the passes printed is out.
    const std::string command = "ulimit -t 1; exec " + std::string(testing::kGaussSolve) + " --check " + slow + " > " +
                                dir.path() + "/out 2> /dev/null";
    const int killed = std::system(("sh -c '" + command + "'").c_str());
    EXPECT_NE(killed, 0);
    EXPECT_EQ(dir.read("out"), solved);

    // Stopped by --check-limit: its own message and status, the worst of the files'.
    const testing::Outcome run = runGaussSolve({"--check", "--check-limit=0.05", "--separator=.", small, slow}, "");
    EXPECT_EQ(run.out, "==> " + small +
                           " <==\nx1=0.333333333333333\n\nx1=1/3\tверных цифр: 15 из 15\tпогрешность: "
                           "3.33E-16\nНевязка max|b - A·x|: 1E-15\nВсе 15 значащих цифр верны\n" +
                           kThirdAccuracy + "\n==> " +
                           slow + " <==\n" + solved);
    EXPECT_EQ(run.err, "gauss-solve: " + slow + ": проверка остановлена: она шла дольше предела --check-limit\n");
    EXPECT_EQ(run.status, 4);
}

// Seconds above zero up to a year, or inf for none; any other value is
// refused before anything is read. Above about 9.2·10^9 s the wait's
// nanoseconds once overflowed and every check stopped at once.
TEST(GaussSolveCheck, CheckLimitTakesSecondsAboveZeroUpToAYear) {
    const std::string notSeconds = "нужно число секунд больше нуля";
    const std::string tooLong = "нужно не больше 31536000 секунд (года); без предела — inf";
    const struct {
        const char *limit;
        const std::string &why;
    } refused[] = {
        {"0", notSeconds},     {"-1", notSeconds},  {"x", notSeconds},          {"1s", notSeconds},
        {"nan", notSeconds},   {"", notSeconds},    {"-inf", notSeconds},       {"2,5", notSeconds},
        {"1e10", tooLong},     {"1e12", tooLong},   {"1e100", tooLong},         {"1e400", tooLong},
        {"9e9", tooLong},      {"31536001", tooLong}, {"184467440737095516160000", tooLong},
    };
    for (const auto &c : refused) {
        const testing::Outcome run = runGaussSolve({"--check", std::string("--check-limit=") + c.limit}, "2 5\n");
        EXPECT_EQ(run.status, 2) << c.limit;
        EXPECT_EQ(run.out, "") << c.limit;
        EXPECT_EQ(run.err, std::string("gauss-solve: предел проверки «") + c.limit + "» не годится: " + c.why +
                               "\nПопробуйте «gauss-solve --help» для получения более подробного описания.\n");
    }
    const std::string checked = "x1=2.5\n\nx1=5/2\tверных цифр: 15 из 15\tпогрешность: 0\nНевязка max|b - A·x|: 0\n"
                                "Все 15 значащих цифр верны\nЧисло обусловленности (∞-норма): ≈ 1\n"
                                "Может быть потеряно цифр: ≈ 0\tпотеряно: 0\n"
                                "Матрица обусловлена хорошо: цифр потеряно не больше, чем она допускает.\n"
                                "Рост элементов без перестановки строк: 1\nС выбором главного элемента:\n"
                                "x1=2.5\tверных цифр: 15 из 15\tпогрешность: 0\n"
                                "Рост элементов с выбором главного элемента: 1\n";
    // Honoured: the check runs to its end within any of these.
    for (const char *limit : {"2.5", "31536000", "3.1536e7", "inf", "infinity"}) {
        const testing::Outcome run = runGaussSolve({"--check", std::string("--check-limit=") + limit}, "2 5\n");
        EXPECT_EQ(run.status, 0) << limit;
        EXPECT_EQ(run.out, checked) << limit;
        EXPECT_EQ(run.err, "") << limit;
    }
}

// Runs command under sh; the outcome of its standard output and error, which
// it writes to dir's out and err.
testing::Outcome runShell(const testing::ScratchDir &dir, const std::string &command) {
    const int status =
        std::system(("sh -c '" + command + " > " + dir.path() + "/out 2> " + dir.path() + "/err'").c_str());
    testing::Outcome run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = dir.read("out");
    run.err = dir.read("err");
    return run;
}

void copyFile(const std::string &from, const std::string &to) {
    ASSERT_EQ(std::system(("mkdir -p \"$(dirname '" + to + "')\" && cp '" + from + "' '" + to + "'").c_str()), 0);
}

// Without /proc the program cannot read its own link; the working directory,
// anyone's, must not stand in for the program's: a module planted where the
// install's relative path leads from there never runs.
TEST(GaussSolveCheck, NeverLoadsAModuleFoundThroughTheWorkingDirectory) {
    if (::geteuid() != 0) GTEST_SKIP() << "hiding /proc needs root (unshare --mount)";
    if (std::system("unshare --mount sh -c 'mount -t tmpfs none /proc' 2> /dev/null") != 0)
        GTEST_SKIP() << "unshare --mount with a tmpfs over /proc is not allowed here";
    testing::ScratchDir dir;
    const std::string work = dir.path() + "/a/b";
    copyFile(PLANTED_CHECK, work + "/" GAUSS_CHECK_MODULE_DIR "/gauss-check.so");
    copyFile(PLANTED_CHECK, work + "/gauss-check.so");
    copyFile(PLANTED_CHECK, work + "/../lib/gauss/gauss-check.so");
    dir.write("in", "3 1\n");
    // The sanitizers' runtime reads /proc itself (its options too): without
    // it, it says so on standard error, and its leak check fails the exit.
    const auto ours = [](std::string err) {
        std::string kept;
        for (std::size_t at = 0; at < err.size();) {
            const std::size_t end = std::min(err.find('\n', at), err.size() - 1) + 1;
            if (err.compare(at, 2, "==") != 0) kept += err.substr(at, end - at);
            at = end;
        }
        return kept;
    };
    const testing::Outcome run =
        runShell(dir, "unshare --mount sh -c \"mount -t tmpfs none /proc && cd " + work + " && LC_ALL=C.UTF-8 exec " +
                          testing::kGaussSolve + " --check --separator=. < " + dir.path() + "/in\"");
    EXPECT_NE(::access((work + "/planted-module-ran").c_str(), F_OK), 0) << "a planted module ran";
    // Started by its absolute path, the program still finds its own module.
    EXPECT_EQ(run.out, "x1=0.333333333333333\n\nx1=1/3\tверных цифр: 15 из 15\tпогрешность: 3.33E-16\n"
                       "Невязка max|b - A·x|: 1E-15\nВсе 15 значащих цифр верны\n" +
                           kThirdAccuracy);
    EXPECT_EQ(ours(run.err), "");

    // Started by a relative path, it has no sure way to its own file: no check, and why.
    const std::string relative = dir.path() + "/a/bin/gauss-solve";
    copyFile(testing::kGaussSolve, relative);
    const testing::Outcome blind =
        runShell(dir, "unshare --mount sh -c \"mount -t tmpfs none /proc && cd " + work +
                          " && LC_ALL=C.UTF-8 exec ../bin/gauss-solve --check --separator=. < " + dir.path() + "/in\"");
    EXPECT_NE(::access((work + "/planted-module-ran").c_str(), F_OK), 0) << "a planted module ran";
    EXPECT_EQ(blind.out, "x1=0.333333333333333\n");
    EXPECT_EQ(ours(blind.err),
              "gauss-solve: проверка недоступна: не найден файл программы: /proc не смонтирован, а программа "
              "запущена не по абсолютному пути '../bin/gauss-solve'\n");
#ifndef __SANITIZE_ADDRESS__
    EXPECT_EQ(blind.status, 3);
#endif
}

// A module at the program's own path that answers another version, or none,
// is refused before anything of it is called.
TEST(GaussSolveCheck, RefusesAModuleOfAnotherVersion) {
    const struct {
        const char *module;
        std::string found;
    } cases[] = {
        {PLANTED_CHECK_V1, "1"},
        {PLANTED_CHECK, "без номера"},
    };
    for (const auto &c : cases) {
        testing::ScratchDir dir;
        const std::string program = dir.path() + "/bin/gauss-solve";
        const std::string module = dir.path() + "/bin/" GAUSS_CHECK_MODULE_DIR "/gauss-check.so";
        copyFile(testing::kGaussSolve, program);
        copyFile(c.module, module);
        dir.write("in", "3 1\n");
        const testing::Outcome run =
            runShell(dir, "cd " + dir.path() + " && LC_ALL=C.UTF-8 exec " + program + " --check --separator=. < in");
        EXPECT_EQ(run.out, "x1=0.333333333333333\n") << c.found;
        EXPECT_EQ(run.err, "gauss-solve: проверка недоступна: модуль '" + module + "' другой версии (" + c.found +
                               ", нужна " + std::to_string(GAUSS_CHECK_ABI_VERSION) + ")\n");
        EXPECT_EQ(run.status, 3) << c.found;
    }
}

// With --steps the passes tell their steps and their record at once: the
// steps are those of a run without --check, the check's lines follow, and the
// check knows how the passes ended.
TEST(GaussSolveCheck, StepsAndCheckTogether) {
    const struct {
        const char *name, *input, *verdict;
    } cases[] = {
        {"solved", "1 1 1 6\n1 2 2 11\n1 2 3 14\n", "Все 15 значащих цифр верны\nЧисло обусловленности"},
        {"back pass fails", "1 1E300 0\n0 1 1E300\n",
         "Обратный ход завершился ошибкой: выведены не все неизвестные. Решение единственное\nЧисло обусловленности"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const testing::Outcome steps = runGaussSolve({"--steps=full", "--separator=."}, c.input);
        const testing::Outcome both = runGaussSolve({"--steps=full", "--check", "--separator=."}, c.input);
        ASSERT_GE(both.out.size(), steps.out.size());
        EXPECT_EQ(both.out.substr(0, steps.out.size()), steps.out);
        EXPECT_NE(both.out.find(c.verdict, steps.out.size()), std::string::npos) << both.out;
        EXPECT_EQ(both.status, steps.status);
    }
}

TEST(GaussSolveCheck, EachFileGetsItsOwnCheckAndTheWorstStatus) {
    testing::ScratchDir dir;
    const std::string singular = dir.write("singular.txt", "1 2 3\n2 4 7\n");
    const std::string thirds = dir.write("thirds.txt", "3 1\n");
    const testing::Outcome run = runGaussSolve({"--check", "--separator=.", singular, thirds}, "");
    EXPECT_EQ(run.out, "==> " + singular + " <==\n"
                       "Система вырождена: решений нет (ранг матрицы 1, расширенной матрицы 2); метод без перестановки "
                       "строк останавливается на нулевом элементе в строке 2\n"
                       "Уравнение 2 противоречит уравнению 1\n"
                       "Матрица вырождена: число обусловленности бесконечно\n"
                       "Рост элементов без перестановки строк: 1\nС выбором главного элемента:\n"
                       "Столбец 2: на диагонали и ниже нет ненулевого элемента — система вырождена.\n"
                       "\n==> " + thirds + " <==\n"
                       "x1=0.333333333333333\n\nx1=1/3\tверных цифр: 15 из 15\tпогрешность: 3.33E-16\n"
                       "Невязка max|b - A·x|: 1E-15\nВсе 15 значащих цифр верны\n" + kThirdAccuracy);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "gauss-solve: " + singular + ": Invalid floating point operation.\n");
}

// The line of out that starts with lead, without it; empty when none does.
std::string lineAfter(const std::string &out, const std::string &lead) {
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = std::min(out.find('\n', at), out.size());
        if (out.compare(at, lead.size(), lead) == 0) return out.substr(at + lead.size(), end - at - lead.size());
        at = end + 1;
    }
    return {};
}

// A number as the check writes it: "2,84E4", "512".
double numberOf(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    if (const std::size_t e = text.find('E'); e != std::string::npos) text.replace(e, 1, "e");
    return std::stod(text);
}

unsigned __int128 binomial(unsigned n, unsigned k) {
    unsigned __int128 value = 1;
    for (unsigned i = 1; i <= k; ++i) value = value * (n - k + i) / i;
    return value;
}

// κ∞ of the Hilbert matrix of order n, from its inverse's integers:
// (H⁻¹)ᵢⱼ = (-1)^(i+j) (i+j-1) C(n+i-1, n-j) C(n+j-1, n-i) C(i+j-2, i-1)².
double hilbertCondition(unsigned n) {
    double norm = 0, inverseNorm = 0;
    for (unsigned i = 1; i <= n; ++i) {
        double row = 0;
        unsigned __int128 inverseRow = 0;
        for (unsigned j = 1; j <= n; ++j) {
            row += 1.0 / (i + j - 1);
            const unsigned __int128 middle = binomial(i + j - 2, i - 1);
            inverseRow += (i + j - 1) * binomial(n + i - 1, n - j) * binomial(n + j - 1, n - i) * middle * middle;
        }
        norm = std::max(norm, row);
        inverseNorm = std::max(inverseNorm, double(inverseRow));
    }
    return norm * inverseNorm;
}

// The Hilbert matrix of order n times the least common multiple of 1 to
// 2n - 1, so that every cell is a whole number and κ is the Hilbert
// matrix's; each b the row's sum, so that every x is 1.
std::string hilbertSystem(unsigned n) {
    std::uint64_t multiple = 1;
    for (std::uint64_t k = 2; k < 2 * n; ++k) multiple = std::lcm(multiple, k);
    std::string text;
    for (unsigned i = 1; i <= n; ++i) {
        std::uint64_t sum = 0;
        for (unsigned j = 1; j <= n; ++j) {
            const std::uint64_t cell = multiple / (i + j - 1);
            sum += cell;
            text += std::to_string(cell) + ' ';
        }
        text += std::to_string(sum) + '\n';
    }
    return text;
}

// The Hilbert matrices lose about log10 κ digits, as κ predicts, without
// row exchange and with it; the check says it is the matrix.
TEST(GaussSolveCheck, HilbertLosesTheDigitsTheConditionNumberPredicts) {
    const char *const ill = "Матрица плохо обусловлена: около ";
    const char *const fewer = "Потеряно меньше цифр, чем допускает обусловленность";
    const char *const all = "Матрица так плохо обусловлена, что при любом методе могут быть потеряны все цифры.";
    const char *const said[] = {"", "", "", "", ill, ill, ill, ill, fewer, ill, fewer, all, all};
    for (unsigned n = 4; n <= 12; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const testing::Outcome run = runGaussSolve({"--check", "--separator=,"}, hilbertSystem(n));
        ASSERT_EQ(run.status, 0) << run.err;
        const double kappa = hilbertCondition(n);
        const double estimate = numberOf(lineAfter(run.out, "Число обусловленности (∞-норма): ≈ "));
        EXPECT_GE(estimate, kappa / 3);
        EXPECT_LE(estimate, kappa * 3);
        const std::string loss = lineAfter(run.out, "Может быть потеряно цифр: ≈ ");
        const std::string measuredLead = "\tпотеряно: ";
        const std::size_t tab = loss.find(measuredLead);
        ASSERT_NE(tab, std::string::npos) << loss;
        const int predicted = std::stoi(loss.substr(0, tab));
        const int measured = std::stoi(loss.substr(tab + measuredLead.size()));
        EXPECT_EQ(predicted, int(std::lround(std::log10(estimate))));
        // κ bounds the loss for the worst right-hand side, and a double
        // carries about 16 digits, one more than printed: these lose up to 3
        // fewer than log10 κ (n = 8 and 10), never more.
        EXPECT_LE(measured, std::min(predicted, 15)) << run.out;
        EXPECT_GE(measured, std::min(predicted, 15) - 3) << run.out;
        // Either way the matrix, not the method, is named.
        EXPECT_EQ(run.out.find("дело не в матрице"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::string("\n") + said[n]), std::string::npos) << run.out;
        // Symmetric and positive definite: no element grows, with or without pivots.
        EXPECT_EQ(lineAfter(run.out, "Рост элементов без перестановки строк: "), "1");
    }
}

// A pivot of 1E-17 costs every digit of x1 without row exchange, none with
// it; Wilkinson's matrix (1 on the diagonal and in the last column, -1 below
// the diagonal) doubles its last column at every step, exchange or not, as
// the pivots are all 1 already: both passes print the same digits.
TEST(GaussSolveCheck, GrowthOfTheElementsWithAndWithoutPivoting) {
    std::string wilkinson;
    const int n = 60;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) wilkinson += (j == i || j == n ? "1 " : j < i ? "-1 " : "0 ");
        wilkinson += std::to_string(i < n ? 3 - i : 2 - n) + '\n'; // every x is 1
    }
    const struct {
        const char *name;
        std::string input;
        std::string described, pivoting, sentence;
        int describedDigits, pivotingDigits;
    } cases[] = {
        {"small pivot", "1E-17 1 1\n1 1 2\n", "1E17", "1",
         "Потеряно больше цифр, чем объясняет обусловленность: дело не в матрице, а в методе без перестановки строк "
         "(элементы выросли в 1E17 раз).",
         0, 15},
        {"Wilkinson", wilkinson, "5,76E17", "5,76E17",
         "Потеряно больше цифр, чем объясняет обусловленность: дело не в матрице, а в росте элементов при исключении "
         "(в 5,76E17 раз), которого и выбор главного элемента не уменьшает.",
         0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const testing::Outcome run = runGaussSolve({"--check", "--separator=,"}, c.input);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(lineAfter(run.out, "Рост элементов без перестановки строк: "), c.described);
        EXPECT_EQ(lineAfter(run.out, "Рост элементов с выбором главного элемента: "), c.pivoting);
        EXPECT_NE(run.out.find("\n" + c.sentence + "\n"), std::string::npos) << run.out;
        const std::size_t pivoted = run.out.find("\nС выбором главного элемента:\n");
        ASSERT_NE(pivoted, std::string::npos);
        // The fewest correct digits of each pass.
        const auto fewest = [](const std::string &lines) {
            int least = 15;
            for (std::size_t at = lines.find("верных цифр: "); at != std::string::npos;
                 at = lines.find("верных цифр: ", at + 1))
                least = std::min(least, std::stoi(lines.substr(at + std::string("верных цифр: ").size())));
            return least;
        };
        EXPECT_EQ(fewest(run.out.substr(0, pivoted)), c.describedDigits) << run.out;
        EXPECT_EQ(fewest(run.out.substr(pivoted)), c.pivotingDigits) << run.out;
    }
}

// A random system of 254 unknowns, integers from -99 to 99: κ predicts
// about 4 lost digits and the described pass loses 6, within what κ
// explains, but pivoting keeps two digits more on most unknowns and on the
// worst one; the explanation names the method, with the printed counts.
TEST(GaussSolveCheck, PivotingThatKeepsDigitsIsNoBlamelessMethod) {
    std::mt19937_64 random(5);
    const int n = 254;
    std::string text;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= n; ++j) text += std::to_string(int(random() % 199) - 99) + (j < n ? " " : "\n");
    }
    const testing::Outcome run = runGaussSolve({"--check"}, text);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t pivoted = run.out.find("\nС выбором главного элемента:\n");
    ASSERT_NE(pivoted, std::string::npos);
    // Each pass's correct digits, x1 first.
    const auto digitsOf = [](const std::string &lines) {
        std::vector<int> digits;
        const std::string lead = "\tверных цифр: ";
        for (std::size_t at = lines.find(lead); at != std::string::npos; at = lines.find(lead, at + 1))
            digits.push_back(std::stoi(lines.substr(at + lead.size())));
        return digits;
    };
    const std::vector<int> described = digitsOf(run.out.substr(0, pivoted));
    const std::vector<int> pivoting = digitsOf(run.out.substr(pivoted));
    ASSERT_EQ(described.size(), std::size_t(n));
    ASSERT_EQ(pivoting.size(), std::size_t(n));
    int gaining = 0;
    for (int i = 0; i < n; ++i) gaining += pivoting[std::size_t(i)] - described[std::size_t(i)] >= 2;
    EXPECT_GE(2 * gaining, n);
    const int fewestDescribed = *std::min_element(described.begin(), described.end());
    const int fewestPivoting = *std::min_element(pivoting.begin(), pivoting.end());
    EXPECT_GE(fewestPivoting - fewestDescribed, 2);

    const std::string loss = lineAfter(run.out, "Может быть потеряно цифр: ≈ ");
    EXPECT_EQ(loss, "4\tпотеряно: " + std::to_string(15 - fewestDescribed));
    EXPECT_EQ(run.out.find("дело не в методе"), std::string::npos) << run.out.substr(pivoted - 400, 400);
    EXPECT_NE(run.out.find("\nМатрица плохо обусловлена: около 4 цифр теряется при любом методе, но часть потерь — от "
                           "метода без перестановки строк: с выбором главного элемента верных цифр больше на 2 и "
                           "более у " +
                           std::to_string(gaining) + " из 254 неизвестных; наименьшее число верных цифр — " +
                           std::to_string(fewestPivoting) + " вместо " + std::to_string(fewestDescribed) + ".\n"),
              std::string::npos)
        << run.out.substr(pivoted - 400, 400);
}

// Where no row is exchanged, the pivoting pass is the described one: the
// same texts, digit for digit.
TEST(GaussSolveCheck, WithoutExchangesThePivotingPassPrintsTheSameDigits) {
    std::mt19937_64 random(5);
    std::string text;
    const int n = 30;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= n; ++j) {
            // Diagonally dominant by columns (1000 and more against 29 cells of
            // at most 30), which elimination keeps: every pivot is the largest
            // in its column.
            const int cell = i == j ? 1000 + int(random() % 1000) : int(random() % 61) - 30;
            text += std::to_string(cell) + (j < n ? " " : "\n");
        }
    }
    const testing::Outcome run = runGaussSolve({"--check", "--separator=."}, text);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t pivoted = run.out.find("\nС выбором главного элемента:\n");
    ASSERT_NE(pivoted, std::string::npos);
    for (int i = 1; i <= n; ++i) {
        const std::string name = concat({"x", std::to_string(i), "="});
        const std::string printed = lineAfter(run.out, name);
        std::string pivoting = lineAfter(run.out.substr(pivoted + 1), name);
        pivoting = pivoting.substr(0, pivoting.find('\t'));
        EXPECT_EQ(pivoting, printed) << name;
    }
}

std::string fileOf(const std::vector<std::vector<std::string>> &rows) {
    std::string text;
    for (const auto &row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) text += (c ? " " : "") + row[c];
        text += '\n';
    }
    return text;
}

// The general solution's lines of a check's output, "x1=…" after the verdict.
std::vector<std::string> generalLines(const std::string &out) {
    std::vector<std::string> lines;
    std::size_t at = out.find("Система вырождена");
    if (at == std::string::npos) return lines;
    at = out.find('\n', at);
    while (at != std::string::npos && out.compare(at + 1, 1, "x") == 0) {
        const std::size_t end = out.find('\n', at + 1);
        lines.push_back(out.substr(at + 1, end - at - 1));
        at = end;
    }
    return lines;
}

std::size_t charsOf(const std::string &text) {
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Systems that make the check do the most for their size: each is refused
// with its reason before the work, or prints its general solution with the
// long lines by their ends (whole with --check=full), in bounded time.
TEST(GaussSolveCheck, HostileSystemsAreRefusedOrPrintBoundedLines) {
    using testing::DependentRows;
    const struct {
        const char *name;
        DependentRows shape;
        std::vector<std::string> args;
        std::string refusal; // in the refusal's reason; empty: checked
        bool longLines;      // some line of the general solution passes 10000 characters
    } cases[] = {
        {"rank 169 of 254, 185 digits",
         {254, 169, 185, true, 2},
         {"--check"},
         "ранг матрицы 169 из 254; точная проверка такой системы шла бы слишком долго: оценка работы больше предела в "
         "14 раз",
         false},
        {"the same without solutions",
         {254, 169, 185, false, 2},
         {"--check=full"},
         "ранг матрицы 169 из 254; точная проверка такой системы шла бы слишком долго",
         false},
        {"rank 40 of 60: lines of about 27000 characters", {60, 40, 15, true, 5}, {"--check"}, "", true},
        {"the same whole", {60, 40, 15, true, 5}, {"--check=full"}, "", true},
        {"rank 3 of 5: short lines, whole", {5, 3, 3, true, 6}, {"--check"}, "", false},
    };
    std::vector<std::string> shortened, whole;
    for (const auto &c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--separator=.");
        const testing::Outcome run = runGaussSolve(args, fileOf(testing::dependentRows(c.shape)));
        // After the passes' lines, or first when the passes failed on the singular system.
        const std::size_t refused = run.out.find("Проверка не выполнена: -:");
        if (!c.refusal.empty()) {
            ASSERT_NE(refused, std::string::npos) << c.name << ": " << run.out.substr(0, 300);
            const std::string line = run.out.substr(refused, run.out.find('\n', refused) - refused);
            EXPECT_NE(line.find(": ячейка "), std::string::npos) << c.name << ": " << line;
            EXPECT_NE(line.find(c.refusal), std::string::npos) << c.name << ": " << line;
            continue;
        }
        EXPECT_EQ(refused, std::string::npos) << c.name << ": " << run.out.substr(refused, 300);
        const std::vector<std::string> lines = generalLines(run.out);
        ASSERT_EQ(int(lines.size()), c.shape.n) << c.name;
        const bool full = c.args[0] == "--check=full";
        std::size_t longest = 0, cut = 0;
        for (const std::string &line : lines) {
            longest = std::max(longest, charsOf(line));
            cut += line.find(" … пропущено ") != std::string::npos;
        }
        EXPECT_EQ(longest > 10000, full && c.longLines) << c.name;
        EXPECT_EQ(cut > 0, !full && c.longLines) << c.name;
        if (c.longLines) (full ? whole : shortened) = lines;
    }
    // Each shortened line is the whole one's beginning and end.
    ASSERT_EQ(shortened.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const std::string &cut = shortened[i];
        const std::size_t head = cut.find(" … "), tail = cut.rfind(" … ") + std::string(" … ").size();
        if (head == std::string::npos) {
            EXPECT_EQ(cut, whole[i]);
            continue;
        }
        EXPECT_EQ(whole[i].substr(0, head), cut.substr(0, head)) << i;
        EXPECT_EQ(whole[i].substr(whole[i].size() - (cut.size() - tail)), cut.substr(tail)) << i;
        const std::string said = "пропущено " + std::to_string(charsOf(whole[i]) - head - (cut.size() - tail)) + " ";
        EXPECT_NE(cut.find(said), std::string::npos) << i << ": " << said;
    }

    const testing::Outcome wrong = runGaussSolve({"--check=all"}, "2 5\n");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_NE(wrong.err.find("вид проверки «all» не годится: нужен full"), std::string::npos) << wrong.err;
}

// The textbook's exercise: four digits without pivoting lose x1 entirely.
const char *const kTextbookSystem = "0.003000 59.14 59.17\n5.291 -6.130 46.78\n";

TEST(GaussSolveCheck, ALabChoiceIsCheckedBesideTheProgramsOwnPasses) {
    // Hilbert's matrix of order 5 typed as fractions, b its row sums: the
    // exact answer is all ones. The digits of the textbook order in binary64
    // come from Python's floats (each operation rounded, repr's digits),
    // measured against the fractions by the decimal module.
    std::string hilbert;
    {
        const char *const rows[] = {"1 1/2 1/3 1/4 1/5 137/60", "1/2 1/3 1/4 1/5 1/6 29/20",
                                    "1/3 1/4 1/5 1/6 1/7 153/140", "1/4 1/5 1/6 1/7 1/8 743/840",
                                    "1/5 1/6 1/7 1/8 1/9 1879/2520"};
        for (const char *row : rows) hilbert += std::string(row) + '\n';
    }
    struct Case {
        const char *name;
        std::vector<std::string> args;
        std::string input;
        std::string solved; // the chosen run's own output
        std::string program; // the check of the program's own passes; "=" for the same as --check alone
        std::string run;     // the lines of the chosen run
        int status;
    };
    const Case cases[] = {
        {"four digits, no exchange", {"--arith=dec:4", "--separator=."}, kTextbookSystem, "x2=1.001\nx1=-10.00\n", "=",
         "Выбранный ход: арифметика: dec:4, выбор ведущего: none, порядок: program\n"
         "x1=-10.00\tверных цифр: 0 из 4\tпогрешность: 20\n"
         "x2=1.001\tверных цифр: 3 из 4\tпогрешность: 0.001\n"
         "Рост элементов в выбранном ходе: 1.76E3\n",
         0},
        {"four digits, partial pivoting, comma", {"--arith=dec:4", "--pivot", "--separator=,"},
         "0,003000 59,14 59,17\n5,291 -6,130 46,78\n", "x2=1,000\nx1=10,00\n", "=",
         "Выбранный ход: арифметика: dec:4, выбор ведущего: column, порядок: program\n"
         "x1=10,00\tверных цифр: 4 из 4\tпогрешность: 0\n"
         "x2=1,000\tверных цифр: 4 из 4\tпогрешность: 0\n"
         "Рост элементов в выбранном ходе: 1\n",
         0},
        {"fractions in binary64", {"--arith=double", "--order=textbook", "--separator=."}, hilbert,
         "x5=0.9999999999988525\nx4=1.0000000000025913\nx3=0.9999999999980628\nx2=1.0000000000005236\n"
         "x1=0.9999999999999654\n",
         "x1=1\nx2=1\nx3=1\nx4=1\nx5=1\n"
         "Программа сама дробей p/q не читает: её собственный результат не проверен\nРешение единственное\n",
         "Выбранный ход: арифметика: double, выбор ведущего: none, порядок: textbook\n"
         "x1=0.9999999999999654\tверных цифр: 13 из 17\tпогрешность: 3.46E-14\n"
         "x2=1.0000000000005236\tверных цифр: 12 из 17\tпогрешность: 5.24E-13\n"
         "x3=0.9999999999980628\tверных цифр: 11 из 17\tпогрешность: 1.94E-12\n"
         "x4=1.0000000000025913\tверных цифр: 12 из 17\tпогрешность: 2.59E-12\n"
         "x5=0.9999999999988525\tверных цифр: 11 из 17\tпогрешность: 1.15E-12\n"
         "Рост элементов в выбранном ходе: 1\n",
         0},
        {"singular at a step", {"--arith=float", "--pivot=complete", "--separator=."}, "1 2 3\n2 4 6\n", "", "=",
         "Выбранный ход: арифметика: float, выбор ведущего: complete, порядок: program\n"
         "Шаг 2: ведущий элемент равен нулю — система вырождена.\n",
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        const testing::Outcome alone = runGaussSolve(args, c.input);
        EXPECT_EQ(alone.out, c.solved);
        args.push_back("--check");
        const testing::Outcome checked = runGaussSolve(args, c.input);
        std::string program = c.program;
        if (program == "=") {
            // The program's own passes checked as --check checks them without a choice.
            std::vector<std::string> plain{"--check"};
            for (const std::string &arg : c.args)
                if (arg.rfind("--separator", 0) == 0) plain.push_back(arg);
            const testing::Outcome own = runGaussSolve(plain, c.input);
            const std::size_t blank = own.out.find("\n\n");
            program = blank == std::string::npos ? own.out : own.out.substr(blank + 2);
        }
        EXPECT_EQ(checked.out, c.solved + (c.solved.empty() ? "" : "\n") + program + c.run);
        EXPECT_EQ(checked.status, c.status) << checked.err;
    }
}

TEST(GaussSolveCheck, TheProgramsOwnArithmeticStillRefusesFractions) {
    // x87 reads as the passes do: 1/2 is no number there, for the run and the check alike.
    const testing::Outcome run = runGaussSolve({"--arith=x87", "--pivot=scaled", "--check"}, "2 1/2 1\n1 1 2\n");
    EXPECT_EQ(run.out, "Проверка не выполнена: '1/2' is not a valid floating point value.\n");
    EXPECT_EQ(run.status, 1);
}

TEST(GaussSolveCheck, IsInTheHelp) {
    const testing::Outcome run = runGaussSolve({"--help"}, "");
    EXPECT_NE(run.out.find("--check[=full]"), std::string::npos);
}

} // namespace
} // namespace gauss
