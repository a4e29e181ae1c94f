/*
 * Stands in for the solver's window in memory: the commands read the file's cells through the Matr
 * getters and leave their results in a grid and a memo, which are turned into output text
 * afterwards. Matr texts come either from one flat run of cells or from each row's own cells. Grid
 * texts are appended to one shared string, and a table of offsets and sizes finds them again.
 * Cells outside the 256 by 256 table go to a map instead.
 */
#include "cli/consolewindow.h"

#include "solver/commands.h"

namespace gauss::cli {

// Three rows with 12 cells in the run give 4 cells a row, so row 2 starts at cell 8. No rows gives
// 0 and avoids the division.
ConsoleWindow::ConsoleWindow(std::string edit1, const std::vector<SystemRow> &rows,
                             std::span<const std::string_view> cells, bool keepGrid, Warn warn)
    : edit1_(std::move(edit1)), rows_(rows), cells_(cells),
      rowCellCount_(rows.empty() ? 0 : cells.size() / rows.size()), keepGrid_(keepGrid), warn_(std::move(warn)) {}

void ConsoleWindow::setStringGrid1ColCount(std::int32_t count) { gridCols_ = count < 1 ? 1 : count; }

void ConsoleWindow::setStringGrid1RowCount(std::int32_t count) { gridRows_ = count < 1 ? 1 : count; }

std::span<const std::string_view> ConsoleWindow::cellsOfRow(int row) const {
    if (!cells_.empty()) return cells_.subspan(std::size_t(row) * rowCellCount_, rowCellCount_);
    return rows_[std::size_t(row)].cells;
}

std::string ConsoleWindow::matrCell(int col, int row) const {
    if (row < 0 || std::size_t(row) >= rows_.size()) return {};
    const auto cells = cellsOfRow(row);
    if (col < 0 || std::size_t(col) >= cells.size()) return {};
    return std::string(cells[std::size_t(col)]);
}

// texts is reused from row to row and grows but does not shrink. Places past the end of a short
// row, or of a row outside the file, must be cleared, or the previous row's texts would show
// there.
void ConsoleWindow::matrRow(int row, int count, std::vector<std::string> &texts) const {
    if (texts.size() < std::size_t(count)) texts.resize(std::size_t(count));
    const bool inFile = row >= 0 && std::size_t(row) < rows_.size();
    const auto cells = inFile ? cellsOfRow(row) : std::span<const std::string_view>();
    // assign() keeps each string's buffer from the row before.
    for (std::size_t c = 0; c < std::size_t(count); ++c) {
        if (c >= cells.size()) texts[c].clear();
        else texts[c].assign(cells[c]);
    }
}

void ConsoleWindow::setStringGrid1Cell(int col, int row, const std::string &text) { storeGridCell(col, row, text); }

void ConsoleWindow::setStringGrid1Row(int row, std::span<const std::string_view> texts) {
    if (!keepGrid_) return;
    for (std::size_t c = 0; c < texts.size(); ++c) storeGridCell(int(c), row, texts[c]);
}

void ConsoleWindow::storeGridCell(int col, int row, std::string_view text) {
    if (!keepGrid_) return;
    if (col < 0 || row < 0 || col >= kGridSide || row >= kGridSide) {
        farCells_[{col, row}] = std::string(text);
        return;
    }
    // The table is made at the first stored cell, so the grid's counts should be set by then for
    // the reserve to fit. For 255 columns and 254 rows it is 1,165,860 bytes.
    if (gridCells_.empty()) {
        gridCells_.resize(std::size_t(kGridSide) * kGridSide);
        // Room for every cell's text of the usual length, so that it grows once or not at all.
        gridTexts_.reserve(std::size_t(gridCols_) * std::size_t(gridRows_) * 18);
    }
    // The offset is the string's length before the append below, so this must come first. Storing
    // a cell again points it at the new text; the old bytes stay in the string, unused.
    gridCells_[std::size_t(row) * kGridSide + std::size_t(col)] = {std::uint32_t(gridTexts_.size()),
                                                                   std::uint32_t(text.size())};
    gridTexts_ += text;
}

std::string_view ConsoleWindow::gridCell(int col, int row) const {
    if (col >= kGridSide || row >= kGridSide) {
        const auto found = farCells_.find({col, row});
        return found == farCells_.end() ? std::string_view() : std::string_view(found->second);
    }
    // Until something is stored there is no table to index. A table entry not yet set has size 0
    // and reads as empty too.
    if (gridCells_.empty()) return {};
    const Span span = gridCells_[std::size_t(row) * kGridSide + std::size_t(col)];
    return std::string_view(gridTexts_).substr(span.offset, span.size);
}

void ConsoleWindow::appendMemo1Line(const std::string &line) {
    memo_ += line;
    memo_ += '\n';
}

void ConsoleWindow::matrCellFailed(int col, int row) {
    failedCol_ = col;
    failedRow_ = row;
}

void ConsoleWindow::showZeroDiagonalBox() { warn_(kZeroDiagonalText); }

void ConsoleWindow::warnZeroDiagonal(std::int32_t k) {
    warn_(std::string(kZeroDiagonalText) + ", строка " + std::to_string(k));
}

void ConsoleWindow::appendStringGrid1Text(std::string &text) const {
    // Each row needs one byte per column beyond its texts: the tabs between cells and the final
    // newline.
    text.reserve(text.size() + gridTexts_.size() + std::size_t(gridCols_) * std::size_t(gridRows_));
    for (std::int32_t r = 0; r < gridRows_; ++r) {
        for (std::int32_t c = 0; c < gridCols_; ++c) {
            if (c > 0) text += '\t';
            text += gridCell(c, r);
        }
        text += '\n';
    }
}

std::string ConsoleWindow::valuesText() const {
    // Memo1's lines run from x<n> down to x1; each value is what follows its "=".
    std::vector<std::string_view> values;
    // A line without "=" is kept whole, because npos + 1 wraps to 0.
    for (std::string_view line : splitRows(memo_)) values.push_back(line.substr(line.find('=') + 1));
    std::string text;
    text.reserve(memo_.size());
    for (auto value = values.rbegin(); value != values.rend(); ++value) {
        text += *value;
        text += '\n';
    }
    return text;
}

} // namespace gauss::cli
