// The string grid on Qt's offscreen platform: stored texts, counts, keyboard,
// mouse, in-place editing, geometry, scroll bars and painting.
#include "ui/stringgrid.h"

#include "tests/ui/support.h"
#include "ui/stringgridmodel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace gauss {
namespace {

using Cell = std::pair<int, int>; // (col, row)

using testing::settle;

// Gives a key its readable name, such as "Down", for traces and failure messages, where the bare
// enum value would be hard to recognise.
std::string keyName(Qt::Key key) {
    return QKeySequence(key).toString().toStdString();
}

// Builds a text that names its own cell, column first: column 2, row 1 holds "2:1". A text that
// lands in a neighbouring or transposed cell therefore shows up in a comparison.
QString textOf(int col, int row) {
    return QStringLiteral("%1:%2").arg(col).arg(row);
}

// Turns the selection into (column, row) pairs. The set drops the order in which the selection
// model lists its indexes, so tests compare which cells are selected and nothing else.
std::set<Cell> selectedCells(const TStringGrid &grid) {
    std::set<Cell> cells;
    for (const QModelIndex &i : grid.selectionModel()->selectedIndexes())
        cells.insert({i.column(), i.row()});
    return cells;
}

// The point is in viewport coordinates, so mouse events using it must be sent to grid.viewport(),
// not to the grid. The model takes the row first, while the helpers and the grid take the column
// first.
QPoint centreOf(const TStringGrid &grid, int col, int row) {
    return grid.visualRect(grid.model()->index(row, col)).center();
}

// A shown, active window with a button before and after the grid in the tab order.
class GridWindow {
public:
    // The creation order matters: Qt chains widgets for Tab in the order they are made, so
    // building the first button, the grid and then the second button puts the grid between them.
    // The window owns all three as children, which is why the pointers are plain and nothing
    // deletes them. An editable grid also gets the border, and its default 257 x 289 then leaves a
    // client area of 253 x 285.
    explicit GridWindow(bool editable, QSize gridSize = QSize(257, 289)) {
        before = new QPushButton(QStringLiteral("before"), &window);
        before->setGeometry(0, 300, 80, 25);
        grid = new TStringGrid(&window);
        grid->setGeometry(0, 0, gridSize.width(), gridSize.height());
        grid->setEditable(editable);
        grid->setSingleBorder(editable);
        after = new QPushButton(QStringLiteral("after"), &window);
        after->setGeometry(100, 300, 80, 25);
        window.resize(400, 340);
        // The outcome is stored rather than asserted, because a fatal gtest assertion returns from
        // its function and cannot be used in a constructor. Tests that depend on real focus check
        // it first.
        active = testing::showActive(window);
        // Focus is asked for after the window is shown and active, since keys sent through
        // QApplication::focusWidget() need a widget that really holds it.
        grid->setFocus();
        settle();
    }

    // Keys go where the keyboard would send them: to the focused widget.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // While a cell is being edited the focused widget is the editor, so the same call reaches
        // the grid or its editor just as a real key would. Some widget must hold the focus when
        // this is called.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void type(const QString &text) {
        // The focused widget is looked up again for each character: the first one may open an
        // editor, and the following ones must then go to that editor instead of the grid.
        for (QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    void click(int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Nothing is scrolled first, so the cell has to be in view for the click to hit it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, centreOf(*grid, col, row));
    }

    QWidget window;
    QPushButton *before;
    TStringGrid *grid;
    QPushButton *after;
    bool active = false;
};

// ---------------------------------------------------------------- model

TEST(StringGridModel, PassesQtModelTesterThroughResizesAndWrites) {
    // Static because the handler below is a plain function pointer: its lambda cannot capture, but
    // it can reach a static. It is cleared here since a static outlives one run of the test.
    static QStringList problems;
    problems.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            // In Warning mode the model tester reports through the qt.modeltest logging category
            // instead of stopping the program. Filtering on it keeps unrelated warnings from
            // failing this test.
            if (type != QtDebugMsg && QByteArray(context.category) == "qt.modeltest") problems << message;
        });
    {
        // The inner block ends the life of the tester and the grid while the handler is still
        // installed, so complaints raised during their destruction are collected too.
        TStringGrid grid;
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        grid.setColCount(5);
        grid.setRowCount(4);
        grid.setCell(2, 3, QStringLiteral("x"));
        // This cell lies outside 5 x 4, so the model has no index for it. The text is stored, but
        // announcing it as changed data with an index out of range would upset the tester.
        grid.setCell(9, 9, QStringLiteral("outside"));
        grid.model()->setData(grid.model()->index(1, 1), QStringLiteral("typed"));
        grid.setColCount(2);
        // A count of zero becomes one. The rows announced as removed must therefore match the
        // clamped count, not the one asked for.
        grid.setRowCount(0);
        grid.setColCount(255);
        grid.setRowCount(254);
        grid.setCell(254, 253, QStringLiteral("corner"));
        grid.setCell(2, 3, QString());
        grid.setColCount(1);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST(StringGridModel, AnswersTextRolesOnlyAndSetsEditRoleOnly) {
    TStringGrid grid;
    grid.setColCount(2);
    grid.setCell(1, 0, QStringLiteral("1,5"));
    // QAbstractItemModel::index takes the row first, so (0, 1) is the cell written above as column
    // 1, row 0.
    const QModelIndex i = grid.model()->index(0, 1);
    for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::AccessibleTextRole)})
        EXPECT_EQ(i.data(role).toString(), QStringLiteral("1,5")) << role;
    EXPECT_FALSE(i.data(Qt::ToolTipRole).isValid());
    // A refused role must return false and leave the text alone. The later write through EditRole
    // returns true and is the one that cell() reads back.
    EXPECT_FALSE(grid.model()->setData(i, QStringLiteral("no"), Qt::DisplayRole));
    EXPECT_TRUE(grid.model()->setData(i, QStringLiteral("yes"), Qt::EditRole));
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("yes"));

    // The editable flag follows setEditable at run time, so the same index is asked before and
    // after the switch.
    EXPECT_FALSE(grid.model()->flags(i) & Qt::ItemIsEditable);
    grid.setEditable(true);
    EXPECT_TRUE(grid.model()->flags(i) & Qt::ItemIsEditable);
}

// ---------------------------------------------------------------- counts and stored texts

TEST(StringGridCounts, StartAtOneByOneWithEmptyCells) {
    // A new grid already has one cell that is both current and selected, so code using
    // currentCell() needs no special case for an untouched grid. Reading outside the counts, even
    // with negative positions, yields an empty string rather than a failure.
    TStringGrid grid;
    EXPECT_EQ(grid.colCount(), 1);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.currentCell(), QPoint(0, 0));
    EXPECT_EQ(selectedCells(grid), (std::set<Cell>{{0, 0}}));
    EXPECT_EQ(grid.cell(0, 0), QString());
    EXPECT_EQ(grid.cell(300, 7), QString());
    EXPECT_EQ(grid.cell(-1, 0), QString());
    EXPECT_EQ(grid.cell(0, INT_MIN), QString());
}

