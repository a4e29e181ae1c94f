// Files of a system as spreadsheets and other programs write them, and what
// the one file reader must make of each: the window's «Открыть…» and
// gauss-solve run this same table, each turning a row into what it shows.
// Plain C++, for the Qt-free tests as well as the window's.
#ifndef GAUSS_TESTS_SUPPORT_FILECASES_H
#define GAUSS_TESTS_SUPPORT_FILECASES_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gauss::testing {

// What every system below solves to, whatever the file's dialect, mark or
// encoding: mostly 0.5 x1 + x2 = 2, x1 - x2 = 1.
inline constexpr const char *kFileSystemSolved = "x2=1\nx1=2\n";

// How the file's lines split into cells, in the order of the reader's CellSplit.
enum class FileSplit { Tabs, Semicolons, Blanks, Commas };

// A cell of the file: its physical line (from 1), its place in the line
// (from 1) and its text.
struct FileCell {
    int line = 0; // 0: none
    int cell = 0;
    std::string text;
};

// What a reader makes of a text file.
struct FileReading {
    using Cells = std::vector<std::vector<std::string>>;

    FileReading(FileSplit split, char mark, Cells cells, std::vector<int> lines)
        : split(split), mark(mark), cells(std::move(cells)), lines(std::move(lines)) {}
    // The same, a header skipped at line.
    FileReading header(int line, std::string text) const {
        FileReading read = *this;
        read.headerLine = line;
        read.headerText = std::move(text);
        return read;
    }
    // The same, its first cell that is no number the one given.
    FileReading noNumberAt(int line, int cell, std::string text) const {
        FileReading read = *this;
        read.notANumber = {line, cell, std::move(text)};
        return read;
    }
    // The same, read two ways and chosen by the locale's mark.
    FileReading byLocaleMark() const {
        FileReading read = *this;
        read.byLocale = true;
        return read;
    }

    FileSplit split;
    char mark; // the decimal mark of the file's numbers: '.', ',', or 0 for none or both
    // The cells as read, row after row, with the file's own mark (only
    // numbers hold it) and U+2212 already '-'.
    Cells cells;
    std::vector<int> lines; // each row's physical line
    int headerLine = 0;     // the header line skipped; 0 when none
    std::string headerText; // its text, in UTF-8
    // The first cell that is no number, in the file as in the grid it opens
    // into; none when every cell is one.
    FileCell notANumber;
    bool byLocale = false;

    // Whether each of the n rows holds n + 1 cells.
    bool isSquare() const {
        if (cells.empty()) return false;
        for (const std::vector<std::string> &row : cells)
            if (row.size() != cells.size() + 1) return false;
        return true;
    }
    // A system: square, and every cell a number.
    bool isSystem() const { return isSquare() && notANumber.line == 0; }
    // The row of line, from 0.
    int rowOf(int line) const {
        for (std::size_t r = 0; r < lines.size(); ++r)
            if (lines[r] == line) return int(r);
        return -1;
    }
};

// Where a reader finds that bytes are no text: the line, and the words
// after it for the byte or UTF-16 unit there.
struct NotTextAt {
    int line = 0;
    std::string what; // «управляющий байт 0x1F со смещением 0»
};

struct FileCase {
    // A text file read alike with either mark; or with the locale's ','
    // as withComma.
    FileCase(const char *name, std::string bytes, FileReading read, std::optional<FileReading> withComma = std::nullopt)
        : name(name), bytes(std::move(bytes)), read(std::move(read)), withComma(std::move(withComma)) {}
    // Bytes that are no text, as the place named says.
    FileCase(const char *name, std::string bytes, NotTextAt notText)
        : name(name), bytes(std::move(bytes)), notText(std::move(notText)) {}

    const char *name;
    std::string bytes;
    std::optional<FileReading> read;      // none: not text at all
    std::optional<FileReading> withComma; // when the locale's ',' reads it otherwise than '.'
    NotTextAt notText;                    // when not text
    bool executable = false;              // not bytes but the gauss-solve binary

    const FileReading &readingFor(char localeMark) const { return localeMark == ',' && withComma ? *withComma : *read; }
};

