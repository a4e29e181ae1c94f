#include "ui/pasteblock.h"

#include "solver/blocktext.h"

#include <algorithm>

namespace gauss {

std::int64_t utf16Length(std::string_view text) {
    // One character for each byte that starts a sequence, and a second for a
    // 4-byte sequence, which UTF-16 writes as a surrogate pair.
    std::int64_t length = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        length += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
    }
    return length;
}

PastePlan planPaste(std::string_view text, int col, int row, const PasteLimits &limits) {
    PastePlan plan;
    const std::int64_t roomCols = std::int64_t(limits.cols) - col;
    const std::int64_t roomRows = std::int64_t(limits.rows) - row;

    // Each row split once, all its cells kept in one array: a refused block of
    // a million rows costs two arrays, not a million.
    std::vector<std::string_view> found;
    std::vector<std::size_t> rowEnds; // row r's cells: found[rowEnds[r - 1] .. rowEnds[r])
    std::vector<std::string_view> rowCells;
    for (std::string_view line : splitRows(text)) {
        splitCells(line, cellSplitOf(line), rowCells);
        found.insert(found.end(), rowCells.begin(), rowCells.end());
        rowEnds.push_back(found.size());
    }
    const auto rowBegin = [&](std::size_t r) { return r == 0 ? std::size_t(0) : rowEnds[r - 1]; };
    // The block ends at its last row with a cell; an empty row before it still takes its place.
    while (!rowEnds.empty() && rowEnds.back() == rowBegin(rowEnds.size() - 1)) rowEnds.pop_back();
    if (rowEnds.empty()) {
        plan.refusal = PasteRefusal::NoText;
        return plan;
    }
    plan.rows = std::int64_t(rowEnds.size());
    for (std::size_t r = 0; r < rowEnds.size(); ++r)
        plan.cols = std::max(plan.cols, std::int64_t(rowEnds[r] - rowBegin(r)));
    plan.reachCols = col + plan.cols;
    plan.reachRows = row + plan.rows;
    if (plan.rows > roomRows || plan.cols > roomCols) {
        plan.refusal = PasteRefusal::TooLarge;
        return plan;
    }

    plan.cells.assign(std::size_t(plan.cols * plan.rows), std::string_view());
    for (std::size_t r = 0; r < rowEnds.size(); ++r) {
        for (std::size_t i = rowBegin(r); i < rowEnds[r]; ++i) {
            const std::string_view cell = found[i];
            const std::size_t c = i - rowBegin(r);
            // A UTF-16 character takes at least one byte: shorter texts need no count.
            if (std::int64_t(cell.size()) > limits.longestCell) {
                const std::int64_t length = utf16Length(cell);
                if (length > limits.longestCell) {
                    plan.refusal = PasteRefusal::CellTooLong;
                    plan.longCellLength = length;
                    plan.longCellCol = std::int64_t(c);
                    plan.longCellRow = std::int64_t(r);
                    plan.cells.clear();
                    return plan;
                }
            }
            plan.cells[r * std::size_t(plan.cols) + c] = cell;
        }
    }
    return plan;
}

} // namespace gauss
