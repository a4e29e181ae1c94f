// The whole window under bad input and failures: whatever the user types or
// presses, in whatever order, the program keeps going, shows no NaN or
// infinity, loses no typed text and reports only the program's own messages.
#include "app/errorbox.h"
#include "app/startup.h"
#include "solver/commands.h"
#include "numbers/numtext.h"
#include "solver/state.h"
#include "tests/ui/support.h"
#include "ui/button.h"
#include "ui/mainwindow.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace gauss {
namespace {

using testing::BoxAnswerer;
using testing::FailureRecorder;
using testing::gridTexts;
using testing::typeRows;
using Rows = std::vector<std::vector<const char *>>;

const Rows kGoodSystem = {{"1", "1", "1", "6"}, {"1", "2", "2", "11"}, {"1", "2", "3", "14"}};

class Robustness : public ::testing::Test {
protected:
    void SetUp() override {
        resetSolverState();
        setDecimalSeparator('.');
        form = std::make_unique<TForm1>();
        form->show();
    }
    void TearDown() override { resetSolverState(); }

    void setSize(const QString &text) {
        form->Edit1->setText(text);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
    }
    void forward() { QTest::mouseClick(form->Button3, Qt::LeftButton); }
    void back() { QTest::mouseClick(form->Button4, Qt::LeftButton); }

    QStringList shown(int cols, int rows) const { return gridTexts(*form->StringGrid1, cols, rows); }

    std::unique_ptr<TForm1> form;
};

// What a good 3 x 3 system shows after a fresh start.
struct Reference {
    QStringList grid;
    QString memo;
};

Reference freshReference() {
    const std::unique_ptr<TForm1> fresh = testing::freshWindowWith(kGoodSystem);
    fresh->Button3Click();
    fresh->Button4Click();
    const Reference ref{gridTexts(*fresh->StringGrid1, 4, 3), fresh->Memo1->toPlainText()};
    resetSolverState();
    return ref;
}

// After any failure the next good forward pass gives what a fresh start gives.
TEST_F(Robustness, FailureThenGoodPassGivesTheNumbersOfAFreshStart) {
    const Reference ref = freshReference();
    ASSERT_EQ(ref.grid, (QStringList{"1", "1", "1", "6", "0", "1", "1", "5", "0", "0", "1", "3"}));
    struct Case {
        const char *name;
        const char *size;
        Rows typed;
        bool backPass;
        const char *message;
    } cases[] = {
        {"size not a number", "abc", {}, false, "'abc' is not a valid integer value"},
        {"size too large", "255", {}, false, kTooManyVariablesMessage},
        {"empty cell", "2", {{"1", "1", "3"}, {"1", ""}}, false, "'' is not a valid floating point value"},
        {"division by zero", "2", {{"0", "1", "2"}, {"1", "1", "3"}}, false, "Floating point division by zero"},
        {"invalid operation", "2", {{"1", "2", "3"}, {"2", "4", "6"}}, false, "Invalid floating point operation"},
        {"overflow on reading", "1", {{"1E400", "1"}}, false, "Floating point overflow"},
        {"overflow in the back pass", "2", {{"1", "1E300", "1"}, {"0", "1", "1E300"}}, true, "Floating point overflow"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FailureRecorder failures;
        BoxAnswerer answerer; // the zero-diagonal box, if any
        setSize(c.size);
        typeRows(*form->Matr, c.typed);
        forward();
        if (c.backPass) back();
        ASSERT_EQ(failures.messages, QStringList{QString::fromUtf8(c.message)});
        QApplication::processEvents();

        form->Memo1->clear();
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 5; ++col) form->Matr->setCell(col, r, QString());
        setSize("3");
        typeRows(*form->Matr, kGoodSystem);
        forward();
        back();
        EXPECT_EQ(shown(4, 3), ref.grid);
        EXPECT_EQ(form->Memo1->toPlainText(), ref.memo);
        EXPECT_EQ(failures.messages.size(), 1);
    }
}

// Every order of presses from start-up, with good, bad and no sizes.
TEST_F(Robustness, EveryOrderOfButtonsKeepsTheWindowSound) {
    enum Action { Size3, Size0, SizeBad, Size255, Forward, Back, kActions };
    const QStringList allowed = {"'x' is not a valid integer value", QString::fromUtf8(kTooManyVariablesMessage),
                                 "Invalid floating point operation", "Floating point division by zero",
                                 "'' is not a valid floating point value"};
    for (int sequence = 0; sequence < kActions * kActions * kActions; ++sequence) {
        SetUp();
        SCOPED_TRACE(sequence);
        FailureRecorder failures;
        BoxAnswerer answerer; // a zero-diagonal box may come
        typeRows(*form->Matr, Rows{{"2", "1", "1", "4"}, {"1", "3", "2", "5"}}); // the third row stays empty
        for (int step = 0, code = sequence; step < 3; ++step, code /= kActions) {
            switch (Action(code % kActions)) {
            case Size3: setSize("3"); break;
            case Size0: setSize("0"); break;
            case SizeBad: setSize("x"); break;
            case Size255: setSize("255"); break;
            case Forward: forward(); break;
            case Back: back(); break;
            default: break;
            }
            QApplication::processEvents();
        }
        for (const QString &message : failures.messages)
            EXPECT_TRUE(allowed.contains(message)) << message.toStdString();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                const QString text = form->StringGrid1->cell(c, r);
                EXPECT_FALSE(text.contains("NAN") || text.contains("INF")) << text.toStdString();
            }
        EXPECT_FALSE(form->Memo1->toPlainText().contains("NAN") || form->Memo1->toPlainText().contains("INF"));
        for (double x : WorkMatrix.elements()) ASSERT_TRUE(std::isfinite(x));
        // What the user typed is never touched by a command.
        EXPECT_EQ(form->Matr->cell(0, 0), "2");
        EXPECT_EQ(form->Matr->cell(3, 1), "5");
        EXPECT_EQ(form->Matr->cell(0, 2), "");
        EXPECT_TRUE(form->isEnabled());
        EXPECT_TRUE(form->Button3->isEnabled());
    }
}

