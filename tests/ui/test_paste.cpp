// Getting a block into Matr: paste from the clipboard, its undo, the grids'
// context menus and drops of text, through the real window.
#include "ui/mainwindow.h"

#include "textio/blocktextfile.h"
#include "numbers/numtext.h"
#include "textio/pasteblock.h"
#include "tests/support/filecases.h"
#include "tests/ui/support.h"
#include "ui/button.h"
#include "ui/stringgrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <utility>
#include <vector>

namespace gauss {
namespace {

using testing::FailureRecorder;
using testing::settle;

const QString kUntouched = QStringLiteral("x");

class PasteTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        ASSERT_TRUE(testing::showActive(*form));
        form->Matr->setFocus();
    }

    // Puts text on the clipboard and presses keys in Matr, as the user does.
    void pasteWith(const QString &text, QKeyCombination keys = QKeyCombination(Qt::ControlModifier, Qt::Key_V)) {
        QGuiApplication::clipboard()->setText(text);
        settle(); // the clipboard's change notice, which would clear Edit1's selection, comes first
        QTest::keyClick(form->Matr, keys.key(), keys.keyboardModifiers());
        settle();
    }

    void setSize(int n) {
        form->Edit1->setText(QString::number(n));
        form->Button2Click();
    }

    void fill(int cols, int rows, const QString &text) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) form->Matr->setCell(c, r, text);
    }

    QRect selection() const {
        QRect block;
        for (const QItemSelectionRange &range : form->Matr->selectionModel()->selection())
            block |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
        return block;
    }

    FailureRecorder failures;
    std::unique_ptr<TForm1> form;
};

// ---- What lands where --------------------------------------------------

TEST_F(PasteTest, BlockLandsWholeOverAnyEarlierContentsAndUndoBringsThemBack) {
    // Over an earlier system, the cells of a short row up to the block's
    // width are emptied, never left stale: the forward pass then names them.
    const struct {
        const char *name;
        const char *text;
        std::vector<std::vector<const char *>> cells; // from (0, 0), row by row, what the block writes
    } shapes[] = {
        {"tabs", "1\t2\t3\n4\t5\t6", {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"semicolons, CR LF", "1;2;3\r\n4;5;6\r\n", {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"row 2 one number short",
         "2 1 -1 8\n-3 -1 2\n-2 1 2 -3",
         {{"2", "1", "-1", "8"}, {"-3", "-1", "2", ""}, {"-2", "1", "2", "-3"}}},
        {"ragged rows", "1\t2\t3\n4\n5\t6", {{"1", "2", "3"}, {"4", "", ""}, {"5", "6", ""}}},
        {"empty row in the middle", "1 2\n\n3 4", {{"1", "2"}, {"", ""}, {"3", "4"}}},
        {"blank rows at the end", "1 2\n\n  \n", {{"1", "2"}}},
        {"one cell", "7\n", {{"7"}}},
        {"header line skipped", "x1 x2 x3 b\n2 1 -1 8\n-3 -1 2 -11", {{"2", "1", "-1", "8"}, {"-3", "-1", "2", "-11"}}},
        {"U+2212 signs",
         "\xE2\x88\x92"
         "3\t1.5e\xE2\x88\x92"
         "2\t\xE2\x88\x92\n4\t5\t6",
         {{"-3", "1.5e-2", "\xE2\x88\x92"}, {"4", "5", "6"}}},
        {"a stray tab on one line", "1 2 3\n4\t5 6\n7 8 9", {{"1", "2", "3"}, {"4", "5 6", ""}, {"7", "8", "9"}}},
    };
    const struct {
        const char *name;
        std::function<QString(int, int)> text; // the earlier text of (col, row)
    } earlier[] = {
        {"empty grid", [](int, int) { return QString(); }},
        {"earlier system", [](int col, int row) { return QString::number(10 * row + col + 11); }},
        {"typed text", [](int, int) { return kUntouched; }},
    };
    for (const auto &before : earlier) {
        for (const auto &shape : shapes) {
            SCOPED_TRACE(std::string(before.name) + ", " + shape.name);
            SetUp();
            setSize(4);
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 5; ++c) form->Matr->setCell(c, r, before.text(c, r));
            pasteWith(QString::fromUtf8(shape.text));
            for (int r = 0; r < 5; ++r) {
                for (int c = 0; c < 5; ++c) {
                    const bool inBlock = r < int(shape.cells.size()) && c < int(shape.cells[0].size());
                    EXPECT_EQ(form->Matr->cell(c, r),
                              inBlock ? QString::fromUtf8(shape.cells[r][c]) : before.text(c, r))
                        << c << "," << r;
                }
            }
            EXPECT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
            QTest::keyClick(form->Matr, Qt::Key_Z, Qt::ControlModifier);
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 5; ++c)
                    EXPECT_EQ(form->Matr->cell(c, r), before.text(c, r)) << "undone " << c << "," << r;
        }
    }
}

TEST_F(PasteTest, ShortRowOverAnEarlierSystemIsReportedNotSolvedWithItsStaleCell) {
    setSize(3);
    testing::typeRows(*form->Matr, testing::Rows{{"1", "1", "1", "6"}, {"1", "2", "2", "11"}, {"1", "2", "3", "14"}});
    pasteWith(QStringLiteral("2\t1\t-1\t8\n-3\t-1\t2\n-2\t1\t2\t-3"));
    form->Button3Click();
    ASSERT_EQ(failures.messages.size(), 1);
    EXPECT_EQ(failures.messages[0], QStringLiteral("'' is not a valid floating point value"));
    EXPECT_EQ(form->Matr->currentCell(), QPoint(3, 1)); // the emptied cell
}

