// What the main window shows of its additions, offscreen: the buttons in its
// free area and their keys, «Справка» with its contents and find bar, the
// keyboard's way to Memo1's menu and out of the steps matrix, and where
// «Ход решения» opens on a screen too small to hold it beside.
#include "tests/ui/support.h"
#include "ui/button.h"
#include "ui/groupbox.h"
#include "ui/checkpage.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"
#include "ui/stepswindow.h"
#include "ui/stringgrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace gauss::testing {
namespace {

const Rows kThree{{"2", "1", "-1", "8"}, {"-3", "-1", "2", "-11"}, {"-2", "1", "2", "-3"}};

// The described controls, as the window's canvas holds them.
const char *const kDescribed[] = {"Label1",  "Label2", "Label3",    "Label4",      "Matr", "Button2",
                                  "BitBtn1", "Edit1",  "GroupBox1", "StringGrid1", "Memo1"};

struct EntryButton {
    const char *name;
    const char *caption;
    const char *key; // as the hint names it
};
const EntryButton kButtons[] = {
    {"stepsButton", "Ход решения…", "(F7)"},
    {"checkButton", "Проверка…", "(F8)"},
    {"helpButton", "Справка", "(F1)"},
    {"openButton", "Открыть…", "(Ctrl+O)"},
    {"saveButton", "Сохранить систему…", "(Ctrl+S)"},
};

class EntryPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = freshWindowWith(kThree);
        chooser.reset(); // a test may set up again: the one replaced goes back first
        chooser = std::make_unique<testing::ScopedFileChooser>([this](QWidget *, const FileQuestion &question) {
            asked << question.save;
            return FileChoice(); // cancelled: nothing opens, nothing is written
        });
    }
    void TearDown() override {
        // A check still running stops with the window.
        form->close();
        if (CheckPage *page = form->checkPage(); page && page->isRunning()) {
            QSignalSpy done(page, &CheckPage::finished);
            done.wait(20000);
        }
        form.reset();
        resetSolverState();
    }

    QPushButton *button(const char *name) const {
        auto *b = form->canvas()->findChild<QPushButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    // Which of the additions' effects came about so far, in a word each.
    QStringList effects() const {
        QStringList out;
        StepsWindow *steps = form->solutionSteps()->window();
        if (steps && steps->isVisible())
            out << (steps->pages()->currentWidget() == form->checkPage() ? "check" : "steps");
        if (form->helpWindow() && form->helpWindow()->isVisible()) out << "help";
        for (bool save : asked) out << (save ? "save" : "open");
        return out;
    }
    void forgetEffects() {
        if (StepsWindow *steps = form->solutionSteps()->window()) steps->hide();
        if (form->helpWindow()) form->helpWindow()->hide();
        asked.clear();
        settle();
    }

    std::unique_ptr<TForm1> form;
    QList<bool> asked; // the file chooser's calls: true for a save
    std::unique_ptr<testing::ScopedFileChooser> chooser;
};

TEST_F(EntryPointsTest, ButtonsLieInTheFreeAreaOutOfTheTabCycleWithTheirKeysInTheirHints) {
    const QRect extent(0, 0, 697, 465);
    QRect described;
    for (const char *name : kDescribed)
        described |= form->canvas()->findChild<QWidget *>(QLatin1String(name))->geometry();
    for (const EntryButton &entry : kButtons) {
        SCOPED_TRACE(entry.name);
        QPushButton *b = button(entry.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->parentWidget(), form->canvas());
        EXPECT_EQ(b->text(), QString::fromUtf8(entry.caption));
        EXPECT_EQ(b->accessibleName(), QString::fromUtf8(entry.caption));
        EXPECT_TRUE(extent.contains(b->geometry())) << b->geometry().x() << "," << b->geometry().y();
        // Clear of every described control, and of the group's buttons.
        for (const char *name : kDescribed) {
            const QWidget *control = form->canvas()->findChild<QWidget *>(QLatin1String(name));
            EXPECT_FALSE(b->geometry().intersects(control->geometry())) << name;
        }
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(b->autoDefault());
        EXPECT_TRUE(b->toolTip().endsWith(QString::fromUtf8(entry.key))) << b->toolTip().toStdString();
        // The caption fits: a push button cuts a long one off unseen.
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width());
        // Right of the group and under the right-hand grids.
        EXPECT_GT(b->x(), form->GroupBox1->geometry().right());
        EXPECT_GT(b->y(), form->StringGrid1->geometry().bottom());
    }
    // The window's own extent, hence its scroll bars, stay those of the described controls.
    EXPECT_EQ(described.bottomRight(), QPoint(696, 464));
    EXPECT_EQ(form->canvas()->size(), QSize(697, 465));
}

