// Files of a system as people have them: the encoding they were saved in and
// the one rule, for the whole file, by which their lines split into cells.
// The window's «Открыть…», a file dropped on the grid and gauss-solve read
// files through this, so that a file reads the same everywhere. Pasting from
// the clipboard keeps the rules of blocktext.h, each row by its own.
//
// The rule of a file, from the lines that hold data (blank and "#" lines and
// a first line without numbers left out):
//   a tab in some line            cells at tabs
//   else a semicolon in some line cells at semicolons
//   else a comma in every line    cells at commas, RFC 4180 quotes ("1,5" one
//                                 cell, "" a quote in it), dots the decimal
//                                 mark; blanks, as before, when each comma
//                                 stands inside a number ("1,5 2,5 3"); bare
//                                 integers between two or more commas
//                                 ("1,1,1,6") are cells, whatever the locale;
//                                 only when each line is one integer, a comma
//                                 and one integer ("2,5"), which both readings
//                                 fit, the locale's decimal mark decides: ","
//                                 blanks, "." commas
//   else                          cells at runs of blanks
// A tab, semicolon (or in a comma line a comma) that only ends a line is an
// empty last column as spreadsheets write it: neither a cell nor a sign of
// the rule; a line of nothing else (";;;") holds no data. A line without
// the tab or semicolon of its file's rule splits at blanks (lineSplit), so
// that one line written otherwise does not make every other line one cell.
#ifndef GAUSS_TEXTIO_BLOCKTEXTFILE_H
#define GAUSS_TEXTIO_BLOCKTEXTFILE_H

#include "textio/blocktext.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gauss {

// Which encoding a file's bytes are in.
enum class TextEncoding {
    Utf8,        // with or without a byte order mark
    Utf16LE,     // only with its byte order mark, FF FE
    Utf16BE,     // only with its byte order mark, FE FF
    Windows1251, // not valid UTF-8, and every byte a character of Windows-1251
    NotText,     // NUL or other control bytes (gzip, ELF, images), or no encoding above fits
};

// Counts lines as splitRows parts them: LF, CR LF and a lone CR each end one.
class LineCounter {
public:
    explicit LineCounter(std::int64_t line = 1) noexcept : line_(line) {}
    void feed(std::string_view bytes) noexcept;
    // The line, from 1, of the next byte to come (a byte that is no LF).
    std::int64_t line() const noexcept { return line_; }

private:
    std::int64_t line_;
    bool afterCr_ = false;
};

// The byte, or UTF-16 unit, that makes a file no text, and why.
struct NotTextPlace {
    enum class Why {
        Unknown,       // no place known
        Control,       // a control byte; in UTF-16 a control character
        BrokenUtf8,    // a byte that breaks UTF-8, in a file whose mark says UTF-8
        Undefined1251, // byte 0x98, in no character of Windows-1251, in a file not UTF-8
        OddUtf16,      // the last byte of UTF-16 of odd length
        LoneSurrogate, // a UTF-16 surrogate without its other half
    };
    Why why = Why::Unknown;
    std::uint64_t offset = 0; // of its first byte, from the file's start at 0
    unsigned value = 0;       // the byte, or the UTF-16 unit
    bool unit = false;        // value is a UTF-16 unit
    std::int64_t line = 0;    // its physical line from 1; 0 until known, -1 when it cannot be
};

// Russian words for the place, without its line: «управляющий байт 0x1B со
// смещением 118»; empty for Unknown.
std::string notTextText(const NotTextPlace &place);
// The same after its line: «в строке 3 управляющий байт 0x1B со смещением
// 118»; without the line when it is not known.
std::string notTextWhere(const NotTextPlace &place);

// The physical line, from 1, of the UTF-16 unit at offset in bytes (byte
// order mark included).
std::int64_t utf16LineAt(std::string_view bytes, std::size_t offset, bool bigEndian) noexcept;

