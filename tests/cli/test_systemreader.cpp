// gauss-solve's bounded reader: the same rows whatever pieces the bytes
// arrive in, the file reader's rule for the split, and the bounds that stop
// reading early.
#include "textio/systemreader.h"
#include "textio/blocktext.h"
#include "textio/blocktextfile.h"
#include "tests/support/filecases.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace gauss::cli {
namespace {

// A row as its line and its cells joined by one blank: the text of a line
// written so.
struct Row {
    std::int64_t line;
    std::string text;
    // Equality covers both members, so comparing two vectors of rows checks line numbers as well
    // as texts.
    bool operator==(const Row &) const = default;
};

// Copies the cells out of the reader's row into a string of its own, so the result outlives the
// reader. Empty cells still show: "1", "", "3" become "1  3" with two blanks.
Row rowOf(const SystemRow &row) {
    std::string text;
    // The blank is appended first and the cell after it, because += gives back the text itself.
    // While the text is empty no blank goes in, so an empty first cell leaves no trace in the
    // result.
    for (const std::string_view cell : row.cells) (text.empty() ? text : text += ' ') += cell;
    return {row.line, text};
}

// Feeds the text in pieces of the given size to a fresh reader and returns copies of its rows,
// since the reader ends with the function. The piece must not be 0, or the loop would never
// advance. The status, if asked for, is the one finish() gives.
std::vector<Row> read(std::string_view text, std::size_t piece, SystemReader::Status *status = nullptr) {
    SystemReader reader;
    SystemReader::Status s = SystemReader::Status::Reading;
    // The loop ends early as soon as feed() reports anything but Reading. The last piece may be
    // shorter: substr cuts the count at the end of the text.
    for (std::size_t i = 0; i < text.size() && s == SystemReader::Status::Reading; i += piece)
        s = reader.feed(text.substr(i, piece));
    // As feedFromFile: the rows are read once the input ends or reading stops.
    s = reader.finish();
    if (status) *status = s;
    std::vector<Row> rows;
    for (const SystemRow &row : reader.rows()) rows.push_back(rowOf(row));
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
        {"CR LF, CR, LF mixed", "1\r\n2\r3\n4\r", {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}}},
        {"CR CR is two breaks", "1\r\r\n2", {{1, "1"}, {3, "2"}}},
        {"skipped lines keep their numbers", "# head\n\n \t\f\v\n  # note\n5\n", {{5, "5"}}},
        {"a # after a cell is text", "1 # 2\n", {{1, "1 # 2"}}},
        {"byte order mark at the start only",
         "\xEF\xBB\xBF# c\n\xEF\xBB\xBF"
         "5 6\n",
         {{2, "\xEF\xBB\xBF"
              "5 6"}}},
        {"byte order mark alone at the end",
         "1 2\n\xEF\xBB\xBF",
         {{1, "1 2"}, {2, "\xEF\xBB\xBF"}}}, // found by fuzz_system_reader
        {"byte order mark before a row",
         "\xEF\xBB\xBF"
         "1 2\n",
         {{1, "1 2"}}},
    };
    for (const Case &c : cases) {
        // Pieces of 1 byte part every CR from its LF and cut the three-byte mark twice. The size
        // plus 1 hands over the text in one piece.
        for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(5), c.text.size() + 1}) {
            EXPECT_EQ(read(c.text, piece), c.rows) << c.name << ", pieces of " << piece;
        }
        // The same lines as the block-text rules find in the whole text.
        std::vector<Row> whole;
        std::int64_t line = 0;
        // Derives the expected rows a second time without the reader, so the table itself is held
        // to the block-text rules. Every line is counted before it is judged, which keeps the
        // numbers of skipped lines. The raw line can be compared with joined cells because the
        // cells in these cases are parted by single blanks.
        for (std::string_view row : splitRows(c.text)) {
            ++line;
            // A line is skipped when it has nothing but these blanks, or when its first other
            // character is a #. In "1 # 2" the first is the 1, so the line stays.
            const std::size_t first = row.find_first_not_of(" \t\f\v");
            if (first != std::string_view::npos && row[first] != '#') whole.push_back({line, std::string(row)});
        }
        EXPECT_EQ(whole, c.rows) << c.name;
    }
}

