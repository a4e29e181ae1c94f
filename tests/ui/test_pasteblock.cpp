// Planning a paste without a grid or a window: what lands where, and why a
// block is refused.
#include "ui/pasteblock.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include <string>
#include <vector>

namespace gauss {
namespace {

// The greatest end column, the greatest end row and the longest cell in UTF-16 characters;
// reaching a limit exactly is still accepted.
constexpr PasteLimits kLimits{255, 254, 1'000'000};

// The exclusive end of a paste in the grid, start plus block size: 3 columns and 2 rows from
// column 3, row 2 reach 6 x 4.
struct Reach {
    std::int64_t cols, rows;
    bool operator==(const Reach &) const = default;
};
// Lets a failed comparison print both reaches in readable form.
std::ostream &operator<<(std::ostream &out, const Reach &r) { return out << r.cols << " x " << r.rows; }
Reach reachOf(const PastePlan &plan) { return {plan.reachCols, plan.reachRows}; }

using Block = std::vector<std::vector<std::string>>;

// Reads the whole rectangle through cell(), column first, so cells added to fill short rows are
// compared too, as empty strings.
Block blockOf(const PastePlan &plan) {
    Block block(std::size_t(plan.rows));
    for (std::int64_t r = 0; r < plan.rows; ++r)
        for (std::int64_t c = 0; c < plan.cols; ++c) block[std::size_t(r)].emplace_back(plan.cell(c, r));
    return block;
}

TEST(PasteBlockTest, TextsLandAsARectangleShortRowsFilledWithEmptyCells) {
    const struct {
        const char *name;
        std::string text;
        Block cells;
    } cases[] = {
        {"tabs", "1\t2\t3\n4\t5\t6", {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"semicolons, CR LF", "1;2;3\r\n4;5;6\r\n", {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"runs of blanks", "  1   -2.5e3 \n 3 4", {{"1", "-2.5e3"}, {"3", "4"}}},
        {"comma decimals, semicolons", "1,5; 2,5\n3;4,75", {{"1,5", "2,5"}, {"3", "4,75"}}},
        {"short rows emptied to the width", "1\t2\t3\n4\n5\t6", {{"1", "2", "3"}, {"4", "", ""}, {"5", "6", ""}}},
        {"empty cells between tabs", "1\t\t3\n\t5\t", {{"1", "", "3"}, {"", "5", ""}}},
        {"empty row keeps its place, emptied", "1 2\n\n3 4", {{"1", "2"}, {"", ""}, {"3", "4"}}},
        {"blank rows at the end dropped", "1 2\n\n  \n", {{"1", "2"}}},
        {"each row by its own separators", "1\t2\n3 4\n5;6", {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
        {"blanks inside a tab row stay in the cell", "1 2\t3\n4\t5", {{"1 2", "3"}, {"4", "5"}}},
        {"byte order mark dropped", "\xEF\xBB\xBF" "7 8", {{"7", "8"}}},
        {"not numbers as they are", "abc;$1F;1e", {{"abc", "$1F", "1e"}}},
        {"one cell", "7\n", {{"7"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PastePlan plan = planPaste(c.text, 3, 2, kLimits);
        // A refused plan has no cells to compare, so a refusal here ends the test, later cases
        // included.
        ASSERT_EQ(plan.refusal, PasteRefusal::None);
        EXPECT_EQ(blockOf(plan), c.cells);
        // The first expected row gives the width, since every expected row is already filled out
        // to it.
        EXPECT_EQ(plan.cols, std::int64_t(c.cells[0].size()));
        EXPECT_EQ(plan.rows, std::int64_t(c.cells.size()));
        // The start column and row differ, so swapping them would show: the 3 x 2 block must reach
        // 6 x 4, not 5 x 5.
        EXPECT_EQ(reachOf(plan), (Reach{3 + plan.cols, 2 + plan.rows}));
    }
}

TEST(PasteBlockTest, RefusalsSayWhyAndHowFarTheBlockWouldReach) {
    // Exactly at the cell limit; one more character tips it over.
    const std::string longest(1'000'000, '1');
    // U+2212 takes 3 bytes and one UTF-16 character; U+1D7CF 4 bytes and two.
    const std::string minuses = [] {
        std::string s;
        for (int i = 0; i < 1'000'000; ++i) s += "\xE2\x88\x92";
        return s;
    }();
    const std::string pairs = [] {
        std::string s;
        // 500 001 pairs make 1 000 002 UTF-16 characters, just over the limit, though only 500 001
        // code points.
        for (int i = 0; i < 500'001; ++i) s += "\xF0\x9D\x9F\x8F";
        return s;
    }();
    // The last line break ends a row without starting another, so the reach is exactly a million
    // rows.
    std::string million;
    for (int i = 0; i < 1'000'000; ++i) million += "1\n";
    const struct {
        const char *name;
        std::string text;
        int col, row;
        PasteRefusal why;
        Reach reach;
    } cases[] = {
        {"empty", "", 0, 0, PasteRefusal::NoText, {0, 0}},
        {"only blanks and breaks", " \t\n\r\n  \n", 0, 0, PasteRefusal::NoText, {0, 0}},
        {"256 columns", [] { std::string s; for (int i = 0; i < 255; ++i) s += "1;"; return s + "1"; }(), 0, 0,
         PasteRefusal::TooLarge, {256, 1}},
        {"255 rows", [] { std::string s; for (int i = 0; i < 255; ++i) s += "1\n"; return s; }(), 0, 0,
         PasteRefusal::TooLarge, {1, 255}},
        {"254 columns from column 2", [] { std::string s; for (int i = 0; i < 254; ++i) s += "1 "; return s; }(),
         2, 0, PasteRefusal::TooLarge, {256, 1}},
        {"a million rows", million, 0, 0, PasteRefusal::TooLarge, {1, 1'000'000}},
        {"a cell of 1 000 001 characters", longest + "1", 0, 0, PasteRefusal::CellTooLong, {1, 1}},
        {"1 000 000 minus signs in 3 000 000 bytes fit", minuses, 0, 0, PasteRefusal::None, {1, 1}},
        {"500 001 surrogate pairs do not", pairs, 0, 0, PasteRefusal::CellTooLong, {1, 1}},
        {"a long cell after short ones", "1 2\n3 " + longest + "4", 4, 4, PasteRefusal::CellTooLong, {6, 6}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PastePlan plan = planPaste(c.text, c.col, c.row, kLimits);
        EXPECT_EQ(plan.refusal, c.why);
        // The reach is the full one even when far beyond the limits, and counts from the start
        // cell: two columns and two rows from 4, 4 give 6 x 6.
        EXPECT_EQ(reachOf(plan), c.reach);
        if (c.why != PasteRefusal::None) EXPECT_TRUE(plan.rowCells.empty());
    }
    const PastePlan longCell = planPaste("1 2\n3 " + longest + "4", 4, 4, kLimits);
    // The long cell is placed by its zero-based position within the block, not in the grid: 1, 1
    // although the paste starts at 4, 4.
    EXPECT_EQ(longCell.longCellCol, 1);
    EXPECT_EQ(longCell.longCellRow, 1);
    EXPECT_EQ(longCell.longCellLength, 1'000'001);
    EXPECT_EQ(planPaste(longest, 0, 0, kLimits).refusal, PasteRefusal::None);
}

TEST(PasteBlockTest, LargestBlockFitsFromTheFirstCellOnly) {
    std::string text;
    for (int r = 0; r < 254; ++r) {
        // Tabs go only between cells, because a tab at the end of a row would add an empty 256th
        // column.
        for (int c = 0; c < 255; ++c) text += c ? "\t1" : "1";
        text += '\n';
    }
    const PastePlan fits = planPaste(text, 0, 0, kLimits);
    EXPECT_EQ(fits.refusal, PasteRefusal::None);
    EXPECT_EQ(fits.cols * fits.rows, 254 * 255);
    // The last cell of the block, counted from zero.
    EXPECT_EQ(fits.cell(254, 253), "1");
    // One column further the block would end at 256, over 255; one row further, at 255, over 254.
    EXPECT_EQ(planPaste(text, 1, 0, kLimits).refusal, PasteRefusal::TooLarge);
    EXPECT_EQ(planPaste(text, 0, 1, kLimits).refusal, PasteRefusal::TooLarge);
}

TEST(PasteBlockTest, Utf16LengthCountsAsQStringDoes) {
    // The literal is split before "1" so that the digit is not read as part of the hex escape. The
    // byte order mark follows a letter because fromUtf8 drops a leading one; here it counts,
    // giving 2.
    for (const char *text : {"", "1,5", "\xE2\x88\x92" "1", "\xF0\x9D\x9F\x8F", "\xD0\xB0\xD0\xB1", "a\xEF\xBB\xBF"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utf16Length(text), QString::fromUtf8(text).size());
    }
}

} // namespace
} // namespace gauss