// UTF-8 text of characters below U+10000 as UTF-16 with its byte order mark.
inline std::string fileUtf16(std::string_view utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        unsigned code;
        if (c < 0x80) code = c, i += 1;
        else if (c < 0xE0) code = (c & 0x1Fu) << 6 | (utf8[i + 1] & 0x3F), i += 2;
        else code = (c & 0x0Fu) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F), i += 3;
        const char high = char(code >> 8), low = char(code & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

// UTF-8 text of ASCII and the letters А to я as Windows-1251.
inline std::string fileWindows1251(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        const unsigned code = (c & 0x1Fu) << 6 | (utf8[i + 1] & 0x3F);
        out += char(0xC0 + (code - 0x410));
        i += 2;
    }
    return out;
}

inline std::vector<FileCase> fileCases() {
    using S = FileSplit;
    using R = FileReading;
    const R::Cells dots = {{"0.5", "1", "2"}, {"1", "-1", "1"}};
    const R::Cells commas = {{"0,5", "1", "2"}, {"1", "-1", "1"}};
    // As Excel saves «Unicode text»: tabs, CR LF, a decimal comma, U+2212.
    const std::string excel = "0,5\t1\t2\r\n1\t\xE2\x88\x92"
                              "1\t1\r\n";
    const std::string cp1251Header = "Коэф. 1;Коэф. 2;Свободный член";
    FileCase executable("an executable", "", {1, "управляющий байт 0x7F со смещением 0"});
    executable.executable = true;
    // clang-format off
    return {
        // name, bytes, reading: split, file's mark, cells, lines; .header(line, text),
        // .noNumberAt(line, cell, text), .byLocaleMark()

        // dialect and decimal mark
        {"tabs, dots", "0.5\t1\t2\n1\t-1\t1\n", R(S::Tabs, '.', dots, {1, 2})},
        {"tabs, decimal commas", "0,5\t1\t2\n1\t-1\t1\n", R(S::Tabs, ',', commas, {1, 2})},
        {"semicolons, decimal commas", "0,5;1;2\n1;-1;1\n", R(S::Semicolons, ',', commas, {1, 2})},
        {"semicolons, dots", "0.5;1;2\n1;-1;1\n", R(S::Semicolons, '.', dots, {1, 2})},
        {"comma CSV, dot decimals, a header", "x1,x2,b\n0.5,1,2\n1,-1,1\n",
         R(S::Commas, '.', dots, {2, 3}).header(1, "x1,x2,b")},
        {"comma CSV, blanks after commas, CR LF", "0.5, 1, 2\r\n1, -1, 1\r\n", R(S::Commas, '.', dots, {1, 2})},
        {"quoted decimal commas", "\"0,5\",\"1\",\"2\"\n1,\"-1\",1\n", R(S::Commas, ',', commas, {1, 2})},
        {"a quoted header, dot decimals", "\"x1\",\"x2\",\"b\"\n0.5,2,3\n1,-1,1\n",
         R(S::Commas, '.', {{"0.5", "2", "3"}, {"1", "-1", "1"}}, {2, 3}).header(1, "\"x1\",\"x2\",\"b\"")},
        {"doubled quotes in a quoted header",
         "\"x \"\"one\"\"\",\"x \"\"two\"\"\",\"b\"\n\"0,5\",\"1\",\"2\"\n\"1\",\"-1\",\"1\"\n",
         R(S::Commas, ',', commas, {2, 3}).header(1, "\"x \"\"one\"\"\",\"x \"\"two\"\"\",\"b\"")},
        {"blanks, decimal commas", "0,5 1 2\n1 -1 1\n", R(S::Blanks, ',', commas, {1, 2})},
        {"blanks, dots", "0.5  1 2\n1 -1   1\n", R(S::Blanks, '.', dots, {1, 2})},
        // Integers between two commas are no decimal: cells at commas in either locale.
        {"integers between commas", "1,1,3\n1,-1,1\n", R(S::Commas, 0, {{"1", "1", "3"}, {"1", "-1", "1"}}, {1, 2})},
        {"integers between commas, the first line not a header", "1,1,3\n1,-1,1\n1,2,3\n",
         R(S::Commas, 0, {{"1", "1", "3"}, {"1", "-1", "1"}, {"1", "2", "3"}}, {1, 2, 3})},
        // One integer, a comma and one integer a line read two ways: the locale's mark decides.
        {"one comma a line", "1,5\n2,5\n", R(S::Commas, 0, {{"1", "5"}, {"2", "5"}}, {1, 2}).byLocaleMark(),
         R(S::Blanks, ',', {{"1,5"}, {"2,5"}}, {1, 2}).byLocaleMark()},
        // Spreadsheets' empty last column and empty rows
        {"Excel's semicolons, an empty last column and rows", "0,5;1;2;\r\n;;;\r\n1;-1;1;\r\n;;;\r\n",
         R(S::Semicolons, ',', commas, {1, 3})},
        {"tabs, an empty last column and row", "0.5\t1\t2\t\n1\t-1\t1\t\n\t\t\t\n", R(S::Tabs, '.', dots, {1, 2})},
        {"blanks, a semicolon ending each line", "0.5 1 2;\n1 -1 1;\n", R(S::Blanks, '.', dots, {1, 2})},
        {"comma CSV, an empty last column and row", "0.5,1,2,\n1,-1,1,\n,,,\n", R(S::Commas, '.', dots, {1, 2})},
        {"integers between commas, a semicolon ending each line", "1,1,3;\n1,-1,1;\n",
         R(S::Commas, 0, {{"1", "1", "3"}, {"1", "-1", "1"}}, {1, 2})},
        // A tab or semicolon that only ends a line is no sign of the rule, and a
        // line without the rule's separator splits at blanks.
        {"blanks, a tab ending one line", "0.5 1 2\t\n1 -1 1\n", R(S::Blanks, '.', dots, {1, 2})},
        {"tabs, one line in blanks ending in a tab", "0.5\t1\t2\n1 -1 1\t\n", R(S::Tabs, '.', dots, {1, 2})},
        {"blanks, one line written with semicolons", "0.5 1 2\n1;-1;1\n", R(S::Semicolons, '.', dots, {1, 2})},
        {"tabs, one line written with blanks", "0,5\t1\t2\n1 -1 1\n", R(S::Tabs, ',', commas, {1, 2})},
        // lines that hold no data
        {"comments, blank lines, CR LF, a trailing blank line",
         "# the system\r\n\r\n0.5 1 2\r\n   # the second equation\r\n \t \r\n1 -1 1\r\n\r\n",
         R(S::Blanks, '.', dots, {3, 6})},
        {"a header after a comment", "# saved by hand\nx1;x2;b\n0,5;1;2\n1;-1;1\n",
         R(S::Semicolons, ',', commas, {3, 4}).header(2, "x1;x2;b")},

        // encodings
        {"UTF-8, Excel's text", excel, R(S::Tabs, ',', commas, {1, 2})},
        {"UTF-8 with its mark, Excel's text", "\xEF\xBB\xBF" + excel, R(S::Tabs, ',', commas, {1, 2})},
        {"UTF-8 with its mark, comma CSV", "\xEF\xBB\xBF" "0.5,1,2\n1,-1,1\n", R(S::Commas, '.', dots, {1, 2})},
        {"UTF-16 LE with its mark, Excel's text", fileUtf16(excel, false), R(S::Tabs, ',', commas, {1, 2})},
        {"UTF-16 LE with its mark, a Cyrillic header", fileUtf16("х1\tх2\tb\r\n" + excel, false),
         R(S::Tabs, ',', commas, {2, 3}).header(1, "х1\tх2\tb")},
        {"UTF-16 BE with its mark, Excel's text", fileUtf16(excel, true), R(S::Tabs, ',', commas, {1, 2})},
        {"UTF-16 BE with its mark, blanks", fileUtf16("0.5 1 2\n1 -1 1\n", true), R(S::Blanks, '.', dots, {1, 2})},
        {"Windows-1251, a Cyrillic header", fileWindows1251(cp1251Header + "\n0,5;1;2\n1;-1;1\n"),
         R(S::Semicolons, ',', commas, {2, 3}).header(1, cp1251Header)},
        {"Windows-1251 in a cell", fileWindows1251("1 2 3\n4 Ж 6\n"),
         R(S::Blanks, 0, {{"1", "2", "3"}, {"4", "Ж", "6"}}, {1, 2}).noNumberAt(2, 2, "Ж")},

        // A DOS text may end in one Ctrl-Z.
        {"a DOS text's Ctrl-Z after the last line", "0.5 1 2\r\n1 -1 1\r\n\x1A", R(S::Blanks, '.', dots, {1, 2})},
        {"a DOS text's Ctrl-Z after the last number", "0.5 1 2\r\n1 -1 1\x1A", R(S::Blanks, '.', dots, {1, 2})},
        {"Windows-1251 ending in Ctrl-Z", fileWindows1251(cp1251Header + "\n0,5;1;2\n1;-1;1\n") + "\x1A",
         R(S::Semicolons, ',', commas, {2, 3}).header(1, cp1251Header)},

        // not text: the first byte that makes it so, by its line and offset
        {"gzip", std::string("\x1F\x8B\x08\x00\x00\x00", 6), {1, "управляющий байт 0x1F со смещением 0"}},
        {"UTF-16 with a NUL", std::string("\xFF\xFE" "1\0\0\0", 6), {1, "управляющий знак U+0000 со смещением 4"}},
        {"a terminal escape in a cell", "0.5 1 2\n1 \x1B[31m-1 1\n", {2, "управляющий байт 0x1B со смещением 10"}},
        {"Ctrl-Z before the end", "0.5 1 2\n\x1A\n1 -1 1\n", {2, "управляющий байт 0x1A со смещением 8"}},
        {"two Ctrl-Z at the end", "0.5 1 2\r\n1 -1 1\r\n\x1A\x1A", {3, "управляющий байт 0x1A со смещением 17"}},
        {"a Latin-1 byte in UTF-8 with its mark", "\xEF\xBB\xBF" "0.5 1 2\n1 -1 1\n# caf\xE9\n",
         {3, "байт 0xE9 со смещением 23 нарушает UTF-8, хотя файл начинается с метки UTF-8"}},
        {"UTF-8 with its mark cut inside a character", "\xEF\xBB\xBF" "0.5 1 2\n1 -1 1 # \xE2\x88",
         {2, "байт 0xE2 со смещением 20 нарушает UTF-8, хотя файл начинается с метки UTF-8"}},
        {"neither UTF-8 nor Windows-1251", "0.5 1 2\n1 -1 1\n# \xE9\x98\n",
         {3, "байт 0x98 со смещением 18: текст не в UTF-8, а в Windows-1251 такого знака нет"}},
        {"UTF-16 with a lone surrogate", fileUtf16("0.5 1 2\r\n", false) + std::string("\x00\xD8" "1\0", 4),
         {2, "непарный суррогат UTF-16 0xD800 со смещением 20"}},
        {"UTF-16 of odd length", fileUtf16("0.5 1 2\n1 -1 1\n", true) + "1",
         {3, "лишний байт 0x31 со смещением 32: в UTF-16 число байтов чётное"}},
        executable,

        // what keeps lines from being a system
        {"an equation", "2x + y - z = 8\n-3x - y + 2z = -11\n-2x + y + 2z = -3\n",
         R(S::Blanks, 0,
           {{"2x", "+", "y", "-", "z", "=", "8"},
            {"-3x", "-", "y", "+", "2z", "=", "-11"},
            {"-2x", "+", "y", "+", "2z", "=", "-3"}},
           {1, 2, 3}).noNumberAt(1, 1, "2x")},
        {"a bar before b", "2 1 -1 | 8\n-3 -1 2 | -11\n-2 1 2 | -3\n",
         R(S::Blanks, 0, {{"2", "1", "-1", "|", "8"}, {"-3", "-1", "2", "|", "-11"}, {"-2", "1", "2", "|", "-3"}},
           {1, 2, 3}).noNumberAt(1, 4, "|")},
        {"a comma CSV row short", "x1,x2,x3,b\n2.5,1,-1,8\n",
         R(S::Commas, '.', {{"2.5", "1", "-1", "8"}}, {2}).header(1, "x1,x2,x3,b")},
        {"a row without its free term", "0,5;1;2\n1;-1\n", R(S::Semicolons, ',', {{"0,5", "1", "2"}, {"1", "-1"}}, {1, 2})},
    };
    // clang-format on
}

} // namespace gauss::testing

#endif // GAUSS_TESTS_SUPPORT_FILECASES_H