// Encodings are decided over the whole input, whatever the pieces; a file
// that is not text stops reading and keeps no rows.
TEST(SystemReader, EncodingsWhateverThePieces) {
    using S = SystemReader::Status;
    // The UTF-16 texts with content give their length, because a string made from a bare literal
    // would end at its first NUL byte. An empty header stands for none expected, and the rows of a
    // text that ends as NotText are expected empty even where "1 2" came before the bad byte.
    struct Case {
        const char *name;
        std::string text;
        S status;
        std::vector<Row> rows;
        std::string header;
    } cases[] = {
        {"Windows-1251", "\xF5\xE4 b\n1 2\n", S::Reading, {{2, "1 2"}}, "хд b"},
        {"Windows-1251 in a row", "1 \xFF\n", S::Reading, {{1, "1 я"}}, ""},
        // found by fuzz_system_reader: the UTF-8 of U+2212 is no minus in Windows-1251
        {"a header by its decoded text", "\xE2\x88\x92" "2 1E\xE2\n1 2\n", S::Reading, {{2, "1 2"}}, "в€’2 1Eв"},
        {"UTF-16 LE",
         std::string("\xFF\xFEx\0\n\0"
                     "1\0 \0"
                     "2\0\r\0\n\0",
                     16),
         S::Reading,
         {{2, "1 2"}},
         "x"},
        {"UTF-16 BE",
         std::string("\xFE\xFF\0"
                     "1\0 \0"
                     "2",
                     8),
         S::Reading,
         {{1, "1 2"}},
         ""},
        // found by fuzz_system_reader: the mark's first byte alone was taken for text
        {"UTF-16 LE, its mark alone", "\xFF\xFE", S::Reading, {}, ""},
        {"UTF-16 BE, its mark alone", "\xFE\xFF", S::Reading, {}, ""},
        {"UTF-16 LE, a blank line first", std::string("\xFF\xFE\n\0" "1\0", 6), S::Reading, {{2, "1"}}, ""},
        {"UTF-16 with a lone surrogate", std::string("\xFF\xFE\x00\xD8", 4), S::NotText, {}, ""},
        {"NUL", std::string("1 2\n3\0", 7), S::NotText, {}, ""},
        {"gzip", "\x1F\x8B\x08\x00\n", S::NotText, {}, ""},
        {"control byte after the rows", "x\n1 2\n\x1B", S::NotText, {}, ""},
    };
    for (const Case &c : cases) {
        for (std::size_t piece : {std::size_t(1), std::size_t(3), c.text.size() + 1}) {
            SystemReader reader;
            S status = S::Reading;
            for (std::size_t i = 0; i < c.text.size() && status == S::Reading; i += piece)
                status = reader.feed(std::string_view(c.text).substr(i, piece));
            // Needed before the status is looked at: a text ending in the high surrogate D800 is
            // known to lack its other half only once no more bytes can come.
            reader.finish();
            EXPECT_EQ(reader.status(), c.status) << c.name << ", pieces of " << piece;
            std::vector<Row> rows;
            for (const SystemRow &row : reader.rows()) rows.push_back(rowOf(row));
            EXPECT_EQ(rows, c.rows) << c.name << ", pieces of " << piece;
            EXPECT_EQ(reader.headerText(), c.header) << c.name << ", pieces of " << piece;
            // The flag must agree with the text: a header counts as skipped exactly where the case
            // names one.
            EXPECT_EQ(reader.headerSkipped(), !c.header.empty()) << c.name << ", pieces of " << piece;
        }
    }
}

