// Reading whole files: the encoding, the one rule of the file, the cells.
#include "textio/blocktextfile.h"

#include "tests/support/filecases.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace gauss {
namespace {

using Cells = std::vector<std::vector<std::string>>;
using testing::fileUtf16;

// One file as raw bytes, the locale's mark it is read with, and everything the reader must report
// for it: the rule, the header and the data cells.
struct Case {
    const char *name;
    std::string bytes;
    // The locale's mark settles the reading only of a file that can be read two ways. The same
    // bytes "1,5\n3,4\n" stand in the table twice, giving two cells a row with '.' and one with
    // ','.
    char localeMark;
    CellSplit dialect;
    // The mark found in the file, not the locale's. It is 0 when no number holds a mark, when both
    // marks occur ("1.5 2,5"), or when the only cell with a mark is no number ("1,2.3").
    char mark;
    // True only for the two rows where the locale decided between two possible readings.
    bool byLocale;
    std::string header; // in UTF-8
    // Data rows only: the header, comments and lines of nothing but separators leave no row here,
    // while an empty cell inside a row stays as "".
    Cells cells;
};

// Runs each row through readFileCells and compares the dialect, mark, header and cells together,
// since a wrong choice of dialect changes all the others.
TEST(FileCells, DialectMarkQuotesHeaderAndEncoding) {
    using D = CellSplit;
    const Case cases[] = {
        // name, bytes, locale mark, dialect, file mark, by locale, header, cells
        {"comma CSV, dot decimals",
         "x1,x2,x3,b\n2.5,1,-1,8\n",
         '.',
         D::Commas,
         '.',
         false,
         "x1,x2,x3,b",
         {{"2.5", "1", "-1", "8"}}},
        {"comma CSV whatever the locale",
         "2.5,1\n3,4.25\n",
         ',',
         D::Commas,
         '.',
         false,
         "",
         {{"2.5", "1"}, {"3", "4.25"}}},
        {"blanks after commas", "1, 2, 3\n", ',', D::Commas, 0, false, "", {{"1", "2", "3"}}},
        // The lab reads fractions: a first line of them is data, not a header.
        {"fractions in the first line", "1/1 1/2 1\n1/2 1/3 2\n", '.', D::Blanks, 0, false, "",
         {{"1/1", "1/2", "1"}, {"1/2", "1/3", "2"}}},
        {"a fraction among words", "x 1/2 b\n1 2 3\n", '.', D::Blanks, 0, false, "", {{"x", "1/2", "b"}, {"1", "2", "3"}}},
        {"quoted decimal commas",
         "\"x\",\"y\"\n\"1,5\",\"2\"\n",
         '.',
         D::Commas,
         ',',
         false,
         "\"x\",\"y\"",
         {{"1,5", "2"}}},
        {"escaped quote, empty cells",
         "1,\"a\"\"b\",,\" 2 \"\n",
         '.',
         D::Commas,
         0,
         false,
         "",
         {{"1", "a\"b", "", "2"}}},
        {"quote never closed", "1,\"2,3\n", '.', D::Commas, 0, false, "", {{"1", "\"2,3"}}},
        {"what follows a closing quote",
         "\"1\"  ,\"2\"x ,\"\",\"\"\"a\" ,\" 3\"  \n",
         '.',
         D::Commas,
         0,
         false,
         "",
         {{"1", "2x", "", "\"a", "3"}}},
        // Two commas in a line make no number with a decimal comma: cells, in either locale.
        {"integers, locale dot", "1,5,2\n3,4,5\n", '.', D::Commas, 0, false, "", {{"1", "5", "2"}, {"3", "4", "5"}}},
        {"integers, locale comma", "1,5,2\n3,4\n", ',', D::Commas, 0, false, "", {{"1", "5", "2"}, {"3", "4"}}},
        // One comma a line: a decimal comma or two cells, the locale decides.
        {"one comma a line, locale dot", "1,5\n3,4\n", '.', D::Commas, 0, true, "", {{"1", "5"}, {"3", "4"}}},
        {"one comma a line, locale comma", "1,5\n3,4\n", ',', D::Blanks, ',', true, "", {{"1,5"}, {"3,4"}}},
        // Spreadsheets end lines with an empty column: no cell, and no sign of the rule.
        {"trailing semicolons", "1;2;3;\n;;;\n4;5;6;\n", '.', D::Semicolons, 0, false, "",
         {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"a semicolon only at the ends", "1 2 3;\n4 5 6;\n", '.', D::Blanks, 0, false, "", {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"trailing tabs over commas", "1,1,3\t\n1,-1,1\t\t\n", ',', D::Commas, 0, false, "", {{"1", "1", "3"}, {"1", "-1", "1"}}},
        {"trailing commas", "0.5,1,2,\n,,,\n1,-1,1,,\n", '.', D::Commas, '.', false, "", {{"0.5", "1", "2"}, {"1", "-1", "1"}}},
        {"blanks with decimal commas",
         "1,5 2,5 3\n4 5 6,25\n",
         '.',
         D::Blanks,
         ',',
         false,
         "",
         {{"1,5", "2,5", "3"}, {"4", "5", "6,25"}}},
        {"a comma in some lines only",
         "1 2 3\n1,5 2 3\n",
         '.',
         D::Blanks,
         ',',
         false,
         "",
         {{"1", "2", "3"}, {"1,5", "2", "3"}}},
        {"a typo with a comma", "1 2\n1,2.3 4\n", '.', D::Blanks, 0, false, "", {{"1", "2"}, {"1,2.3", "4"}}},
        {"semicolons, decimal commas", "a;b\n1,5;2\n", '.', D::Semicolons, ',', false, "a;b", {{"1,5", "2"}}},
        {"semicolons, dots", "1.5;2\n", ',', D::Semicolons, '.', false, "", {{"1.5", "2"}}},
        {"one tab rules the file", "1 2\t3\n4\t5\n", '.', D::Tabs, 0, false, "", {{"1 2", "3"}, {"4", "5"}}},
        {"tab empties kept", "1\t\t3\n", '.', D::Tabs, 0, false, "", {{"1", "", "3"}}},
        {"both marks: none", "1.5 2,5\n", '.', D::Blanks, 0, false, "", {{"1.5", "2,5"}}},
        {"skipped lines, CRLF", "# note\r\n\r\n1 2\r\n", '.', D::Blanks, 0, false, "", {{"1", "2"}}},
        {"minus sign",
         "\xE2\x88\x92"
         "1,2.5\n",
         '.',
         D::Commas,
         '.',
         false,
         "",
         {{"-1", "2.5"}}},
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "1;2\n",
         '.',
         D::Semicolons,
         0,
         false,
         "",
         {{"1", "2"}}},
        {"UTF-16 LE, Excel's text", fileUtf16("х\tу\n1,5\t2\n", false), '.', D::Tabs, ',', false, "х\tу", {{"1,5", "2"}}},
        {"UTF-16 BE", fileUtf16("1 2\n", true), '.', D::Blanks, 0, false, "", {{"1", "2"}}},
        {"Windows-1251 header",
         "\xF5\x31;\xF5\x32;b\n1;2;3\n",
         '.',
         D::Semicolons,
         0,
         false,
         "х1;х2;b",
         {{"1", "2", "3"}}},
    };
    for (const Case &c : cases) {
        // The checks below go on after a failure, so the trace names the row that each message
        // belongs to.
        SCOPED_TRACE(c.name);
        const FileCells file = readFileCells(c.bytes, c.localeMark);
        // A file refused as no text would also differ in rule and cells. This check tells that
        // cause apart from a wrong split.
        EXPECT_NE(file.encoding, TextEncoding::NotText);
        EXPECT_EQ(file.rule.dialect, c.dialect);
        EXPECT_EQ(file.rule.decimalMark, c.mark);
        EXPECT_EQ(file.rule.byLocale, c.byLocale);
        EXPECT_EQ(file.header, c.header);
        Cells cells;
        for (const FileRow &row : file.rows) {
            // The reader hands out views. They are copied into strings because the expected cells
            // are strings and the two vectors must be of one type to be compared.
            const std::vector<std::string_view> views = file.cells(row);
            cells.emplace_back(views.begin(), views.end());
        }
        EXPECT_EQ(cells, c.cells);
    }
}

// The files of the window's and gauss-solve's table, as the reader they share
// reads them: the rule, header, rows and cells each runner then shows.
TEST(FileCells, FilesAsProgramsWriteThem) {
    // Each file is read under both locale marks, so a case with a single reading also proves that
    // the locale has no influence on it.
    for (const testing::FileCase &c : testing::fileCases()) {
        // This case carries empty bytes, which are valid UTF-8 text, so without the skip the
        // NotText check below would fail.
        if (c.executable) continue; // the runners read it from disk
        for (const char mark : {'.', ','}) {
            SCOPED_TRACE(std::string(c.name) + ", locale mark " + mark);
            const FileCells file = readFileCells(c.bytes, mark);
            // An empty optional means the bytes are no text. The branch must end in continue,
            // because readingFor dereferences read and would have nothing to return.
            if (!c.read) {
                EXPECT_EQ(file.encoding, TextEncoding::NotText);
                EXPECT_TRUE(file.rows.empty());
                EXPECT_EQ(file.notText.line, c.notText.line);
                EXPECT_EQ(notTextText(file.notText), c.notText.what);
                continue;
            }
            // Gives withComma for ',' if the case has one, otherwise the common reading.
            // "1,5\n2,5\n" is thus expected as two cells a row, then as one.
            const testing::FileReading &read = c.readingFor(mark);
            EXPECT_NE(file.encoding, TextEncoding::NotText);
            // CellSplit and FileSplit are separate enums and are compared by number, so their
            // members must stay in the same order: reordering one alone breaks this check.
            EXPECT_EQ(int(file.rule.dialect), int(read.split));
            EXPECT_EQ(file.rule.decimalMark, read.mark);
            EXPECT_EQ(file.rule.byLocale, read.byLocale);
            EXPECT_EQ(file.headerLine, read.headerLine);
            EXPECT_EQ(file.header, read.headerText);
            Cells cells;
            std::vector<int> lines;
            for (const FileRow &row : file.rows) {
                const std::vector<std::string_view> views = file.cells(row);
                cells.emplace_back(views.begin(), views.end());
                lines.push_back(int(row.line));
            }
            EXPECT_EQ(cells, read.cells);
            EXPECT_EQ(lines, read.lines);
        }
    }
}

TEST(FileCells, RowsKeepTheirLines) {
    const FileCells file = readFileCells("# c\nx y\n\n1 2\n3 4", '.');
    EXPECT_EQ(file.headerLine, 2);
    ASSERT_EQ(file.rows.size(), 2u);
    EXPECT_EQ(file.rows[0].line, 4);
    EXPECT_EQ(file.rows[1].line, 5);
}

TEST(FileCells, EncodingDecision) {
    struct Row {
        const char *name;
        std::string bytes;
        TextEncoding expected;
    };
    using E = TextEncoding;
    // Bytes that break UTF-8 fall back to Windows-1251: a lead byte with nothing after it, or C0
    // B1, an overlong form of '1'. After a UTF-8 mark there is no such fallback. Strings holding a
    // NUL are built with their length, as a plain literal would end at it.
    const Row rows[] = {
        {"empty", "", E::Utf8},
        {"ASCII", "1 2\n", E::Utf8},
        {"UTF-8 Cyrillic", "х 1\n", E::Utf8},
        {"UTF-8 with mark", "\xEF\xBB\xBF" "1", E::Utf8},
        {"Windows-1251", "\xF5 1\n", E::Windows1251},
        {"cut UTF-8 at the end", "1 \xD1", E::Windows1251},
        {"overlong UTF-8", "\xC0\xB1", E::Windows1251},
        {"UTF-8 mark, then not UTF-8", "\xEF\xBB\xBF\xF5", E::NotText},
        {"byte 98 of no Windows-1251 character", "\xF5\x98", E::NotText},
        {"UTF-16 LE", std::string("\xFF\xFE" "1\0", 4), E::Utf16LE},
        {"UTF-16 BE", std::string("\xFE\xFF\0" "1", 4), E::Utf16BE},
        {"UTF-16, odd length", "\xFF\xFE" "1", E::NotText},
        {"NUL", std::string("1\0 2", 4), E::NotText},
        {"gzip", "\x1F\x8B\x08\x00", E::NotText},
        {"ELF", std::string("\x7F" "ELF\x02\x01\x01\0", 8), E::NotText},
        {"escape", "1\x1B[31m", E::NotText},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(textEncodingOf(row.bytes), row.expected) << row.name;
        // Fed a byte at a time, the same.
        EncodingScan scan;
        // Every mark, multi-byte character and UTF-16 unit is cut between two feeds here, so the
        // scan has to carry its state over. Each row needs a fresh scan for the same reason.
        for (const char c : row.bytes) scan.feed(std::string_view(&c, 1));
        EXPECT_EQ(scan.result(), row.expected) << row.name;
    }
}

TEST(FileCells, UndecodableUtf16IsNotText) {
    // A lone high surrogate, and a NUL character.
    for (const std::string &bytes : {std::string("\xFF\xFE\x00\xD8" "1\0", 6), std::string("\xFF\xFE" "1\0\0\0", 6)}) {
        // The reader as a whole must refuse these bytes, and decodeText must fail on its own under
        // whatever encoding textEncodingOf names.
        EXPECT_EQ(readFileCells(bytes, '.').encoding, TextEncoding::NotText);
        std::string text;
        EXPECT_FALSE(decodeText(bytes, textEncodingOf(bytes), text));
    }
}

// UTF-16 decodes in runs of ASCII and runs of the rest: what lies on their
// borders decodes as in one piece, in either byte order.
TEST(FileCells, Utf16RunsDecodeWhole) {
    // The units are kept as numbers and turned into bytes in the loop, so one row serves both byte
    // orders.
    struct Row {
        const char *name;
        std::vector<unsigned> units; // after the byte order mark
        const char *utf8;            // nullptr: not decoded
    };
    // The pair D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = U+1F600. Only the first FEFF is taken
    // off as the byte order mark; a later one is a character of the text.
    const Row rows[] = {
        {"ASCII, Cyrillic, ASCII", {'1', ' ', 0x0445, 0x0443, ' ', '2'}, "1 \u0445\u0443 2"},
        {"a pair between ASCII", {'a', 0xD83D, 0xDE00, 'b'}, "a\U0001F600b"},
        {"a pair last", {'a', 0xD83D, 0xDE00}, "a\U0001F600"},
        {"a second mark stays", {'1', 0xFEFF, '2'}, "1\uFEFF2"},
        {"a high surrogate before ASCII", {0xD83D, 'a'}, nullptr},
        {"a high surrogate last", {'a', 0xD83D}, nullptr},
        {"a lone low surrogate", {'a', 0xDE00, 'b'}, nullptr},
        {"NUL after Cyrillic", {0x0445, 0}, nullptr},
        {"escape among ASCII", {'1', 0x1B, '2'}, nullptr},
    };
    for (const Row &row : rows) {
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (bigEndian ? ", BE" : ", LE"));
            std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
            for (const unsigned u : row.units) {
                // For 0x0445 this appends 04 45 in big-endian order and 45 04 in little-endian.
                bytes += char(bigEndian ? u >> 8 : u & 0xFF);
                bytes += char(bigEndian ? u & 0xFF : u >> 8);
            }
            std::string text;
            const bool decoded = decodeText(bytes, textEncodingOf(bytes), text);
            EXPECT_EQ(decoded, row.utf8 != nullptr);
            // The check above does not stop the test, so a row wrongly decoded gets here with a
            // null utf8, which must not be compared as a string.
            if (decoded && row.utf8) {
                EXPECT_EQ(text, row.utf8);
            }
        }
    }
}