TEST(StringGridCounts, TextsSurviveEverySequenceOfSizes) {
    struct Case {
        const char *name;
        std::vector<std::pair<int, int>> sizes; // (cols, rows), applied in order
    };
    // The counts decide what is shown, not what is stored. In the first case the grid goes from 6
    // x 6 to 2 x 2 and back, and the text of column 5, row 5 must be readable at each size, also
    // while the grid has no such cell to show.
    const Case cases[] = {
        {"shrink then grow back", {{6, 6}, {2, 2}, {6, 6}}},
        {"columns and rows separately", {{3, 6}, {3, 2}, {8, 2}, {8, 8}}},
        {"down to one cell", {{1, 1}, {8, 8}}},
        {"zero and negative", {{0, 0}, {-5, -5}, {8, 8}}},
        {"much larger, then small", {{255, 254}, {2, 3}, {8, 8}}},
        {"same size twice", {{8, 8}, {8, 8}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStringGrid grid;
        grid.setColCount(6);
        grid.setRowCount(6);
        // Cells beyond the counts are stored too.
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) grid.setCell(col, row, textOf(col, row));
        for (auto [cols, rows] : c.sizes) {
            grid.setColCount(cols);
            grid.setRowCount(rows);
            // Counts below one are stored as one, so the case with -5 must report 1 and still keep
            // the texts of the whole 8 x 8 block.
            ASSERT_EQ(grid.colCount(), std::max(cols, 1));
            ASSERT_EQ(grid.rowCount(), std::max(rows, 1));
            for (int col = 0; col < 8; ++col) {
                for (int row = 0; row < 8; ++row) {
                    ASSERT_EQ(grid.cell(col, row), textOf(col, row)) << col << "," << row;
                    // The model has indexes for shown cells alone. The hidden ones are checked
                    // through cell() above, and this branch checks that the view's way of reading
                    // agrees with it.
                    if (col < grid.colCount() && row < grid.rowCount()) {
                        ASSERT_EQ(grid.model()->index(row, col).data().toString(), textOf(col, row));
                    }
                }
            }
        }
    }
}

// Texts live in a plain array near the origin and in a hash further out;
// both must keep, replace and clear a text the same way.
TEST(StringGridModel, KeepsTextsNearAndFarAlike) {
    StringGridModel model;
    // The positions try both sides of 511 and 512, on each axis separately and on both together,
    // then one far column and the largest possible row. A limit tested on one axis alone, or a
    // position sum that overflows, would lose or mix up one of them.
    const std::pair<int, int> cells[] = {{0, 0}, {511, 511}, {512, 0}, {0, 512}, {70000, 3}, {3, INT_MAX}};
    for (auto [col, row] : cells) {
        SCOPED_TRACE(::testing::Message() << col << "," << row);
        EXPECT_EQ(model.cell(col, row), QString());
        model.setCell(col, row, "a");
        model.setCell(col, row, "bc");
        EXPECT_EQ(model.cell(col, row), "bc");
    }
    // Read again after every cell has been written: two far cells mistaken for one another would
    // pass the loop above, where each is read right after its own write.
    for (auto [col, row] : cells) EXPECT_EQ(model.cell(col, row), "bc");
    EXPECT_EQ(model.cell(1, 1), QString());
    EXPECT_EQ(model.cell(-1, 0), QString());
    for (auto [col, row] : cells) {
        // Clearing means storing an empty string. The cell must then read like one never written,
        // whichever store it lives in.
        model.setCell(col, row, QString());
        EXPECT_EQ(model.cell(col, row), QString());
    }
}

// The passes write whole rows of UTF-8 texts; a cell that already holds its
// text is left alone and signals nothing. Short ASCII texts are compared all at
// once, so the table has texts around 16 and 32 characters and bytes that only
// look alike.
TEST(StringGridModel, RowTextsStoreUtf8AndSignalOnlyChanges) {
    const struct {
        QString before;
        std::string_view written;
        QString after;
        bool changed;
    } cases[] = {
        {"2.5", "2.5", "2.5", false},
        {"2.5", "2.6", "2.6", true},
        {"2.5", "-2.5", "-2.5", true},
        {"", "", "", false},
        {"7", "", "", true},
        {"1234567890123456", "1234567890123456", "1234567890123456", false},
        {"1234567890123456", "1234567890123457", "1234567890123457", true},
        {"1234567890123456", "0234567890123456", "0234567890123456", true},
        {"12345678901234567", "12345678901234567", "12345678901234567", false},
        {"12345678901234567", "12345678901234568", "12345678901234568", true},
        {"-0.0833333333333333", "-0.0833333333333334", "-0.0833333333333334", true},
        {"12345678901234567890123456789012", "12345678901234567890123456789012", "12345678901234567890123456789012",
         false},
        {"12345678901234567890123456789012", "12345678901234567890123456789013", "12345678901234567890123456789013",
         true},
        {"123456789012345678901234567890123", "123456789012345678901234567890123", "123456789012345678901234567890123",
         false},
        {"123456789012345678901234567890123", "123456789012345678901234567890124", "123456789012345678901234567890124",
         true},
        {QString::fromUtf8("1234567890123456789012345678901\u00c3\u00a9"), "1234567890123456789012345678901\xc3\xa9",
         QString::fromUtf8("1234567890123456789012345678901\u00e9"), true},
        {QString::fromUtf8("\u00c3\u00a9"), "\xc3\xa9", QString::fromUtf8("\u00e9"), true}, // é, not its bytes widened
        {QString::fromUtf8("\u00e9"), "\xc3\xa9", QString::fromUtf8("\u00e9"), false},
        {QString::fromUtf8("\u0445"), "x", "x", true}, // Cyrillic х and Latin x
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " <- " + std::string(c.written));
        StringGridModel model;
        model.setColCount(3);
        model.setRowCount(2);
        model.setCell(1, 1, c.before);
        // The spies and the generation are taken after the starting text is in place, so the
        // setup's own signals are not counted.
        QSignalSpy changes(&model, &StringGridModel::dataChanged);
        QSignalSpy texts(&model, &StringGridModel::textsChanged);
        const quint64 generation = model.generation();
        // The position in the array is the column, so the text under test goes to column 1 of row
        // 1. The empty text before it meets an already empty cell and must add no signal of its
        // own.
        const std::string_view written[] = {"", c.written};
        model.setRowTexts(1, written);
        EXPECT_EQ(model.cell(1, 1), c.after);
        // Both signals and the generation must agree on whether something changed. For "2.5" over
        // "2.5" there are no signals and the number stays; for "2.6" over "2.5" each signal comes
        // once and the number moves.
        EXPECT_EQ(changes.size(), c.changed ? 1 : 0);
        EXPECT_EQ(texts.size(), c.changed ? 1 : 0);
        EXPECT_EQ(model.generation() != generation, c.changed);
    }
}