TEST_F(PasteTest, Edit1AfterABlockBeyondTheCountsShowsAllOfItNeverFewerRowsThanNow) {
    const struct {
        const char *name;
        int n;         // the size set before, 0: never set (a 1 x 1 grid)
        QPoint at;     // (col, row)
        QSize block;   // columns, rows
        const char *edit1; // "": left as it was
    } cases[] = {
        {"fits", 3, {0, 0}, {4, 3}, ""},
        {"rows beyond", 3, {0, 1}, {4, 4}, "5"},
        {"wide block at column 2, row 2 of 6 unknowns", 6, {1, 1}, {9, 2}, "9"},
        {"one column beyond: still n", 3, {0, 0}, {5, 2}, "4"},
        {"narrow but tall", 2, {2, 0}, {1, 7}, "7"},
        {"wide and short never shrinks n", 5, {5, 4}, {2, 1}, "6"},
        {"into a fresh 1 x 1 grid", 0, {0, 0}, {4, 3}, "3"},
        {"a row into a fresh grid", 0, {0, 0}, {3, 1}, "2"},
        {"the largest block", 2, {0, 0}, {255, 254}, "254"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.n > 0) setSize(c.n);
        form->Edit1->setText(QStringLiteral("before"));
        form->Matr->setCurrentCell(c.at.x(), c.at.y());
        QString text;
        for (int r = 0; r < c.block.height(); ++r)
            text += QStringLiteral("1 ").repeated(c.block.width()) + QLatin1Char('\n');
        pasteWith(text);
        ASSERT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
        EXPECT_EQ(form->Edit1->text(), *c.edit1 ? QString::fromUtf8(c.edit1) : QStringLiteral("before"));
        // One press of «Установить» shows the whole block.
        if (*c.edit1) {
            form->Button2Click();
            EXPECT_GE(form->Matr->colCount(), c.at.x() + c.block.width());
            EXPECT_GE(form->Matr->rowCount(), c.at.y() + c.block.height());
        }
    }
}

