// «Проверка» on its page of the «Ход решения» window, offscreen: the verdict
// and table after the passes, the zero-pivot example, stale and failed
// passes, Memo1's menu, cancel, and a close of either window while the
// check runs.
#include "exact/analysis.h"
#include "numbers/numtext.h"
#include "exact/report.h"
#include "tests/support/hostilesystems.h"
#include "tests/ui/support.h"
#include "ui/checkpage.h"
#include "ui/checkreport.h"
#include "ui/stepswindow.h"
#include "ui/stringgridmodel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QThreadPool>

#include <array>
#include <optional>
#include <random>

namespace gauss::testing {
namespace {

// Opens the check and waits for its result.
CheckPage &checkNow(TForm1 &form) {
    form.showCheck();
    CheckPage &page = *form.checkPage();
    if (page.isRunning()) {
        QSignalSpy done(&page, &CheckPage::finished);
        EXPECT_TRUE(done.wait(20000));
    }
    settle();
    return page;
}

// Waits for the running check, if any, to end.
void waitForCheckEnd(CheckPage &page) {
    if (page.isRunning()) {
        QSignalSpy done(&page, &CheckPage::finished);
        EXPECT_TRUE(done.wait(20000));
    }
    settle();
}

QString cellOf(const CheckPage &page, int row, int col) {
    const QTableWidgetItem *item = page.table()->item(row, col);
    return item ? item->text() : QString();
}

TEST(CheckWindow, ComparesThePrintedUnknownsWithTheExactOnes) {
    auto form = freshWindowWith(Rows{{"-2", "-3", "-6", "16"}, {"8", "-6", "-4", "28"}, {"-2", "-1", "-5", "10"}});
    form->Button3Click();
    form->Button4Click();
    CheckPage &page = checkNow(*form);
    EXPECT_EQ(page.verdictLabel()->text(), "x1: верны 14 из 15 значащих цифр");
    ASSERT_EQ(page.table()->rowCount(), 3);
    EXPECT_EQ(cellOf(page, 0, 0), "x1");
    EXPECT_EQ(cellOf(page, 0, 1), "0.999999999999999");
    EXPECT_EQ(cellOf(page, 0, 2), "1");
    EXPECT_EQ(cellOf(page, 0, 3), "14 из 15");
    EXPECT_EQ(cellOf(page, 0, 4), "1E-15");
    EXPECT_EQ(cellOf(page, 2, 2), "-2");
    EXPECT_TRUE(page.residualLabel()->text().endsWith("8E-15"));
    EXPECT_FALSE(page.progressBar()->isVisible());
    EXPECT_TRUE(page.copyButton()->isEnabled());
    EXPECT_EQ(page.exactText(), "x1=1\nx2=-2\nx3=-2\n");

    // Changing a cell makes the printed lines stale; the check says so.
    form->Matr->setCell(3, 0, "17");
    CheckPage &again = checkNow(*form);
    EXPECT_TRUE(again.verdictLabel()->text().startsWith("Система изменена после прямого хода"))
        << again.verdictLabel()->text().toStdString();
    // Passes run afresh: fresh again.
    form->Button3Click();
    form->Button4Click();
    EXPECT_FALSE(checkNow(*form).verdictLabel()->text().startsWith("Система изменена"));
    // So does a new separator from the locale, and a new size.
    const char separator = decimalSeparator();
    setDecimalSeparator(separator == '.' ? ',' : '.');
    EXPECT_TRUE(checkNow(*form).verdictLabel()->text().startsWith("Система изменена"));
    setDecimalSeparator(separator);
    EXPECT_FALSE(checkNow(*form).verdictLabel()->text().startsWith("Система изменена"));
    // A cell the grid does not show, which the pass reads all the same.
    form->Button3Click();
    form->Button4Click();
    form->Matr->setRowCount(2);
    EXPECT_FALSE(checkNow(*form).verdictLabel()->text().startsWith("Система изменена"));
    form->Matr->setCell(0, 2, "-3");
    EXPECT_TRUE(checkNow(*form).verdictLabel()->text().startsWith("Система изменена"));
    form->Edit1->setText("2");
    form->Button2Click();
    EXPECT_TRUE(checkNow(*form).verdictLabel()->text().startsWith("Система изменена"));
}

QString pivotCellOf(const CheckPage &page, int row, int col) {
    const QTableWidgetItem *item = page.pivotTable()->item(row, col);
    return item ? item->text() : QString();
}

// The page explains the loss as the command line does, and sets the
// pivoting pass's unknowns beside the printed ones: a pivot of 1E-17 costs
// x1 every digit without row exchange and none with it; a singular column
// has its message in place of the pivoting pass's values.
TEST(CheckWindow, ConditionGrowthAndThePivotingPass) {
    FailureRecorder failures;
    BoxAnswerer boxes;
    const char separator = decimalSeparator();
    setDecimalSeparator(',');
    {
        auto form = freshWindowWith(Rows{{"1E-17", "1", "1"}, {"1", "1", "2"}});
        form->Button3Click();
        form->Button4Click();
        CheckPage &page = checkNow(*form);
        EXPECT_EQ(cellOf(page, 0, 3), "0 из 15");
        EXPECT_EQ(page.accuracyLabel()->text(),
                  "Число обусловленности (∞-норма): ≈ 4\n"
                  "Может быть потеряно цифр: ≈ 1; потеряно: 15\n"
                  "Потеряно больше цифр, чем объясняет обусловленность: дело не в матрице, а в методе без перестановки "
                  "строк (элементы выросли в 1E17 раз).\n"
                  "Рост элементов без перестановки строк: 1E17");
        ASSERT_EQ(page.pivotTable()->rowCount(), 2);
        EXPECT_EQ(page.pivotTable()->horizontalHeaderItem(1)->text(), "Значение");
        EXPECT_EQ(pivotCellOf(page, 0, 0), "x1");
        EXPECT_EQ(pivotCellOf(page, 0, 1), "1");
        EXPECT_EQ(pivotCellOf(page, 0, 2), "15 из 15");
        EXPECT_EQ(pivotCellOf(page, 0, 3), "1E-17");
        EXPECT_EQ(pivotCellOf(page, 1, 2), "15 из 15");
        EXPECT_EQ(page.pivotLabel()->text(), "Рост элементов с выбором главного элемента: 1");
    }
    {
        auto form = freshWindowWith(Rows{{"1", "2", "3"}, {"2", "4", "7"}});
        CheckPage &page = checkNow(*form);
        EXPECT_EQ(page.accuracyLabel()->text(),
                  "Матрица вырождена: число обусловленности бесконечно\nРост элементов без перестановки строк: 1");
        EXPECT_EQ(page.pivotTable()->rowCount(), 0);
        EXPECT_EQ(page.pivotLabel()->text(),
                  "Столбец 2: на диагонали и ниже нет ненулевого элемента — система вырождена.");
        // A new check starts from an empty page.
        form->Matr->setCell(1, 1, "5");
        form->checkPage()->againButton()->click();
        EXPECT_TRUE(page.accuracyLabel()->text().isEmpty());
        EXPECT_TRUE(page.pivotLabel()->text().isEmpty());
        CheckPage &again = checkNow(*form);
        EXPECT_TRUE(again.accuracyLabel()->text().startsWith("Число обусловленности (∞-норма): ≈ "));
        EXPECT_EQ(again.pivotTable()->rowCount(), 2);
    }
    setDecimalSeparator(separator);
}

QString labCellOf(const CheckPage &page, int row, int col) {
    const QTableWidgetItem *item = page.labTable()->item(row, col);
    return item ? item->text() : QString();
}

// Told the lab's choice, the page sets its run beside the program's result:
// four digits without exchange lose x1 entirely, with partial pivoting keep
// all four; the program's own table stays as it was. Another choice makes
// the check in view stale, and the page in view checks again by itself.
TEST(CheckWindow, TheChosenRunStandsBesideTheProgramsResult) {
    const char separator = decimalSeparator();
    setDecimalSeparator('.');
    auto form = freshWindowWith(Rows{{"0.003000", "59.14", "59.17"}, {"5.291", "-6.130", "46.78"}});
    form->Button3Click();
    form->Button4Click();
    CheckPage &page = checkNow(*form);
    EXPECT_FALSE(page.labChoice());
    EXPECT_FALSE(page.labHeading()->isVisibleTo(&page));
    EXPECT_FALSE(page.labTable()->isVisibleTo(&page));
    const QString programOnly = page.reportText();

    const struct {
        LabChoice choice;
        const char *heading;
        std::array<const char *, 3> x1, x2;
        const char *note;
    } cases[] = {
        {{LabArithmetic::Decimal, 4, false, LabPivot::None, LabOrder::Program},
         "Выбранный ход: арифметика: dec:4, выбор ведущего: none, порядок: program",
         {"-10.00", "0 из 4", "20"},
         {"1.001", "3 из 4", "0.001"},
         "Рост элементов в выбранном ходе: 1.76E3"},
        {{LabArithmetic::Decimal, 4, false, LabPivot::Column, LabOrder::Textbook},
         "Выбранный ход: арифметика: dec:4, выбор ведущего: column, порядок: textbook",
         {"10.00", "4 из 4", "0"},
         {"1.000", "4 из 4", "0"},
         "Рост элементов в выбранном ходе: 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.heading);
        page.setLabChoice(c.choice);
        EXPECT_TRUE(page.isStale());
        settle();
        waitForCheckEnd(page);
        EXPECT_FALSE(page.isStale());
        EXPECT_EQ(page.labHeading()->text(), c.heading);
        ASSERT_EQ(page.labTable()->rowCount(), 2);
        for (int col = 0; col < 3; ++col) {
            EXPECT_EQ(labCellOf(page, 0, col + 1), c.x1[std::size_t(col)]);
            EXPECT_EQ(labCellOf(page, 1, col + 1), c.x2[std::size_t(col)]);
        }
        EXPECT_EQ(page.labLabel()->text(), c.note);
        EXPECT_TRUE(page.labTable()->isVisibleTo(&page));
        // The program's own check as it was, the chosen run after it.
        EXPECT_EQ(cellOf(page, 0, 3), "15 из 15");
        const QString saved = page.reportText();
        EXPECT_TRUE(saved.startsWith(programOnly)) << saved.toStdString();
        EXPECT_TRUE(saved.contains(QString("\n") + c.heading + "\n")) << saved.toStdString();
        EXPECT_TRUE(saved.contains(QString("x1\tЗначение: ") + c.x1[0] + "\tВерных цифр: " + c.x1[1]))
            << saved.toStdString();
    }
    page.setLabChoice(std::nullopt);
    settle();
    waitForCheckEnd(page);
    EXPECT_FALSE(page.labHeading()->isVisibleTo(&page));
    EXPECT_EQ(page.reportText(), programOnly);
    setDecimalSeparator(separator);
}

// Fractions as typed: the exact answer is theirs, the program's own passes
// read none of them and one line says so; x87 reads as the passes do.
TEST(CheckWindow, FractionsAreCheckedAsTypedForTheChosenRun) {
    const char separator = decimalSeparator();
    setDecimalSeparator('.');
    auto form = freshWindowWith(Rows{{"1/3", "1/7"}});
    CheckPage &first = checkNow(*form);
    EXPECT_TRUE(first.verdictText().contains("'1/3' is not a valid floating point value"))
        << first.verdictText().toStdString();
    first.setLabChoice(LabChoice{LabArithmetic::Decimal, 2, false, LabPivot::None, LabOrder::Program});
    first.againButton()->click();
    waitForCheckEnd(first);
    CheckPage &page = *form->checkPage();
    EXPECT_EQ(page.verdictText(), "Решение единственное");
    EXPECT_EQ(cellOf(page, 0, 1), "—");
    EXPECT_EQ(cellOf(page, 0, 2), "3/7");
    EXPECT_EQ(page.accuracyLabel()->text(), QString::fromUtf8(exact::kFractionsUnread));
    EXPECT_FALSE(page.pivotTable()->isVisibleTo(&page));
    // 0.14 / 0.33 in two digits is 0.42; 3/7 is 0.43 to two digits, 0.4 to one.
    EXPECT_EQ(labCellOf(page, 0, 1), "0.42");
    EXPECT_EQ(labCellOf(page, 0, 2), "1 из 2");
    EXPECT_FALSE(page.reportText().contains(pivotHeadingText()));

    page.setLabChoice(LabChoice{LabArithmetic::X87, 0, false, LabPivot::Complete, LabOrder::Program});
    page.againButton()->click();
    waitForCheckEnd(page);
    EXPECT_TRUE(page.verdictText().contains("'1/3' is not a valid floating point value"));
    EXPECT_FALSE(page.labHeading()->isVisibleTo(&page));
    setDecimalSeparator(separator);
}

TEST(CheckWindow, ZeroPivotExampleNamesTheRowExchange) {
    FailureRecorder failures;
    BoxAnswerer boxes;
    auto form = freshWindowWith(Rows{{"0", "1", "1"}, {"1", "1", "2"}});
    form->Button3Click();
    EXPECT_EQ(failures.messages, QStringList{"Floating point division by zero"});
    CheckPage &page = checkNow(*form);
    EXPECT_EQ(page.verdictLabel()->text(),
              "Решение единственное, но метод без перестановки строк останавливается на нулевом элементе в строке 1; "
              "переставьте уравнения 1 и 2");
    EXPECT_EQ(cellOf(page, 0, 2), "1");
    EXPECT_EQ(cellOf(page, 1, 2), "1");
    EXPECT_EQ(cellOf(page, 0, 1), "—");
}

TEST(CheckWindow, BackPassAfterAFailedOrMissingForwardPassIsNamed) {
    FailureRecorder failures;
    BoxAnswerer boxes;
    {
        auto form = freshWindowWith(Rows{{"1", "2", "3"}, {"2", "4", "7"}});
        form->Button3Click();
        form->Button4Click();
        const QString verdict = checkNow(*form).verdictLabel()->text();
        EXPECT_TRUE(verdict.startsWith("Обратный ход работал с матрицей прямого хода, завершившегося ошибкой"))
            << verdict.toStdString();
        EXPECT_TRUE(verdict.contains("Система вырождена: решений нет")) << verdict.toStdString();
    }
    {
        auto form = freshWindowWith(Rows{{"2", "1", "3"}, {"1", "3", "4"}});
        form->Button4Click();
        const QString verdict = checkNow(*form).verdictLabel()->text();
        EXPECT_TRUE(verdict.startsWith("Обратный ход выполнен без прямого хода")) << verdict.toStdString();
    }
    {
        // Nothing printed yet: the exact answer alone, in fractions.
        auto form = freshWindowWith(Rows{{"3", "0", "4"}, {"0", "3", "-4"}});
        CheckPage &page = checkNow(*form);
        EXPECT_EQ(page.verdictLabel()->text(), "Решение единственное");
        EXPECT_EQ(cellOf(page, 0, 2), "4/3");
        EXPECT_EQ(cellOf(page, 1, 2), "-4/3");
    }
    {
        auto form = freshWindowWith(Rows{{"1", "x", "3"}, {"1", "2", "3"}});
        EXPECT_TRUE(checkNow(*form).verdictLabel()->text().startsWith(
            "Проверка не выполнена: 'x' is not a valid floating point value."));
    }
}

TEST(CheckWindow, BackPassInsideTheZeroDiagonalBoxIsNamed) {
    // A(2, 2) is zero as typed: the box waits before the elimination, and a
    // back pass run meanwhile prints numbers of the matrix as read.
    auto form = freshWindowWith(Rows{{"1", "1", "3"}, {"1", "0", "1"}});
    whenMessageBoxShows([&](QMessageBox &) { form->Button4Click(); });
    form->Button3Click();
    const QString inside = checkNow(*form).verdictLabel()->text();
    EXPECT_TRUE(inside.startsWith("Обратный ход выполнен до конца прямого хода")) << inside.toStdString();
    // The forward pass has finished since; a back pass now is sound.
    form->Button4Click();
    EXPECT_EQ(checkNow(*form).verdictLabel()->text(), "Все 15 значащих цифр верны");
}

TEST(CheckWindow, LongFractionsShowTheirValueAndGoWholeToTheClipboard) {
    // x1 = 1/3 + 10^-(zeros + 1): a fraction of 2 × zeros + 5 characters,
    // more than 40; the count agrees with its noun.
    const struct {
        int zeros;
        const char *length;
    } cases[] = {{59, "123 знаков"}, {58, "121 знака"}, {53, "111 знаков"}};
    for (const auto &c : cases) {
        auto form = freshWindowWith(Rows{{"3", "1." + QString(c.zeros, '0') + "3"}});
        CheckPage &page = checkNow(*form);
        EXPECT_EQ(cellOf(page, 0, 2), "≈ 0.33333333333333333333 (дробь из " + QString::fromUtf8(c.length) + ")");
        EXPECT_EQ(page.exactText(),
                  "x1=" + QString("1") + QString(c.zeros, '0') + "3/3" + QString(c.zeros + 1, '0') + "\n");
    }
}

// A text the pass cannot read comes back in the verdict (and in the failed
// step): however long, the window keeps its size and its buttons on the
// screen, also when closed and opened again.
TEST(CheckWindow, LongUnreadableCellKeepsTheWindowOnTheScreen) {
    FailureRecorder failures;
    for (const int length : {300, 1'000'000}) {
        SCOPED_TRACE(length);
        auto form = freshWindowWith(Rows{{QString(length, 'x'), "1"}});
        form->Button3Click();
        StepsWindow *window = form->solutionSteps()->ensureWindow();
        const QRect screen = window->screen()->availableGeometry();
        const QSize before = window->size();
        for (int round = 0; round < 2; ++round) {
            CheckPage &page = checkNow(*form);
            EXPECT_TRUE(page.verdictLabel()->text().startsWith("Проверка не выполнена: 'xxx"));
            // Shown shortened; the whole text is kept for the menu's copy.
            EXPECT_LE(page.verdictLabel()->text().size(), 400);
            // 362 characters in all: «362 знака».
            if (length == 300) {
                EXPECT_TRUE(page.verdictLabel()->toolTip().startsWith("Показано сокращённо: в тексте 362 знака."))
                    << page.verdictLabel()->toolTip().toStdString();
            }
            EXPECT_EQ(page.verdictText(),
                      "Проверка не выполнена: '" + QString(length, 'x') + "' is not a valid floating point value.");
            EXPECT_EQ(window->size(), before);
            EXPECT_LE(window->width(), screen.width());
            EXPECT_LE(window->height(), screen.height());
            EXPECT_LE(page.copyButton()->mapTo(window, QPoint(page.copyButton()->width(), 0)).x(), window->width());
            window->close();
        }
    }
}

TEST(CheckWindow, Memo1MenuKeepsQtsActionsAndAddsTheCheck) {
    auto form = freshWindowWith(Rows{{"2", "5"}});
    const std::unique_ptr<QMenu> menu(form->createMemo1Menu(QPoint(5, 5)));
    QStringList names;
    QAction *check = nullptr;
    for (QAction *action : menu->actions()) {
        names << action->objectName();
        if (action->objectName() == "checkAction") check = action;
    }
    EXPECT_TRUE(names.contains("select-all")) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains("edit-copy")) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains("edit-paste")) << names.join(',').toStdString();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->text(), "Проверка…");
    check->trigger();
    // The second page of «Ход решения», shown and checking.
    CheckPage *page = form->checkPage();
    ASSERT_TRUE(page);
    StepsWindow *window = form->solutionSteps()->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Ход решения");
    EXPECT_EQ(window->pages()->indexOf(page), 1);
    EXPECT_EQ(window->pages()->tabText(1), "Проверка");
    EXPECT_EQ(window->pages()->currentWidget(), page);
    QSignalSpy done(page, &CheckPage::finished);
    if (page->isRunning()) {
        ASSERT_TRUE(done.wait(20000));
    }
    EXPECT_EQ(page->verdictLabel()->text(), "Решение единственное");
    // «Ход решения…» brings the steps back in front, in the same window.
    form->solutionSteps()->action()->trigger();
    EXPECT_EQ(window->pages()->currentIndex(), 0);
    EXPECT_EQ(window->pages()->count(), 2);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(page->isRunning());
}

