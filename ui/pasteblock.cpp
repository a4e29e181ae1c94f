#include "ui/pasteblock.h"

#include "solver/blocktext.h"

#include <algorithm>
#include <limits>

namespace gauss {

namespace {

int clampToInt(qsizetype n) { return int(std::min<qsizetype>(n, std::numeric_limits<int>::max())); }

} // namespace

qsizetype utf16Length(std::string_view text) {
    // One character for each byte that starts a sequence, and a second for a
    // 4-byte sequence, which UTF-16 writes as a surrogate pair.
    qsizetype length = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        length += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
    }
    return length;
}

PastePlan planPaste(std::string_view text, QPoint at, const PasteLimits &limits) {
    PastePlan plan;
    const qsizetype roomCols = qsizetype(limits.block.width()) - at.x();
    const qsizetype roomRows = qsizetype(limits.block.height()) - at.y();

    // Each row split once, all its cells kept in one array: a refused block of
    // a million rows costs two arrays, not a million.
    std::vector<std::string_view> found;
    std::vector<std::size_t> rowEnds; // found[rowEnds[r - 1] .. rowEnds[r]) are row r's cells
    std::vector<std::string_view> rowCells;
    for (std::string_view line : splitRows(text)) {
        splitCells(line, cellSplitOf(line), rowCells);
        found.insert(found.end(), rowCells.begin(), rowCells.end());
        rowEnds.push_back(found.size());
    }
    // The block ends at its last row with a cell; an empty row before it still takes its place.
    while (!rowEnds.empty() && rowEnds.back() == (rowEnds.size() > 1 ? rowEnds[rowEnds.size() - 2] : 0))
        rowEnds.pop_back();
    const qsizetype rows = qsizetype(rowEnds.size());
    if (rows == 0) {
        plan.refusal = PasteRefusal::NoText;
        return plan;
    }
    qsizetype cols = 0;
    for (qsizetype r = 0; r < rows; ++r) {
        const std::size_t begin = r == 0 ? 0 : rowEnds[std::size_t(r) - 1];
        cols = std::max(cols, qsizetype(rowEnds[std::size_t(r)] - begin));
    }
    plan.size = QSize(clampToInt(cols), clampToInt(rows));
    plan.reach = QSize(clampToInt(at.x() + cols), clampToInt(at.y() + rows));
    if (rows > roomRows || cols > roomCols) {
        plan.refusal = PasteRefusal::TooLarge;
        return plan;
    }

    plan.cells.assign(std::size_t(cols * rows), std::string_view());
    for (qsizetype r = 0; r < rows; ++r) {
        const std::size_t begin = r == 0 ? 0 : rowEnds[std::size_t(r) - 1];
        for (std::size_t i = begin; i < rowEnds[std::size_t(r)]; ++i) {
            const std::string_view cell = found[i];
            // A UTF-16 character takes at least one byte: shorter texts need no count.
            if (qsizetype(cell.size()) > limits.longestCell) {
                const qsizetype length = utf16Length(cell);
                if (length > limits.longestCell) {
                    plan.refusal = PasteRefusal::CellTooLong;
                    plan.longCellLength = length;
                    plan.longCell = QPoint(int(i - begin), int(r));
                    plan.cells.clear();
                    return plan;
                }
            }
            plan.cells[std::size_t(r * cols) + (i - begin)] = cell;
        }
    }
    return plan;
}

} // namespace gauss