// The passes read cells the counts hide: a change there counts like any other.
TEST(StringGridModel, GenerationCountsEveryChangedTextShownOrHidden) {
    const struct {
        const char *name;
        // Each case brings its own write, so single cells, rows and blocks go through the same
        // checks although they use different setters.
        std::function<void(StringGridModel &)> write;
        bool changed;
    } cases[] = {
        {"shown cell", [](StringGridModel &m) { m.setCell(1, 1, "5"); }, true},
        {"hidden cell in the array", [](StringGridModel &m) { m.setCell(3, 2, "5"); }, true},
        {"far cell in the hash", [](StringGridModel &m) { m.setCell(5000, 7, "5"); }, true},
        {"hidden cell emptied", [](StringGridModel &m) { m.setCell(4, 0, ""); }, true},
        {"same text", [](StringGridModel &m) { m.setCell(4, 0, "9"); }, false},
        {"empty into nothing", [](StringGridModel &m) { m.setCell(300, 300, ""); }, false},
        {"hidden row texts",
         [](StringGridModel &m) {
             // Row 5 lies below the two rows shown, so both texts are new but hidden. They still
             // count as one write: textsChanged comes once for the row, not once per cell.
             const std::string_view texts[] = {"1", "2"};
             m.setRowTexts(5, texts);
         },
         true},
        {"hidden block", [](StringGridModel &m) { m.setCells({{0, 6, "1"}, {9000, 9000, "2"}}); }, true},
        {"block of the same texts", [](StringGridModel &m) { m.setCells({{4, 0, "9"}}); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StringGridModel model;
        model.setColCount(2);
        model.setRowCount(2);
        // Column 4 is beyond the two columns shown. This hidden text is what the cases for
        // emptying a cell and for writing the same text again work on.
        model.setCell(4, 0, "9");
        QSignalSpy shown(&model, &StringGridModel::dataChanged);
        QSignalSpy texts(&model, &StringGridModel::textsChanged);
        const quint64 generation = model.generation();
        c.write(model);
        EXPECT_EQ(model.generation() != generation, c.changed);
        EXPECT_EQ(texts.size(), c.changed ? 1 : 0);
        // Views listen to dataChanged, which needs a valid index, so it must stay silent for
        // hidden cells. The shown cell is left out of this check, and textsChanged above covers
        // both kinds.
        if (std::string_view(c.name) != "shown cell") { EXPECT_EQ(shown.size(), 0); }
    }
}

TEST(StringGridCounts, BelowOneIsTakenAsOne) {
    for (int count : {0, -1, -5, INT_MIN}) {
        SCOPED_TRACE(count);
        TStringGrid grid;
        // The grid is first made 4 x 4, so a setter that merely ignored a bad count would leave 4
        // and be caught. INT_MIN is included because negating it or subtracting from it overflows.
        grid.setColCount(4);
        grid.setRowCount(4);
        grid.setColCount(count);
        grid.setRowCount(count);
        EXPECT_EQ(grid.colCount(), 1);
        EXPECT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.model()->columnCount(), 1);
        EXPECT_EQ(grid.model()->rowCount(), 1);
        EXPECT_EQ(grid.currentCell(), QPoint(0, 0));
    }
}

TEST(StringGridCounts, SameCountChangesNothingButANewOneReducesTheSelection) {
    GridWindow w(false);
    TStringGrid &grid = *w.grid;
    grid.setColCount(4);
    grid.setRowCount(4);
    w.press(Qt::Key_Right, Qt::ShiftModifier);
    w.press(Qt::Key_Down, Qt::ShiftModifier);
    const std::set<Cell> block{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // The block from (0, 0) to (1, 1) has to exist first; without it the checks that the selection
    // survives would prove nothing.
    ASSERT_EQ(selectedCells(grid), block);

    // Setting an unchanged count must not touch the model's structure, since an insertion, removal
    // or reset makes views drop or rebuild state. The four counts are summed, and one stray signal
    // makes the sum differ from 0.
    QSignalSpy inserted(grid.model(), &QAbstractItemModel::columnsInserted);
    QSignalSpy removed(grid.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy layout(grid.model(), &QAbstractItemModel::layoutChanged);
    QSignalSpy reset(grid.model(), &QAbstractItemModel::modelReset);
    grid.setColCount(4);
    grid.setRowCount(4);
    EXPECT_EQ(inserted.count() + removed.count() + layout.count() + reset.count(), 0);
    EXPECT_EQ(selectedCells(grid), block);
    EXPECT_EQ(grid.currentCell(), QPoint(1, 1));

    grid.setColCount(5);
    // A real change drops the block and keeps the current cell alone, even though column 4 is
    // added far from the selected cells.
    EXPECT_EQ(selectedCells(grid), (std::set<Cell>{{1, 1}}));
    EXPECT_EQ(grid.currentCell(), QPoint(1, 1));
    // The block starts afresh from the current cell.
    w.press(Qt::Key_Right, Qt::ShiftModifier);
    // This shows that the block's fixed corner moved as well. Had it stayed at (0, 0), Shift+Right
    // to (2, 1) would have selected six cells, columns 0 to 2 of rows 0 and 1, instead of two.
    EXPECT_EQ(selectedCells(grid), (std::set<Cell>{{1, 1}, {2, 1}}));
}

TEST(StringGridCounts, CurrentCellMovesInsideWhenItsColumnOrRowGoes) {
    struct Case {
        const char *name;
        QPoint start;
        int cols, rows;
        QPoint expected;
    };
    // A current cell that is cut off moves to the last remaining column or row, and the other
    // coordinate stays. From (5, 2) with 3 columns left it becomes (2, 2). Growing, or shrinking
    // that leaves the cell inside, does not move it.
    const Case cases[] = {
        {"column removed", {5, 2}, 3, 6, {2, 2}},
        {"row removed", {2, 5}, 6, 4, {2, 3}},
        {"both removed", {5, 5}, 2, 2, {1, 1}},
        {"down to one cell", {4, 3}, 0, -1, {0, 0}},
        {"still inside", {1, 1}, 2, 2, {1, 1}},
        {"growing", {3, 4}, 10, 10, {3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStringGrid grid;
        grid.setColCount(6);
        grid.setRowCount(6);
        grid.setCurrentCell(c.start.x(), c.start.y());
        // Columns and rows change in separate steps, so when both cut the cell off it is moved
        // twice: from (5, 5) first to (1, 5), then to (1, 1).
        grid.setColCount(c.cols);
        grid.setRowCount(c.rows);
        EXPECT_EQ(grid.currentCell(), c.expected);
        EXPECT_EQ(selectedCells(grid), (std::set<Cell>{{c.expected.x(), c.expected.y()}}));
    }
}

TEST(StringGridCounts, SizeTheViewCannotTakeFailsAndChangesNothing) {
    TStringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(2);
    // The setter has to refuse before it changes anything, because callers handle std::bad_alloc
    // and go on with the old grid. Both old counts are read afterwards for that reason.
    EXPECT_THROW(grid.setColCount(INT_MAX), std::bad_alloc);
    EXPECT_THROW(grid.setRowCount(StringGridModel::kMaxCount + 1), std::bad_alloc);
    EXPECT_EQ(grid.colCount(), 3);
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST(StringGridCounts, FullSizeGridHoldsEveryTextThroughShrinkAndGrow) {
    TStringGrid grid;
    grid.resize(257, 289);
    grid.show();
    grid.setColCount(255);
    grid.setRowCount(254);
    for (int col = 0; col < 255; ++col)
        for (int row = 0; row < 254; ++row) grid.setCell(col, row, textOf(col, row));
    // The shown grid lays itself out at full size before it shrinks, so the view has real geometry
    // and scroll positions to give up, not just pending ones.
    settle();
    grid.setColCount(1);
    grid.setRowCount(1);
    settle();
    grid.setColCount(255);
    grid.setRowCount(254);
    for (int col = 0; col < 255; ++col) {
        for (int row = 0; row < 254; ++row) {
            ASSERT_EQ(grid.cell(col, row), textOf(col, row));
            ASSERT_EQ(grid.model()->index(row, col).data().toString(), textOf(col, row));
        }
    }
    // The far corner scrolls into view and paints.
    grid.setCurrentCell(254, 253);
    // The scroll is asked for explicitly, so the check below does not depend on whether making a
    // cell current scrolls to it.
    grid.scrollTo(grid.model()->index(253, 254));
    settle();
    EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(grid.model()->index(253, 254))));
    EXPECT_FALSE(grid.viewport()->grab().isNull());
}

// ---------------------------------------------------------------- keyboard and mouse

TEST(StringGridKeys, ArrowsMoveAndShiftArrowsSelectABlock) {
    GridWindow w(true);
    ASSERT_TRUE(w.active);
    TStringGrid &grid = *w.grid;
    grid.setColCount(4);
    grid.setRowCount(4);
    grid.setCurrentCell(1, 1);
    w.press(Qt::Key_Right, Qt::ShiftModifier);
    w.press(Qt::Key_Down, Qt::ShiftModifier);
    // Cell (1, 1) is the fixed corner of the block and the current cell is the moving one. Two
    // steps left take the current cell from (2, 2) to (0, 2), so the block turns over to columns 0
    // and 1. A plain arrow then leaves a single selected cell.
    EXPECT_EQ(grid.currentCell(), QPoint(2, 2));
    EXPECT_EQ(selectedCells(grid), (std::set<Cell>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    w.press(Qt::Key_Left, Qt::ShiftModifier);
    w.press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(selectedCells(grid), (std::set<Cell>{{0, 1}, {1, 1}, {0, 2}, {1, 2}}));
    w.press(Qt::Key_Up);
    EXPECT_EQ(grid.currentCell(), QPoint(0, 1));
    EXPECT_EQ(selectedCells(grid), (std::set<Cell>{{0, 1}}));
    // The grid is editable here, yet moving with the arrows must not open an editor.
    EXPECT_EQ(grid.editor(), nullptr);
}

TEST(StringGridKeys, CopyPutsTheSelectedBlockOnTheClipboard) {
    GridWindow w(false);
    ASSERT_TRUE(w.active);
    TStringGrid &grid = *w.grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) grid.setCell(col, row, textOf(col, row));
    // An empty cell inside the block must still take its place in the copied text, so that the
    // columns line up when pasted.
    grid.setCell(2, 1, QString());
    grid.setCurrentCell(1, 0);
    w.press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1:0"));
    w.press(Qt::Key_Right, Qt::ShiftModifier);
    w.press(Qt::Key_Down, Qt::ShiftModifier);
    w.press(Qt::Key_C, Qt::ControlModifier);
    // Cells of a row are joined by tabs and rows by a newline, without a newline at the end. The
    // second row ends in a tab because its last cell, (2, 1), is empty.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1:0\t2:0\n1:1\t"));
    EXPECT_EQ(grid.currentCell(), QPoint(2, 1));
}

TEST(StringGridKeys, HomeEndAndPagesMoveAndScrollIntoView) {
    GridWindow w(false);
    ASSERT_TRUE(w.active);
    TStringGrid &grid = *w.grid;
    grid.setColCount(255);
    grid.setRowCount(254);
    settle();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // A y of -1 marks a row that depends on how many rows fit a page. For those steps the
        // column and the direction are checked instead.
        QPoint expected;
    };
    const Step steps[] = {
        {Qt::Key_End, Qt::NoModifier, {254, 0}},
        {Qt::Key_PageDown, Qt::NoModifier, {254, -1}},
        {Qt::Key_End, Qt::ControlModifier, {254, 253}},
        {Qt::Key_Home, Qt::NoModifier, {0, 253}},
        {Qt::Key_PageUp, Qt::NoModifier, {0, -1}},
        {Qt::Key_Home, Qt::ControlModifier, {0, 0}},
    };
    QPoint previous = grid.currentCell();
    for (const Step &s : steps) {
        SCOPED_TRACE(keyName(s.key));
        w.press(s.key, s.modifiers);
        // Scrolling and layout may be finished by posted events, so the positions below are read
        // after these have run.
        settle();
        const QPoint current = grid.currentCell();
        if (s.key == Qt::Key_PageDown || s.key == Qt::Key_PageUp) {
            // The page size is the view's; the column and the direction are fixed.
            EXPECT_EQ(current.x(), s.expected.x());
            if (s.key == Qt::Key_PageDown) EXPECT_GT(current.y(), previous.y());
            else EXPECT_LT(current.y(), previous.y());
        } else {
            EXPECT_EQ(current, s.expected);
        }
        const QRect rect = grid.visualRect(grid.model()->index(current.y(), current.x()));
        EXPECT_TRUE(grid.viewport()->rect().contains(rect)) << rect.x() << "," << rect.y();
        // Scrolled by whole cells: the first cell in view starts at the viewport's corner.
        const QModelIndex first = grid.model()->index(grid.rowAt(0), grid.columnAt(0));
        // Scrolling must stop on cell boundaries in both directions. A view that scrolled by
        // pixels would leave the first visible cell partly cut, with a negative left or top.
        EXPECT_EQ(grid.visualRect(first).topLeft(), QPoint(0, 0));
        previous = current;
    }
}

// Scrolled away with the bars, the current cell comes back into view at
// these keys even where they leave it where it is.
TEST(StringGridKeys, KeysThatKeepTheCellStillBringItBackIntoView) {
    GridWindow w(false);
    ASSERT_TRUE(w.active);
    TStringGrid &grid = *w.grid;
    grid.setColCount(40);
    grid.setRowCount(40);
    settle();
    struct Case {
        const char *name;
        QPoint current;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Home in the first column", {0, 5}, Qt::Key_Home, Qt::NoModifier},
        {"Ctrl+Home on the first cell", {0, 0}, Qt::Key_Home, Qt::ControlModifier},
        {"Page Up in the first row", {3, 0}, Qt::Key_PageUp, Qt::NoModifier},
        {"End in the last column", {39, 5}, Qt::Key_End, Qt::NoModifier},
        {"Ctrl+End on the last cell", {39, 39}, Qt::Key_End, Qt::ControlModifier},
        {"Page Down in the last row", {3, 39}, Qt::Key_PageDown, Qt::NoModifier},
        {"Shift+End in the last column", {39, 5}, Qt::Key_End, Qt::ShiftModifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid.setCurrentCell(c.current.x(), c.current.y());
        settle();
        // The bars to the far side from the cell, as a user drags them.
        QScrollBar *h = grid.horizontalScrollBar();
        QScrollBar *v = grid.verticalScrollBar();
        // With 40 columns and rows, a position below 20 counts as near the start, so its bar goes
        // to the end, and the other way round. For the cell (39, 5) the horizontal bar goes to its
        // minimum and the vertical one to its maximum.
        h->setValue(c.current.x() < 20 ? h->maximum() : h->minimum());
        v->setValue(c.current.y() < 20 ? v->maximum() : v->minimum());
        settle();
        const QModelIndex index = grid.model()->index(c.current.y(), c.current.x());
        // A precondition of the case: were the cell still partly in view, the key would have
        // nothing to bring back and the test would pass without testing.
        ASSERT_FALSE(grid.viewport()->rect().intersects(grid.visualRect(index)));
        w.press(c.key, c.modifiers);
        settle();
        // The key has nowhere to move to, so a view that scrolls only on a change of current cell
        // would stay scrolled away. The cell must be unchanged and yet wholly visible.
        EXPECT_EQ(grid.currentCell(), c.current);
        const QRect rect = grid.visualRect(index);
        EXPECT_TRUE(grid.viewport()->rect().contains(rect)) << rect.x() << "," << rect.y();
    }
}

TEST(StringGridKeys, TabAndShiftTabLeaveTheGrid) {
    for (bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "editable" : "read-only");
        GridWindow w(editable);
        ASSERT_TRUE(w.active);
        w.press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w.after);
        w.grid->setFocus();
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so the test sends it in
        // that form.
        w.press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.before);
        // Tab leaves the grid from any cell instead of stepping to the next one, so the current
        // cell is still the first after both trips.
        EXPECT_EQ(w.grid->currentCell(), QPoint(0, 0));
    }
}

TEST(StringGridMouse, ReadOnlyGridSelectsBlocksByDragAndShiftClick) {
    GridWindow w(false);
    ASSERT_TRUE(w.active);
    TStringGrid &grid = *w.grid;
    grid.setColCount(3);
    grid.setRowCount(4);
    w.click(0, 1);
    // The plain click sets the fixed corner at (0, 1) and the Shift+click the opposite one at (2,
    // 2), which makes a block of three columns by two rows.
    w.click(2, 2, Qt::ShiftModifier);
    EXPECT_EQ(grid.currentCell(), QPoint(2, 2));
    EXPECT_EQ(selectedCells(grid), (std::set<Cell>{{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));

    // A drag is made of its parts: the press starts a new block at (1, 3), dropping the earlier
    // one, and the move extends it to (2, 3) before the release.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, 1, 3));
    QTest::mouseMove(grid.viewport(), centreOf(grid, 2, 3));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, 2, 3));
    EXPECT_EQ(selectedCells(grid), (std::set<Cell>{{1, 3}, {2, 3}}));
    EXPECT_EQ(grid.editor(), nullptr);

    // Beyond the last column nothing is hit: the selection stays.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(3 * 65 + 20, 10));
    EXPECT_EQ(selectedCells(grid), (std::set<Cell>{{1, 3}, {2, 3}}));
}

TEST(StringGridMouse, DragHeldOutsideKeepsExtendingAndScrolling) {
    GridWindow w(false);
    ASSERT_TRUE(w.active);
    TStringGrid &grid = *w.grid;
    grid.setColCount(40);
    grid.setRowCount(3);
    settle();
    QWidget *viewport = grid.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(grid, 1, 1));
    // The pointer stops 30 pixels to the right of the viewport, level with row 1, and sends no
    // further move. Whatever is selected from here on must come from the grid's own repeated
    // scrolling.
    QTest::mouseMove(viewport, QPoint(viewport->width() + 30, centreOf(grid, 1, 1).y()));
    QTest::qWait(600);
    const QPoint reached = grid.currentCell();
    // A viewport 257 pixels wide shows columns 0 to 3, the last one cut, at 65 pixels each.
    // Getting past column 4 is therefore possible only if the view scrolled while the button was
    // held.
    EXPECT_GT(reached.x(), 4);
    EXPECT_EQ(reached.y(), 1);
    EXPECT_GT(grid.horizontalScrollBar()->value(), 0);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(viewport->width() + 30, 10));
    QTest::qWait(200);
    // After the release the selection must stand still; the wait gives a timer that was left
    // running the chance to show itself.
    EXPECT_EQ(grid.currentCell(), reached);
    const std::set<Cell> cells = selectedCells(grid);
    // The block runs from column 1 to the reached column inclusive, on one row. Reaching column 7
    // gives columns 1 to 7, which is 7 cells, so the count equals the reached column.
    EXPECT_EQ(cells.size(), size_t(reached.x()));
    EXPECT_TRUE(cells.count({1, 1}) && cells.count({reached.x(), 1}));
}

