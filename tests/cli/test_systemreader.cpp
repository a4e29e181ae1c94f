// The file reader: the same rows whatever pieces the bytes arrive in, the
// block-text rules for the split, and the bounds that stop reading early.
#include "cli/systemreader.h"
#include "solver/blocktext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gauss::cli {
namespace {

struct Row {
    std::int64_t line;
    std::string text;
    bool operator==(const Row &) const = default;
};

std::vector<Row> read(std::string_view text, std::size_t piece, SystemReader::Status *status = nullptr) {
    SystemReader reader;
    SystemReader::Status s = SystemReader::Status::Reading;
    for (std::size_t i = 0; i < text.size() && s == SystemReader::Status::Reading; i += piece)
        s = reader.feed(text.substr(i, piece));
    if (s == SystemReader::Status::Reading) s = reader.finish();
    if (status) *status = s;
    std::vector<Row> rows;
    for (const SystemRow &row : reader.rows()) rows.push_back({row.line, row.text});
    return rows;
}

TEST(SystemReader, RowsAndLinesWhateverThePieces) {
    struct Case {
        const char *name;
        std::string text;
        std::vector<Row> rows;
    } cases[] = {
        {"plain", "1 2\n3 4\n", {{1, "1 2"}, {2, "3 4"}}},
        {"no final break", "1 2\n3 4", {{1, "1 2"}, {2, "3 4"}}},
        {"CR LF, CR, LF mixed", "a\r\nb\rc\nd\r", {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}},
        {"CR CR is two breaks", "a\r\r\nb", {{1, "a"}, {3, "b"}}},
        {"skipped lines keep their numbers", "# head\n\n \t\f\v\n  # note\nx\n", {{5, "x"}}},
        {"a # after a cell is text", "1 # 2\n", {{1, "1 # 2"}}},
        {"byte order mark at the start only", "\xEF\xBB\xBF# c\n\xEF\xBB\xBFx\n", {{2, "\xEF\xBB\xBFx"}}},
        {"byte order mark alone at the end", "1 2\n\xEF\xBB\xBF", {{1, "1 2"}, {2, "\xEF\xBB\xBF"}}}, // found by fuzz_system_reader
        {"byte order mark before a row", "\xEF\xBB\xBF" "1 2\n", {{1, "1 2"}}},
        {"NUL and high bytes are text", std::string("\0\xFF\n", 3), {{1, std::string("\0\xFF", 2)}}},
    };
    for (const Case &c : cases) {
        for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(5), c.text.size() + 1}) {
            EXPECT_EQ(read(c.text, piece), c.rows) << c.name << ", pieces of " << piece;
        }
        // The same lines as the block-text rules find in the whole text.
        std::vector<Row> whole;
        std::int64_t line = 0;
        for (std::string_view row : splitRows(c.text)) {
            ++line;
            const std::size_t first = row.find_first_not_of(" \t\f\v");
            if (first != std::string_view::npos && row[first] != '#') whole.push_back({line, std::string(row)});
        }
        EXPECT_EQ(whole, c.rows) << c.name;
    }
}

TEST(SystemReader, StopsAtTheFirstRowBeyondTheLargestSystem) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "# c\n1 2\n";
    SystemReader::Status status;
    const std::vector<Row> rows = read(text, 4096, &status);
    EXPECT_EQ(status, SystemReader::Status::TooManyRows);
    ASSERT_EQ(rows.size(), 255u);
    EXPECT_EQ(rows.back().line, 510);

    text.clear();
    for (int i = 0; i < 254; ++i) text += "1 2\n";
    EXPECT_EQ(read(text, 7, &status).size(), 254u);
    EXPECT_EQ(status, SystemReader::Status::Reading);
}

TEST(SystemReader, StopsAtALineBeyondTheBound) {
    SystemReader reader;
    const std::string piece(1 << 20, '0');
    SystemReader::Status status = reader.feed("1 2\n# short\n");
    for (std::size_t fed = 0; status == SystemReader::Status::Reading; fed += piece.size()) {
        ASSERT_LE(fed, kLongestText + piece.size());
        status = reader.feed(piece);
    }
    EXPECT_EQ(status, SystemReader::Status::TooLong);
    EXPECT_EQ(reader.longLine(), 3);
    EXPECT_EQ(reader.feed("more\n"), SystemReader::Status::TooLong);
}

TEST(SystemReader, OneSplitForTheWholeSystem) {
    struct Case {
        const char *name;
        std::vector<std::string> rows;
        std::vector<std::vector<std::string_view>> cells;
        SystemShape::Problem problem = SystemShape::Problem::None;
        std::int64_t line = 0;
        std::size_t found = 0;
    } cases[] = {
        {"runs of blanks", {"1  2 3", " 4 5\f\v6 "}, {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"a tab in a later row splits the first at tabs too", {"1  2 3", "4\t5\t6"}, {}, SystemShape::Problem::Ragged, 1, 1},
        {"a tab in one row splits all at tabs", {"1\t2\t", "3 4\t5\t6"}, {{"1", "2", ""}, {"3 4", "5", "6"}}},
        {"tabs keep empty cells", {"1\t\t3", " 4 \t5\t 6"}, {{"1", "", "3"}, {"4", "5", "6"}}},
        {"semicolons", {"1;2;3", "4 ; 5 ;6"}, {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"semicolons in one row only", {"1;2;3", "4 5 6"}, {}, SystemShape::Problem::Ragged, 2, 1},
        {"no rows", {}, {}, SystemShape::Problem::NoRows},
    };
    for (const Case &c : cases) {
        std::vector<SystemRow> rows;
        for (std::size_t i = 0; i < c.rows.size(); ++i) rows.push_back({std::int64_t(i) + 1, c.rows[i]});
        const SystemShape shape = shapeOf(rows);
        EXPECT_EQ(shape.problem, c.problem) << c.name;
        if (c.problem == SystemShape::Problem::None) {
            std::vector<std::vector<std::string_view>> cells;
            for (const SystemRow &row : rows) cells.push_back(splitCells(row.text, shape.split));
            EXPECT_EQ(cells, c.cells) << c.name;
        } else if (c.problem == SystemShape::Problem::Ragged) {
            EXPECT_EQ(shape.line, c.line) << c.name;
            EXPECT_EQ(shape.found, c.found) << c.name;
            EXPECT_EQ(shape.expected, c.rows.size() + 1) << c.name;
        }
    }
}

} // namespace
} // namespace gauss::cli
