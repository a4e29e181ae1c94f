// Splitting pasted or read blocks into rows and cells.
#include "solver/blocktext.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace gauss {
namespace {

using Block = std::vector<std::vector<std::string>>;

// Splits text; every row is also split into storage kept from the row before,
// and counted, which must agree.
Block split(std::string_view text) {
    // The separator is chosen once from the whole text, not row by row. In "1;5\t2\n3\t4" the tab
    // makes "1;5" a single cell.
    const CellSplit how = cellSplitOf(text);
    Block block;
    // Starts with a stale entry so that a splitCells that appended to its output, instead of
    // replacing it, would already differ on the first row.
    std::vector<std::string_view> reused{"left over"};
    for (std::string_view row : splitRows(text)) {
        const std::vector<std::string_view> found = splitCells(row, how);
        splitCells(row, how, reused);
        EXPECT_EQ(reused, found) << row;
        EXPECT_EQ(countCells(row, how), found.size()) << row;
        // Copies the views into strings, so the returned block doesn't depend on the text staying
        // alive. A row without cells still adds an empty entry, which keeps the row count right.
        block.emplace_back(found.begin(), found.end());
    }
    return block;
}

struct Case {
    const char *name;
    // A std::string rather than a C string, because one case holds a NUL: "1\0002 3" with length 5
    // is 1, NUL, 2, blank, 3.
    std::string text;
    // {} means no rows at all, while an inner {} is a row without cells. "1 2\n\n" expects {{"1",
    // "2"}, {}}, since only the final break adds no row.
    Block expected;
};

TEST(BlockText, SplitsRowsAndCells) {
    const Case cases[] = {
        // name                  text                                   expected
        {"empty",                "",                                    {}},
        {"one cell",             "7",                                   {{"7"}}},
        {"tabs",                 "1\t2\t3\n4\t5\t6",                    {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"tabs keep empties",    "1\t\t3\n\t5\t",                       {{"1", "", "3"}, {"", "5", ""}}},
        {"tabs over semicolons", "1;5\t2\n3\t4",                        {{"1;5", "2"}, {"3", "4"}}},
        {"tab cells trimmed",    " 1 \t 2,5 ",                          {{"1", "2,5"}}},
        {"semicolons",           "1,5;2;3\r\n4;5,25;6\r\n",             {{"1,5", "2", "3"}, {"4", "5,25", "6"}}},
        {"semicolon empties",    "1;;3",                                {{"1", "", "3"}}},
        {"blank runs",           "  1   2.5 \f 3\v\n4 5 6  ",            {{"1", "2.5", "3"}, {"4", "5", "6"}}},
        {"comma decimals blank", "1,5 2,25",                            {{"1,5", "2,25"}}},
        {"CR only",              "1 2\r3 4\r",                          {{"1", "2"}, {"3", "4"}}},
        {"CR LF",                "1\t2\r\n3\t4",                        {{"1", "2"}, {"3", "4"}}},
        {"one trailing break",   "1 2\n",                               {{"1", "2"}}},
        {"two trailing breaks",  "1 2\n\n",                             {{"1", "2"}, {}}},
        {"blank row kept",       "1\n\n2",                              {{"1"}, {}, {"2"}}},
        {"blank-only row",       "1\t2\n \t \n3",                       {{"1", "2"}, {}, {"3"}}},
        {"ragged",               "1 2 3\n4\n5 6",                       {{"1", "2", "3"}, {"4"}, {"5", "6"}}},
        {"byte order mark",      "\xEF\xBB\xBF" "1;2",                  {{"1", "2"}}},
        {"not numbers kept",     "abc\tx y",                            {{"abc", "x y"}}},
        {"NUL kept in a cell",   std::string("1\0002 3", 5),            {{std::string("1\0002", 3), "3"}}},
    };
    for (const Case &c : cases) EXPECT_EQ(split(c.text), c.expected) << c.name;
}

TEST(BlockText, LargeBlockSplitsInOneSweep) {
    std::string text;
    for (int r = 0; r < 254; ++r) {
        // Column numbers stay below 1000, so r * 1000 + c differs in every cell and a misplaced
        // cell can't pass for another.
        for (int c = 0; c < 255; ++c) text += (c ? "\t" : "") + std::to_string(r * 1000 + c);
        text += "\r\n";
    }
    const Block block = split(text);
    // Fatal checks, since the indexing below would run out of bounds on a smaller block.
    ASSERT_EQ(block.size(), 254u);
    for (const auto &row : block) ASSERT_EQ(row.size(), 255u);
    // Row 253, column 254 holds 253 * 1000 + 254.
    EXPECT_EQ(block[253][254], "253254");
}

} // namespace
} // namespace gauss