TEST(StringGridMouse, EditableGridClickOnlyMovesThenClickOnCurrentEdits) {
    GridWindow w(true);
    ASSERT_TRUE(w.active);
    TStringGrid &grid = *w.grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setCell(1, 0, QStringLiteral("12345"));

    // The current cell starts at (0, 0), so this click lands on another cell and may only move
    // there.
    w.click(1, 0);
    EXPECT_EQ(grid.currentCell(), QPoint(1, 0));
    EXPECT_EQ(grid.editor(), nullptr);
    w.click(2, 2, Qt::ShiftModifier); // no block with the mouse here
    EXPECT_EQ(selectedCells(grid), (std::set<Cell>{{2, 2}}));
    EXPECT_EQ(grid.editor(), nullptr);

    // The first of these two clicks moves back from (2, 2); the second hits the cell that is now
    // current, and that is what opens the editor.
    w.click(1, 0);
    w.click(1, 0);
    QLineEdit *editor = grid.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("12345"));
    // Opening with the mouse leaves the text unselected, unlike opening with Enter, so the next
    // character typed does not wipe out the old text.
    EXPECT_FALSE(editor->hasSelectedText());
    EXPECT_EQ(QApplication::focusWidget(), editor);

    // A click on another cell closes the editor and only makes that cell current.
    w.click(0, 2);
    EXPECT_EQ(grid.editor(), nullptr);
    EXPECT_EQ(grid.currentCell(), QPoint(0, 2));
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("12345"));
}

