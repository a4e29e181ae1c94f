// Planning a paste without a grid or a window: what lands where, and why a
// block is refused.
#include "textio/pasteblock.h"
#include "numbers/concat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace gauss {
namespace {

constexpr PasteLimits kLimits{255, 254, 1'000'000};

struct Reach {
    std::int64_t cols, rows;
    bool operator==(const Reach &) const = default;
};
std::ostream &operator<<(std::ostream &out, const Reach &r) { return out << r.cols << " x " << r.rows; }
Reach reachOf(const PastePlan &plan) { return {plan.reachCols, plan.reachRows}; }

using Block = std::vector<std::vector<std::string>>;

Block blockOf(const PastePlan &plan) {
    Block block(std::size_t(plan.rows));
    for (std::int64_t r = 0; r < plan.rows; ++r)
        for (std::int64_t c = 0; c < plan.cols; ++c) block[std::size_t(r)].emplace_back(plan.cell(c, r));
    return block;
}

// A first row without numbers is a header, dropped, when a row with cells
// follows it; each row split by its own rule.
TEST(PasteBlockTest, AFirstRowWithoutNumbersIsAHeader) {
    const struct {
        const char *name;
        std::string text;
        Block cells;
        bool header;
    } cases[] = {
        {"header", "x1 x2 b\n1 2 3\n", {{"1", "2", "3"}}, true},
        {"header by semicolons", "x1;x2;b\r\n1;2;3", {{"1", "2", "3"}}, true},
        {"header of one word", "total\n1 2", {{"1", "2"}}, true},
        {"one word alone is a cell", "abc", {{"abc"}}, false},
        {"one word before blank rows only", "abc\n\n  \n", {{"abc"}}, false},
        {"a number makes the first row data", "x 1\n2 3", {{"x", "1"}, {"2", "3"}}, false},
        {"U+2212 is a number", "a \xE2\x88\x92" "1\n2 3", {{"a", "-1"}, {"2", "3"}}, false},
        {"separators alone: no cells, no header", ";\n1;2", {{"", ""}, {"1", "2"}}, false},
        {"only the first row", "1 2\na b", {{"1", "2"}, {"a", "b"}}, false},
        {"blank first row, then words", "\na b\n1 2", {{"", ""}, {"a", "b"}, {"1", "2"}}, false},
        {"empty", "", {}, false},
    };
    for (const auto &c : cases) {
        const PastePlan plan = planPaste(c.text, 0, 0, kLimits);
        EXPECT_EQ(blockOf(plan), c.cells) << c.name;
        EXPECT_EQ(plan.headerSkipped, c.header) << c.name;
    }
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
        {"a stray tab splits its own row only", "1 2 3\n4\t5 6\n7;8 9",
         {{"1", "2", "3"}, {"4", "5 6", ""}, {"7", "8 9", ""}}},
        {"header row skipped", "x1\tx2\tb\n1\t2\t3", {{"1", "2", "3"}}},
        {"U+2212 as a sign reads as '-'", "\xE2\x88\x92" "1 2,5e\xE2\x88\x92" "3\n+4 \xE2\x88\x92" ".5",
         {{"-1", "2,5e-3"}, {"+4", "-.5"}}},
        {"U+2212 elsewhere stays", "1\xE2\x88\x92" "2 \xE2\x88\x92 \xE2\x88\x92\xE2\x88\x92" "1",
         {{"1\xE2\x88\x92" "2", "\xE2\x88\x92", "\xE2\x88\x92\xE2\x88\x92" "1"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PastePlan plan = planPaste(c.text, 3, 2, kLimits);
        ASSERT_EQ(plan.refusal, PasteRefusal::None);
        EXPECT_EQ(blockOf(plan), c.cells);
        EXPECT_EQ(plan.cols, std::int64_t(c.cells[0].size()));
        EXPECT_EQ(plan.rows, std::int64_t(c.cells.size()));
        EXPECT_EQ(reachOf(plan), (Reach{3 + plan.cols, 2 + plan.rows}));
    }
}

TEST(PasteBlockTest, FirstRowWithoutNumbersIsAHeaderWhenRowsFollowIt) {
    const struct {
        const char *name;
        std::string text;
        bool headerSkipped;
        Block cells;
    } cases[] = {
        {"header by blanks", "x1 x2 x3 b\n1 2 3 4", true, {{"1", "2", "3", "4"}}},
        {"header by semicolons, rows by tabs", "a;;c\n1\t2\t3", true, {{"1", "2", "3"}}},
        {"the rows after it in place", "a b\n\n1 2", true, {{"", ""}, {"1", "2"}}},
        {"one number makes it a row", "x 1\n2 3", false, {{"x", "1"}, {"2", "3"}}},
        {"a U+2212 number too", "x \xE2\x88\x92" "1\n2 3", false, {{"x", "-1"}, {"2", "3"}}},
        {"one pasted word lands", "abc", false, {{"abc"}}},
        {"a row of words alone lands", "x1 x2\n  \n", false, {{"x1", "x2"}}},
        {"only the first row", "1 2\nx y", false, {{"1", "2"}, {"x", "y"}}},
        {"empty cells are no header", "; ;\n1;2", false, {{"", ""}, {"1", "2"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PastePlan plan = planPaste(c.text, 0, 0, kLimits);
        ASSERT_EQ(plan.refusal, PasteRefusal::None);
        EXPECT_EQ(plan.headerSkipped, c.headerSkipped);
        EXPECT_EQ(blockOf(plan), c.cells);
    }
    // Not counted in the block's reach either.
    std::string rows = "x\n";
    for (int i = 0; i < 254; ++i) rows += "1\n";
    EXPECT_EQ(planPaste(rows, 0, 0, kLimits).refusal, PasteRefusal::None);
}

TEST(PasteBlockTest, CellsWithASignOfTheirOwnStayValidWhereverThePlanMoves) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "\xE2\x88\x92" + std::to_string(i) + (i % 10 == 9 ? "\n" : "\t");
    PastePlan planned = planPaste(text, 0, 0, kLimits);
    std::vector<PastePlan> moved;
    moved.push_back(std::move(planned));
    moved.resize(20); // moves it again
    ASSERT_EQ(moved[0].rows, 10);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(moved[0].cell(i % 10, i / 10), concat({"-", std::to_string(i)}));
}

TEST(PasteBlockTest, RefusalsSayWhyAndHowFarTheBlockWouldReach) {
    const std::string longest(1'000'000, '1');
    // U+2212 takes 3 bytes and one UTF-16 character; U+1D7CF 4 bytes and two.
    const std::string minuses = [] {
        std::string s;
        for (int i = 0; i < 1'000'000; ++i) s += "\xE2\x88\x92";
        return s;
    }();
    const std::string pairs = [] {
        std::string s;
        for (int i = 0; i < 500'001; ++i) s += "\xF0\x9D\x9F\x8F";
        return s;
    }();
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
        {"1 000 000 characters with a U+2212 sign fit", "\xE2\x88\x92" + longest.substr(1), 0, 0, PasteRefusal::None,
         {1, 1}},
        {"1 000 001 with one do not", "\xE2\x88\x92" + longest, 0, 0, PasteRefusal::CellTooLong, {1, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PastePlan plan = planPaste(c.text, c.col, c.row, kLimits);
        EXPECT_EQ(plan.refusal, c.why);
        EXPECT_EQ(reachOf(plan), c.reach);
        if (c.why != PasteRefusal::None) {
            EXPECT_TRUE(plan.rowCells.empty());
        }
    }
    const PastePlan longCell = planPaste("1 2\n3 " + longest + "4", 4, 4, kLimits);
    EXPECT_EQ(longCell.longCellCol, 1);
    EXPECT_EQ(longCell.longCellRow, 1);
    EXPECT_EQ(longCell.longCellLength, 1'000'001);
    EXPECT_EQ(planPaste(longest, 0, 0, kLimits).refusal, PasteRefusal::None);
}

TEST(PasteBlockTest, LargestBlockFitsFromTheFirstCellOnly) {
    std::string text;
    for (int r = 0; r < 254; ++r) {
        for (int c = 0; c < 255; ++c) text += c ? "\t1" : "1";
        text += '\n';
    }
    const PastePlan fits = planPaste(text, 0, 0, kLimits);
    EXPECT_EQ(fits.refusal, PasteRefusal::None);
    EXPECT_EQ(fits.cols * fits.rows, 254 * 255);
    EXPECT_EQ(fits.cell(254, 253), "1");
    EXPECT_EQ(planPaste(text, 1, 0, kLimits).refusal, PasteRefusal::TooLarge);
    EXPECT_EQ(planPaste(text, 0, 1, kLimits).refusal, PasteRefusal::TooLarge);
}

} // namespace
} // namespace gauss
