// Whether each view of a result belongs to the system as it stands: after
// each thing a user does once a system is solved and checked, the steps'
// notice, the check page's line and the first line «Копировать решение»
// copies either show the current result or say that they do not.
#include "numbers/numtext.h"
#include "tests/ui/support.h"
#include "ui/checkpage.h"
#include "ui/stepswindow.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <functional>

namespace gauss::testing {
namespace {

const Rows kTwo = {{"2", "1", "5"}, {"1", "3", "10"}};
const QString kStaleLine =
    QStringLiteral("Система или результат изменились после проверки: показана прежняя проверка.");

void waitForCheck(CheckPage &page) {
    if (page.isRunning()) {
        QSignalSpy done(&page, &CheckPage::finished);
        EXPECT_TRUE(done.wait(20000));
    }
    settle();
}

// What each view says, read at once after an action.
struct Views {
    bool stepsNotice = false;
    bool checkLine = false;
    QString copiedFirst;
};

Views read(TForm1 &form) {
    StepsWindow &window = *form.solutionSteps()->window();
    CheckPage &page = *form.checkPage();
    page.copyButton()->click();
    return {window.notice()->isVisibleTo(&window), page.staleLabel()->isVisibleTo(&page),
            QGuiApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0)};
}

class Staleness : public ::testing::Test {
protected:
    void SetUp() override { setDecimalSeparator('.'); }
    void TearDown() override {
        setDecimalSeparator('.');
        resetSolverState();
    }

    // Solved, checked, and the steps in front: the check page is out of view.
    std::unique_ptr<TForm1> solvedAndChecked() {
        auto form = freshWindowWith(kTwo);
        form->Button3Click();
        form->Button4Click();
        form->showCheck();
        waitForCheck(*form->checkPage());
        form->solutionSteps()->open();
        settle();
        return form;
    }
};

TEST_F(Staleness, EveryViewIsCurrentOrSaysItIsNot) {
    struct Case {
        const char *name;
        std::function<void(TForm1 &)> act;
        bool stepsStale, checkStale;
    };
    const auto changeSeparator = [](TForm1 &form) {
        setDecimalSeparator(',');
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(&form, &change);
        settle();
    };
    const Case cases[] = {
        {"nothing since", [](TForm1 &) {}, false, false},
        // The same system solved again: the steps are its own; the check is of the earlier passes.
        {"solved again", [](TForm1 &f) { f.Button3Click(), f.Button4Click(); }, false, true},
        {"pasted", [](TForm1 &f) { f.Matr->pasteText(QStringLiteral("4\t1\t9\n1\t5\t11\n"), QPoint(0, 0)); }, true,
         true},
        // A cell the grid no longer shows is still one the forward pass reads.
        {"hidden cell edited", [](TForm1 &f) { f.Matr->setRowCount(1), f.Matr->setCell(1, 1, QStringLiteral("7")); },
         true, true},
        {"n changed", [](TForm1 &f) { f.Edit1->setText(QStringLiteral("1")), f.Button2Click(); }, true, true},
        {"separator changed", changeSeparator, true, true},
        // The failure's steps are this system's own.
        {"failed pass",
         [](TForm1 &f) {
             FailureRecorder failures;
             f.Matr->setCell(0, 0, QStringLiteral("x"));
             f.Button3Click();
             EXPECT_EQ(failures.messages.size(), 1);
         },
         false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = solvedAndChecked();
        const Views before = read(*form);
        EXPECT_FALSE(before.stepsNotice);
        EXPECT_FALSE(before.checkLine);
        EXPECT_EQ(before.copiedFirst, QStringLiteral("x1=1"));

        c.act(*form);
        const Views after = read(*form);
        EXPECT_EQ(after.stepsNotice, c.stepsStale);
        EXPECT_EQ(after.checkLine, c.checkStale);
        EXPECT_EQ(after.copiedFirst, c.checkStale ? kStaleLine : QStringLiteral("x1=1"));
        setDecimalSeparator('.');
    }
}

// While the forward pass waits at its zero-diagonal box, its steps are not
// shown and the check is of the earlier passes.
TEST_F(Staleness, PassWaitingAtItsBox) {
    const auto form = solvedAndChecked();
    form->Matr->setCell(0, 0, QStringLiteral("0"));
    Views inside;
    QString notice;
    whenMessageBoxShows([&](QMessageBox &) {
        inside = read(*form);
        notice = form->solutionSteps()->window()->notice()->text();
    });
    form->Button3Click();
    EXPECT_TRUE(inside.stepsNotice);
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Прямой ход ждёт ответа"))) << qPrintable(notice);
    EXPECT_TRUE(inside.checkLine);
    EXPECT_EQ(inside.copiedFirst, kStaleLine);
}

// The page in view checks again by itself after a change; a page out of view
// waits to be shown, then does.
TEST_F(Staleness, ACheckInViewIsRedone) {
    const auto form = solvedAndChecked();
    CheckPage &page = *form->checkPage();
    form->Matr->setCell(2, 0, QStringLiteral("7"));
    settle();
    EXPECT_TRUE(page.isStale());
    EXPECT_FALSE(page.isRunning());

    form->solutionSteps()->window()->pages()->setCurrentWidget(&page);
    settle();
    waitForCheck(page);
    EXPECT_FALSE(page.isStale());
    EXPECT_FALSE(page.staleLabel()->isVisibleTo(&page));
    // 2 x1 + x2 = 7, x1 + 3 x2 = 10: the system as it stands, its printed lines stale.
    EXPECT_EQ(page.exactText(), QStringLiteral("x1=11/5\nx2=13/5\n"));
    EXPECT_TRUE(page.verdictText().startsWith(QStringLiteral("Система изменена после прямого хода")))
        << qPrintable(page.verdictText());

    form->Button3Click();
    form->Button4Click();
    settle();
    waitForCheck(page);
    EXPECT_FALSE(page.isStale());
    EXPECT_EQ(page.verdictText(), QStringLiteral("Все 15 значащих цифр верны"));
}

} // namespace
} // namespace gauss::testing
