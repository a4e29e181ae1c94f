// Reads the augmented matrix of one system from a stream of bytes: one row
// per line, cells by the block-text rules, blank lines and "#" lines skipped.
#ifndef GAUSS_CLI_SYSTEMREADER_H
#define GAUSS_CLI_SYSTEMREADER_H

#include "solver/blocktext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gauss::cli {

// No line, and no system's rows together, may be longer than this: a bound
// for input without end (/dev/zero, a runaway pipe), far above any system.
inline constexpr std::size_t kLongestText = std::size_t(64) << 20;

// One row of the system as it stood in the file.
struct SystemRow {
    std::int64_t line; // the physical line, from 1
    std::string text;  // the whole line, line break excluded
};

// Collects the rows of a system from bytes fed in pieces of any size, with no
// more than one row beyond the largest system kept, so that input of any
// length is refused after reading only what the refusal needs.
class SystemReader {
public:
    enum class Status {
        Reading,     // more input is welcome
        TooManyRows, // a row beyond the largest system was seen; stop reading
        TooLong,     // a line or the rows together passed kLongestText; stop reading
    };

    // Takes the next bytes; returns what to do next.
    Status feed(std::string_view bytes);
    // Takes the end of the input: the last line needs no line break.
    Status finish();

    Status status() const noexcept { return status_; }
    // The rows kept so far, in file order.
    const std::vector<SystemRow> &rows() const noexcept { return rows_; }
    // The line that passed kLongestText, when the status says TooLong.
    std::int64_t longLine() const noexcept { return longLine_; }

private:
    void takeLines(std::string_view complete);
    void takeLine(std::string_view line);

    std::string pending_; // the unfinished last line, perhaps with a CR whose LF may follow
    std::size_t scanned_ = 0;
    bool started_ = false;
    std::int64_t line_ = 0;
    std::size_t keptBytes_ = 0;
    std::int64_t longLine_ = 0;
    std::vector<SystemRow> rows_;
    Status status_ = Status::Reading;
};

// Whether the rows make a system, and how their cells split.
struct SystemShape {
    enum class Problem { None, NoRows, Ragged };
    Problem problem = Problem::None;
    CellSplit split = CellSplit::Blanks; // one split for the whole system
    std::int64_t line = 0;               // the first ragged row's line
    std::size_t found = 0;               // its number of cells
    std::size_t expected = 0;            // n + 1
};

// Chooses the split for the whole system, as for a pasted block, and checks
// that each of the n rows holds n + 1 cells.
SystemShape shapeOf(const std::vector<SystemRow> &rows);

} // namespace gauss::cli

#endif // GAUSS_CLI_SYSTEMREADER_H