TEST_F(PasteTest, BlockInsideTheGridLeavesEverythingElseAndBecomesTheSelection) {
    setSize(3);
    form->Edit1->setText(QStringLiteral("3 "));
    form->Matr->setCurrentCell(1, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\n3\t4"));
    QTest::keyClick(form->Matr, Qt::Key_Insert, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(form->Matr->cell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(form->Matr->cell(2, 2), QStringLiteral("4"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("3 ")); // the block fits: the field is not touched
    EXPECT_EQ(selection(), QRect(1, 1, 2, 2));
    EXPECT_EQ(form->Matr->currentCell(), QPoint(1, 1));
    EXPECT_EQ(form->StringGrid1->cell(1, 1), QString());
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
}

TEST_F(PasteTest, BlockBeyondTheCountsIsStoredSelectedAsFarAsShownAndSizedInEdit1) {
    setSize(2); // 3 x 2
    form->Matr->setCurrentCell(1, 1);
    pasteWith(QStringLiteral("1 2 3 4\n5 6 7 8\n9"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("4"));
    EXPECT_EQ(form->Edit1->selectedText(), QStringLiteral("4"));
    EXPECT_EQ(form->Matr->cell(2, 3), QString()); // the short last row, emptied to the block's width
    EXPECT_EQ(form->Matr->colCount(), 3); // nothing but Edit1 changes
    EXPECT_EQ(form->Matr->rowCount(), 2);
    EXPECT_EQ(selection(), QRect(1, 1, 2, 1));
    EXPECT_EQ(form->Matr->cell(4, 2), QStringLiteral("8"));
    EXPECT_EQ(form->Matr->cell(1, 3), QStringLiteral("9"));
    form->Button2Click();
    EXPECT_EQ(form->Matr->rowCount(), 4);
    EXPECT_EQ(form->Matr->cell(4, 2), QStringLiteral("8"));
}

TEST_F(PasteTest, MegabyteBlockOfTheLargestSizePastesInAMoment) {
    QString text;
    for (int r = 0; r < 254; ++r) {
        for (int c = 0; c < 255; ++c) {
            text += QStringLiteral("-1234.56789012E-3");
            text += QLatin1Char(c == 254 ? '\n' : '\t');
        }
    }
    ASSERT_GT(text.toUtf8().size(), 1'000'000);
    QElapsedTimer clock;
    clock.start();
    pasteWith(text);
    EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("-1234.56789012E-3"));
    EXPECT_EQ(form->Matr->cell(254, 253), QStringLiteral("-1234.56789012E-3"));
    EXPECT_EQ(form->Matr->cell(255, 253), QString());
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("254"));
    EXPECT_TRUE(failures.messages.isEmpty());
}

// ---- Refusals ----------------------------------------------------------

TEST_F(PasteTest, RefusedBlocksChangeNothingAndSayWhy) {
    const QString million = QStringLiteral("1\n").repeated(1'000'000);
    const QString wide = QStringLiteral("1;").repeated(255) + QStringLiteral("1"); // 256 cells
    const QString tall = QStringLiteral("1\n").repeated(255);
    const QString tiny = QStringLiteral("1 ").repeated(1'000'000);
    struct Refusal {
        const char *name;
        QString text;
        QPoint at;
        const char *says;
    } refusals[] = {
        {"empty clipboard", QString(), {0, 0}, "нет текста"},
        {"only blanks and breaks", QStringLiteral(" \t\n\r\n  \n"), {0, 0}, "нет текста"},
        {"256 columns", wide, {0, 0}, "строк: 1, столбцов: 256"},
        {"255 rows", tall, {0, 0}, "строк: 255, столбцов: 1"},
        {"254 columns from column 2", QStringLiteral("1 ").repeated(254), {2, 0}, "столбцов: 256"},
        {"a million rows", million, {0, 0}, "строк: 1000000"},
        {"a million cells in a row", tiny, {0, 0}, "столбцов: 1000000"},
        // Short of every other limit: 254 rows, each of 255 cells of 494 digits.
        {"more text than the window takes",
         (QString(494, '1') + '\t').repeated(255).chopped(1).append('\n').repeated(254),
         {0, 0},
         "текст в буфере обмена длиннее 32"},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        SetUp();
        setSize(5);
        fill(6, 5, kUntouched);
        form->Edit1->setText(QStringLiteral("5"));
        form->Matr->setCurrentCell(r.at.x(), r.at.y());
        QElapsedTimer clock;
        clock.start();
        pasteWith(r.text);
        EXPECT_LT(clock.elapsed(), 5000);
        ASSERT_EQ(failures.messages.size(), 1);
        EXPECT_TRUE(failures.messages[0].contains(QString::fromUtf8(r.says))) << qPrintable(failures.messages[0]);
        if (!r.text.startsWith(QString(494, '1'))) {
            EXPECT_TRUE(failures.messages[0].contains(QStringLiteral("254 строки × 255 столбцов")));
        }
        EXPECT_EQ(failures.windows[0], form.get());
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 6; ++col) EXPECT_EQ(form->Matr->cell(col, row), kUntouched);
        EXPECT_EQ(form->Matr->cell(0, 5), QString());
        EXPECT_EQ(form->Edit1->text(), QStringLiteral("5"));
        EXPECT_FALSE(form->Matr->canUndoPaste());
        failures.clear();
    }
}

TEST_F(PasteTest, TextUpToTheWholeLimitIsTakenOneCharacterMoreIsNot) {
    // The window's own limit is tens of megabytes; the same rule on a small one.
    PasteLimits limits = form->Matr->pasteLimits();
    limits.longestText = 9;
    form->Matr->setPasteLimits(limits);
    setSize(3);
    const struct {
        QString text;
        bool taken;
    } cases[] = {
        {QStringLiteral("1 2 3\n4\u22125"), true}, // 9 UTF-16 characters, 11 bytes
        {QStringLiteral("1 2 3\n4 5\n"), false},
        {QStringLiteral("\U0001D7CF 2 3\n4 5"), false}, // a surrogate pair counts two
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        form->Matr->setCurrentCell(0, 0);
        fill(3, 2, kUntouched);
        failures.clear();
        pasteWith(c.text);
        EXPECT_EQ(failures.messages.size(), c.taken ? 0 : 1);
        EXPECT_EQ(form->Matr->cell(0, 0), c.taken ? QStringLiteral("1") : kUntouched);
        EXPECT_EQ(form->Matr->canUndoPaste(), c.taken);
        if (c.taken) form->Matr->undoPaste();
    }
    EXPECT_TRUE(failures.messages.value(0).startsWith(
        QStringLiteral("Вставка не выполнена: текст в буфере обмена длиннее 9 знаков")))
        << qPrintable(failures.messages.value(0));
}

// The refusals name the limits with nouns that agree with them.
TEST_F(PasteTest, RefusalsCountInAgreeingWords) {
    const PasteLimits original = form->Matr->pasteLimits();
    const struct {
        int n;
        const char *block, *characters;
    } cases[] = {
        {1, "1 строка × 1 столбец", "1 знака"},      {2, "2 строки × 2 столбца", "2 знаков"},
        {5, "5 строк × 5 столбцов", "5 знаков"},     {11, "11 строк × 11 столбцов", "11 знаков"},
        {21, "21 строка × 21 столбец", "21 знака"},
    };
    const auto refusal = [&](const PasteLimits &limits, const QString &text) {
        form->Matr->setPasteLimits(limits);
        form->Matr->setCurrentCell(0, 0);
        failures.clear();
        pasteWith(text);
        return failures.messages.value(0);
    };
    setSize(3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        PasteLimits limits = original;
        limits.rows = limits.cols = c.n;
        const QString tooTall = refusal(limits, QStringLiteral("1\n").repeated(c.n + 1));
        EXPECT_TRUE(tooTall.contains(QStringLiteral("Наибольший блок — ") + QString::fromUtf8(c.block) + ","))
            << qPrintable(tooTall);

        limits = original;
        limits.longestCell = c.n;
        const QString longCell = refusal(limits, QString(c.n + 1, '1'));
        EXPECT_TRUE(longCell.contains(QStringLiteral("в ячейке может быть не больше ") +
                                      QString::fromUtf8(c.characters) + ","))
            << qPrintable(longCell);

        limits = original;
        limits.longestText = c.n;
        const QString longText = refusal(limits, QString(c.n + 1, '1'));
        EXPECT_TRUE(longText.contains(QStringLiteral("длиннее ") + QString::fromUtf8(c.characters) + ","))
            << qPrintable(longText);
    }
    form->Matr->setPasteLimits(original);
}

TEST_F(PasteTest, LargestBlockFromTheCurrentCellIsTakenOneMoreIsNot) {
    form->Matr->setCurrentCell(0, 0);
    setSize(3);
    form->Matr->setCurrentCell(1, 2);
    pasteWith(QStringLiteral("1 ").repeated(254) + QStringLiteral("\n").repeated(251) + QStringLiteral("2"));
    EXPECT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
    EXPECT_EQ(form->Matr->cell(254, 2), QStringLiteral("1"));
    EXPECT_EQ(form->Matr->cell(1, 253), QStringLiteral("2"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("254"));
}

TEST_F(PasteTest, BinaryTextsAreCellTextsNeverACrash) {
    const QChar nul(0);
    const QString binary =
        QString(QStringLiteral("a")) + nul + QStringLiteral("b\x01\x7f") + QChar(0xD800) + QChar(0xFFFD);
    pasteWith(binary);
    EXPECT_TRUE(failures.messages.isEmpty());
    EXPECT_TRUE(form->Matr->cell(0, 0).startsWith(QString(QStringLiteral("a")) + nul + QStringLiteral("b")));
    form->repaint(); // a NUL in a cell paints
}

TEST_F(PasteTest, RandomBytesGivePasteOrRefusalInAMomentAndTouchNothingOutsideTheBlock) {
    std::uint32_t seed = 2463534242u;
    auto next = [&] { return seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5; };
    for (const int size : {1, 17, 4096, 1 << 20}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &b : bytes) b = char(next());
        setSize(3);
        form->Matr->setCurrentCell(1, 1);
        form->Matr->setCell(0, 0, kUntouched);
        form->Matr->setCell(0, 2, kUntouched);
        QElapsedTimer clock;
        clock.start();
        pasteWith(QString::fromUtf8(bytes)); // invalid UTF-8 becomes replacement characters
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(form->Matr->canUndoPaste(), failures.messages.isEmpty());
        // Left of and above the current cell nothing is ever written.
        EXPECT_EQ(form->Matr->cell(0, 0), kUntouched);
        EXPECT_EQ(form->Matr->cell(0, 2), kUntouched);
        form->Matr->undoPaste();
        failures.clear();
    }
}

// ---- Undo ----------------------------------------------------------------

TEST_F(PasteTest, UndoRestoresTextsShownAndHiddenTheSelectionAndEdit1) {
    setSize(3);                // 4 x 3
    fill(4, 3, QStringLiteral("typed"));
    form->Matr->setCell(5, 5, QStringLiteral("hidden"));
    form->Edit1->setText(QStringLiteral("3"));
    form->Matr->setCurrentCell(2, 1);
    QTest::keyClick(form->Matr, Qt::Key_Down, Qt::ShiftModifier);
    const QRect before = selection();

    pasteWith(QStringLiteral("1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 16\n17 18 19 20"));
    // The block lands at the current cell, (2, 2), and reaches (5, 6).
    ASSERT_EQ(form->Matr->cell(5, 5), QStringLiteral("16"));
    ASSERT_EQ(form->Edit1->text(), QStringLiteral("7"));
    QTest::keyClick(form->Matr, Qt::Key_Z, Qt::ControlModifier);
    settle();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(form->Matr->cell(c, r), QStringLiteral("typed")) << c << "," << r;
    EXPECT_EQ(form->Matr->cell(5, 5), QStringLiteral("hidden"));
    EXPECT_EQ(form->Matr->cell(4, 4), QString());
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("3"));
    EXPECT_EQ(selection(), before);
    EXPECT_EQ(form->Matr->currentCell(), QPoint(2, 2));
    EXPECT_FALSE(form->Matr->canUndoPaste());

    // One level: a second Ctrl+Z changes nothing more.
    form->Matr->setCell(0, 0, QStringLiteral("later"));
    QTest::keyClick(form->Matr, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("later"));
}

TEST_F(PasteTest, TypingIntoACellEndsTheUndoOpeningTheEditorAloneDoesNot) {
    form->Matr->setCell(0, 0, QStringLiteral("old"));
    pasteWith(QStringLiteral("new"));
    QTest::keyClick(form->Matr, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(form->Matr->canUndoPaste());

    QTest::keyClicks(form->Matr, QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(form->Matr->canUndoPaste());
    QTest::keyClick(form->Matr, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("5"));
}

TEST_F(PasteTest, WithTheEditorOpenABlockPastesAtItsCellOneCellIsTheEditorsOwn) {
    const struct {
        const char *name;
        QString clipboard;
        const char *cell00;     // after the paste, while the editor is or was open
        const char *cell10;
        bool editorOpen;        // after the paste
        bool undoesAsAPaste;
    } cases[] = {
        {"one number", QStringLiteral("5"), "ol5d", nullptr, true, false},
        {"one number and a line break", QStringLiteral("5\n"), nullptr, nullptr, true, false},
        {"nothing but blanks", QStringLiteral("  "), "ol  d", nullptr, true, false},
        {"two cells by tab", QStringLiteral("1\t2"), "1", "2", false, true},
        {"two cells by blanks", QStringLiteral("1 2"), "1", "2", false, true},
        {"a block", QStringLiteral("1\t2\n3"), "1", "2", false, true},
        {"a number with U+2212", QString::fromUtf8("\xE2\x88\x92" "5"), "ol-5d", nullptr, true, false},
        {"a header above one number", QStringLiteral("x\n5"), "5", nullptr, false, true},
    };
    for (const QKeyCombination keys : {QKeyCombination(Qt::ControlModifier, Qt::Key_V),
                                       QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert)}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            SetUp();
            form->Matr->setCell(0, 0, QStringLiteral("old"));
            form->Matr->setCell(1, 0, kUntouched);
            // A click on the current cell opens its editor, the caret where clicked.
            const QRect cell = form->Matr->visualRect(form->Matr->model()->index(0, 0));
            QTest::mouseClick(form->Matr->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            ASSERT_NE(form->Matr->editor(), nullptr);
            form->Matr->editor()->setCursorPosition(2);
            QGuiApplication::clipboard()->setText(c.clipboard);
            settle();
            QTest::keyClick(form->Matr->editor(), keys.key(), keys.keyboardModifiers());
            settle();
            EXPECT_EQ(form->Matr->editor() != nullptr, c.editorOpen);
            if (c.cell00) {
                EXPECT_EQ(form->Matr->cell(0, 0), QString::fromUtf8(c.cell00));
            }
            EXPECT_EQ(form->Matr->cell(1, 0), c.cell10 ? QString::fromUtf8(c.cell10) : kUntouched);
            EXPECT_EQ(form->Matr->canUndoPaste(), c.undoesAsAPaste);
            EXPECT_TRUE(failures.messages.isEmpty());
            if (c.undoesAsAPaste) {
                QTest::keyClick(form->Matr, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("old"));
                EXPECT_EQ(form->Matr->cell(1, 0), kUntouched);
            } else {
                // The line edit's own undo.
                QTest::keyClick(form->Matr->editor(), Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("old"));
            }
        }
    }
}

TEST_F(PasteTest, EditorsOwnMenuPastesByTheSameRules) {
    form->Matr->setCell(0, 0, QStringLiteral("old"));
    QTest::keyClick(form->Matr, Qt::Key_F2);
    QLineEdit *editor = form->Matr->editor();
    ASSERT_NE(editor, nullptr);
    const auto pasteFromMenu = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), editor->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(editor, &event);
        settle();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) return false;
        const QString pasteKey = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction *a : menu->actions())
            if (a->text().endsWith(QLatin1Char('\t') + pasteKey)) a->trigger();
        menu->close();
        settle();
        return true;
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    settle();
    ASSERT_TRUE(pasteFromMenu());
    EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("old5"));
    EXPECT_NE(form->Matr->editor(), nullptr);

    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2"));
    settle();
    ASSERT_TRUE(pasteFromMenu());
    EXPECT_EQ(form->Matr->editor(), nullptr);
    EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(form->Matr->cell(1, 0), QStringLiteral("2"));
    form->Matr->undoPaste();
    EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("old5"));
}

