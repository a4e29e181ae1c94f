// «Ход решения»: opened from the menus and its key, the steps of the last
// passes with the matrix after each, notices, copy and save.
#include "numbers/numtext.h"
#include "documents/steptext.h"
#include "tests/ui/support.h"
#include "ui/checkpage.h"
#include "ui/stepsexport.h"
#include "ui/stepswindow.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>

#include <fstream>
#include <iterator>

namespace gauss {
namespace {

using testing::Rows;
using testing::freshWindowWith;
using testing::settle;

const Rows kThree = {{"1", "1", "1", "6"}, {"1", "2", "2", "11"}, {"1", "2", "3", "14"}};

QStringList stepTexts(const StepsWindow &window) {
    QStringList texts;
    const QAbstractItemModel *model = window.stepList()->model();
    for (int r = 0; r < model->rowCount(); ++r) texts << model->index(r, 0).data().toString();
    return texts;
}

QStringList matrixRow(const StepsWindow &window, int row) {
    QStringList texts;
    const QAbstractItemModel *model = window.matrixView()->model();
    for (int c = 0; c < model->columnCount(); ++c) texts << model->index(row, c).data().toString();
    return texts;
}

// The menu a request from the keyboard opens on widget, its items' texts.
QStringList menuTexts(QWidget *target, QWidget *receiver, QString *shortcut = nullptr) {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1), target->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(receiver, &event);
    settle();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu) return {};
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) continue;
        texts << (action->objectName().isEmpty() ? action->text() : action->objectName());
        if (shortcut && action->objectName() == QLatin1String("stepsAction"))
            *shortcut = action->shortcut().toString(QKeySequence::NativeText);
    }
    menu->close();
    settle();
    return texts;
}

class StepsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { setDecimalSeparator('.'); }
    void TearDown() override {
        setDecimalSeparator('.');
        resetSolverState();
    }
    StepsWindow *open(TForm1 &form) {
        form.solutionSteps()->action()->trigger();
        settle();
        return form.solutionSteps()->window();
    }
};

