// Splitting pasted or read blocks into rows and cells.
#include "textio/blocktext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace gauss {
namespace {

using Block = std::vector<std::vector<std::string>>;

// Splits text; every row is also split into storage kept from the row before,
// which must agree.
Block split(std::string_view text) {
    const CellSplit how = cellSplitOf(text);
    Block block;
    std::vector<std::string_view> reused{"left over"};
    for (std::string_view row : splitRows(text)) {
        const std::vector<std::string_view> found = splitCells(row, how);
        splitCells(row, how, reused);
        EXPECT_EQ(reused, found) << row;
        block.emplace_back(found.begin(), found.end());
    }
    return block;
}

struct Case {
    const char *name;
    std::string text;
    Block expected;
};

TEST(BlockText, SplitsRowsAndCells) {
    const Case cases[] = {
        // name                  text                                   expected
        {"empty",                "",                                    {}},
        {"one cell",             "7",                                   {{"7"}}},
        {"tabs",                 "1\t2\t3\n4\t5\t6",                    {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"tabs keep empties",    "1\t\t3\n\t5\t",                       {{"1", "", "3"}, {"", "5", ""}}},
        {"semicolons ending blanks", "1 2 ;;",                          {{"1", "2"}}},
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
        for (int c = 0; c < 255; ++c) text.append(c ? "\t" : "").append(std::to_string(r * 1000 + c));
        text += "\r\n";
    }
    const Block block = split(text);
    ASSERT_EQ(block.size(), 254u);
    for (const auto &row : block) ASSERT_EQ(row.size(), 255u);
    EXPECT_EQ(block[253][254], "253254");
}

// What the number reader is given for a cell: U+2212 becomes '-' where a
// sign stands in a text shaped as a number, and nowhere else.
TEST(BlockText, MinusSignWhereASignStands) {
    const std::string m = "\xE2\x88\x92";
    struct MinusCase {
        std::string cell, text;
        bool number;
    } cases[] = {
        // cell               given to the reader   looks like a number
        {m + "5",             "-5",                 true},
        {m + "2.5",           "-2.5",               true},
        {m + ",5",            "-,5",                true},
        {m + ".",             "-.",                 true},
        {"1E" + m + "3",      "1E-3",               true},
        {m + "1e" + m + "3",  "-1e-3",              true},
        {".5E" + m,           ".5E-",               true},
        {"  " + m + "5  ",    "  -5  ",             true},
        {"-5",                "-5",                 true},
        {"+5",                "+5",                 true},
        // Not where a sign stands: kept, so the message quotes it as it was.
        {m,                   m,                    false},
        {m + m + "5",         m + m + "5",          false},
        {"1" + m + "2",       "1" + m + "2",        false},
        {"5" + m,             "5" + m,              false},
        {"E" + m + "5",       "E" + m + "5",        false},
        {m + "E5",            m + "E5",             false},
        {m + " 5",            m + " 5",             false},
        {m + "x",             m + "x",              false},
        {"\xE2\x88" "5",     "\xE2\x88" "5",       false}, // cut short
        {"\xE2\x80\x93" "5", "\xE2\x80\x93" "5",   false}, // en dash
        {"5",                 "5",                  true},
        {"",                  "",                   false},
        {"1.5.3",             "1.5.3",              false},
        {"1,5",               "1,5",                true},
        {"1,",                "1,",                 true},
        {"1e+",               "1e+",                true},
        {"INF",               "INF",                false},
    };
    for (const MinusCase &c : cases) {
        EXPECT_EQ(cellText(c.cell), c.text) << c.cell;
        EXPECT_EQ(looksLikeNumber(c.cell), c.number) << c.cell;
        EXPECT_EQ(holdsMinusSign(c.cell), c.text != c.cell) << c.cell;
        std::string reused = "left over, longer than any case";
        cellText(c.cell, reused);
        EXPECT_EQ(reused, c.text) << c.cell;
    }
}

// Rows and numbers are looked at 16 and 32 bytes at a time: a line break, a
// sign, a separator or a stray character reads the same at any place,
// across those widths and past them.
TEST(BlockText, AnyPlaceReadsTheSame) {
    for (std::size_t at = 0; at <= 40; ++at) {
        for (const std::string_view lineBreak : {"\n", "\r", "\r\n"}) {
            const std::string first(at, '7'), second(40 - at, '8');
            std::vector<std::string_view> expected{first};
            if (!second.empty()) expected.push_back(second);
            EXPECT_EQ(splitRows(first + std::string(lineBreak) + second), expected) << at;
        }
    }

    // Whether a text of n digits with c in place at is a number, read from
    // the grammar: a separator anywhere, a sign first with something after
    // it, an exponent letter after a digit, spaces at either end.
    const auto expected = [](char c, std::size_t at, std::size_t n) {
        switch (c) {
        case '.':
        case ',': return true;
        case '+':
        case '-': return at == 0 && n > 1;
        case 'e':
        case 'E': return at > 0;
        case ' ': return n > 1 && (at == 0 || at == n - 1);
        default: return false;
        }
    };
    for (std::size_t n = 1; n <= 40; ++n) {
        EXPECT_TRUE(looksLikeNumber(std::string(n, '5'))) << n;
        for (std::size_t at = 0; at < n; ++at) {
            for (const char c : {'.', ',', '+', '-', 'e', 'E', ' ', 'x', '/', ':', '\0', '\xD1'}) {
                std::string text(n, '5');
                text[at] = c;
                EXPECT_EQ(looksLikeNumber(text), expected(c, at, n)) << text;
                // A second separator makes it none.
                if ((c == '.' || c == ',') && at + 1 < n) {
                    text[n - 1] = ',';
                    EXPECT_FALSE(looksLikeNumber(text)) << text;
                }
            }
        }
    }
}

} // namespace
} // namespace gauss