// The scan and the UTF-16 decoder look at 16 bytes at a time: a byte or a
// unit at any place, on either side of the edges of those blocks and of the
// plain range (tab to CR, space to '~'), is read as alone.
TEST(FileCells, AnyPlaceDecidesTheSame) {
    using E = TextEncoding;
    // Values on both sides of each edge: 08 and 0E lie just outside tab to CR, 1F and 7F just
    // outside space to '~'. The last two are a whole UTF-8 character and a byte that is only
    // Windows-1251.
    const struct {
        std::string bytes;
        TextEncoding expected;
    } bytes[] = {
        {std::string(1, '\0'), E::NotText},
        {"\x08", E::NotText},
        {"\t", E::Utf8},
        {"\r", E::Utf8},
        {"\x0E", E::NotText},
        {"\x1F", E::NotText},
        {" ", E::Utf8},
        {"~", E::Utf8},
        {"\x7F", E::NotText},
        {"\xD1\x85", E::Utf8},
        {"\xF5", E::Windows1251},
    };
    for (const auto &b : bytes) {
        for (std::size_t at = 0; at <= 40; ++at) {
            // The digits around the bytes always add up to 40. At 15 the two-byte character has
            // its halves at offsets 15 and 16, across a block edge; at 40 it ends the text.
            const std::string text = std::string(at, '1') + b.bytes + std::string(40 - at, '2');
            // The cast through unsigned char prints F5 as 245 even where char is signed.
            EXPECT_EQ(textEncodingOf(text), b.expected) << at << ": " << int(static_cast<unsigned char>(b.bytes[0]));
        }
    }

    // Each unit as UTF-8; none for one that stops the decoding.
    const struct {
        unsigned unit;
        const char *utf8;
    } units[] = {
        {0x00, nullptr},    {0x08, nullptr},    {0x09, "\t"},       {0x0D, "\r"},       {0x0E, nullptr},
        {0x1F, nullptr},    {0x20, " "},        {0x7E, "~"},        {0x7F, nullptr},    {0x80, "\u0080"},
        {0xA0, "\u00A0"},   {0x0120, "\u0120"}, {0x0445, "\u0445"}, {0x2009, "\u2009"}, {0x2212, "\u2212"},
        {0x7E7E, "\u7E7E"}, {0x8FD9, "\u8FD9"}, {0xFF0C, "\uFF0C"},
    };
    for (const auto &u : units) {
        for (const bool bigEndian : {false, true}) {
            // Sixteen bytes hold eight units, so 25 places put the unit at every position within a
            // block and in more than one block.
            for (std::size_t at = 0; at <= 24; ++at) {
                std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
                std::string expected;
                for (std::size_t i = 0; i <= 24; ++i) {
                    const unsigned unit = i == at ? u.unit : '0' + unsigned(i % 10);
                    bytes += char(bigEndian ? unit >> 8 : unit & 0xFF);
                    bytes += char(bigEndian ? unit & 0xFF : unit >> 8);
                    // A unit that must stop the decoding adds nothing here; the expected text is
                    // not compared in that case.
                    expected += i == at ? std::string(u.utf8 ? u.utf8 : "") : std::string(1, char('0' + i % 10));
                }
                std::string text;
                const bool decoded = decodeText(bytes, textEncodingOf(bytes), text);
                EXPECT_EQ(decoded, u.utf8 != nullptr) << std::hex << u.unit << std::dec << " at " << at;
                if (decoded) {
                    EXPECT_EQ(text, expected) << std::hex << u.unit << std::dec << " at " << at;
                }
            }
        }
    }
}