TEST_F(StepsWindowTest, ItemInBothMenusAndItsKey) {
    const auto form = freshWindowWith(kThree);
    form->show();
    settle();
    QString shortcut;
    const QStringList grid = menuTexts(form->StringGrid1, form->StringGrid1, &shortcut);
    EXPECT_EQ(grid, (QStringList{"copyAction", "selectAllAction", "stepsAction"}));
    EXPECT_EQ(shortcut, QStringLiteral("F7"));
    // Memo1 keeps Qt's own items and gains ours last, «Проверка…» after this one.
    const QStringList memo = menuTexts(form->Memo1, form->Memo1);
    ASSERT_GE(memo.size(), 4) << qPrintable(memo.join('|'));
    EXPECT_TRUE(memo.contains(QStringLiteral("edit-copy"))) << qPrintable(memo.join('|'));
    EXPECT_TRUE(memo.contains(QStringLiteral("select-all"))) << qPrintable(memo.join('|'));
    EXPECT_EQ(memo.mid(memo.size() - 2), (QStringList{"stepsAction", "checkAction"}));
    // Matr's own menu is not ours to change.
    EXPECT_FALSE(menuTexts(form->Matr, form->Matr->viewport()).contains(QStringLiteral("stepsAction")));

    ASSERT_TRUE(testing::showActive(*form));
    QTest::keyClick(form->Matr, Qt::Key_F7);
    settle();
    StepsWindow *window = form->solutionSteps()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ход решения"));
    EXPECT_EQ(window->stepList()->accessibleName(), QStringLiteral("Шаги решения"));
    EXPECT_EQ(window->matrixView()->accessibleName(), QStringLiteral("Матрица после шага"));
    // It goes with the main window.
    form->close();
    settle();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(StepsWindowTest, WorkedExampleStepByStep) {
    const auto form = freshWindowWith(kThree);
    form->show();
    StepsWindow *window = open(*form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->notice()->text(), QStringLiteral("Прямой ход ещё не выполнялся: шагов пока нет."));
    EXPECT_TRUE(stepTexts(*window).isEmpty());

    // Open while the passes run: it follows them.
    form->Button3Click();
    form->Button4Click();
    settle();
    EXPECT_TRUE(window->notice()->isHidden());
    EXPECT_EQ(stepTexts(*window), (QStringList{
                                      "Исходная матрица, 3 × 4",
                                      "Строка 2 := строка 2 − 1 × строка 1",
                                      "Строка 3 := строка 3 − 1 × строка 1",
                                      "Строка 3 := строка 3 − 1 × строка 2",
                                      "Строка 1 := строка 1 : 1",
                                      "Строка 2 := строка 2 : 1",
                                      "Строка 3 := строка 3 : 1",
                                      "x3 = 3",
                                      "x2 := x2 − 1 × x3 = 2",
                                      "x2 = 5 − 1 × x3 = 2",
                                      "x1 := x1 − 1 × x3 = 3",
                                      "x1 := x1 − 1 × x2 = 1",
                                      "x1 = 6 − 1 × x3 − 1 × x2 = 1",
                                  }));
    EXPECT_EQ(window->currentStep(), 0);

    QListView *list = window->stepList();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(window->currentStep(), 2);
    EXPECT_EQ(matrixRow(*window, 2), (QStringList{"0", "1", "2", "8"}));
    const QAbstractItemModel *matrix = window->matrixView()->model();
    EXPECT_TRUE(matrix->index(2, 0).data(Qt::BackgroundRole).isValid()); // the changed row
    EXPECT_TRUE(matrix->index(0, 0).data(Qt::BackgroundRole).isValid()); // the pivot
    EXPECT_FALSE(matrix->index(1, 0).data(Qt::BackgroundRole).isValid());
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(window->currentStep(), 1);
    EXPECT_EQ(matrixRow(*window, 2), (QStringList{"1", "2", "3", "14"}));
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(window->currentStep(), 12);
    // The back pass's steps show the solution column last.
    EXPECT_EQ(matrix->columnCount(), 5);
    EXPECT_EQ(matrix->headerData(4, Qt::Horizontal).toString(), QStringLiteral("x"));
    EXPECT_EQ(matrixRow(*window, 0), (QStringList{"1", "1", "1", "6", "1"}));
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(window->currentStep(), 0);
    EXPECT_EQ(matrix->columnCount(), 4);

    // Every text whole: no column narrower than its text.
    window->selectStep(0);
    const QFontMetrics metrics(window->matrixView()->font());
    EXPECT_GE(window->matrixView()->columnWidth(3), metrics.horizontalAdvance(QStringLiteral("14")));

    // A change of Matr is said at the top; the steps stay the old ones.
    form->Matr->setCell(0, 0, QStringLiteral("2"));
    EXPECT_TRUE(window->notice()->isVisibleTo(window));
    EXPECT_TRUE(window->notice()->text().startsWith(QStringLiteral("Исходная матрица изменена")))
        << qPrintable(window->notice()->text());
    EXPECT_EQ(stepTexts(*window).size(), 13);

    // So is a change of a cell the grid does not show but the pass reads.
    form->Button3Click();
    EXPECT_FALSE(window->notice()->isVisibleTo(window)) << qPrintable(window->notice()->text());
    form->Matr->setRowCount(2);
    form->Matr->setCell(1, 2, QStringLiteral("7"));
    EXPECT_TRUE(window->notice()->text().startsWith(QStringLiteral("Исходная матрица изменена")))
        << qPrintable(window->notice()->text());
}

TEST_F(StepsWindowTest, FailureIsAStepAndOpensThere) {
    const auto form = freshWindowWith(Rows{{"0", "1", "2"}, {"1", "1", "3"}});
    std::vector<QString> boxes;
    const FailureReporter previous =
        setFailureReporter([&](QWidget *, const QString &message) { boxes.push_back(message); });
    // The zero-diagonal box is answered at once.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) box->accept();
    });
    form->Button3Click();
    setFailureReporter(previous);
    ASSERT_EQ(boxes.size(), 1u);
    StepsWindow *window = open(*form);
    const QStringList texts = stepTexts(*window);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1], QStringLiteral("Неверно заданна матрица: на диагонали нуль, строка 1"));
    EXPECT_EQ(texts[2], QStringLiteral("Ошибка при вычитании строки 1 из строки 2 (на диагонали строки 1 нуль): "
                                       "Floating point division by zero."));
    EXPECT_EQ(window->currentStep(), 2);
    EXPECT_EQ(window->stepLine()->text(), texts[2]); // whole, below the list
    EXPECT_TRUE(window->stepList()->model()->index(2, 0).data(Qt::ForegroundRole).isValid());
    // Its pivot is marked; the row it stopped on is not: nothing changed.
    EXPECT_FALSE(window->matrixView()->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(window->matrixView()->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(matrixRow(*window, 0), (QStringList{"0", "1", "2"}));
}

TEST_F(StepsWindowTest, CommaSeparatorCopyAndSave) {
    setDecimalSeparator(',');
    const auto form = freshWindowWith(Rows{{"2", "1", "3"}, {"1", "3", "5"}});
    form->Button3Click();
    StepsWindow *window = open(*form);
    EXPECT_EQ(stepTexts(*window)[1], QStringLiteral("Строка 2 := строка 2 − 0,5 × строка 1"));
    window->selectStep(1);
    window->copyMatrix();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2\t1\t3\n0\t2,5\t3,5\n"));
    // Ctrl+C in the matrix copies the same.
    QApplication::clipboard()->clear();
    QTest::keyClick(window->matrixView(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2\t1\t3\n0\t2,5\t3,5\n"));

    window->copyAllSteps();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("# Исходная матрица, 2 × 3\n2\t1\t3\n1\t3\t5\n\n")))
        << qPrintable(data->text());
    ASSERT_TRUE(data->hasHtml());
    EXPECT_TRUE(data->html().contains(QStringLiteral("<tr class=\"changed\"><td>0</td><td>2,5</td><td>3,5</td></tr>")))
        << qPrintable(data->html());

    QTemporaryDir dir;
    const auto read = [](const QString &path) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ASSERT_EQ(saveStepsFile(*window->history(), dir.filePath("steps.html"), StepFormat::Html), QString());
    EXPECT_TRUE(read(dir.filePath("steps.html")).starts_with("<!DOCTYPE html>"));
    ASSERT_EQ(saveStepsFile(*window->history(), dir.filePath("steps.tex"), StepFormat::Latex), QString());
    const std::string tex = read(dir.filePath("steps.tex"));
    EXPECT_TRUE(tex.starts_with("\\documentclass[a4paper]{article}")) << tex;
    EXPECT_NE(tex.find("{\\centering $R_{2} - 0{,}5\\,R_{1}$\\par}"), std::string::npos) << tex;
    EXPECT_TRUE(saveStepsFile(*window->history(), dir.filePath("no/such/dir/steps.tex"), StepFormat::Latex)
                    .startsWith(QStringLiteral("Файл «steps.tex» не сохранён: ")));
}

// Rows scrolled into view are measured as they come: no text is cut.
TEST_F(StepsWindowTest, LongTextsFarDownAreWhole) {
    Rows rows(60, std::vector<QString>(61, QStringLiteral("1")));
    for (int r = 0; r < 60; ++r) rows[std::size_t(r)][std::size_t(r)] = QStringLiteral("100");
    rows[59][0] = QStringLiteral("-1.23456789012346E-300");
    const auto form = freshWindowWith(rows);
    form->Button3Click();
    StepsWindow *window = open(*form);
    window->selectStep(0);
    settle();
    QTableView *view = window->matrixView();
    view->scrollToBottom();
    settle();
    EXPECT_GE(view->columnWidth(0),
              QFontMetrics(view->font()).horizontalAdvance(QStringLiteral("-1.23456789012346E-300")));
}

// The solution column shows x_i only once the back pass has written it:
// before, the cell holds a copy of the right-hand side, which is no x.
TEST_F(StepsWindowTest, SolutionColumnFillsAsTheBackPassGoes) {
    const auto form = freshWindowWith(kThree);
    form->Button3Click();
    form->Button4Click();
    StepsWindow *window = open(*form);
    const struct {
        int step;
        QStringList x; // rows 1 to 3
    } cases[] = {
        {7, {"", "", "3"}},    // x3 = 3
        {8, {"", "2", "3"}},   // x2 := x2 - 1 * x3, under way
        {9, {"", "2", "3"}},   // x2 finished
        {10, {"3", "2", "3"}}, // x1's first term
        {12, {"1", "2", "3"}},
    };
    const QAbstractItemModel *matrix = window->matrixView()->model();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        window->selectStep(c.step);
        QStringList x;
        for (int r = 0; r < 3; ++r) x << matrix->index(r, 4).data().toString();
        EXPECT_EQ(x, c.x);
    }
    // The copy is what the window shows.
    window->selectStep(7);
    window->copyMatrix();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\t1\t1\t6\t\n0\t1\t1\t5\t\n0\t0\t1\t3\t3\n"));
}