// A system big enough that the check is still working when it is stopped.
std::unique_ptr<TForm1> largeSystem() {
    std::mt19937_64 random(5);
    Rows rows(200, std::vector<QString>(201));
    for (auto &row : rows)
        for (QString &cell : row) cell = QString::number(random() % 1000000000000000ull) + "E-7";
    return freshWindowWith(rows);
}

TEST(CheckWindow, CancelAndCloseStopTheWorker) {
    auto form = largeSystem();
    form->showCheck();
    CheckPage *page = form->checkPage();
    ASSERT_TRUE(page->isRunning());
    EXPECT_TRUE(page->progressBar()->isVisible());
    page->cancelButton()->click();
    EXPECT_FALSE(page->isRunning());
    EXPECT_EQ(page->verdictLabel()->text(), "Проверка отменена");

    // Closing the «Ход решения» window stops it too.
    page->againButton()->click();
    EXPECT_TRUE(page->isRunning());
    form->solutionSteps()->window()->close();
    EXPECT_FALSE(page->isRunning());
    EXPECT_EQ(page->verdictLabel()->text(), "Проверка отменена");

    // «Проверить снова» starts over, the window in front again; closing the
    // main window stops it.
    page->againButton()->click();
    EXPECT_TRUE(page->isRunning());
    EXPECT_TRUE(form->solutionSteps()->window()->isVisible());
    form->close();
    EXPECT_FALSE(page->isRunning());
    EXPECT_FALSE(form->solutionSteps()->window()->isVisible());
}

