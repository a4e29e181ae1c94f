// Planning a paste: which text lands in which cell, or why nothing does.
// A plain function of the text, where it goes and the limits, in plain C++:
// the grid only carries the plan out, and a fuzzer runs it without Qt.
#ifndef GAUSS_TEXTIO_PASTEBLOCK_H
#define GAUSS_TEXTIO_PASTEBLOCK_H

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gauss {

// Why a paste changed nothing.
enum class PasteRefusal {
    None,        // not refused
    NoText,      // no cell in the text
    TooLarge,    // the block would reach past the paste limits
    CellTooLong, // one cell's text is longer than a cell may hold
    TextTooLong, // the whole text is longer than the window takes at once
};

struct PasteLimits {
    // The largest block, counted from column and row 0; 0: no paste.
    int cols = 0;
    int rows = 0;
    // The longest cell text, in UTF-16 characters as a QString counts them.
    std::int64_t longestCell = 0;
    // The longest text in all, in UTF-16 characters: what the window can
    // store and show without making the user wait.
    std::int64_t longestText = std::numeric_limits<std::int64_t>::max();
};

struct PastePlan {
    PasteRefusal refusal = PasteRefusal::None;
    // The block's columns and rows: the longest row sets the width, the last
    // row with a cell the height.
    std::int64_t cols = 0;
    std::int64_t rows = 0;
    // How far the block reaches, counted from column and row 0 (its top-left
    // cell plus its size); for a refused block as far as it would have reached.
    std::int64_t reachCols = 0;
    std::int64_t reachRows = 0;
    // Pasted: each row's cells, views into the planned text or, for a cell
    // whose U+2212 became '-', into ownTexts. Refused: none.
    std::vector<std::vector<std::string_view>> rowCells;
    // The texts of the cells whose U+2212 stood for a sign, with '-' instead;
    // each in storage of its own, so that views stay valid as the plan moves.
    std::vector<std::unique_ptr<std::string>> ownTexts;
    // Whether the text's first row was a header, and was not pasted.
    bool headerSkipped = false;
    // Whether the rows split at commas, as a comma CSV file does.
    bool commaSeparated = false;
    // The decimal mark the text's numbers were written with, when they use
    // one alone and it is not the locale's: each number then holds the
    // locale's in its place. 0 when nothing changed.
    char changedMark = 0;
    // The text that lands in (col, row) of the block: "" for a cell a short
    // row lacks, so that the block lands whole, cols x rows.
    std::string_view cell(std::int64_t col, std::int64_t row) const {
        const std::vector<std::string_view> &cells = rowCells[std::size_t(row)];
        return std::size_t(col) < cells.size() ? cells[std::size_t(col)] : std::string_view();
    }
    // CellTooLong: that cell's length, and its column and row in the block.
    std::int64_t longCellLength = 0;
    std::int64_t longCellCol = 0;
    std::int64_t longCellRow = 0;
};

// Plans pasting text, valid UTF-8 (as QString::toUtf8 gives it), with its
// top-left cell at (col, row), both from 0. Rows at line breaks, each split
// by its own rule (textio/blocktext's cellSplitOf), empty cells that end a
// row dropped; a first row that is a file's header (isFileHeader) dropped
// when a row with cells follows; but a
// text that gauss-solve reads as a comma CSV file (textio/blocktextfile's
// fileRuleOf for localeMark: no tab or semicolon, a comma in every row) is
// split at its commas, quotes removed, as the file would be. Each cell as
// cellText gives it; when localeMark is not 0 and the numbers use the
// other decimal mark alone, they are given localeMark, as «Открыть…» gives
// a file's. Every check runs before anything is kept, and costs no more
// than a few passes over the text.
PastePlan planPaste(std::string_view text, int col, int row, const PasteLimits &limits, char localeMark = 0);

// Plans pasting rows already split into cells (a file read by its own rule),
// each cell's text final, by the same limits as planPaste.
PastePlan planCells(std::vector<std::vector<std::string_view>> rows, int col, int row, const PasteLimits &limits);

// How many UTF-16 characters QString::fromUtf8 makes of text, valid UTF-8.
std::int64_t utf16Length(std::string_view text);

} // namespace gauss

#endif // GAUSS_TEXTIO_PASTEBLOCK_H