// The legend under the matrix names each colour the matrix gives a row, by
// the words its row heading's hint uses.
TEST_F(StepsWindowTest, LegendNamesTheRowColours) {
    const auto form = freshWindowWith(kThree);
    form->Button3Click();
    StepsWindow *window = open(*form);
    window->selectStep(2); // row 3 changed, row 1 the pivot
    settle();
    QWidget *legend = window->findChild<QWidget *>(QStringLiteral("stepLegend"));
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->isVisibleTo(window));
    QMap<QString, QColor> named; // text -> the colour of the swatch before it
    QColor swatch;
    for (const QLabel *label : legend->findChildren<QLabel *>()) {
        if (!label->pixmap().isNull()) {
            const QImage image = label->pixmap().toImage();
            swatch = image.pixelColor(image.width() / 2, image.height() / 2);
        } else {
            named.insert(label->text(), swatch);
        }
    }
    ASSERT_EQ(named.size(), 2);
    const QAbstractItemModel *matrix = window->matrixView()->model();
    for (const int row : {2, 0}) {
        SCOPED_TRACE(row);
        const QString meaning = matrix->headerData(row, Qt::Vertical, Qt::ToolTipRole).toString();
        ASSERT_TRUE(named.contains(meaning)) << qPrintable(meaning);
        EXPECT_EQ(named[meaning], matrix->index(row, 0).data(Qt::BackgroundRole).value<QColor>());
    }
}