TEST(CheckWindow, DestroyingTheWindowsDuringACheckLeavesNothingRunning) {
    // The pages go while the worker is in the middle of its work: it must
    // end at its next step and touch nothing of theirs (ASan would see it).
    for (const bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst);
        auto form = largeSystem();
        form->showCheck();
        ASSERT_TRUE(form->checkPage()->isRunning());
        QTest::qWait(100);
        if (closeFirst) form->close();
        form.reset();
        EXPECT_TRUE(CheckPage::threadPool()->waitForDone(10000));
        settle();
    }
}

TEST(CheckWindow, TheCellsAreReadInTheWorkerNotCopiedWhenTheWindowOpens) {
    // «Проверка…» hands the worker the grid's own texts; a megabyte cell is
    // not copied on the way.
    auto form = freshWindowWith(Rows{{QString(1'000'000, '7'), "1"}});
    const TypedSystem system = form->typedSystem();
    ASSERT_EQ(system.cells.size(), 2u);
    EXPECT_EQ(system.cells[0].constData(), form->Matr->cells().cellText(0, 0).constData());
    EXPECT_EQ(system.cells[1], "1");
    // Changing the grid afterwards leaves the system handed over as it was.
    form->Matr->setCell(0, 0, "2");
    EXPECT_EQ(system.cells[0].size(), 1'000'000);
}

