// Reads the augmented matrix of one system from a stream of bytes: one row
// per line, in any encoding and by the one rule of the file that
// blocktextfile.h reads with, blank lines and "#" lines skipped, a first line
// without numbers taken as a header.
#ifndef GAUSS_TEXTIO_SYSTEMREADER_H
#define GAUSS_TEXTIO_SYSTEMREADER_H

#include "textio/blocktext.h"
#include "textio/blocktextfile.h"

#include <cstddef>
#include <cstdint>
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
    std::int64_t line; // the physical line, from 1
    std::string text;  // the whole line, line break excluded, in UTF-8
    CellSplit split;   // the file's split, once the input finished
};

// Collects the rows of a system from bytes fed in pieces of any size, with no
// more than one row beyond the largest system kept, so that input of any
// length is refused after reading only what the refusal needs. A line that
// spans many pieces is handed to its row without a copy: reading a file
// costs about its size once. UTF-16 alone is kept whole until it ends, as it
// must be decoded before its lines are known.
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

    // Takes the next bytes; returns what to do next.
    Status feed(std::string_view bytes);
    // Takes the end of the input: the last line needs no line break. Then,
    // and also after reading stopped at TooManyRows, decodes the rows and
    // splits them by the file's rule (rows() hold UTF-8 and row.split is
    // the file's split), numbers rewritten to decimalMark as asked.
    Status finish();

    // The file's rule, once finished; its decimalMark the file's own.
    const FileRule &rule() const noexcept { return rule_; }

    Status status() const noexcept { return status_; }
    // The rows kept so far, in file order, the header not among them.
    const std::vector<SystemRow> &rows() const noexcept { return rows_; }
    // The line that passed the bound, when the status says TooLong or TooMuch.
    std::int64_t longLine() const noexcept { return longLine_; }
    // The byte that made the input no text, when the status says NotText.
    const NotTextPlace &notTextPlace() const noexcept { return notTextPlace_; }

    // Whether the first line that was not skipped was a header (isHeaderRow),
    // kept out of rows(); its line and its text.
    bool headerSkipped() const noexcept { return headerLine_ != 0; }
    std::int64_t headerLine() const noexcept { return headerLine_; }
    const std::string &headerText() const noexcept { return headerText_; }

private:
    Status feedText(std::string_view bytes);
    void finishText();
    void settle();
    void notText(const NotTextPlace &place);
    void takeLines(std::string_view complete);
    void takeLine(std::string_view line, std::string *owner = nullptr);
    void takeLongLine(std::size_t end);

    std::string pending_; // the unfinished last line, perhaps with a CR whose LF may follow
    std::size_t scanned_ = 0;
    bool started_ = false;
    std::int64_t line_ = 0;
    std::size_t readBytes_ = 0; // of the lines taken, line breaks included
    std::uint64_t fed_ = 0;     // every byte fed before UTF-16 was known
    NotTextPlace notTextPlace_;
    std::int64_t longLine_ = 0;
    std::int64_t headerLine_ = 0;
    std::string headerText_;
    std::vector<SystemRow> rows_;
    Status status_ = Status::Reading;
    EncodingScan scan_;
    bool utf16_ = false;
    std::string wide_; // the UTF-16 input so far
    bool settled_ = false;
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
int readSystemFile(const std::string &path, SystemReader &reader);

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

// Checks that the rows, split by the file's rule, all hold as many cells
// as the first one, and that this is one more than the number of rows. When
// cells is given and the rows make a system, it receives the cells of every
// row in order, n + 1 a row: one split serves the check and the pass. It
// never holds more than that many, whatever the rows hold.
SystemShape shapeOf(const std::vector<SystemRow> &rows, std::vector<std::string_view> *cells = nullptr);

} // namespace gauss::cli

#endif // GAUSS_TEXTIO_SYSTEMREADER_H