TEST_F(PasteTest, TextsUpToTheCellLimitAreTakenLongerOnesRefusedWithTheLimitSaid) {
    const QString longest = QStringLiteral("1").repeated(1'000'000);
    const QString tooLong = longest + QLatin1Char('2');
    const auto openEditor = [&] {
        QTest::keyClick(form->Matr, Qt::Key_F2);
        return form->Matr->editor();
    };
    const struct {
        const char *name;
        std::function<void(const QString &)> act;
    } actions[] = {
        {"Ctrl+V into the grid", [&](const QString &text) { pasteWith(text); }},
        {"a block into the grid", [&](const QString &text) { pasteWith(QStringLiteral("1\t") + text); }},
        {"Ctrl+V into the open editor", [&](const QString &text) {
             QGuiApplication::clipboard()->setText(text);
             settle();
             QLineEdit *editor = openEditor();
             ASSERT_NE(editor, nullptr);
             editor->selectAll();
             QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
             settle();
         }},
        {"a drop", [&](const QString &text) {
             const QPoint at = form->Matr->visualRect(form->Matr->model()->index(0, 0)).center();
             QMimeData mime;
             mime.setText(text);
             QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(form->Matr->viewport(), &enter);
             QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(form->Matr->viewport(), &drop);
             settle();
         }},
    };
    for (const auto &action : actions) {
        SCOPED_TRACE(action.name);
        SetUp();
        action.act(longest);
        EXPECT_TRUE(failures.messages.isEmpty());
        EXPECT_TRUE(form->Matr->cell(0, 0) == longest || form->Matr->cell(1, 0) == longest);

        SetUp();
        form->Matr->setCell(0, 0, kUntouched);
        action.act(tooLong);
        ASSERT_EQ(failures.messages.size(), 1);
        EXPECT_TRUE(failures.messages[0].contains(QStringLiteral("не больше 1 000 000 знаков")) ||
                    failures.messages[0].contains(QStringLiteral("не больше 1\u00A0000\u00A0000 знаков")))
            << qPrintable(failures.messages[0]);
        EXPECT_EQ(form->Matr->cell(0, 0), kUntouched);
        EXPECT_EQ(form->Matr->cell(1, 0), QString());
        failures.clear();
    }
}

