// For random systems, gauss-solve shows the texts that TForm1 shows for the
// same cell texts: the triangular matrix, the result lines, one warning per
// zero-diagonal box, and the error box's text for a failure.
#include "app/errorbox.h"
#include "numbers/concat.h"
#include "numbers/numtext.h"
#include "solver/state.h"
#include "tests/cli/process.h"
#include "tests/ui/support.h"
#include "ui/mainwindow.h"
#include "ui/stringgrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace gauss {
namespace {

using Cells = std::vector<std::vector<std::string>>;

// Cell texts users type: small integers (zeros among them, on the diagonal
// too), decimals, exponents near the ends of the range, now and then one
// that is not a number.
Cells randomSystem(std::mt19937 &random) {
    const int n = std::uniform_int_distribution<int>(1, random() % 8 == 0 ? 24 : 5)(random);
    Cells cells(n, std::vector<std::string>(n + 1));
    auto pick = [&](int below) { return int(random() % unsigned(below)); };
    for (auto &row : cells) {
        for (std::string &text : row) {
            switch (pick(40)) {
            case 0: text = pick(2) ? "" : "abc"; break;
            case 1: text = concat({"1E", std::to_string(pick(620) - 310)}); break;
            case 2: text = concat({"-", std::to_string(pick(9) + 1), "E", std::to_string(pick(40) + 280)}); break;
            case 3: case 4: case 5: case 6: case 7: case 8:
                text = std::to_string(pick(200) - 100) + "." + std::to_string(pick(1000));
                break;
            default: text = std::to_string(pick(19) - 9); break;
            }
        }
    }
    return cells;
}

struct Shown {
    std::string out, err;
    int status = 0;
};

// What the window shows, written as gauss-solve --triangular writes it.
Shown throughTheWindow(const Cells &cells) {
    resetSolverState();
    setDecimalSeparator('.');
    testing::FailureRecorder failures;
    const int n = int(cells.size());
    testing::BoxAnswerer boxes;

    Shown shown;
    auto failed = [&](qsizetype before) {
        if (failures.messages.size() == before) return false;
        shown.err += "gauss-solve: " + errorBoxText(failures.messages.back()).toStdString() + "\n";
        shown.status = 1;
        return true;
    };
    auto warnings = [&] {
        for (; boxes.answered > 0; --boxes.answered) shown.err += "gauss-solve: Неверно заданна матрица, строка ?\n";
    };

    // A refused size ends here, before a pass reads the typed cells.
    const std::unique_ptr<TForm1> window = testing::freshWindowWith(cells);
    TForm1 &form = *window;
    if (failed(0)) return shown;
    form.Button3Click();
    warnings();
    if (failed(0)) return shown;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c <= n; ++c) shown.out.append(c ? "\t" : "").append(form.StringGrid1->cell(c, r).toStdString());
        shown.out += "\n";
    }
    form.Button4Click();
    if (failed(0)) return shown;
    // The memo ends each appended line with a line break, as gauss-solve does.
    std::string memo = form.Memo1->toPlainText().toStdString();
    if (!memo.ends_with('\n')) memo += '\n';
    shown.out += "\n" + memo;
    return shown;
}

// gauss-solve names the line and cell of a number it could not read, which
// the window shows by making that cell current: the place is checked against
// the cell the message quotes, and taken out.
std::string withoutPlace(std::string err, const Cells &cells) {
    const std::string start = "gauss-solve: -:";
    const std::size_t from = err.find(start);
    if (from == std::string::npos) return err;
    std::size_t at = from + start.size();
    const auto number = [&] {
        std::size_t value = 0;
        while (at < err.size() && err[at] >= '0' && err[at] <= '9') value = value * 10 + std::size_t(err[at++] - '0');
        return value;
    };
    const std::size_t line = number();
    const std::string mark = ": ячейка ";
    if (err.compare(at, mark.size(), mark) != 0) return err;
    at += mark.size();
    const std::size_t cell = number();
    if (err.compare(at, 2, ": ") != 0) return err;
    at += 2;
    const bool inside = line >= 1 && line <= cells.size() && cell >= 1 && cell <= cells.size() + 1;
    EXPECT_TRUE(inside) << err;
    if (inside && err.compare(at, 1, "'") == 0) {
        const std::string text = "'" + cells[line - 1][cell - 1] + "'";
        EXPECT_EQ(err.compare(at, text.size(), text), 0) << err;
    }
    return err.erase(from + start.size() - 2, at - (from + start.size() - 2));
}

// The window cannot say which row a box was for: only how many boxes came.
std::string withoutRows(std::string err) {
    const std::string mark = "Неверно заданна матрица, строка ";
    for (std::size_t at = err.find(mark); at != std::string::npos; at = err.find(mark, at + 1)) {
        const std::size_t digits = at + mark.size();
        const std::size_t end = err.find('\n', digits);
        err.replace(digits, end - digits, 1, '?');
    }
    return err;
}

TEST(SameAsWindow, RandomSystems) {
    std::mt19937 random(20261215);
    int solved = 0, failed = 0, warned = 0;
    for (int round = 0; round < 150; ++round) {
        const Cells cells = randomSystem(random);
        std::string file;
        for (const auto &row : cells) {
            for (std::size_t c = 0; c < row.size(); ++c) file += (c ? "\t" : "") + row[c];
            file += "\n";
        }
        const Shown window = throughTheWindow(cells);
        const testing::Outcome cli = testing::runGaussSolve({"--triangular"}, file);
        SCOPED_TRACE(file);
        EXPECT_EQ(cli.out, window.out);
        EXPECT_EQ(withoutPlace(withoutRows(cli.err), cells), window.err);
        EXPECT_EQ(cli.status, window.status);
        solved += cli.status == 0;
        failed += cli.status == 1;
        warned += cli.err.find("Неверно") != std::string::npos;
        if (::testing::Test::HasFailure()) break;
    }
    // The sweep reaches every path.
    EXPECT_GT(solved, 20);
    EXPECT_GT(failed, 20);
    EXPECT_GT(warned, 5);
}

// «Сохранить систему…» writes what gauss-solve reads: in a comma locale the
// saved cells keep their commas, and gauss-solve solves them as the window does.
TEST(SameAsWindow, SavedSystemIsSolvedByGaussSolveAsInTheWindow) {
    testing::ScratchDir scratch;
    const std::string path = scratch.path() + "/system.txt";
    setDecimalSeparator(',');
    testing::FailureRecorder failures;
    const Cells cells = {{"2", "1,5", "-1", "8"}, {"-3", "-1", "2,25", "-11"}, {"-2", "1", "2", "-3e-1"}};
    const std::unique_ptr<TForm1> form = testing::freshWindowWith(cells);
    form->saveSystemFile(QString::fromStdString(path));
    form->Button3Click();
    form->Button4Click();
    setDecimalSeparator('.');
    ASSERT_TRUE(failures.messages.isEmpty()) << failures.messages.join(QLatin1Char('\n')).toStdString();

    const testing::Outcome cli = testing::runGaussSolve({"--triangular", path}, "", {"LC_ALL=ru_RU.UTF-8"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    std::string shown;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c <= 3; ++c) shown += (c ? "\t" : "") + form->StringGrid1->cell(c, r).toStdString();
        shown += "\n";
    }
    shown += "\n" + form->Memo1->toPlainText().toStdString();
    if (!shown.ends_with('\n')) shown += "\n";
    EXPECT_EQ(cli.out, shown);
    EXPECT_NE(shown.find(','), std::string::npos); // the comma locale's numbers
}

} // namespace
} // namespace gauss