// The byte that makes a file no text is named as the whole-file reader
// names it, whatever the pieces: its line found while its bytes were at
// hand (a CR LF or a UTF-8 character cut between pieces, a long line
// before it); a DOS text's last Ctrl-Z is no such byte.
TEST(SystemReader, NamesTheByteThatIsNoTextWhateverThePieces) {
    // Bytes are kept in std::string, so a case may hold NUL bytes. The whole-file reader gives the
    // expected place for each, so the list needs no expected values.
    std::vector<std::pair<std::string, std::string>> files; // name, bytes
    for (const testing::FileCase &c : testing::fileCases())
        if (!c.executable) files.emplace_back(c.name, c.bytes);
    // 3 MiB of sevens, far longer than the largest piece of 64 KiB, so the line is spread over
    // many pieces before the later byte turns up.
    const std::string longLine = std::string(3 << 20, '7') + "\r\n";
    files.emplace_back("after a line of 3 MiB", "1 2\n" + longLine + "\xEF\xBB\xBF 1 \x7F");
    files.emplace_back("UTF-8 cut after a line of 3 MiB", "\xEF\xBB\xBF" + longLine + "\r1 \xD0");
    files.emplace_back("a Ctrl-Z, then a line break", "1 2\r\x1A\n");
    files.emplace_back("Windows-1251, then a byte 0x98 lines later", "\xC0\n\r\n\n\r\r\x98");
    for (const auto &[name, bytes] : files) {
        const FileCells whole = readFileCells(bytes, '.');
        for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(5), std::size_t(1) << 16}) {
            SCOPED_TRACE(name + ", pieces of " + std::to_string(piece));
            SystemReader reader;
            for (std::size_t i = 0; i < bytes.size() && reader.status() == SystemReader::Status::Reading; i += piece)
                reader.feed(std::string_view(bytes).substr(i, piece));
            reader.finish();
            // Both readers must agree on whether the bytes are text before their places can be
            // compared. Where both say text, there is no place to check and the next piece size
            // follows.
            ASSERT_EQ(reader.status() == SystemReader::Status::NotText, whole.encoding == TextEncoding::NotText);
            if (whole.encoding != TextEncoding::NotText) continue;
            const NotTextPlace &place = reader.notTextPlace();
            // Compared as ints so that a failure prints plain numbers.
            EXPECT_EQ(int(place.why), int(whole.notText.why));
            EXPECT_EQ(place.offset, whole.notText.offset);
            EXPECT_EQ(place.value, whole.notText.value);
            EXPECT_EQ(place.line, whole.notText.line);
            // Agreement alone would also hold if both readers left the line at 0, so a found line
            // is asked for as well.
            EXPECT_GT(place.line, 0);
        }
    }
    // The whole-file reader's lines and words.
    const struct {
        const char *bytes;
        std::int64_t line;
        const char *where;
    } named[] = {
        {"1 2\r\x1A\n", 2, "в строке 2 управляющий байт 0x1A со смещением 4"},
        {"\xC0\n\r\n\n\r\r\x98", 6,
         "в строке 6 байт 0x98 со смещением 7: текст не в UTF-8, а в Windows-1251 такого "
         "знака нет"},
    };
    for (const auto &c : named) {
        const FileCells whole = readFileCells(c.bytes, '.');
        EXPECT_EQ(whole.notText.line, c.line) << c.where;
        EXPECT_EQ(notTextWhere(whole.notText), c.where);
    }
}