// ---- Paste then solve ----------------------------------------------------

TEST_F(PasteTest, PasteThenSizeThenForwardPassEqualsTyping) {
    const testing::Rows rows = {{"2", "1", "-1", "8"}, {"-3", "-1", "2", "-11"}, {"-2", "1", "2", "-3"}};
    QString block;
    for (const auto &row : rows) {
        for (int c = 0; c < 4; ++c) block += row[c] + (c < 3 ? QStringLiteral("\t") : QStringLiteral("\r\n"));
    }
    pasteWith(block);
    ASSERT_EQ(form->Edit1->text(), QStringLiteral("3"));
    testing::clickThroughWindow(form->Button2);
    testing::clickThroughWindow(form->Button3);
    const QStringList pasted = testing::gridTexts(*form->StringGrid1, 4, 3);

    const std::unique_ptr<TForm1> typedForm = testing::freshWindowWith(rows);
    typedForm->Button3Click();
    EXPECT_EQ(pasted, testing::gridTexts(*typedForm->StringGrid1, 4, 3));
    EXPECT_EQ(pasted[1 * 4 + 1], QStringLiteral("1"));
    EXPECT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
}

// ---- Context menus ---------------------------------------------------------

QAction *action(QMenu &menu, const char *name) {
    for (QAction *a : menu.actions())
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

TEST_F(PasteTest, MatrMenuOffersCopyPasteUndoAndSelectAllWithTheirKeys) {
    setSize(2);
    std::unique_ptr<QMenu> menu(form->Matr->createContextMenu());
    struct Item {
        const char *name;
        const char *text;
        QKeySequence::StandardKey key;
    } items[] = {
        {"copyAction", "Копировать", QKeySequence::Copy},
        {"pasteAction", "Вставить", QKeySequence::Paste},
        {"undoPasteAction", "Отменить вставку", QKeySequence::Undo},
        {"selectAllAction", "Выделить всё", QKeySequence::SelectAll},
    };
    for (const Item &item : items) {
        QAction *a = action(*menu, item.name);
        ASSERT_NE(a, nullptr) << item.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(item.text));
        EXPECT_EQ(a->shortcut(), QKeySequence(item.key));
        EXPECT_TRUE(a->isShortcutVisibleInContextMenu());
    }
    EXPECT_FALSE(action(*menu, "undoPasteAction")->isEnabled());

    QGuiApplication::clipboard()->setText(QStringLiteral("1;2\n3;4"));
    action(*menu, "pasteAction")->trigger();
    EXPECT_EQ(form->Matr->cell(1, 1), QStringLiteral("4"));
    menu.reset(form->Matr->createContextMenu());
    ASSERT_TRUE(action(*menu, "undoPasteAction")->isEnabled());

    action(*menu, "selectAllAction")->trigger();
    EXPECT_EQ(selection(), QRect(0, 0, 3, 2));
    action(*menu, "copyAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\t2\t\n3\t4\t"));

    action(*menu, "undoPasteAction")->trigger();
    EXPECT_EQ(form->Matr->cell(1, 1), QString());
    EXPECT_FALSE(form->Matr->canUndoPaste());
}