// A back pass that overflows at its first term of x1 has written nothing there.
TEST_F(StepsWindowTest, SolutionColumnAtABackPassFailure) {
    const auto form = freshWindowWith(Rows{{"1", "1E300", "1"}, {"0", "1", "1E300"}});
    const FailureReporter previous = setFailureReporter([](QWidget *, const QString &) {});
    form->Button3Click();
    form->Button4Click();
    setFailureReporter(previous);
    StepsWindow *window = open(*form);
    ASSERT_EQ(window->history()->steps().back().kind, StepKind::Failure);
    EXPECT_EQ(window->currentStep(), int(window->history()->size()) - 1);
    const QAbstractItemModel *matrix = window->matrixView()->model();
    EXPECT_EQ(matrix->index(0, 3).data().toString(), QString());
    EXPECT_EQ(matrix->index(1, 3).data().toString(), matrix->index(1, 2).data().toString());
}

// At 254 unknowns x1's formula runs to thousands of characters: it is cut
// in the window, whole in its hint and in a line to copy from, and the
// list and the matrix keep their sizes.
TEST_F(StepsWindowTest, LongFormulaLeavesTheLayoutAlone) {
    constexpr int n = 254;
    Rows rows(n, std::vector<QString>(n + 1, QStringLiteral("0.5")));
    for (int r = 0; r < n; ++r) rows[std::size_t(r)][std::size_t(r)] = QStringLiteral("300");
    const auto form = freshWindowWith(rows);
    form->Button3Click();
    form->Button4Click();
    StepsWindow *window = open(*form);
    window->resize(820, 520);
    window->selectStep(0);
    settle();
    const QSize list = window->stepList()->size(), matrix = window->matrixView()->size();
    const QSize outer = window->size();

    const int last = int(window->history()->size()) - 1;
    window->selectStep(last);
    settle();
    const QString formula = window->stepList()->model()->index(last, 0).data().toString();
    ASSERT_GT(formula.size(), 2000);
    EXPECT_EQ(window->stepList()->size(), list);
    EXPECT_EQ(window->matrixView()->size(), matrix);
    EXPECT_EQ(window->size(), outer);
    auto *line = window->findChild<QLineEdit *>(QStringLiteral("stepLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), formula);
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_TRUE(line->isVisibleTo(window));
    EXPECT_TRUE(window->detail()->text().endsWith(QChar(0x2026))) << qPrintable(window->detail()->text());
    EXPECT_LE(window->fontMetrics().horizontalAdvance(window->detail()->text()), window->detail()->width());
    EXPECT_TRUE(window->detail()->toolTip().contains(formula.right(40))) << qPrintable(window->detail()->toolTip());
    // The list's hint wraps, as rich text does, rather than running off the screen.
    const QString hint = window->stepList()->model()->index(last, 0).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(Qt::mightBeRichText(hint));
    EXPECT_TRUE(hint.contains(formula.right(40)));
}

// A failure quoting a cell of a megabyte: the line to copy from keeps the
// message's beginning and its end, the label one line.
TEST_F(StepsWindowTest, MegabyteCellInAFailure) {
    const auto form = freshWindowWith(Rows{{QString(1 << 20, QLatin1Char('z')), QStringLiteral("1")}});
    const FailureReporter previous = setFailureReporter([](QWidget *, const QString &) {});
    form->Button3Click();
    setFailureReporter(previous);
    StepsWindow *window = open(*form);
    settle();
    const int last = int(window->history()->size()) - 1;
    ASSERT_EQ(window->currentStep(), last);
    const QString title = QString::fromStdString(stepTitle(*window->history(), std::size_t(last)));
    ASSERT_GT(title.size(), 1 << 20);
    const QString line = window->stepLine()->text();
    EXPECT_LT(line.size(), 70000);
    EXPECT_EQ(line.left(100), title.left(100));
    EXPECT_EQ(line.right(100), title.right(100));
    EXPECT_TRUE(window->stepLine()->isVisibleTo(window));
    EXPECT_LT(window->detail()->text().size(), 5000);
}

// Whether text holds half a surrogate pair anywhere.
bool holdsHalfAPair(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && (i + 1 == text.size() || !text.at(i + 1).isLowSurrogate())) return true;
        if (text.at(i).isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate())) return true;
    }
    return false;
}