// The rows come out split by the file's rule; with the decimal mark asked
// for, numbers of the other mark are rewritten, texts left alone.
TEST(SystemReader, RowsSplitByTheFilesRule) {
    struct Case {
        const char *name;
        std::string text;
        char mark;
        bool toMark;
        // In these cases an empty cell is kept when a filled one follows it and dropped at the end
        // of the row: two quoted empty cells before a 3 give three cells, while one after "1,5",2
        // leaves two.
        std::vector<std::vector<std::string_view>> cells;
    } cases[] = {
        {"comma CSV", "x,y,b\n2.5,1,8\n", '.', true, {{"2.5", "1", "8"}}},
        {"quoted decimal commas, an empty last column", "\"1,5\",2,\"\"\n", ',', true, {{"1,5", "2"}}},
        {"quoted, marks rewritten", "\"1,5\",\"a,b\"\n", '.', true, {{"1.5", "a,b"}}},
        {"quoted empty cells inside", "1.5,2\n\"\",\"\",3\n", ',', true, {{"1,5", "2"}, {"", "", "3"}}},
        {"mark kept when not asked", "1,5;2\n", '.', false, {{"1,5", "2"}}},
        {"semicolons rewritten", "1,5;x,y;;2\n", '.', true, {{"1.5", "x,y", "", "2"}}},
        {"blanks rewritten", "1.5 2\n", ',', true, {{"1,5", "2"}}},
        {"one rule for every line", "1\t2\n3 4\t5\n", '.', true, {{"1", "2"}, {"3 4", "5"}}},
        {"a line without the file's tab splits at blanks", "1\t2\n3 4\n", '.', true, {{"1", "2"}, {"3", "4"}}},
        {"a line ending in a tab splits at blanks", "1\t2\n3 4\t\n", '.', true, {{"1", "2"}, {"3", "4"}}},
        // Rewritten once into the row's text: a minus, doubled quotes, a mark.
        {"quoted minus and doubled quotes",
         "\"\xE2\x88\x92"
         "1,5\",\"a \"\"b\"\"\", \"\"\n",
         '.',
         true,
         {{"-1.5", "a \"b\""}}},
        {"a quoted cell keeps its comma, the mark moves", "\"x,y\",1.5,\" 2 \"\n", ',', true, {{"x,y", "1,5", "2"}}},
    };
    for (const Case &c : cases) {
        // The mark alone changes nothing in the cells: "1,5;2" with '.' keeps its 1,5 when the
        // second argument is false. When it is true the number becomes 1.5, while "x,y" is no
        // number and keeps its comma.
        SystemReader reader(c.mark, c.toMark);
        reader.feed(c.text);
        reader.finish();
        std::vector<std::vector<std::string_view>> cells;
        // The cells are views into text the reader holds, so they are compared while it is still
        // alive.
        for (const SystemRow &row : reader.rows()) cells.emplace_back(row.cells.begin(), row.cells.end());
        EXPECT_EQ(cells, c.cells) << c.name;
    }
}

TEST(SystemReader, StopsAtTheFirstRowBeyondTheLargestSystem) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "# c\n1 2\n";
    SystemReader::Status status;
    // A piece of 4096 bytes holds 512 of these eight-byte pairs, so the bound is passed inside the
    // first piece. The count must still be 255, not the number of rows the piece contains.
    const std::vector<Row> rows = read(text, 4096, &status);
    EXPECT_EQ(status, SystemReader::Status::TooManyRows);
    ASSERT_EQ(rows.size(), 255u);
    EXPECT_EQ(rows.back().line, 510);

    // Exactly 254 rows are no excess. Pieces of 7 bytes cut the four-byte lines at shifting
    // places.
    text.clear();
    for (int i = 0; i < 254; ++i) text += "1 2\n";
    EXPECT_EQ(read(text, 7, &status).size(), 254u);
    EXPECT_EQ(status, SystemReader::Status::Reading);
}

