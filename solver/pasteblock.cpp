#include "solver/pasteblock.h"

#include "solver/blocktext.h"

#include <algorithm>

namespace gauss {

namespace {

// The checks and sizes of a plan whose rows are split: empty rows at the end
// dropped, then the block's size, the limits, and the cells' U+2212 signs.
void finishPlan(PastePlan &plan, int col, int row, const PasteLimits &limits, bool mayHoldMinus);

} // namespace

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
    // A UTF-16 character takes at least one byte: a shorter text needs no count.
    if (std::int64_t(text.size()) > limits.longestText && utf16Length(text) > limits.longestText) {
        plan.refusal = PasteRefusal::TextTooLong;
        return plan;
    }
    BlockCells block = splitBlock(text);
    plan.rowCells = std::move(block.rows);
    plan.headerSkipped = block.headerSkipped;
    // Most texts hold no U+2212 at all: one search spares one per cell.
    finishPlan(plan, col, row, limits, text.find(kMinusSign) != std::string_view::npos);
    return plan;
}

PastePlan planCells(std::vector<std::vector<std::string_view>> rows, int col, int row, const PasteLimits &limits) {
    PastePlan plan;
    std::int64_t length = 0;
    for (const auto &cells : rows)
        for (const std::string_view cell : cells) length += std::int64_t(cell.size());
    if (length > limits.longestText) {
        length = 0;
        for (const auto &cells : rows)
            for (const std::string_view cell : cells) length += utf16Length(cell);
        if (length > limits.longestText) {
            plan.refusal = PasteRefusal::TextTooLong;
            return plan;
        }
    }
    plan.rowCells = std::move(rows);
    finishPlan(plan, col, row, limits, false);
    return plan;
}

namespace {

void finishPlan(PastePlan &plan, int col, int row, const PasteLimits &limits, bool mayHoldMinus) {
    // The block ends at its last row with a cell; an empty row before it still takes its place.
    while (!plan.rowCells.empty() && plan.rowCells.back().empty()) plan.rowCells.pop_back();
    if (plan.rowCells.empty()) {
        plan.refusal = PasteRefusal::NoText;
        return;
    }
    plan.rows = std::int64_t(plan.rowCells.size());
    for (const auto &cells : plan.rowCells) plan.cols = std::max(plan.cols, std::int64_t(cells.size()));
    plan.reachCols = col + plan.cols;
    plan.reachRows = row + plan.rows;
    if (plan.reachCols > limits.cols || plan.reachRows > limits.rows) {
        plan.refusal = PasteRefusal::TooLarge;
        plan.rowCells.clear();
        return;
    }
    for (std::size_t r = 0; r < plan.rowCells.size(); ++r) {
        for (std::size_t c = 0; c < plan.rowCells[r].size(); ++c) {
            std::string_view &cell = plan.rowCells[r][c];
            // A UTF-16 character takes at least one byte: shorter texts need no count.
            if (std::int64_t(cell.size()) > limits.longestCell) {
                const std::int64_t length = utf16Length(cell);
                if (length > limits.longestCell) {
                    plan.refusal = PasteRefusal::CellTooLong;
                    plan.longCellLength = length;
                    plan.longCellCol = std::int64_t(c);
                    plan.longCellRow = std::int64_t(r);
                    plan.rowCells.clear();
                    plan.ownTexts.clear();
                    return;
                }
            }
            // As gauss-solve reads it: U+2212 where a sign stands is '-', which
            // is one UTF-16 character as well, so the length above still holds.
            if (mayHoldMinus && holdsMinusSign(cell)) {
                plan.ownTexts.push_back(std::make_unique<std::string>(cellText(cell)));
                cell = *plan.ownTexts.back();
            }
        }
    }
}

} // namespace

} // namespace gauss