// A singular system explained under the verdict, which stays as it was: the
// general solution (copied whole, shown up to 8 lines) or the contradicting
// equation; a system checked after one of them shows neither.
TEST(CheckWindow, SingularSystemsShowTheGeneralSolutionOrTheContradiction) {
    auto form = freshWindowWith(Rows{
        {"2", "4", "0", "-1", "6"}, {"0", "0", "4", "1", "0"}, {"2", "4", "4", "0", "6"}, {"0", "0", "0", "0", "0"}});
    CheckPage *page = &checkNow(*form);
    EXPECT_TRUE(page->verdictLabel()->text().startsWith("Система вырождена: решений бесконечно много (ранг матрицы 2"));
    EXPECT_FALSE(page->singularBox()->isHidden());
    const QString general = "x1=3-2*t1+1/2*t2\nx2=t1\nx3=-1/4*t2\nx4=t2";
    EXPECT_EQ(page->singularBox()->toPlainText(), general);
    EXPECT_TRUE(page->copyButton()->isEnabled());
    EXPECT_EQ(page->exactText(), general + "\n");

    typeRows(*form->Matr, Rows{{"1", "0", "0", "0", "1"},
                               {"0", "1", "0", "0", "1"},
                               {"1", "0", "0", "0", "2"},
                               {"1", "1", "1", "1", "1"}});
    page = &checkNow(*form);
    EXPECT_TRUE(page->verdictLabel()->text().startsWith("Система вырождена: решений нет (ранг матрицы 3"));
    EXPECT_EQ(page->singularBox()->toPlainText(), "Уравнение 3 противоречит уравнениям 1–2");
    EXPECT_FALSE(page->singularBox()->isHidden());
    EXPECT_FALSE(page->copyButton()->isEnabled());

    typeRows(*form->Matr, Rows{{"1", "0", "0", "0", "1"},
                               {"0", "1", "0", "0", "1"},
                               {"0", "0", "1", "0", "2"},
                               {"1", "1", "1", "1", "1"}});
    page = &checkNow(*form);
    EXPECT_EQ(page->verdictLabel()->text(), "Решение единственное");
    EXPECT_TRUE(page->singularBox()->isHidden());
    EXPECT_EQ(page->singularBox()->toPlainText(), "");
    EXPECT_EQ(page->exactText(), "x1=1\nx2=1\nx3=2\nx4=-3\n");

    // Twelve zero equations: eight lines shown, all twelve copied, and the
    // window keeps its size.
    auto zeros = freshWindowWith(Rows(12, std::vector<QString>(13, "0")));
    StepsWindow *window = zeros->solutionSteps()->ensureWindow();
    const QSize before = window->size();
    page = &checkNow(*zeros);
    EXPECT_EQ(window->size(), before);
    EXPECT_LE(page->copyButton()->mapTo(window, QPoint(0, page->copyButton()->height())).y(), window->height());
    QStringList lines = page->singularBox()->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "x1=t1");
    EXPECT_EQ(lines[7], "x8=t8");
    EXPECT_EQ(lines[8], "… ещё строк: 4; все копирует «Копировать решение»");
    EXPECT_TRUE(page->exactText().endsWith("x11=t11\nx12=t12\n"));
    // What is saved holds every line, not the eight shown.
    const QString saved = page->reportText();
    EXPECT_TRUE(saved.contains("x8=t8\nx9=t9\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("x12=t12\n")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("ещё строк")) << saved.toStdString();
}

// Systems that make the check do the most for their size: refused with the
// rank named before the work, or their general solution shown with its long
// lines by their ends while the clipboard gets them whole.
TEST(CheckWindow, HostileSystemsAreRefusedOrShownShortened) {
    const struct {
        const char *name;
        DependentRows shape;
        QString verdict; // how the verdict begins
        QString refusal; // in the verdict; empty: checked
    } cases[] = {
        {"rank 169 of 254, 185 digits",
         {254, 169, 185, true, 2},
         "Проверка не выполнена: В ячейке (строка ",
         "а ранг матрицы 169 из 254; точная проверка такой системы шла бы слишком долго: оценка работы больше "
         "предела в 14 раз."},
        {"rank 40 of 60, lines of about 27000 characters",
         {60, 40, 15, true, 5},
         "Система вырождена: решений бесконечно много (ранг матрицы 40, расширенной матрицы 40)",
         ""},
    };
    for (const auto &c : cases) {
        auto form = freshWindowWith(dependentRows(c.shape));
        CheckPage &page = checkNow(*form);
        EXPECT_TRUE(page.verdictText().startsWith(c.verdict)) << c.name << ": " << qPrintable(page.verdictText());
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(page.verdictText().endsWith(c.refusal)) << c.name << ": " << qPrintable(page.verdictText());
            EXPECT_TRUE(page.singularBox()->isHidden()) << c.name;
            continue;
        }
        const QStringList whole = page.exactText().split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(whole.size(), c.shape.n) << c.name;
        const QStringList shown = page.singularBox()->toPlainText().split('\n');
        ASSERT_EQ(shown.size(), 9) << c.name;
        int shortened = 0;
        for (int i = 0; i < 8; ++i) {
            EXPECT_LE(shown[i].size(), qsizetype(exact::kLongestLine)) << c.name << ": line " << i;
            EXPECT_EQ(shown[i].toStdString(), exact::shortenedLine(whole[i].toStdString())) << c.name;
            shortened += whole[i].size() > qsizetype(exact::kLongestLine);
        }
        EXPECT_GT(shortened, 0) << c.name;
        EXPECT_TRUE(page.copyButton()->isEnabled()) << c.name;
        EXPECT_TRUE(page.reportText().contains(whole.last())) << c.name; // saved whole
    }
}