// Found by fuzz_system_reader: a Windows-1251 first line whose bytes read as
// a number in UTF-8 (U+2212's, «в€’» in Windows-1251) is the header once
// decoded, and the largest system under it is whole; one row more is one
// too many, and so is it where the file is UTF-8 and the line a row. Reading
// stops a row later for such a line.
TEST(SystemReader, AFirstLineThatDecodesToAHeaderOverTheLargestSystem) {
    using S = SystemReader::Status;
    // Byte 0xF5 occurs in no valid UTF-8, so the first three cases are Windows-1251 and their
    // first line is a header. The first and fifth cases both have 255 lines, yet one is a full
    // system under a header and the other has a row too many.
    const struct {
        const char *first;
        int rows; // after it
        S status;
        std::int64_t header;
        // Shows the row of delay: with 300 rows after it, the UTF-8 first line ends with 256 rows
        // kept, itself included. Under Windows-1251 the same 256 lines leave 255 rows, as the
        // first becomes the header.
        std::size_t kept;
    } cases[] = {
        {"\xE2\x88\x92" "1 \xF5", 254, S::Reading, 1, 254},
        {"\xE2\x88\x92" "1 \xF5", 255, S::TooManyRows, 1, 255},
        {"\xE2\x88\x92" "1 \xF5", 300, S::TooManyRows, 1, 255},
        {"\xE2\x88\x92" "1 2", 253, S::Reading, 0, 254},
        {"\xE2\x88\x92" "1 2", 254, S::TooManyRows, 0, 255},
        {"\xE2\x88\x92" "1 2", 300, S::TooManyRows, 0, 256},
    };
    for (const auto &c : cases) {
        std::string text = std::string(c.first) + "\n";
        for (int i = 0; i < c.rows; ++i) text += "1 2\n";
        for (const std::size_t piece : {std::size_t(1), std::size_t(7), text.size()}) {
            SCOPED_TRACE(std::string(c.first) + ", " + std::to_string(c.rows) + " rows, pieces of " +
                         std::to_string(piece));
            SystemReader reader;
            for (std::size_t i = 0; i < text.size() && reader.status() == S::Reading; i += piece)
                reader.feed(std::string_view(text).substr(i, piece));
            EXPECT_EQ(reader.finish(), c.status);
            EXPECT_EQ(reader.headerLine(), c.header);
            ASSERT_EQ(reader.rows().size(), c.kept);
            // The line number is that of the input, so rows under a header start at 2. The size
            // check before it guarantees there is a first row.
            EXPECT_EQ(reader.rows().front().line, c.header ? 2 : 1);
        }
    }
}

// The bound must hold for a line whose end has not been seen: the zeros hold no break, so the
// reader has to stop in the middle of the line.
TEST(SystemReader, StopsAtALineBeyondTheBound) {
    SystemReader reader;
    const std::string piece(1 << 20, '0');
    SystemReader::Status status = reader.feed("1 2\n# short\n");
    for (std::size_t fed = 0; status == SystemReader::Status::Reading; fed += piece.size()) {
        // Makes the test fail, and not run on until memory is gone, should the reader never stop.
        // One piece beyond the bound is allowed, as the bound may be passed within a piece.
        ASSERT_LE(fed, kLongestText + piece.size());
        status = reader.feed(piece);
    }
    EXPECT_EQ(status, SystemReader::Status::TooLong);
    EXPECT_EQ(reader.longLine(), 3);
    // The stop is final: a later piece with a line break does not bring the reader back to
    // Reading.
    EXPECT_EQ(reader.feed("more\n"), SystemReader::Status::TooLong);
}

// A line that spans many pieces is read whole; the lines around it,
// the byte order mark and the line numbers stay as for short lines.
TEST(SystemReader, LongLinesWhateverThePieces) {
    const std::string longCell(3 << 20, '7');
    struct Case {
        const char *name;
        std::string text;
        std::vector<Row> rows;
    } cases[] = {
        {"long line, then more", "1 " + longCell + "\r\n3 4\n", {{1, "1 " + longCell}, {2, "3 4"}}},
        {"long last line without a break", "# c\n1 " + longCell, {{2, "1 " + longCell}}},
        {"byte order mark before a long line", "\xEF\xBB\xBF" + longCell + " 1\n", {{1, longCell + " 1"}}},
        {"long comment skipped", "#" + longCell + "\n1 2\n", {{2, "1 2"}}},
        {"long line after short ones, CR alone", "1 2\r" + longCell + "\r5 6", {{1, "1 2"}, {2, longCell}, {3, "5 6"}}},
    };
    for (const Case &c : cases) {
        // 4093 is no power of two, so its cuts drift against the 3 MiB cell; the last size gives
        // the whole text at once.
        for (std::size_t piece : {std::size_t(4093), std::size_t(1) << 16, std::size_t(1) << 20, c.text.size()}) {
            const std::vector<Row> rows = read(c.text, piece);
            // Stops the test on a wrong count, since the loop below uses one index for both
            // vectors.
            ASSERT_EQ(rows.size(), c.rows.size()) << c.name << ", pieces of " << piece;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i].line, c.rows[i].line) << c.name << ", pieces of " << piece;
                // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on a
                // failure, and these are megabytes long.
                EXPECT_TRUE(rows[i].text == c.rows[i].text) << c.name << ", pieces of " << piece << ", row " << i;
            }
        }
    }
}