// Decides the encoding of bytes fed in pieces of any size, in one pass: the
// same decision as for the whole text at once. One Ctrl-Z (0x1A) as the very
// last byte is the end of a DOS text, not a control byte.
class EncodingScan {
public:
    void feed(std::string_view bytes) noexcept;
    // Whether the bytes so far already make the text NotText (reading may stop).
    // Never for UTF-16, which only decoding checks.
    bool notText() const noexcept { return control_.why != NotTextPlace::Why::Unknown; }
    // Whether the bytes so far begin with a UTF-16 byte order mark.
    bool isUtf16() const noexcept;
    // The decision once every byte was fed. UTF-16 is NotText when its
    // length is odd; the rest of its check is decodeText's.
    TextEncoding result() const noexcept;
    // Whether the last byte fed is a Ctrl-Z that ends a DOS text: a reader
    // of a text leaves it out.
    bool dosEnd() const noexcept { return ctrlZ_ && !isUtf16(); }
    // What made result() NotText: its line as findLines gave it.
    NotTextPlace place() const noexcept;

    // Whether some place the scan may name still has no line.
    bool needsLines() const noexcept;
    // Gives the places among bytes, the input from offset on, their lines;
    // counter stands at bytes' first byte.
    void findLines(const LineCounter &counter, std::string_view bytes, std::uint64_t offset) noexcept;

private:
    void broken(std::uint64_t offset, unsigned char value) noexcept;

    unsigned char head_[3] = {};
    std::size_t size_ = 0;
    int need_ = 0; // continuation bytes still due in the UTF-8 character begun
    unsigned char low_ = 0x80, high_ = 0xBF;
    bool utf8_ = true;
    bool ctrlZ_ = false;         // the last byte so far is 0x1A
    unsigned char last_ = 0;     // of UTF-16, for its odd length
    NotTextPlace ctrlZPlace_;    // the last 0x1A, a control byte once another follows
    NotTextPlace sequence_;      // the lead byte of the last UTF-8 character begun
    NotTextPlace control_;       // the first control byte
    NotTextPlace brokenUtf8_;    // where UTF-8 first broke
    NotTextPlace undefined1251_; // the first byte 0x98
};

// The decision for a whole text.
TextEncoding textEncodingOf(std::string_view bytes) noexcept;

// The length of the byte order mark that bytes begin with in encoding: 3 for
// UTF-8 (when present), 2 for UTF-16, else 0.
std::size_t byteOrderMarkSize(std::string_view bytes, TextEncoding encoding) noexcept;

// Writes bytes in encoding, byte order mark dropped, as UTF-8 into utf8.
// Returns false, utf8 then unspecified, for NotText and for what does not
// decode: UTF-16 with a lone surrogate or a control character (NUL among
// them), its place, line included, then in *where when given. UTF-8 is
// copied, Windows-1251 and UTF-16 go through iconv.
bool decodeText(std::string_view bytes, TextEncoding encoding, std::string &utf8, NotTextPlace *where = nullptr);

// The rule of one file.
struct FileRule {
    CellSplit dialect = CellSplit::Blanks;
    // The text read two ways, and the locale's decimal mark chose.
    bool byLocale = false;
    // The decimal mark of the file's numbers: '.' or ','; 0 when they have
    // none, or when some have one and some the other.
    char decimalMark = 0;
};

// Returns the rule of the file whose data lines (no blank, "#" or header
// line among them) are lines; localeMark is the locale's decimal mark.
// Its decimal mark is that of the cells the lines split into.
FileRule fileRuleOf(std::span<const std::string_view> lines, char localeMark);

// The split of one data line of a file whose rule splits by dialect: at
// blanks when the line holds no tab or semicolon of the rule but at its end.
CellSplit lineSplit(std::string_view line, CellSplit dialect) noexcept;

// Writes the cells of line, split as lineSplit says, into cells: forEachCell's
// texts as cellText gives them (U+2212 where a sign stands becomes '-'). A
// line of blanks has no cells.
void fileCells(std::string_view line, CellSplit dialect, std::vector<std::string> &cells);

// Sees the decimal marks of numbers one after another: the one decimal-mark
// decision of files and pastes.
class DecimalMarks {
public:
    // Takes the text of one cell; only a number's mark counts.
    void see(std::string_view cell) noexcept;
    bool dot() const noexcept { return dot_; }
    bool comma() const noexcept { return comma_; }
    // '.' or ',' when the numbers seen use that one alone, else 0.
    char mark() const noexcept { return dot_ == comma_ ? 0 : dot_ ? '.' : ','; }

private:
    bool dot_ = false, comma_ = false;
};