TEST_F(PasteTest, StringGrid1MenuOffersCopyAndSelectAllOnly) {
    setSize(1);
    form->StringGrid1->setCell(0, 0, QStringLiteral("1"));
    form->StringGrid1->setCell(1, 0, QStringLiteral("2"));
    std::unique_ptr<QMenu> menu(form->StringGrid1->createContextMenu());
    QStringList texts;
    for (QAction *a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    // No paste; the window's «Ход решения…» after the grid's own items.
    EXPECT_EQ(texts, QStringList({QStringLiteral("Копировать"), QStringLiteral("Выделить всё"),
                                  QStringLiteral("Ход решения…")}));
    action(*menu, "selectAllAction")->trigger();
    action(*menu, "copyAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\t2"));

    // Nor does Ctrl+V paste there.
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    QTest::keyClick(form->StringGrid1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->StringGrid1->cell(0, 0), QStringLiteral("1"));
}

TEST_F(PasteTest, MenuKeyAndShiftF10OpenTheMenuAtTheCurrentCell) {
    // The Menu key reaches a widget as a menu request; Shift+F10 as a key.
    const auto menuKey = [](QWidget *target) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), target->mapToGlobal(QPoint(0, 0)));
        QCoreApplication::sendEvent(target, &event);
    };
    const auto shiftF10 = [](QWidget *target) { QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier); };
    // The menu at the current cell, where the screen leaves room for it, and
    // the grid's own items.
    const auto opened = [](TStringGrid *grid, const std::function<void(QWidget *)> &press, const char *item) {
        grid->setFocus();
        grid->setCurrentCell(1, 1);
        press(grid);
        settle();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu";
            return QPoint();
        }
        QStringList texts;
        for (QAction *a : menu->actions()) texts << a->text();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(item))) << qPrintable(texts.join(QLatin1Char('|')));
        const QPoint pos = menu->pos();
        menu->close();
        settle();
        return pos;
    };
    setSize(2);
    const QRect cell = form->Matr->visualRect(form->Matr->model()->index(1, 1));
    EXPECT_EQ(opened(form->Matr, menuKey, "Открыть…"), form->Matr->viewport()->mapToGlobal(cell.center()));
    EXPECT_EQ(opened(form->Matr, shiftF10, "Открыть…"), form->Matr->viewport()->mapToGlobal(cell.center()));
    EXPECT_EQ(opened(form->StringGrid1, shiftF10, "Ход решения…"), opened(form->StringGrid1, menuKey, "Ход решения…"));

    // With the cell editor open, Shift+F10 opens the editor's own menu, as the Menu key does.
    form->Matr->setFocus();
    QTest::keyClick(form->Matr, Qt::Key_F2);
    QLineEdit *editor = form->Matr->editor();
    ASSERT_NE(editor, nullptr);
    shiftF10(editor);
    settle();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QString pasteKey = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    EXPECT_TRUE(std::any_of(menu->actions().cbegin(), menu->actions().cend(),
                            [&](const QAction *a) { return a->text().endsWith(pasteKey); }));
    EXPECT_EQ(form->Matr->editor(), editor); // still editing
    menu->close();
    settle();
}