// Blank and comment lines count towards the bound as any other.
TEST(SystemReader, StopsWhenTheInputTogetherPassesTheBound) {
    for (const std::string line : {"\n", "# c\r\n", "1 2\n"}) {
        SystemReader reader;
        // Whole lines repeated up to at least 64 KiB, so each piece starts at the start of a line
        // and the line count follows from the bytes. For the five-byte "# c\r\n" that makes 65540
        // bytes.
        const std::string piece = [&] {
            std::string text;
            while (text.size() < (1 << 16)) text += line;
            return text;
        }();
        SystemReader::Status status = SystemReader::Status::Reading;
        std::size_t fed = 0;
        for (; status == SystemReader::Status::Reading; fed += piece.size()) {
            // The bytes fed may pass the bound itself, because CR LF counts as one: "# c\r\n" is
            // five bytes but counts four. Twice the bound leaves room for that and still ends a
            // reader that does not stop.
            ASSERT_LE(fed, kLongestText * 2);
            status = reader.feed(piece);
        }
        // Data lines reach the limit on rows long before the limit on bytes, so they end with the
        // other status and have no long line to check.
        if (line == "1 2\n") {
            EXPECT_EQ(status, SystemReader::Status::TooManyRows);
            continue;
        }
        EXPECT_EQ(status, SystemReader::Status::TooMuch) << line;
        // A line break counts as one byte, CR LF too.
        EXPECT_EQ(reader.longLine(), std::int64_t(kLongestText / (line.find_first_of("\r\n") + 1) + 1)) << line;
    }
}

