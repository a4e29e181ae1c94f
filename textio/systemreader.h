// Reads the augmented matrix of one system from a stream of bytes: one row
// per line, in any encoding, by the reader of blocktextfile.h (blank lines
// and "#" lines skipped, a first line without numbers taken as a header),
// within bounds for input without end.
#ifndef GAUSS_TEXTIO_SYSTEMREADER_H
#define GAUSS_TEXTIO_SYSTEMREADER_H

#include "textio/blocktext.h"
#include "textio/blocktextfile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gauss::cli {

// No line, and no input read for one system, may be longer than this: a
// bound for input without end (/dev/zero, a runaway pipe, "yes ''"), far
// above any system.
inline constexpr std::size_t kLongestText = std::size_t(64) << 20;

// One row of the system as it stood in the file.
struct SystemRow {
    std::int64_t line = 0;                   // the physical line, from 1
    std::span<const std::string_view> cells; // as fileCells gives them, the reader's decimal mark given
};

// Collects the text of a system from bytes fed in pieces of any size, with
// no more than one row beyond the largest system kept, so that input of any
// length is refused after reading only what the refusal needs; then reads
// what it kept as the window reads a file (readTextCells). Each byte is
// copied once, into the text the cells are views of. UTF-16 alone is kept
// whole until it ends, as it must be decoded before its lines are known.
class SystemReader {
public:
    enum class Status {
        Reading,     // more input is welcome
        TooManyRows, // a row beyond the largest system was seen; stop reading
        TooLong,     // one line passed kLongestText; stop reading
        TooMuch,     // the input together passed kLongestText; stop reading
        NotText,     // binary, or in no encoding read; stop reading
    };

    // decimalMark is the one the passes read with; when toDecimalMark, the
    // numbers of a file whose one decimal mark is the other are given it.
    explicit SystemReader(char decimalMark = '.', bool toDecimalMark = false)
        : decimalMark_(decimalMark), toDecimalMark_(toDecimalMark) {}
    // The rows view the reader's own text.
    SystemReader(const SystemReader &) = delete;
    SystemReader &operator=(const SystemReader &) = delete;

    // Makes room for bytes of input to come (a file's size): no more than
    // the bounds allow.
    void expect(std::uint64_t bytes);
    // Takes the next bytes; returns what to do next.
    Status feed(std::string_view bytes);
    // Takes the end of the input: the last line needs no line break. Then,
    // and also after reading stopped at TooManyRows, reads the rows from the
    // text kept, by the file's rule, numbers given decimalMark as asked.
    Status finish();

    // The file's rule, once finished; its decimalMark the file's own.
    const FileRule &rule() const noexcept { return rule_; }

    Status status() const noexcept { return status_; }
    // The rows, once finished, in file order, the header not among them.
    const std::vector<SystemRow> &rows() const noexcept { return rows_; }
    // The cells of every row, one row after another.
    std::span<const std::string_view> cells() const noexcept { return cells_; }
    // The line that passed the bound, when the status says TooLong or TooMuch.
    std::int64_t longLine() const noexcept { return longLine_; }
    // The byte that made the input no text, when the status says NotText.
    const NotTextPlace &notTextPlace() const noexcept { return notTextPlace_; }

    // Whether the first line that was not skipped was a header (isFileHeader),
    // kept out of rows(); its line and its text.
    bool headerSkipped() const noexcept { return headerLine_ != 0; }
    std::int64_t headerLine() const noexcept { return headerLine_; }
    const std::string &headerText() const noexcept { return headerText_; }

private:
    Status feedText(std::string_view bytes);
    void read();
    void notText(const NotTextPlace &place);
    void takeLines(std::size_t end);
    void takeLine(std::string_view line);

    std::string text_;          // every byte taken, as fed (UTF-16: decoded)
    std::size_t lineStart_ = 0; // of the unfinished line in text_
    std::size_t scanned_ = 0;   // text_ searched for line breaks up to here
    std::size_t keptEnd_ = 0;   // text_ up to here is read: the rows' lines taken
    std::int64_t line_ = 0;
    std::size_t readBytes_ = 0; // of the lines taken, line breaks included
    std::uint64_t fed_ = 0;     // every byte fed before UTF-16 was known
    std::size_t dataRows_ = 0;  // lines taken that are rows
    NotTextPlace notTextPlace_;
    std::int64_t longLine_ = 0;
    std::int64_t headerLine_ = 0;
    std::string headerText_;
    std::string changed_; // the cells that read otherwise than they stand in text_
    std::vector<std::string_view> cells_;
    std::vector<SystemRow> rows_;
    Status status_ = Status::Reading;
    EncodingScan scan_;
    bool utf16_ = false;
    std::string wide_; // the UTF-16 input so far
    bool read_ = false;
    // The first row holds U+2212's bytes, which Windows-1251 reads as text:
    // decoded, it may be the header, so reading stops one row later.
    bool firstMayBeHeader_ = false;
    FileRule rule_;
    char decimalMark_;
    bool toDecimalMark_;
};

// Reads the file at path ("-": standard input) into reader, stopping as soon
// as the reader has what it needs. Returns 0, or the errno of a failed open
// or read; ENOMEM when memory ran out, the reader then left as it stood.
int feedFromFile(const std::string &path, SystemReader &reader);

// Whether the rows make a system.
struct SystemShape {
    enum class Problem {
        None,
        NoRows,
        Ragged,       // a row whose cell count differs from the first row's
        WrongSquare,  // every row has the same count, but not one more than there are rows
    };
    Problem problem = Problem::None;
    std::int64_t line = 0;       // Ragged: the first row that differs
    std::size_t found = 0;       // Ragged: its count
    std::int64_t firstLine = 0;  // the first row's line
    std::size_t firstCount = 0;  // the first row's count; every row's when WrongSquare
    std::size_t rowCount = 0;    // the number of rows
};

// Checks that the rows all hold as many cells as the first one, and that
// this is one more than the number of rows. When cells is given and the rows
// make a system, it receives the cells of every row in order, n + 1 a row.
SystemShape shapeOf(const std::vector<SystemRow> &rows, std::vector<std::string_view> *cells = nullptr);

} // namespace gauss::cli

#endif // GAUSS_TEXTIO_SYSTEMREADER_H