// A failure quoting a long cell of characters beyond the 16-bit range: the
// line to copy from and the list cut it between characters. The three cells
// put the pairs so that each cut, head and tail, lands inside one in some.
TEST_F(StepsWindowTest, LongCellOfPairsInAFailureIsCutBetweenCharacters) {
    const QString pairs = QString::fromUcs4(U"\U0001F600").repeated(1 << 17);
    for (const QString &cell : {pairs, QStringLiteral("a") + pairs, pairs + QStringLiteral("b")}) {
        const auto form = freshWindowWith(Rows{{cell, QStringLiteral("1")}});
        const FailureReporter previous = setFailureReporter([](QWidget *, const QString &) {});
        form->Button3Click();
        setFailureReporter(previous);
        StepsWindow *window = open(*form);
        settle();
        const int last = int(window->history()->size()) - 1;
        ASSERT_EQ(window->currentStep(), last);
        const QString title = QString::fromStdString(stepTitle(*window->history(), std::size_t(last)));
        const QString line = window->stepLine()->text();
        ASSERT_LT(line.size(), title.size());
        EXPECT_FALSE(holdsHalfAPair(line)) << cell.size();
        EXPECT_TRUE(line.startsWith(title.left(40))) << cell.size();
        EXPECT_TRUE(line.endsWith(title.right(40))) << cell.size();
        const QString item = window->stepList()->model()->index(last, 0).data().toString();
        ASSERT_LT(item.size(), title.size());
        EXPECT_FALSE(holdsHalfAPair(item)) << cell.size();
        window->close();
    }
}

// Screen readers meet it as a window of its own, by its title.
TEST_F(StepsWindowTest, PublishedAsAWindow) {
    const auto form = freshWindowWith(kThree);
    StepsWindow *window = open(*form);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Window);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Ход решения"));
}

TEST_F(StepsWindowTest, NoUnknownsNoSteps) {
    resetSolverState();
    TForm1 form;
    form.Edit1->setText(QStringLiteral("0"));
    form.Button2Click();
    form.Button3Click();
    StepsWindow *window = open(form);
    EXPECT_TRUE(stepTexts(*window).isEmpty());
    EXPECT_EQ(window->notice()->text(),
              QStringLiteral("Прямой ход выполнен при числе переменных меньше 1: шагов нет."));
    EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("saveButton"))->isEnabled());
}

TEST_F(StepsWindowTest, PagesCanBeAdded) {
    const auto form = freshWindowWith(kThree);
    StepsWindow *window = open(*form);
    // The steps first, «Проверка» second, from the window's making on.
    EXPECT_EQ(window->pages()->tabText(0), QStringLiteral("Шаги"));
    EXPECT_EQ(window->pages()->tabText(1), QStringLiteral("Проверка"));
    EXPECT_EQ(window->pages()->widget(1), static_cast<QWidget *>(form->checkPage()));
    auto *page = new QLabel(QStringLiteral("страница"));
    EXPECT_EQ(window->addPage(page, QStringLiteral("Ещё")), 2);
    EXPECT_EQ(window->pages()->widget(2), page);
}

} // namespace
} // namespace gauss