// ---------------------------------------------------------------- in-place editing

class StringGridEditing : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on
        // sending keys to a window without focus.
        ASSERT_TRUE(w.active);
        w.grid->setColCount(3);
        w.grid->setRowCount(5);
        w.grid->setCell(1, 2, QStringLiteral("abc"));
        // The cell under test is in the middle of five rows, so there are rows to move to both
        // above and below it.
        w.grid->setCurrentCell(1, 2);
    }
    QLineEdit *editor() const { return w.grid->editor(); }
    // Reads the stored text of the cell being edited, not the editor's text, and keeps reading
    // that cell after the current cell has moved or the row is hidden.
    QString cell() const { return w.grid->cell(1, 2); }

    // Gtest makes a fresh fixture for each test, so each one starts with its own window, an
    // editable grid and no open editor.
    GridWindow w{true};
};

TEST_F(StringGridEditing, EveryKeystrokeIsStoredWhileTheEditorIsOpen) {
    const QString typed = QStringLiteral("-1,5E+3");
    for (int i = 0; i < typed.size(); ++i) {
        // One character at a time, so the stored text can be compared after each: "-", then "-1",
        // then "-1,". Storing only when the editor closes would fail at the first step.
        w.type(typed.mid(i, 1));
        ASSERT_NE(editor(), nullptr);
        // The first character replaced the old text.
        EXPECT_EQ(cell(), typed.left(i + 1));
        EXPECT_EQ(editor()->text(), cell());
    }
    w.press(Qt::Key_Backspace);
    EXPECT_EQ(cell(), typed.chopped(1));
}

TEST_F(StringGridEditing, HowEachOpeningKeyLeavesTheText) {
    struct Case {
        const char *name;
        std::function<void()> open;
        QString cellAfter;
        QString selected;
        // The caret position tells apart openings that leave the same text: Enter and F2 both keep
        // "abc" with the caret at 3, but Enter also selects it.
        int caret;
    };
    const Case cases[] = {
        {"printable key replaces", [] { GridWindow::type("7"); }, "7", "", 1},
        {"Backspace empties", [] { GridWindow::press(Qt::Key_Backspace); }, "", "", 0},
        {"Enter selects all", [] { GridWindow::press(Qt::Key_Return); }, "abc", "abc", 3},
        {"F2 puts the caret at the end", [] { GridWindow::press(Qt::Key_F2); }, "abc", "", 3},
        {"space is printable", [] { GridWindow::press(Qt::Key_Space); }, " ", "", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left its own text behind, so the start text is restored, and the focus
        // is put on the grid so that the opening key reaches it.
        w.grid->setCell(1, 2, QStringLiteral("abc"));
        w.grid->setFocus();
        c.open();
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), editor());
        EXPECT_EQ(cell(), c.cellAfter);
        EXPECT_EQ(editor()->text(), c.cellAfter);
        EXPECT_EQ(editor()->selectedText(), c.selected);
        EXPECT_EQ(editor()->cursorPosition(), c.caret);
        // The Enter key that opens an editor also closes one. Closing must keep the text and hand
        // the focus back to the grid.
        w.press(Qt::Key_Return);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(cell(), c.cellAfter);
        EXPECT_EQ(QApplication::focusWidget(), w.grid);
    }
}

TEST_F(StringGridEditing, EscapeNeitherClosesNorRestores) {
    w.type("12");
    // Since each keystroke is already stored, Escape has nothing pending to throw away: the editor
    // stays open and the old "abc" does not come back. The next character continues the text at
    // the same caret.
    w.press(Qt::Key_Escape);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("12"));
    EXPECT_EQ(cell(), QStringLiteral("12"));
    w.type("3");
    EXPECT_EQ(cell(), QStringLiteral("123"));
}

TEST_F(StringGridEditing, CaretKeysStayInTheEditor) {
    w.press(Qt::Key_F2);
    // From the caret behind "abc" the keys wander to both ends, including steps where the caret
    // cannot go further. None of them may reach the grid and change the current cell.
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_Left, Qt::Key_End, Qt::Key_Right}) {
        w.press(key);
        ASSERT_NE(editor(), nullptr) << keyName(key);
        EXPECT_EQ(w.grid->currentCell(), QPoint(1, 2));
    }
    // With the caret in front, typing yields "xabc", which proves that Home moved the caret in the
    // text rather than the cell in the row.
    w.press(Qt::Key_Home);
    w.type("x");
    EXPECT_EQ(cell(), QStringLiteral("xabc"));
}

