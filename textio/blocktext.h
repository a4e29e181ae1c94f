// Blocks of cell texts as spreadsheets, text editors and PDF viewers copy
// them: rows at line breaks, cells at tabs, semicolons or runs of blanks.
// The window's paste reads blocks by these rules, and files (blocktextfile.h)
// split their lines with the same splitters:
// - each row splits by its own rule (cellSplitOf of that row), so that one
//   stray tab or semicolon cannot change how the other rows split;
// - a first row in which no cell looks like a number is a header, and is
//   skipped (isHeaderRow; the paste plan and the file reader also look at
//   the row's commas, so that "1,1,1,6" is no header);
// - tabs and semicolons that only end a row (a spreadsheet's empty last
//   column) choose no split;
// - U+2212 MINUS SIGN, as PDFs and web pages write the minus, stands for
//   '-' where a number's sign stands (cellText). The texts handed on hold the
//   '-', so that they read, and fail, as if typed with it.
// Nothing else of a cell text changes: it is read as typed.
#ifndef GAUSS_TEXTIO_BLOCKTEXT_H
#define GAUSS_TEXTIO_BLOCKTEXT_H

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace gauss {

// How a row, or every line of a file, splits into cells.
enum class CellSplit {
    Tabs,       // at each tab; empty cells between tabs kept
    Semicolons, // at each semicolon; empty cells kept
    Blanks,     // at runs of blanks; a row of blanks has no cells
    Commas,     // at each comma outside quotes (RFC 4180); empty cells kept; quotes removed
};

// A byte order mark that some programs write before UTF-8 text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Returns s without the blanks (space, tab, form feed, vertical tab) at
// either end.
inline std::string_view trimBlanks(std::string_view s) noexcept {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Returns row without the run of blanks, tabs and semicolons (and, for
// Commas, commas) that ends it: what is left of a row once the empty last
// columns a spreadsheet writes ("1;2;3;", ";;;", "1\t2\t") are taken away.
std::string_view withoutTrailingSeparators(std::string_view row, CellSplit split) noexcept;

// Returns how many of cells come before the empty ones that end them: a
// spreadsheet's empty last columns are no cells of the system.
std::size_t filledWidth(std::span<const std::string_view> cells) noexcept;

// Returns the split for text: tabs when it holds a tab, otherwise semicolons
// when it holds one, otherwise runs of blanks; tabs and semicolons that only
// end the text do not count. Given one row, its own rule.
CellSplit cellSplitOf(std::string_view text) noexcept;

// Returns the rows of text, split at CR LF, LF or CR; one trailing line break
// does not start a further row; a leading UTF-8 byte order mark is dropped.
// An empty text has no rows.
std::vector<std::string_view> splitRows(std::string_view text);

// Calls take(cell) for each cell of row by split, in order, while it
// returns true (take returns void or bool): blanks (space, form feed,
// vertical tab, and tab where tabs do not split) dropped around each; split
// at blanks or commas, semicolons and tabs that only end the row are dropped
// too. A row that is empty or only blanks has no cells, whatever the split.
// Commas: a quoted cell ("1,5") is the text between its quotes, a view into
// row, unless it holds a doubled quote (""), which stands for one: then its
// text lies in unquoted, until the next call. A quote never closed holds
// the rest of the row as written; text between a closing quote and the
// comma stays with the cell. The one splitter of every reader of text.
template <class Take>
void forEachCell(std::string_view row, CellSplit split, std::string &unquoted, Take take);

// Returns the cells of one row as forEachCell finds them, views into row.
// Not for Commas, whose cells may need storage of their own: forEachCell.
std::vector<std::string_view> splitCells(std::string_view row, CellSplit split);
// The same into cells, whose storage a caller splitting row after row keeps.
void splitCells(std::string_view row, CellSplit split, std::vector<std::string_view> &cells);

// U+2212 MINUS SIGN in UTF-8.
inline constexpr std::string_view kMinusSign = "\xE2\x88\x92";

// Returns whether text has the form of a real number: spaces, a sign, digits
// with at most one decimal separator ('.' or ','; a digit or the separator
// needed), an exponent letter with its sign and digits, spaces. Either
// separator counts and the exponent's size does not matter: this says what
// a text means to be, not whether it converts. '+', '-' and U+2212 sign.
bool looksLikeNumber(std::string_view text) noexcept;

// For a text of 1 to 32 characters shaped as nearly every cell is (an
// optional '+' or '-', then digits with at most one '.' or ','), looked at
// all at once: the place of its separator, or its size when it has none.
// kNotPlain for any other text, which may still looksLikeNumber.
inline constexpr std::size_t kNotPlain = std::size_t(-1);
std::size_t plainDecimalSeparator(std::string_view text) noexcept;

// Returns whether cell holds a U+2212 that cellText turns into '-': as the
// sign of a text that looksLikeNumber, or of its exponent. Cheap when the
// cell holds no byte 0xE2.
bool holdsMinusSign(std::string_view cell) noexcept;

// Writes into out the text of cell as a number reader takes it: each U+2212
// that holdsMinusSign means becomes '-'; any other text is copied unchanged.
void cellText(std::string_view cell, std::string &out);
std::string cellText(std::string_view cell);

// Returns whether row, split by its own rule, is a header: some cell holds
// text, and no cell looksLikeNumber ("x1 x2 x3 b", "a;;c"; not ";;").
bool isHeaderRow(std::string_view row) noexcept;

namespace detail {

inline bool isCellBlank(char c) noexcept {
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\f' || c == '\v');
}

// The cell of a comma row whose opening quote is at i, when it holds a
// quote or runs on past its closing one: into cell, as forEachCell has it;
// returns where the next one starts, or npos after the last.
std::size_t quotedCommaCell(std::string_view row, std::size_t i, std::string &unquoted, std::string_view &cell);

// The cell of a comma row that starts at i, likewise.
inline std::size_t commaCell(std::string_view line, std::size_t i, std::string &unquoted, std::string_view &cell) {
    while (i < line.size() && isCellBlank(line[i])) ++i;
    if (i < line.size() && line[i] == '"') {
        // Most quoted cells hold no quote and end at their comma: a view between the quotes.
        const std::size_t close = line.find('"', i + 1);
        if (close != std::string_view::npos) {
            std::size_t after = close + 1;
            while (after < line.size() && isCellBlank(line[after])) ++after;
            if (after == line.size() || line[after] == ',') {
                cell = trimBlanks(line.substr(i + 1, close - i - 1));
                return after == line.size() ? std::string_view::npos : after + 1;
            }
        }
        return quotedCommaCell(line, i, unquoted, cell);
    }
    const std::size_t end = line.find(',', i);
    cell = trimBlanks(line.substr(i, end == std::string_view::npos ? end : end - i));
    return end == std::string_view::npos ? end : end + 1;
}

template <class Take>
bool takeCell(Take &take, std::string_view cell) {
    if constexpr (std::is_void_v<decltype(take(cell))>) {
        take(cell);
        return true;
    } else {
        return bool(take(cell));
    }
}

} // namespace detail

template <class Take>
void forEachCell(std::string_view row, CellSplit split, std::string &unquoted, Take take) {
    // A semicolon or tab that only ends a row split at blanks or commas is no
    // part of its last cell.
    if (split == CellSplit::Blanks || split == CellSplit::Commas)
        row = withoutTrailingSeparators(row, CellSplit::Blanks);
    if (trimBlanks(row).empty()) return;

    if (split == CellSplit::Blanks) {
        std::size_t i = 0;
        while (true) {
            while (i < row.size() && detail::isCellBlank(row[i])) ++i;
            if (i == row.size()) break;
            const std::size_t start = i;
            while (i < row.size() && !detail::isCellBlank(row[i])) ++i;
            if (!detail::takeCell(take, row.substr(start, i - start))) return;
        }
        return;
    }
    if (split == CellSplit::Commas) {
        std::string_view cell;
        for (std::size_t i = 0; i != std::string_view::npos;) {
            i = detail::commaCell(row, i, unquoted, cell);
            if (!detail::takeCell(take, cell)) return;
        }
        return;
    }

    const char separator = split == CellSplit::Tabs ? '\t' : ';';
    std::size_t start = 0;
    while (true) {
        const std::size_t end = row.find(separator, start);
        if (!detail::takeCell(take, trimBlanks(row.substr(
                                        start, end == std::string_view::npos ? std::string_view::npos : end - start))) ||
            end == std::string_view::npos)
            break;
        start = end + 1;
    }
}
} // namespace gauss

#endif // GAUSS_TEXTIO_BLOCKTEXT_H