// With the page in view after a quick check, a new system is checked by
// itself only when its estimate is as quick; otherwise the older check stays,
// marked stale, until the button. A singular system's estimate counts all
// its work, not the solve of a system of its size.
TEST(CheckWindow, AQuietRecheckTakesOnlyWhatIsEstimatedQuick) {
    const struct {
        const char *name;
        int n;
        std::vector<std::vector<std::string>> rows;
        bool redone;
    } cases[] = {
        {"150 equations of 15 digits", 150, dependentRows({150, 150, 15, true, 7}), false},
        {"rank 60 of 90, whose solve alone would be quick", 90, dependentRows({90, 60, 15, true, 7}), false},
        {"rank 4 of 6", 6, dependentRows({6, 4, 15, true, 7}), true},
    };
    for (const auto &c : cases) {
        auto form = freshWindowWith(Rows{{"2", "1", "5"}, {"1", "3", "10"}});
        form->Button3Click();
        form->Button4Click();
        CheckPage &page = checkNow(*form);
        ASSERT_EQ(page.exactText(), "x1=1\nx2=3\n");
        // As opening a file does: another size, every cell new.
        form->Edit1->setText(QString::number(c.n));
        form->Button2Click();
        typeRows(*form->Matr, c.rows);
        settle();
        while (page.isRunning()) waitForCheckEnd(page);
        EXPECT_EQ(page.isStale(), !c.redone) << c.name;
        EXPECT_EQ(page.staleLabel()->isVisibleTo(&page), !c.redone) << c.name;
        if (!c.redone) {
            EXPECT_EQ(page.exactText(), "x1=1\nx2=3\n") << c.name;
            EXPECT_EQ(page.verdictText(), "Все 15 значащих цифр верны") << c.name;
            // The button checks it, whatever the estimate.
            page.againButton()->click();
            waitForCheckEnd(page);
            EXPECT_FALSE(page.isStale()) << c.name;
        }
        EXPECT_TRUE(page.verdictText().contains("Система изменена после прямого хода")) << c.name;
    }
}