// With Ctrl, as without, the caret keys act in the text and the editor stays open.
TEST_F(StringGridEditing, CtrlCaretKeysActInTheText) {
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int caretBefore;
        int caret;
        QString selected;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {"Ctrl+Home", Qt::Key_Home, ctrl, 5, 0, ""},
        {"Ctrl+End", Qt::Key_End, ctrl, 2, 8, ""},
        {"Ctrl+Left", Qt::Key_Left, ctrl, 8, 6, ""},
        {"Ctrl+Right", Qt::Key_Right, ctrl, 0, 3, ""},
        {"Ctrl+Shift+Home", Qt::Key_Home, ctrlShift, 5, 0, "ab cd"},
        {"Ctrl+Shift+End", Qt::Key_End, ctrlShift, 5, 8, " ef"},
        {"Ctrl+Left at the start", Qt::Key_Left, ctrl, 0, 0, ""},
        {"Ctrl+Right at the end", Qt::Key_Right, ctrl, 8, 8, ""},
        {"Ctrl+End at the end", Qt::Key_End, ctrl, 8, 8, ""},
        {"Ctrl+Home at the start", Qt::Key_Home, ctrl, 0, 0, ""},
    };
    // The words start at 0, 3 and 6 and the text is 8 long. So Ctrl+Left from 8 stops at 6 and
    // Ctrl+Right from 0 stops at 3.
    const QString text = QStringLiteral("ab cd ef");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w.grid->setCell(1, 2, text);
        w.grid->setFocus();
        w.press(Qt::Key_F2);
        ASSERT_NE(editor(), nullptr);
        editor()->setCursorPosition(c.caretBefore);
        w.press(c.key, c.modifiers);
        ASSERT_NE(editor(), nullptr);
        // In the grid itself Ctrl+Home and Ctrl+End jump to the first and last cell. The key must
        // not fall through to it, even when the caret is already at the end it asks for.
        EXPECT_EQ(w.grid->currentCell(), QPoint(1, 2));
        EXPECT_EQ(editor()->cursorPosition(), c.caret);
        EXPECT_EQ(editor()->selectedText(), c.selected);
        // With a selection, typing would replace the selected part instead of inserting, so the
        // insertion is tried without one. At caret 3 the result is "ab xcd ef".
        if (c.selected.isEmpty()) {
            // The next character lands at the caret, in the same cell.
            w.type("x");
            EXPECT_EQ(cell(), QString(text).insert(c.caret, QLatin1Char('x')));
        }
        w.press(Qt::Key_Return);
    }
}

TEST_F(StringGridEditing, VerticalKeysCloseTheEditorAndMove) {
    // From row 2 of five, Up and Down reach rows 1 and 3, while the page keys reach the first and
    // last row, since the whole grid fits on one page.
    const std::pair<Qt::Key, QPoint> cases[] = {
        {Qt::Key_Up, {1, 1}},
        {Qt::Key_Down, {1, 3}},
        {Qt::Key_PageUp, {1, 0}},
        {Qt::Key_PageDown, {1, 4}},
    };
    for (auto [key, expected] : cases) {
        SCOPED_TRACE(keyName(key));
        w.grid->setCurrentCell(1, 2);
        w.grid->setFocus();
        // The typed 9 is stored at once, so leaving by a vertical key has nothing left to save,
        // and the cell that was left must still hold it afterwards.
        w.type("9");
        ASSERT_NE(editor(), nullptr);
        w.press(key);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(w.grid->currentCell(), expected);
        EXPECT_EQ(cell(), QStringLiteral("9"));
        EXPECT_EQ(QApplication::focusWidget(), w.grid);
        // Typing again edits the new cell, not the old one.
        w.type("5");
        // The editor that was closed may still be waiting for deletion. A character going to it,
        // or to the cell it belonged to, would show up as a missing 5 here.
        EXPECT_EQ(w.grid->cell(expected.x(), expected.y()), QStringLiteral("5"));
        w.press(Qt::Key_Return);
    }
}

TEST_F(StringGridEditing, TypedTextIsReadByAButtonClickedWithoutEnter) {
    QString seen;
    // The slot reads the cell during the click itself, as a button's handler would, so the text
    // has to be stored by then and not some time after the focus has changed.
    QObject::connect(w.after, &QPushButton::clicked, [&] { seen = w.grid->cell(1, 2); });
    w.type("42");
    QTest::mouseClick(w.after, Qt::LeftButton);
    EXPECT_EQ(seen, QStringLiteral("42"));
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(cell(), QStringLiteral("42"));
}

TEST_F(StringGridEditing, TabAndShiftTabFromTheEditorLeaveTheGrid) {
    w.type("1");
    w.press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.after);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(cell(), QStringLiteral("1"));

    // The current cell is still (1, 2) after the first trip, so typing 2 opens it again and
    // replaces the 1 before going out the other way.
    w.grid->setFocus();
    w.type("2");
    w.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.before);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(cell(), QStringLiteral("2"));
}

TEST_F(StringGridEditing, EveryWayOfClosingClosesTheEditorOnce) {
    // A closed editor still gets its focus-out while it hides; closing it a
    // second time would make Qt complain about an editor it no longer knows.
    struct Close {
        const char *name;
        std::function<void(GridWindow &)> act;
    };
    const Close closes[] = {
        {"Enter",            [](GridWindow &) { GridWindow::press(Qt::Key_Return); }},
        {"Down",             [](GridWindow &) { GridWindow::press(Qt::Key_Down); }},
        {"Tab",              [](GridWindow &) { GridWindow::press(Qt::Key_Tab); }},
        {"click on a button", [](GridWindow &g) { QTest::mouseClick(g.after, Qt::LeftButton); }},
        {"focus elsewhere",  [](GridWindow &g) { g.after->setFocus(); }},
        {"click on a cell",  [](GridWindow &g) { g.click(0, 0); }},
    };
    // Static for the same reason as in the model test: the handler cannot capture. It collects
    // each message above debug level, whatever its category.
    static QStringList warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type != QtDebugMsg) warnings << message;
        });
    for (const Close &close : closes) {
        warnings.clear();
        // Each case starts with the focus in the grid and the same current cell, because the
        // previous one may have left the focus on the button or moved to another cell.
        w.grid->setFocus();
        w.grid->setCurrentCell(1, 2);
        w.type("7");
        ASSERT_NE(editor(), nullptr) << close.name;
        close.act(w);
        // Deferred deletions are not carried out by processEvents() alone, so they are sent
        // explicitly. This lets the closed editor be destroyed while the warnings are still being
        // collected and belong to this case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(editor(), nullptr) << close.name;
        EXPECT_TRUE(warnings.isEmpty()) << close.name << ": " << warnings.join('\n').toStdString();
    }
    qInstallMessageHandler(previous);
}

TEST_F(StringGridEditing, AMegabyteTextIsKeptWhole) {
    // 1 << 20 is 1048576 characters, far above the 32767 a QLineEdit accepts by default. With that
    // limit left in place, opening the editor would cut the text and the next keystroke would
    // store the cut one.
    const QString big(1 << 20, QLatin1Char('7'));
    w.grid->setCell(1, 2, big);
    w.press(Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    w.type("8");
    EXPECT_EQ(cell().size(), big.size() + 1);
    // The caret was put at the end by F2, so the new 8 must follow the last 7. Checking the end as
    // well as the size rules out a character inserted elsewhere.
    EXPECT_TRUE(cell().endsWith(QLatin1String("78")));
    w.press(Qt::Key_Return);
    EXPECT_EQ(cell().size(), big.size() + 1);
}

TEST_F(StringGridEditing, ProgramWriteToTheEditedCellShowsInTheEditor) {
    w.type("1");
    // The write goes through the grid while the editor is open. The editor must take over the new
    // text and stay open; otherwise the next keystroke would store the old text over it.
    w.grid->setCell(1, 2, QStringLiteral("from program"));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("from program"));
}