TEST_F(EntryPointsTest, ButtonsAndKeysTriggerTheirActions) {
    ASSERT_TRUE(showActive(*form));
    struct Case {
        const char *button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *effect;
    };
    const Case cases[] = {
        {"stepsButton", Qt::Key_F7, Qt::NoModifier, "steps"},   {"checkButton", Qt::Key_F8, Qt::NoModifier, "check"},
        {"helpButton", Qt::Key_F1, Qt::NoModifier, "help"},     {"openButton", Qt::Key_O, Qt::ControlModifier, "open"},
        {"saveButton", Qt::Key_S, Qt::ControlModifier, "save"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        forgetEffects();
        ASSERT_TRUE(showActive(*form));
        form->Matr->setFocus();
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        settle();
        EXPECT_EQ(effects(), QStringList{c.effect});
        // The main window's focus stays where it was.
        EXPECT_EQ(form->focusWidget(), form->Matr);

        // The key, from each of the controls that take the focus.
        const QList<QWidget *> focusable = {form->Matr, form->Edit1, form->StringGrid1, form->Memo1, form->Button2};
        for (QWidget *from : focusable) {
            SCOPED_TRACE(qPrintable(from->objectName()));
            forgetEffects();
            ASSERT_TRUE(showActive(*form));
            ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form->windowHandle(); }));
            from->setFocus();
            QTest::keyClick(from, c.key, c.modifiers);
            settle();
            EXPECT_EQ(effects(), QStringList{c.effect});
        }

        // And from Matr's cell editor, opened by typing: the cell keeps what was typed.
        forgetEffects();
        ASSERT_TRUE(showActive(*form));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form->windowHandle(); }));
        form->Matr->setFocus();
        form->Matr->setCurrentCell(1, 2);
        QTest::keyClick(form->Matr, Qt::Key_5);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, form->Matr);
        QTest::keyClick(editor, c.key, c.modifiers);
        settle();
        EXPECT_EQ(effects(), QStringList{c.effect});
        EXPECT_EQ(form->Matr->cell(1, 2), QStringLiteral("5"));
        // Back in the main window the editor still has the focus; Enter closes it.
        forgetEffects();
        ASSERT_TRUE(showActive(*form));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form->windowHandle(); }));
        EXPECT_EQ(QApplication::focusWidget(), editor);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), form->Matr);
        form->Matr->setCell(1, 2, QStringLiteral("1"));
    }
    // Typing the keys changed nothing else the window holds.
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("3"));
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("2"));
}

TEST_F(EntryPointsTest, MenusKeepTheirEntriesWithTheKeysShown) {
    // Matr's menu, as the keyboard opens it.
    form->show();
    settle();
    const auto menuOf = [](QWidget *target) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1), target->mapToGlobal(QPoint(1, 1)));
        QCoreApplication::sendEvent(target, &request);
        settle();
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    };
    QMenu *matr = menuOf(form->Matr->viewport());
    ASSERT_NE(matr, nullptr);
    QStringList keys;
    for (QAction *a : matr->actions())
        if (a == form->openFileAction || a == form->saveSystemAction) keys << a->shortcut().toString();
    EXPECT_EQ(keys, (QStringList{"Ctrl+O", "Ctrl+S"}));
    matr->close();
    settle();
    QMenu *memo = menuOf(form->Memo1);
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->actions().contains(form->checkAction));
    EXPECT_EQ(form->checkAction->shortcut(), QKeySequence(Qt::Key_F8));
    memo->close();
    settle();
}

TEST_F(EntryPointsTest, ShiftF10AndTheMenuKeyOpenMemo1sMenuAtTheCaret) {
    ASSERT_TRUE(showActive(*form));
    form->Memo1->setFocus();
    QTest::keyClicks(form->Memo1, QStringLiteral("x1=1"));
    for (const bool menuKey : {false, true}) {
        SCOPED_TRACE(menuKey ? "Menu key" : "Shift+F10");
        if (menuKey) {
            // What the platform sends for the Menu key.
            const QPoint caret = form->Memo1->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, caret, form->Memo1->mapToGlobal(caret));
            QCoreApplication::sendEvent(form->Memo1, &request);
        } else {
            QTest::keyClick(form->Memo1, Qt::Key_F10, Qt::ShiftModifier);
        }
        settle();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->actions().contains(form->solutionSteps()->action()));
        EXPECT_TRUE(menu->actions().contains(form->checkAction));
        // At the caret's line, not at the box's corner or the pointer (across,
        // the menu keeps to the screen).
        const QRect caret = form->Memo1->cursorRect().translated(form->Memo1->viewport()->mapToGlobal(QPoint()));
        EXPECT_LE(std::abs(menu->pos().y() - caret.center().y()), 4) << menu->pos().y() << " " << caret.center().y();
        menu->close();
        settle();
    }
    // The key typed nothing.
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("x1=1"));
}