TEST(FileCells, ChangeDecimalMarkTouchesNumbersOnly) {
    // With 40 digits the comma stands at the very start of one long cell and at offset 40 of the
    // other. The strings are named so that the views expected below have something to point at.
    const std::string digits(40, '7'), leading = "." + digits, trailing = digits + ".1";
    FileCells file =
        readFileCells("1,5;a,b;2;-1,5;+,5;1,5E3;1,5e-3; 3,5;1,2,3;," + digits + ";" + digits + ",1;-\n", '.');
    // Stops the test at once, since the count below makes sense only if the file was read with a
    // decimal comma.
    ASSERT_EQ(file.rule.decimalMark, ',');
    // Eight of the twelve cells are numbers with a comma. "a,b" and "1,2,3" hold commas but are no
    // numbers, and "2" and "-" have none to change.
    EXPECT_EQ(changeDecimalMark(file, '.'), 8u);
    EXPECT_EQ(file.cells(file.rows[0]),
              (std::vector<std::string_view>{"1.5", "a,b", "2", "-1.5", "+.5", "1.5E3", "1.5e-3", "3.5", "1,2,3",
                                             leading, trailing, "-"}));
    EXPECT_EQ(file.rule.decimalMark, '.');
    // The first call also moved the rule's mark to '.', so a second one finds nothing left to
    // change.
    EXPECT_EQ(changeDecimalMark(file, '.'), 0u);
}

// The fields are the dialect, whether the locale decided, and the mark. With mark 0 the text
// leaves out the decimal part, and a choice made by the locale is not mentioned.
TEST(FileCells, RuleText) {
    EXPECT_EQ(fileRuleText({CellSplit::Commas, false, '.'}), "ячейки разделены запятыми, десятичный разделитель «.»");
    EXPECT_EQ(fileRuleText({CellSplit::Blanks, true, 0}), "ячейки разделены пробелами");
}

} // namespace
} // namespace gauss