TEST_F(StringGridEditing, ShrinkingAwayTheEditedCellClosesTheEditor) {
    w.type("1");
    // Two rows remain, so row 2 disappears together with its editor and the current cell moves up
    // to row 1. The typed text stays stored in the hidden cell, as it does for any shrinking.
    w.grid->setRowCount(2);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(w.grid->currentCell(), QPoint(1, 1));
    EXPECT_EQ(cell(), QStringLiteral("1"));
}

TEST(StringGridReadOnly, KeysAndClicksStartNoEditor) {
    GridWindow w(false);
    ASSERT_TRUE(w.active);
    TStringGrid &grid = *w.grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setCell(0, 0, QStringLiteral("1"));
    // Item views by default jump to the cell whose text starts with a typed letter. This text
    // gives the A key something to jump to, so the check of the current cell below is a real one.
    grid.setCell(2, 2, QStringLiteral("abc"));
    for (Qt::Key key : {Qt::Key_A, Qt::Key_1, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_F2,
                        Qt::Key_Escape, Qt::Key_Space, Qt::Key_Delete}) {
        w.press(key);
        EXPECT_EQ(grid.editor(), nullptr) << keyName(key);
    }
    w.click(0, 0);
    // A second click on the current cell is what opens the editor in an editable grid, so it is
    // the one to try here.
    w.click(0, 0);
    EXPECT_EQ(grid.editor(), nullptr);
    // Typing does not jump to a cell by its first letter either.
    EXPECT_EQ(grid.currentCell(), QPoint(0, 0));
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), &grid);
}

// ---------------------------------------------------------------- geometry and scroll bars

// Each column (row) takes 65 (25) pixels: the 64 x 24 cell, then its 1-pixel line.
TEST(StringGridGeometry, CellsAre64By24EachFollowedByItsLineWithoutHeadings) {
    TStringGrid grid;
    grid.setColCount(5);
    grid.setRowCount(5);
    grid.resize(400, 200);
    grid.show();
    settle();
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
    // The frame takes 2 pixels on each side, and with both headers hidden the cells start right
    // inside it, at (2, 2).
    EXPECT_EQ(grid.frameWidth(), 2);
    EXPECT_EQ(grid.viewport()->geometry().topLeft(), QPoint(2, 2));
    for (int col : {0, 1, 4}) {
        for (int row : {0, 2, 4}) {
            EXPECT_EQ(grid.columnWidth(col), 65);
            EXPECT_EQ(grid.rowHeight(row), 25);
            // Positions are relative to the viewport, so the border does not enter into them:
            // column 4, row 2 starts at (260, 50). The 65 x 25 includes the line that follows the
            // cell.
            EXPECT_EQ(grid.visualRect(grid.model()->index(row, col)), QRect(65 * col, 25 * row, 65, 25));
        }
    }
    grid.setSingleBorder(false);
    EXPECT_EQ(grid.frameWidth(), 0);
    EXPECT_FALSE(grid.hasSingleBorder());
}

TEST(StringGridGeometry, EditorCoversExactlyTheCellLeavingItsLines) {
    GridWindow w(true);
    ASSERT_TRUE(w.active);
    TStringGrid &grid = *w.grid;
    grid.setColCount(40);
    grid.setRowCount(40);
    settle();
    struct Case {
        const char *name;
        QPoint cell;
        int barCol = -1; // then the bar makes this column the first in view
    };
    const Case cases[] = {
        {"first cell", {0, 0}},
        {"inside the first page", {1, 2}},
        {"scrolled into view", {20, 17}},
        {"at the end of the range", {39, 39}},
        {"the bar moves the open editor", {5, 3}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid.setCurrentCell(c.cell.x(), c.cell.y());
        grid.setFocus();
        w.press(Qt::Key_F2);
        QLineEdit *editor = grid.editor();
        ASSERT_NE(editor, nullptr);
        if (c.barCol >= 0) {
            // The bar counts whole columns, not pixels, so its value is the first column in view.
            // This happens with the editor already open, which must then move along with its cell.
            grid.horizontalScrollBar()->setValue(c.barCol);
            settle();
            ASSERT_EQ(grid.columnAt(0), c.barCol);
        }
        const QPoint first(grid.columnAt(0), grid.rowAt(0));
        // The place is worked out from the first visible cell. With column 4 first, the cell (5,
        // 3) starts at 65 * (5 - 4) = 65. The size is 64 x 24, not 65 x 25, so that the lines stay
        // visible beside the editor.
        const QRect expected(65 * (c.cell.x() - first.x()), 25 * (c.cell.y() - first.y()), 64, 24);
        EXPECT_EQ(editor->parentWidget(), grid.viewport());
        EXPECT_EQ(editor->geometry(), expected);
        EXPECT_TRUE(grid.viewport()->rect().contains(expected));
        w.press(Qt::Key_Return);
    }
}

TEST(StringGridGeometry, ScrollBarsShowOnlyWhileCellsDoNotFit) {
    // Matr's client area is 253 x 285 inside its 2-pixel border, StringGrid1's 241 x 289:
    // three 65-pixel columns and eleven 25-pixel rows fit in either.
    struct Case {
        const char *name;
        bool border;
        QSize size;
        int cols, rows;
        bool horizontal;
        // Four columns need 260 pixels, so StringGrid1 gets a horizontal bar. That leaves 289 less
        // the bar's height for eleven rows of 275 in all, and they fit only if the bar is at most
        // 14 pixels high. Matr has 285 to start from, where a bar above 10 is enough to push the
        // rows out.
        std::optional<bool> vertical; // unset: decided by the width of the style's bar
    };
    const Case cases[] = {
        {"Matr, three columns and eleven rows fit", true, {257, 289}, 3, 11, false, false},
        {"Matr, a fourth column", true, {257, 289}, 4, 10, true, false},
        {"Matr, the horizontal bar takes the eleventh row's room", true, {257, 289}, 4, 11, true, true},
        {"Matr, a twelfth row", true, {257, 289}, 3, 12, false, true},
        {"Matr, both", true, {257, 289}, 4, 12, true, true},
        {"Matr, back to one cell", true, {257, 289}, 1, 1, false, false},
        {"StringGrid1, three columns and eleven rows fit", false, {241, 289}, 3, 11, false, false},
        {"StringGrid1, a fourth column", false, {241, 289}, 4, 10, true, false},
        {"StringGrid1, a twelfth row", false, {241, 289}, 3, 12, false, true},
        {"StringGrid1, a fourth column and eleven rows", false, {241, 289}, 4, 11, true, std::nullopt},
        {"StringGrid1, both", false, {241, 289}, 4, 12, true, true},
    };
    // One grid goes through every case, so bars shown for a large size must also disappear again
    // when a later size fits.
    TStringGrid grid;
    grid.show();
    const int bar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid.setSingleBorder(c.border);
        grid.resize(c.size);
        grid.setColCount(c.cols);
        grid.setRowCount(c.rows);
        settle();
        const bool horizontal = grid.horizontalScrollBar()->isVisible();
        const bool vertical = grid.verticalScrollBar()->isVisible();
        EXPECT_EQ(horizontal, c.horizontal);
        if (c.vertical) {
            EXPECT_EQ(vertical, *c.vertical);
        }
        const int border = c.border ? 2 : 0;
        const QSize viewport = grid.viewport()->size();
        // The expected viewport is the outer size less the border on both sides and less each bar
        // that is shown. With the bar sizes taken from the style, this holds for any bar width.
        EXPECT_EQ(viewport, c.size - QSize(2 * border + (vertical ? bar : 0), 2 * border + (horizontal ? bar : 0)));
        // A bar shows exactly when the cells, each with its line, do not fit in what is left.
        EXPECT_EQ(horizontal, 65 * c.cols > viewport.width());
        // This also decides the case left open in the table: whichever way the style's bar width
        // turns it, the vertical bar must match the space that is left.
        EXPECT_EQ(vertical, 25 * c.rows > viewport.height());
    }
}