// ---- «Справка» ----------------------------------------------------------

// Types text as a keyboard of its language does: QTest's own typing knows ASCII only.
void typeText(QWidget *w, const QString &text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
}

class HelpTest : public EntryPointsTest {
protected:
    HelpWindow *openHelp() {
        EXPECT_TRUE(showActive(*form));
        form->helpAction->trigger();
        settle();
        HelpWindow *help = form->helpWindow();
        EXPECT_NE(help, nullptr);
        if (help) { EXPECT_TRUE(QTest::qWaitForWindowActive(help)); }
        return help;
    }
    static QString selected(const HelpWindow &help) { return help.browser()->textCursor().selectedText(); }
    static int at(const HelpWindow &help) { return help.browser()->textCursor().selectionStart(); }
};

TEST_F(HelpTest, OpensTheGuideWithItsContentsAndSections) {
    HelpWindow *help = openHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Справка"));
    EXPECT_TRUE(help->isWindow());
    EXPECT_FALSE(help->findBar()->isVisible());
    const QTextDocument *guide = help->browser()->document();
    ASSERT_FALSE(guide->isEmpty());
    const QString text = guide->toPlainText();
    // The table of contents links each section by its anchor, and each one is there.
    const QString html = guide->toHtml();
    const std::pair<const char *, const char *> sections[] = {
        {"window", "Окно программы"}, {"keys", "Клавиши"},   {"numbers", "Ввод чисел"},
        {"steps", "Ход решения"},     {"check", "Проверка"}, {"cli", "gauss-solve"},
    };
    for (const auto &[anchor, title] : sections) {
        SCOPED_TRACE(anchor);
        EXPECT_TRUE(html.contains(QStringLiteral("href=\"#%1\"").arg(QLatin1String(anchor))));
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(anchor))));
        EXPECT_TRUE(text.contains(QString::fromUtf8(title)));
        help->browser()->scrollToAnchor(QLatin1String(anchor));
    }
    // The program's own captions and keys, exactly.
    for (const char *caption :
         {"«Установить»", "«Прямой ход»", "«Обратный ход»", "«Исходная матрица»", "«Треугольная матрица»",
          "«Результат»", "«Выход»", "«Количество переменных»", "«Неверно заданна матрица»", "F7", "F8", "Ctrl+O",
          "Ctrl+S", "F1", "Shift+F10", "man gauss-solve", "--check", "--separator"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;

    // A link of the contents takes the reader to its section.
    help->browser()->verticalScrollBar()->setValue(0);
    help->resize(600, 400);
    settle();
    help->browser()->setSource(QUrl(QStringLiteral("#cli")));
    settle();
    EXPECT_GT(help->browser()->verticalScrollBar()->value(), 0);

    // Escape closes it; F1 brings the same window back.
    QTest::keyClick(help->browser(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(help->isVisible());
    ASSERT_TRUE(showActive(*form));
    form->Matr->setFocus();
    QTest::keyClick(form->Matr, Qt::Key_F1);
    settle();
    EXPECT_EQ(form->helpWindow(), help);
    EXPECT_TRUE(help->isVisible());
}

TEST_F(HelpTest, CtrlFFindsAWordAndF3GoesOnRoundTheEnd) {
    HelpWindow *help = openHelp();
    ASSERT_NE(help, nullptr);
    QTest::keyClick(help->browser(), Qt::Key_F, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(help->findBar()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), help->findField());

    // Found as it is typed, whatever its case.
    typeText(help->findField(), QStringLiteral("проверк"));
    settle();
    EXPECT_EQ(selected(*help).toLower(), QStringLiteral("проверк"));
    const int first = at(*help);
    EXPECT_TRUE(help->findStatus()->text().isEmpty());

    // Every place of the word, in order, by F3, Enter and the button; then round to the first.
    const QString text = help->browser()->document()->toPlainText().toLower();
    QList<int> places;
    for (qsizetype i = text.indexOf(QStringLiteral("проверк")); i >= 0;
         i = text.indexOf(QStringLiteral("проверк"), i + 1))
        places << int(i);
    ASSERT_GE(places.size(), 2);
    EXPECT_EQ(first, places[0]);
    for (int i = 1; i <= places.size(); ++i) {
        if (i % 2) QTest::keyClick(help->findField(), Qt::Key_F3);
        else QTest::keyClick(help->findField(), Qt::Key_Return);
        settle();
        EXPECT_EQ(at(*help), places[i % places.size()]) << i;
    }
    // Shift+F3 and Shift+Enter go back, round the beginning.
    QTest::keyClick(help->findField(), Qt::Key_F3, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(at(*help), places.last());
    QTest::keyClick(help->findField(), Qt::Key_Return, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(at(*help), places[places.size() - 2]);

    // A word the guide lacks says so and moves nothing.
    const int before = at(*help);
    help->findField()->selectAll();
    typeText(help->findField(), QStringLiteral("щъщъщ"));
    settle();
    EXPECT_EQ(help->findStatus()->text(), QStringLiteral("Не найдено"));
    EXPECT_TRUE(selected(*help).isEmpty() || at(*help) == before);

    // Escape closes the bar, not the window; the next one closes the window.
    QTest::keyClick(help->findField(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(help->findBar()->isVisible());
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), help->browser());
    QTest::keyClick(help->browser(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(help->isVisible());
}

// F1 in «Ход решения» opens the guide at the section of the page in view.
TEST_F(HelpTest, F1InTheStepsWindowOpensItsSection) {
    form->Button3Click();
    form->Button4Click();
    const struct {
        bool check;
        const char *title;
    } cases[] = {{false, "4. Ход решения"}, {true, "5. Проверка"}, {false, "4. Ход решения"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        if (c.check) form->showCheck();
        else form->solutionSteps()->open();
        StepsWindow *steps = form->solutionSteps()->window();
        ASSERT_TRUE(QTest::qWaitForWindowActive(steps));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == steps->windowHandle(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        settle();
        HelpWindow *help = form->helpWindow();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(help->isVisible());
        settle();
        // The section's heading is the first line in view.
        const QTextBlock top = help->browser()->cursorForPosition(QPoint(4, 4)).block();
        EXPECT_EQ(top.text(), QString::fromUtf8(c.title));
        help->hide();
        steps->hide();
        settle();
    }
}

TEST_F(HelpTest, ClosesWithTheMainWindow) {
    HelpWindow *help = openHelp();
    ASSERT_NE(help, nullptr);
    QPointer<HelpWindow> guard(help);
    form->close();
    settle();
    ASSERT_TRUE(guard);
    EXPECT_FALSE(help->isVisible());
}

// ---- «Ход решения» -------------------------------------------------------

TEST_F(EntryPointsTest, TabLeavesTheStepsMatrixAndTheArrowsMoveInIt) {
    form->Button3Click();
    form->Button4Click();
    form->solutionSteps()->open();
    StepsWindow *steps = form->solutionSteps()->window();
    ASSERT_NE(steps, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(steps));
    QTableView *matrix = steps->matrixView();
    QListView *list = steps->stepList();
    matrix->setFocus();
    matrix->setCurrentIndex(matrix->model()->index(0, 0));
    QTest::keyClick(matrix, Qt::Key_Down);
    EXPECT_EQ(matrix->currentIndex().row(), 1);
    QTest::keyClick(matrix, Qt::Key_Right);
    EXPECT_EQ(matrix->currentIndex().column(), 1);
    const QModelIndex current = matrix->currentIndex();
    QTest::keyClick(matrix, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), matrix);
    EXPECT_EQ(matrix->currentIndex(), current);
    // Shift+Tab comes back into the matrix, and out of it to the list the other way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), matrix);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), list);
}

// The offscreen screen (800 x 600) has no room beside the main window, as a
// 1024 x 768 screen under a window manager has none.
TEST_F(EntryPointsTest, OnASmallScreenTheStepsWindowLeavesTheButtonsInSightAndKeepsItsListAndAColumn) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QRect screen = form->screen()->availableGeometry();
    ASSERT_LT(screen.width() - form->frameGeometry().right(), 820) << "the screen has room beside";
    form->Button3Click();
    form->Button4Click();
    form->solutionSteps()->open();
    StepsWindow *steps = form->solutionSteps()->window();
    ASSERT_NE(steps, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(steps));
    settle();
    const QRect place = steps->frameGeometry();
    EXPECT_TRUE(screen.contains(place));
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
        if (b->window() != form.get() || !b->isVisible()) continue;
        const QRect onScreen(b->mapToGlobal(QPoint()), b->size());
        EXPECT_FALSE(place.intersects(onScreen)) << qPrintable(b->objectName());
    }
    // Its list at its own width, and beside it a column that holds the longest number.
    EXPECT_GE(steps->width(), steps->leastUsefulWidth());
    EXPECT_GE(steps->stepList()->width(), steps->stepList()->sizeHint().width());
    const QTableView *matrix = steps->matrixView();
    const int column = 22 * matrix->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    EXPECT_GE(matrix->viewport()->width(), column);
}

} // namespace
} // namespace gauss::testing
