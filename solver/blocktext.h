// Blocks of cell texts as spreadsheets, text editors and PDF viewers copy
// them: rows at line breaks, cells at tabs, semicolons or runs of blanks.
// The window's paste and the command-line solver read blocks by these rules.
#ifndef GAUSS_SOLVER_BLOCKTEXT_H
#define GAUSS_SOLVER_BLOCKTEXT_H

#include <cstddef>
#include <string_view>
#include <vector>

namespace gauss {

// How every row of one block splits into cells.
enum class CellSplit {
    Tabs,       // at each tab; empty cells between tabs kept
    Semicolons, // at each semicolon; empty cells kept
    Blanks,     // at runs of blanks; a row of blanks has no cells
};

// A byte order mark that some programs write before UTF-8 text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Returns s without the blanks (space, tab, form feed, vertical tab) at
// either end.
std::string_view trimBlanks(std::string_view s) noexcept;

// Returns the split for a whole block: tabs when it holds a tab, otherwise
// semicolons when it holds one, otherwise runs of blanks.
CellSplit cellSplitOf(std::string_view text) noexcept;

// Returns the rows of text, split at CR LF, LF or CR; one trailing line break
// does not start a further row; a leading UTF-8 byte order mark is dropped.
// An empty text has no rows.
std::vector<std::string_view> splitRows(std::string_view text);

// Returns the cells of one row, blanks (space, form feed, vertical tab, and
// tab where tabs do not split) dropped around each. A row that is empty or
// only blanks has no cells, whatever the split.
std::vector<std::string_view> splitCells(std::string_view row, CellSplit split);
// The same into cells, whose storage a caller splitting row after row keeps.
void splitCells(std::string_view row, CellSplit split, std::vector<std::string_view> &cells);
// Returns how many cells splitCells finds, without keeping them.
std::size_t countCells(std::string_view row, CellSplit split) noexcept;

} // namespace gauss

#endif // GAUSS_SOLVER_BLOCKTEXT_H