// ---------------------------------------------------------------- painting

QImage shotOf(TStringGrid &grid) {
    // Pending layout and scrolling are finished first, so the picture shows the final state.
    settle();
    // Grabbing the viewport leaves out border and bars, so pixel (0, 0) is the first cell's
    // corner. The conversion gives opaque pixels that compare directly with qRgb values.
    return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(StringGridPaint, LongTextIsClippedAtTheCellEdgeNeverElidedOrWrapped) {
    TStringGrid grid;
    grid.setSingleBorder(false);
    grid.resize(300, 120);
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setCurrentCell(2, 2); // keeps the cells under test out of the selection colours
    const QString texts[] = {
        QStringLiteral("123456789012345678901234567890"),
        QString(5000, QLatin1Char('W')) + QStringLiteral(" tail"),
        QStringLiteral("-1.23456789012345E+300 and a second line\nhere"),
    };
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    for (const QString &text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        grid.setCell(0, 0, text);
        const QImage shot = shotOf(grid);
        const QPalette pal = grid.palette();
        // This point lies in cell (2, 2), the current one. It shows the plain background as long
        // as the grid has the focus; without it the cell would be painted in the selection colour.
        const QRgb base = shot.pixel(150, 60);
        const QRgb silver = qRgb(192, 192, 192);

        // What the rule says: one line at (2, 2 + ascent), clipped to the 64 x 24 cell.
        QImage expected(64, 24, QImage::Format_RGB32);
        expected.fill(base);
        {
            QPainter p(&expected);
            p.setFont(grid.font());
            p.setPen(pal.color(QPalette::Active, QPalette::Text));
            // The first 200 characters are more than enough to run past 64 pixels, and the image's
            // own edge does the clipping. Font, pen and baseline must be the grid's own for the
            // pixels to match.
            p.drawText(QPoint(2, 2 + QFontMetrics(grid.font()).ascent()), text.left(200));
        }
        int differing = 0;
        bool inkAtRightEdge = false;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (shot.pixel(x, y) != expected.pixel(x, y)) ++differing;
                // Ink in the last five pixel columns, 59 to 63, shows that the text runs on to the
                // edge. Were the grid and the expected picture both to stop short, comparing them
                // alone would not notice.
                if (x >= 59 && shot.pixel(x, y) != base) inkAtRightEdge = true;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(inkAtRightEdge);
        // The lines after the cell are whole: the text does not cross them.
        for (int y = 0; y < 25; ++y) ASSERT_EQ(shot.pixel(64, y), silver) << "line at y " << y;
        // The line under the cell is checked up to x = 64, so the corner where the two lines meet
        // is included.
        for (int x = 0; x < 65; ++x) ASSERT_EQ(shot.pixel(x, 24), silver) << "line at x " << x;
        // Nothing reaches the next cell or the row below.
        for (int y = 0; y < 24; ++y)
            for (int x = 65; x < 129; ++x) ASSERT_EQ(shot.pixel(x, y), base) << x << "," << y;
        for (int y = 25; y < 49; ++y)
            for (int x = 0; x < 64; ++x) ASSERT_EQ(shot.pixel(x, y), base) << x << "," << y;
    }
}

TEST(StringGridPaint, LinesAreSilverOrGreyOnASilverBackground) {
    const std::pair<QColor, QRgb> cases[] = {
        {QColor(Qt::white), qRgb(192, 192, 192)},
        {QColor(255, 255, 224), qRgb(192, 192, 192)},
        {QColor(192, 192, 192), qRgb(128, 128, 128)},
    };
    for (auto [background, line] : cases) {
        SCOPED_TRACE(background.name().toStdString());
        TStringGrid grid;
        QPalette pal = grid.palette();
        // The grid picks its line colour from the palette's Base colour. A silver line on a silver
        // background would vanish, hence the grey in the last case.
        pal.setColor(QPalette::Base, background);
        grid.setPalette(pal);
        grid.setSingleBorder(false);
        grid.resize(200, 100);
        grid.setColCount(4);
        grid.setRowCount(4);
        // The current cell is moved to the far corner, away from the sampled pixels, since its
        // selection colours would hide the plain background.
        grid.setCurrentCell(3, 3);
        grid.show();
        const QImage shot = shotOf(grid);
        // Lines at x = 65c + 64 and y = 25r + 24, the cell's own last pixels left clear.
        EXPECT_EQ(shot.pixel(64, 5), line);
        EXPECT_EQ(shot.pixel(10, 24), line);
        EXPECT_EQ(shot.pixel(129, 30), line);
        EXPECT_EQ(shot.pixel(64, 24), line);
        EXPECT_EQ(shot.pixel(100, 49), line);
        // These are the pixels next to the lines: (63, 5) and (10, 23) are the last ones inside
        // the first cell, and (65, 25) and (128, 48) are the opposite corners of cell (1, 1). A
        // line drawn one pixel off would hit one of them.
        for (QPoint p : {QPoint(10, 10), QPoint(63, 5), QPoint(10, 23), QPoint(65, 25), QPoint(128, 48)})
            EXPECT_EQ(shot.pixel(p), background.rgb()) << p.x() << "," << p.y();
    }
}

TEST(StringGridPaint, SelectionColoursAndTheFocusFrame) {
    GridWindow w(false, QSize(300, 150));
    ASSERT_TRUE(w.active);
    TStringGrid &grid = *w.grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setCurrentCell(1, 1);
    // This selects (1, 1) and (2, 1) and makes (2, 1) current, so one picture holds a selected
    // cell, the current cell and unselected ones. At 300 x 150 the 195 x 75 pixels of cells need
    // no bars.
    w.press(Qt::Key_Right, Qt::ShiftModifier);
    const QPalette pal = grid.palette();
    const QRgb highlight = pal.color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb base = pal.color(QPalette::Active, QPalette::Base).rgb();
    const QRgb ink = pal.color(QPalette::Active, QPalette::Text).rgb();

    const QRgb silver = qRgb(192, 192, 192);

    // Cell (1, 1) spans x 65..128, y 25..48; cell (2, 1) x 130..193, the same rows.
    QImage shot = shotOf(grid);
    EXPECT_EQ(shot.pixel(65, 25), highlight);           // selected, to its corners
    EXPECT_EQ(shot.pixel(128, 48), highlight);
    EXPECT_EQ(shot.pixel(129, 30), silver);             // its line stays a line
    EXPECT_EQ(shot.pixel(130 + 30, 25 + 12), base);     // current cell of the focused grid
    EXPECT_EQ(shot.pixel(130, 25), ink);                // its dotted frame
    EXPECT_EQ(shot.pixel(131, 25), base);
    // The frame's dots alternate from the cell's corner: x = 130 is ink, 131 is background and 132
    // is ink again. The far corner is 63 + 23 = 86 pixels along from it, an even number, so it is
    // ink too.
    EXPECT_EQ(shot.pixel(132, 25), ink);
    EXPECT_EQ(shot.pixel(130, 26), base);
    EXPECT_EQ(shot.pixel(193, 48), ink);                // the frame's far corner, inside the cell
    EXPECT_EQ(shot.pixel(194, 48), silver);
    EXPECT_EQ(shot.pixel(193, 49), silver);
    EXPECT_EQ(shot.pixel(10, 10), base); // not selected

    // Once the focus is on the button, the current cell is painted like the rest of the selection
    // and its frame goes, so the pixels that were ink or background are now highlight. The line
    // beside it stays silver.
    w.after->setFocus();
    shot = shotOf(grid);
    EXPECT_EQ(shot.pixel(130 + 30, 25 + 12), highlight);
    EXPECT_EQ(shot.pixel(130, 25), highlight);
    EXPECT_EQ(shot.pixel(193, 48), highlight);
    EXPECT_EQ(shot.pixel(194, 48), silver);
}

} // namespace
} // namespace gauss