// The place in cell of the decimal mark from that a number written with the
// other mark has instead, or npos: cell is no number, or holds no from.
std::size_t decimalMarkAt(std::string_view cell, char from) noexcept;

// Russian words for a rule in messages: "ячейки разделены запятыми,
// десятичный разделитель «.»"; the mark only when the file has one.
std::string fileRuleText(const FileRule &rule);

// Returns whether a line holds no data: nothing but blanks and separators
// (";;;", ",,,"), or "#" first.
bool isSkippedLine(std::string_view line) noexcept;

// Returns whether the first data line of a file is a header: some cell holds
// text, and no cell looks like a number, neither split by the line's own
// blocktext rule (isHeaderRow) nor at its commas ("x1,x2,b"; not "2.5,1").
bool isFileHeader(std::string_view line);

// One line of a file that holds data: its cells are FileCells::cell(row, 0)
// to cell(row, cellCount - 1).
struct FileRow {
    std::int64_t line = 0;     // the physical line, from 1
    std::size_t firstCell = 0; // the index of its first cell in FileCells::spans
    std::size_t cellCount = 0;
};

// The data lines of a text read by the rules above, without their cells.
struct TextRows {
    FileRule rule;
    std::vector<FileRow> rows; // firstCell counts the cells handed on before the row's
    std::int64_t headerLine = 0; // the header's line; 0 when there was none
    std::string header;
};

// Reads text, UTF-8, by the rules above, handing each data line's cells to
// takeLine in order, with the row's index and the number of rows: texts as fileCells gives them, each a view into text
// or, when it reads otherwise (unquoted, U+2212 made '-'), into storage that
// lasts until the next call; none longer than its place in text. A row's
// cellCount leaves out the empty last columns, which takeLine was given.
TextRows readTextRows(std::string_view text, char localeMark,
                      const std::function<void(std::size_t row, std::size_t rows, std::span<const std::string_view> cells)> &takeLine);

// A whole file read by the rules above. The cells' texts, as fileCells gives
// them, lie in one string: the file's text as UTF-8, where most stand as
// they are, followed by those that read otherwise (unquoted, U+2212 made
// '-'). A file of a system's many short cells costs no allocation or copy
// per cell, and copies stay valid.
struct FileCells {
    TextEncoding encoding = TextEncoding::Utf8;
    NotTextPlace notText; // when NotText: the byte that made it so
    FileRule rule;
    // The data lines, in order, each split by rule; none when NotText.
    std::vector<FileRow> rows;
    // The first data line when isFileHeader, left out of rows and of
    // the rule; line 0 when there was none.
    std::int64_t headerLine = 0;
    std::string header; // its text, in UTF-8

    // Where each cell's text lies in text.
    struct Span {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    std::vector<Span> spans;
    std::string text;

    std::string_view cell(const FileRow &row, std::size_t col) const {
        const Span &span = spans[row.firstCell + col];
        return std::string_view(text).substr(span.offset, span.size);
    }
    // The row's cells, views into text.
    std::vector<std::string_view> cells(const FileRow &row) const;
};

// Reads a file's bytes, whatever their encoding (a DOS text's last Ctrl-Z
// left out), for localeMark the locale's decimal mark. The cells keep the
// file's mark: changeDecimalMark moves them to another.
FileCells readFileCells(std::string_view bytes, char localeMark);
// The same of bytes moved in: the text of a UTF-8 file is read where it lies.
FileCells takeFileCells(std::string bytes, char localeMark);

// Reads a file's text, already UTF-8, of the encoding given, into cells by
// the rules above; readFileCells after decoding, and gauss-solve's bounded
// reader with what it kept.
FileCells readTextCells(std::string text, TextEncoding encoding, char localeMark);

// Gives every cell of file that looksLikeNumber the decimal mark to in place
// of the file's (rule.decimalMark); nothing when the file has no single mark
// or it is already to. Returns how many cells changed.
std::size_t changeDecimalMark(FileCells &file, char to);

} // namespace gauss

#endif // GAUSS_TEXTIO_BLOCKTEXTFILE_H