// A megabyte typed into a cell: the failure quotes it whole, at once, and the cell keeps it.
TEST_F(Robustness, MegabyteCellTextIsQuotedWholeAndKept) {
    const QString huge(1 << 20, QLatin1Char('7'));
    FailureRecorder failures;
    setSize("1");
    form->Matr->setCell(0, 0, huge);
    form->Matr->setCell(1, 0, "1");
    forward();
    ASSERT_EQ(failures.messages.size(), 1);
    EXPECT_EQ(failures.messages.front(), "'" + huge + "' is not a valid floating point value");
    EXPECT_EQ(form->Matr->cell(0, 0), huge);
    // The window goes on: a good value in the same cell solves.
    form->Matr->setCell(0, 0, "2");
    forward();
    EXPECT_EQ(shown(2, 1), (QStringList{"1", "0.5"}));
}

// The window manager may close the window while the error box holds the program.
TEST(RobustnessProgram, ClosingTheWindowDuringTheErrorBoxEndsWithZero) {
    resetSolverState();
    const FailureReporter previous =
        setFailureReporter([](QWidget *window, const QString &message) { showErrorBox(window, "gauss", message); });
    bool boxShown = false;
    const int code = testing::runWithActions([&] {
        testing::whenMessageBoxShows([&](QMessageBox &box) {
            boxShown = box.icon() == QMessageBox::Critical;
            Form1->close();
        });
        Form1->Edit1->setText("x");
        Form1->Button2Click();
    });
    setFailureReporter(previous);
    // The close asked the loop to quit; what it left queued must not end a later test's loops.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(testing::visibleMessageBox(), nullptr);
}

} // namespace
} // namespace gauss