TEST(SystemReader, AFirstLineWithoutNumbersIsAHeader) {
    struct Case {
        const char *name;
        std::string text;
        std::int64_t headerLine; // 0: none
        std::vector<Row> rows;
    } cases[] = {
        {"names", "x1 x2 b\n1 2 3\n", 1, {{2, "1 2 3"}}},
        {"after comments and blanks", "# c\n\n x1;x2;b \n1;2;3\n", 3, {{4, "1 2 3"}}},
        {"with an empty cell", "x1\t\tb\n1\t2\t3\n", 1, {{2, "1 2 3"}}},
        {"alone", "a b c\n", 1, {}},
        {"one number makes it data", "x1 2 b\n1 2 3\n", 0, {{1, "x1 2 b"}, {2, "1 2 3"}}},
        {"a number with a comma", "a 2,5\n", 0, {{1, "a 2,5"}}},
        {"a number with U+2212", "a \xE2\x88\x92" "5\n", 0, {{1, "a -5"}}},
        {"a lone separator is a number", "a .\n", 0, {{1, "a ."}}},
        {"empty cells only: no data, no header", ";;\n1;2\n", 0, {{2, "1 2"}}},
        {"only the first line", "1 2\nx y\n", 0, {{1, "1 2"}, {2, "x y"}}},
        {"never twice", "a b\nc d\n1 2\n", 1, {{2, "c d"}, {3, "1 2"}}},
    };
    for (const Case &c : cases) {
        SystemReader reader;
        reader.feed(c.text);
        reader.finish();
        EXPECT_EQ(reader.headerSkipped(), c.headerLine != 0) << c.name;
        EXPECT_EQ(reader.headerLine(), c.headerLine) << c.name;
        std::vector<Row> rows;
        for (const SystemRow &row : reader.rows()) rows.push_back(rowOf(row));
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// The shape of rows each split by its own rule, as a paste splits them.
TEST(SystemReader, TheShapeOfTheRows) {
    using P = SystemShape::Problem;
    struct Case {
        const char *name;
        std::vector<std::string> rows;
        std::vector<std::vector<std::string_view>> cells;
        P problem = P::None;
        std::int64_t line = 0;
        // The cells in the row at fault and those in the first row, which sets the measure.
        // WrongSquare blames no single row, so its line and found stay 0 and only firstCount is
        // filled.
        std::size_t found = 0, firstCount = 0;
    } cases[] = {
        {"runs of blanks", {"1  2 3", " 4 5\f\v6 "}, {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"a tab in one line leaves the others", {"1  2 3", "4\t5\t6"}, {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"a stray tab splits its own line", {"1 2 3", "4 5\t6"}, {}, P::Ragged, 2, 2, 3},
        {"tabs keep empty cells", {"1\t\t3", " 4 \t5\t 6"}, {{"1", "", "3"}, {"4", "5", "6"}}},
        {"semicolons, blanks and tabs mixed", {"1;2;3", "4 5 6"}, {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"a semicolon where a blank was meant", {"1;2 3", "4 5 6"}, {}, P::Ragged, 2, 3, 2},
        {"the first line sets the count", {"1 2 3", "4 5 6 7", "8 9"}, {}, P::Ragged, 2, 4, 3},
        {"a junk last line", {"1 1 6", "1 2 11", "end"}, {}, P::Ragged, 3, 1, 3},
        {"one row too many", {"1 2", "3 4"}, {}, P::WrongSquare, 0, 0, 2},
        {"one row too few", {"1 2 3 4", "5 6 7 8"}, {}, P::WrongSquare, 0, 0, 4},
        {"wide rows counted past the split", {"1 2 3 4 5", "1 2 3 4 5 6 7 8"}, {}, P::Ragged, 2, 8, 5},
        {"a wide row after a good one", {"1 2 3", "1 2 3 4 5 6 7 8"}, {}, P::Ragged, 2, 8, 3},
        {"no rows", {}, {}, P::NoRows},
    };
    for (const Case &c : cases) {
        std::vector<std::vector<std::string_view>> split;
        // The cells are views into the strings of the case, so the row is taken by reference; a
        // copy would be gone before the views are used.
        for (const std::string &row : c.rows) split.push_back(splitCells(row, cellSplitOf(row)));
        std::vector<SystemRow> rows;
        for (std::size_t i = 0; i < c.rows.size(); ++i) rows.push_back({std::int64_t(i) + 1, split[i]});
        // Starts with a stray entry to show that shapeOf empties the vector itself: on success it
        // holds the cells alone, on a problem nothing.
        std::vector<std::string_view> flat{"left over"};
        const SystemShape shape = shapeOf(rows, &flat);
        const SystemShape counted = shapeOf(rows);
        EXPECT_EQ(shape.problem, c.problem) << c.name;
        EXPECT_EQ(shape.rowCount, c.rows.size()) << c.name;
        // The shape must not depend on whether the cells are collected. The ties compare all six
        // fields at once, also for the problems whose fields are not checked one by one below.
        EXPECT_EQ(std::tie(counted.problem, counted.line, counted.found, counted.firstLine, counted.firstCount,
                           counted.rowCount),
                  std::tie(shape.problem, shape.line, shape.found, shape.firstLine, shape.firstCount, shape.rowCount))
            << c.name;
        if (c.problem == P::None) {
            EXPECT_EQ(split, c.cells) << c.name;
            std::vector<std::string_view> joined;
            // The flat list is row after row, so two rows of three cells give six entries with the
            // second row starting at index 3.
            for (const auto &row : c.cells) joined.insert(joined.end(), row.begin(), row.end());
            EXPECT_EQ(flat, joined) << c.name;
        } else {
            EXPECT_TRUE(flat.empty()) << c.name;
        }
        // With no rows at all there is no first row to measure by, so these fields are checked
        // only for the two problems that have one.
        if (c.problem == P::Ragged || c.problem == P::WrongSquare) {
            EXPECT_EQ(shape.line, c.line) << c.name;
            EXPECT_EQ(shape.found, c.found) << c.name;
            EXPECT_EQ(shape.firstLine, 1) << c.name;
            EXPECT_EQ(shape.firstCount, c.firstCount) << c.name;
        }
    }
}

} // namespace
} // namespace gauss::cli