// The saved lines are made from the check, not read off the page: whatever
// the page shows in its labels and tables, in every state, must be among them.
TEST(CheckWindow, SavedLinesHoldEverythingThePageShows) {
    const auto shownLines = [](const CheckPage &page) {
        QStringList lines;
        for (const QLabel *label : page.findChildren<QLabel *>())
            if (label != page.verdictLabel() && label->isVisibleTo(&page) && !label->text().isEmpty())
                lines << label->text();
        lines << page.verdictText();
        for (const QTableWidget *table : {page.table(), page.pivotTable(), page.labTable()})
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    lines << (c == 0 ? QString() : table->horizontalHeaderItem(c)->text() + ": ") +
                                 table->item(r, c)->text();
        return lines;
    };
    const struct {
        const char *name;
        Rows rows;
        bool passes;
        bool stale;
        std::optional<LabChoice> choice = std::nullopt;
    } cases[] = {
        {"a chosen run", Rows{{"0.003000", "59.14", "59.17"}, {"5.291", "-6.130", "46.78"}}, true, false,
         LabChoice{LabArithmetic::Decimal, 4, false, LabPivot::None, LabOrder::Program}},
        {"fractions, a failed run", Rows{{"1/2", "1", "1"}, {"1", "2", "2"}}, false, false,
         LabChoice{LabArithmetic::Double, 0, false, LabPivot::Scaled, LabOrder::Textbook}},
        {"unique, measured", Rows{{"-2", "-3", "-6", "16"}, {"8", "-6", "-4", "28"}, {"-2", "-1", "-5", "10"}}, true,
         false},
        {"stale", Rows{{"-2", "-3", "-6", "16"}, {"8", "-6", "-4", "28"}, {"-2", "-1", "-5", "10"}}, true, true},
        {"no solution", Rows{{"1", "2", "3"}, {"2", "4", "7"}}, false, false},
        {"not a number", Rows{{"1x", "1"}}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto form = freshWindowWith(c.rows);
        if (c.passes) {
            form->Button3Click();
            form->Button4Click();
        }
        CheckPage &page = checkNow(*form);
        if (c.choice) {
            page.setLabChoice(c.choice);
            page.againButton()->click();
            waitForCheckEnd(page);
            ASSERT_TRUE(page.labHeading()->isVisibleTo(&page));
        }
        if (c.stale) {
            form->solutionSteps()->window()->hide(); // no quiet re-check
            form->Matr->setCell(1, 1, "5");
            settle();
            ASSERT_TRUE(page.isStale());
        }
        const QString saved = page.reportText();
        for (const QString &line : shownLines(page)) EXPECT_TRUE(saved.contains(line)) << line.toStdString();
        EXPECT_EQ(saved.contains(page.staleLabel()->text()), c.stale);
    }
}

TEST(CheckWindow, PageOpenedBeforeAnyCheckSaysSo) {
    auto form = freshWindowWith(Rows{{"2", "5"}});
    form->solutionSteps()->open();
    CheckPage *page = form->checkPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->verdictLabel()->text(), "Проверка ещё не выполнялась.");
    EXPECT_FALSE(page->isRunning());
    EXPECT_FALSE(page->copyButton()->isEnabled());
    EXPECT_EQ(page->againButton()->text(), "Проверить");

    // Turning to the page is asking for the check.
    auto *tabs = form->solutionSteps()->window()->findChild<QTabWidget *>();
    ASSERT_TRUE(tabs);
    tabs->setCurrentWidget(page);
    QTRY_VERIFY(page->copyButton()->isEnabled());
    EXPECT_EQ(page->exactText(), "x1=5/2\n");
    EXPECT_EQ(page->againButton()->text(), "Проверить снова");
}

} // namespace
} // namespace gauss::testing