TEST_F(PasteTest, RightClickOutsideTheSelectionMakesThatCellCurrent) {
    setSize(3);
    form->Matr->setCurrentCell(0, 0);
    const QRect cell = form->Matr->visualRect(form->Matr->model()->index(2, 3));
    QTest::mousePress(form->Matr->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(form->Matr->currentCell(), QPoint(3, 2));
    QTest::mouseRelease(form->Matr->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
}

// ---- Drops -----------------------------------------------------------------

TEST_F(PasteTest, TextDroppedOnACellPastesThereAsACopyWithTheSameUndo) {
    setSize(3);
    const QPoint at = form->Matr->visualRect(form->Matr->model()->index(1, 2)).center();
    QMimeData mime;
    mime.setText(QStringLiteral("1\t2\n3\t4"));
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->Matr->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->Matr->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction); // the source keeps its text
    EXPECT_EQ(form->Matr->cell(2, 1), QStringLiteral("1"));
    EXPECT_EQ(form->Matr->cell(3, 2), QStringLiteral("4"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("3"));
    form->Matr->undoPaste();
    EXPECT_EQ(form->Matr->cell(2, 1), QString());

    QDragEnterEvent onResult(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->StringGrid1->viewport(), &onResult);
    EXPECT_FALSE(onResult.isAccepted());
}

// Drops a text onto the cell (col, row) of Matr, as a drag from another program does.
void dropText(TForm1 &form, const QString &text, int col, int row);

// The texts of the file table, pasted as the clipboard brings them: the same
// cells as «Открыть…» and gauss-solve find, over an earlier system, numbers
// given the mark in use with a note that speaks of the pasted text. A line
// the file skips between its rows (a spreadsheet's empty ";;;" row) lands
// as an empty row, as a blank line in a paste does; a header is not pasted.
TEST_F(PasteTest, TextsOfTheFileTableLandAsTheyOpen) {
    const char saved = decimalSeparator();
    const auto back = qScopeGuard([saved] { setDecimalSeparator(saved); });
    for (const testing::FileCase &c : testing::fileCases()) {
        // The clipboard holds text: no other encoding, no DOS end; "#" lines paste as cells.
        if (!c.read || c.executable || textEncodingOf(c.bytes) != TextEncoding::Utf8 ||
            c.bytes.find_first_of("#\x1A") != std::string::npos)
            continue;
        for (const char mark : {'.', ','}) {
            SCOPED_TRACE(std::string(c.name) + ", decimal mark " + mark);
            SetUp();
            setDecimalSeparator(mark);
            setSize(5);
            fill(6, 5, QStringLiteral("9"));
            pasteWith(QString::fromUtf8(c.bytes));
            const testing::FileReading &read = c.readingFor(mark);
            const bool remarked = read.mark != 0 && read.mark != mark;
            std::size_t width = 0;
            for (const auto &row : read.cells) width = std::max(width, row.size());
            QStringList expected, found;
            for (int line = read.lines.front(); line <= read.lines.back(); ++line) {
                const int r = read.rowOf(line);
                for (std::size_t col = 0; col < width; ++col) {
                    QString cell;
                    if (r >= 0 && col < read.cells[std::size_t(r)].size())
                        cell = QString::fromStdString(read.cells[std::size_t(r)][col]);
                    if (remarked) cell.replace(QLatin1Char(read.mark), QLatin1Char(mark));
                    expected << cell;
                    found << form->Matr->cell(int(col), line - read.lines.front());
                }
            }
            EXPECT_EQ(found.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
            // Nothing past the block changes.
            const int height = read.lines.back() - read.lines.front() + 1;
            if (height < 5) { EXPECT_EQ(form->Matr->cell(0, height), QStringLiteral("9")); }
            if (width < 6) { EXPECT_EQ(form->Matr->cell(int(width), 0), QStringLiteral("9")); }
            EXPECT_EQ(form->openNote(),
                      remarked ? QStringLiteral("Во вставленном тексте десятичный разделитель «%1»; числа записаны с «%2».")
                                     .arg(QLatin1Char(read.mark))
                                     .arg(QLatin1Char(mark))
                               : QString());
            EXPECT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
            QTest::keyClick(form->Matr, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("9"));
        }
    }
}

// Numbers pasted with the other decimal mark alone take the one in use, by
// every way in, each with its note; mixed marks and the locale's own are
// left as written, with no note; a text that is no number keeps its dot.
TEST_F(PasteTest, NumbersOfTheOtherDecimalMarkTakeTheOneInUseWithANote) {
    const char saved = decimalSeparator();
    const auto back = qScopeGuard([saved] { setDecimalSeparator(saved); });
    const struct {
        const char *name;
        const char *text;
        char mark;
        std::vector<std::vector<const char *>> cells;
        char from; // the note's mark; 0: no note
    } cases[] = {
        {"dots in a comma locale", "1.5\t2\n-0.25\t3.5e2", ',', {{"1,5", "2"}, {"-0,25", "3,5e2"}}, '.'},
        {"commas in a dot locale", "1,5 2\n3 \xE2\x88\x92" "4,25", '.', {{"1.5", "2"}, {"3", "-4.25"}}, ','},
        {"a word keeps its dot", "v1.2;2.5\n1;2", ',', {{"v1.2", "2,5"}, {"1", "2"}}, '.'},
        {"both marks: as written", "1.5 2,5\n1 2", ',', {{"1.5", "2,5"}, {"1", "2"}}, 0},
        {"the locale's own mark", "1,5;2\n3;4", ',', {{"1,5", "2"}, {"3", "4"}}, 0},
        {"a quoted comma CSV with dots", "\"x\",\"b\"\n0.5,2\n1.25,3", ',', {{"0,5", "2"}, {"1,25", "3"}}, '.'},
    };
    const struct {
        const char *name;
        std::function<void(const QString &)> paste;
        const char *what;
    } ways[] = {
        {"Ctrl+V", [this](const QString &text) { pasteWith(text); }, "Во вставленном тексте"},
        {"Shift+Insert",
         [this](const QString &text) { pasteWith(text, QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert)); },
         "Во вставленном тексте"},
        {"a drop", [this](const QString &text) { dropText(*form, text, 0, 0); }, "В перетащенном тексте"},
    };
    for (const auto &way : ways) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.name);
            SetUp();
            setDecimalSeparator(c.mark);
            setSize(3);
            fill(4, 3, QStringLiteral("9"));
            way.paste(QString::fromUtf8(c.text));
            for (std::size_t r = 0; r < c.cells.size(); ++r)
                for (std::size_t col = 0; col < c.cells[r].size(); ++col)
                    EXPECT_EQ(form->Matr->cell(int(col), int(r)), QString::fromUtf8(c.cells[r][col])) << col << "," << r;
            EXPECT_EQ(form->openNote(), c.from ? QStringLiteral("%1 десятичный разделитель «%2»; числа записаны с «%3».")
                                                     .arg(QString::fromUtf8(way.what))
                                                     .arg(QLatin1Char(c.from))
                                                     .arg(QLatin1Char(c.mark))
                                               : QString());
            QTest::keyClick(form->Matr, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("9"));
            EXPECT_EQ(form->Matr->cell(1, 1), QStringLiteral("9"));
        }
    }
}

// A single number pasted into the open cell editor takes the mark in use
// too, by the editor's own paste, which its undo takes back.
TEST_F(PasteTest, ANumberPastedIntoTheEditorTakesTheMarkInUse) {
    const char saved = decimalSeparator();
    const auto back = qScopeGuard([saved] { setDecimalSeparator(saved); });
    setDecimalSeparator(',');
    form->Matr->setCell(0, 0, QStringLiteral("old"));
    QGuiApplication::clipboard()->setText(QStringLiteral("2.5e-3"));
    settle();
    QTest::keyClick(form->Matr, Qt::Key_F2);
    QLineEdit *editor = form->Matr->editor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    settle();
    ASSERT_EQ(form->Matr->editor(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("2,5e-3"));
    EXPECT_EQ(form->openNote(), QStringLiteral("Во вставленном тексте десятичный разделитель «.»; числа записаны с «,»."));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("old"));
}

// The integer comma CSV of a system reads as its rows in a comma locale too:
// its first row is no header, and no cell keeps an earlier number.
TEST_F(PasteTest, AnIntegerCommaSystemLandsWholeInACommaLocale) {
    const char saved = decimalSeparator();
    const auto back = qScopeGuard([saved] { setDecimalSeparator(saved); });
    setDecimalSeparator(',');
    setSize(3);
    fill(4, 3, QStringLiteral("9"));
    pasteWith(QStringLiteral("1,1,1,6\n0,2,5,-4\n2,5,-1,27\n"));
    EXPECT_EQ(testing::gridTexts(*form->Matr, 4, 3),
              QStringList({"1", "1", "1", "6", "0", "2", "5", "-4", "2", "5", "-1", "27"}));
    form->Button3Click();
    form->Button4Click();
    settle();
    EXPECT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
    const QStringList lines = form->Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("x3=-"))) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("x1="))) << qPrintable(lines[2]);
}

void dropText(TForm1 &form, const QString &text, int col, int row) {
    const QPoint at = form.Matr->visualRect(form.Matr->model()->index(row, col)).center();
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Matr->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Matr->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    settle(); // the box comes after the drag has ended
}

// A drop that is refused says why in words of the dropped text, never of the
// clipboard, and changes nothing.
TEST_F(PasteTest, RefusedDropsSpeakOfTheDroppedTextAndGiveTheLimit) {
    setSize(3);
    const QString limit = QLocale(QLocale::Russian).toString(qint64(form->Matr->pasteLimits().longestText));
    const struct {
        const char *name;
        QString text;
        QString says;
    } cases[] = {
        // Under X11 what a drag did not hand over comes as an empty text.
        {"nothing delivered", QString(),
         QStringLiteral("Вставка не выполнена: перетаскивание не передало текст — программа, из которой его "
                        "перетащили, не отдала его (так бывает с очень длинным текстом). Скопируйте текст и "
                        "вставьте его (Ctrl+V) или сохраните в файл и откройте через «Открыть…».")},
        {"blanks alone", QStringLiteral(" \n\t \n"),
         QStringLiteral("Вставка не выполнена: в перетащенном тексте нет ни одной ячейки. Наибольший блок — 254 "
                        "строки × 255 столбцов, считая от первой ячейки таблицы.")},
        {"a block too wide from the cell it fell on", QStringLiteral("1 ").repeated(255),
         QStringLiteral("Вставка не выполнена: перетащенный блок, вставленный от ячейки, на которую его перетащили, "
                        "занял бы строк: 3, столбцов: 256. Наибольший блок — 254 строки × 255 столбцов, считая от "
                        "первой ячейки таблицы.")},
        {"one character over the limit", QString(form->Matr->pasteLimits().longestText + 1, QLatin1Char('1')),
         QStringLiteral("Вставка не выполнена: перетащенный текст длиннее %1 знаков, а больше окно за один раз не "
                        "примет.")
             .arg(limit)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fill(4, 3, kUntouched);
        dropText(*form, c.text, 1, 2);
        ASSERT_EQ(failures.messages.size(), 1);
        EXPECT_EQ(failures.messages[0], c.says);
        EXPECT_EQ(failures.windows[0], form.get());
        EXPECT_EQ(testing::gridTexts(*form->Matr, 4, 3), QStringList(12, kUntouched));
        EXPECT_FALSE(form->Matr->canUndoPaste());
        failures.clear();
    }
    // A paste from the clipboard afterwards still speaks of the clipboard.
    pasteWith(QStringLiteral(" "));
    ASSERT_EQ(failures.messages.size(), 1);
    EXPECT_TRUE(failures.messages[0].contains(QStringLiteral("в буфере обмена нет текста")));
}

// The limit in the box agrees with its number («длиннее 1 знака»).
TEST_F(PasteTest, DropLimitAgreesWithItsNumber) {
    for (const auto &[longest, says] : {std::pair{1, "длиннее 1 знака,"}, {3, "длиннее 3 знаков,"},
                                        {21, "длиннее 21 знака,"}, {11, "длиннее 11 знаков,"}}) {
        SCOPED_TRACE(longest);
        PasteLimits limits = form->Matr->pasteLimits();
        limits.longestText = longest;
        form->Matr->setPasteLimits(limits);
        dropText(*form, QString(longest + 1, QLatin1Char('1')), 0, 0);
        ASSERT_EQ(failures.messages.size(), 1);
        EXPECT_TRUE(failures.messages[0].contains(QString::fromUtf8(says))) << qPrintable(failures.messages[0]);
        failures.clear();
    }
}

// Tens of millions of characters within the limit land as a paste of them does.
TEST_F(PasteTest, DropOfTwentyMillionCharactersLands) {
    const QString cell(999'999, QLatin1Char('7'));
    const QString text = (cell + QLatin1Char('\n')).repeated(21); // 21 million characters
    ASSERT_LT(text.size(), form->Matr->pasteLimits().longestText);
    dropText(*form, text, 0, 0);
    EXPECT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.value(0).left(200));
    EXPECT_EQ(form->Matr->cell(0, 0), cell);
    EXPECT_EQ(form->Matr->cell(0, 20), cell);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("21"));
}

// The plan's limits count what the grid will hold: QString's UTF-16.
TEST(PasteLengthTest, Utf16LengthCountsAsQStringDoes) {
    for (const char *text : {"", "1,5", "\xE2\x88\x92" "1", "\xF0\x9D\x9F\x8F", "\xD0\xB0\xD0\xB1", "a\xEF\xBB\xBF"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utf16Length(text), QString::fromUtf8(text).size());
    }
}

} // namespace
} // namespace gauss
