#include "textio/pasteblock.h"

#include "textio/blocktext.h"
#include "textio/blocktextfile.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace gauss {

namespace {

// The checks and sizes of a plan whose rows are split: empty rows at the end
// dropped, then the block's size, the limits, and the cells' U+2212 signs.
void finishPlan(PastePlan &plan, int col, int row, const PasteLimits &limits, bool mayHoldMinus);

// The mark the numbers among the plan's cells use, when they use one alone:
// '.', ',' or 0 (none, or both).
char decimalMarkOf(const PastePlan &plan) {
    DecimalMarks marks;
    for (const auto &cells : plan.rowCells) {
        for (const std::string_view cell : cells) {
            marks.see(cell);
            if (marks.dot() && marks.comma()) return 0;
        }
    }
    return marks.mark();
}

// Gives every number of the plan the mark to in place of from. The new
// texts lie in one string, sized first so that no view into it moves: a
// block of 64,770 numbers costs one allocation, not one a cell.
void changeMark(PastePlan &plan, char from, char to) {
    // Room for every cell that holds the mark, numbers or not.
    std::size_t size = 0;
    for (const auto &cells : plan.rowCells)
        for (const std::string_view cell : cells)
            if (cell.find(from) != std::string_view::npos) size += cell.size();
    auto texts = std::make_unique<std::string>();
    texts->reserve(size);
    for (auto &cells : plan.rowCells) {
        for (std::string_view &cell : cells) {
            const std::size_t at = decimalMarkAt(cell, from);
            if (at == std::string_view::npos) continue;
            const std::size_t start = texts->size();
            texts->append(cell);
            (*texts)[start + at] = to;
            cell = std::string_view(*texts).substr(start);
        }
    }
    plan.ownTexts.push_back(std::move(texts));
    plan.changedMark = from;
}

// Whether text may read as a comma CSV file: no row splits at tabs or
// semicolons, and every row with data holds a comma. Stops at the first row
// that says no, which for a spreadsheet's tabs is the first.
bool mayBeCommaFile(std::span<const std::string_view> rows) {
    bool data = false;
    for (const std::string_view row : rows) {
        if (isSkippedLine(row)) continue;
        if (row.find(',') == std::string_view::npos || cellSplitOf(row) != CellSplit::Blanks) return false;
        data = true;
    }
    return data;
}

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

PastePlan planPaste(std::string_view text, int col, int row, const PasteLimits &limits, char localeMark) {
    PastePlan plan;
    // A UTF-16 character takes at least one byte: a shorter text needs no count.
    if (std::int64_t(text.size()) > limits.longestText && utf16Length(text) > limits.longestText) {
        plan.refusal = PasteRefusal::TextTooLong;
        return plan;
    }
    const std::vector<std::string_view> rows = splitRows(text);
    // A first row without numbers is a header, as in a file ("x1,x2,b"; not
    // "1,1,1,6"), unless nothing follows it: a single word still lands.
    std::size_t first = 0;
    if (!rows.empty() && isFileHeader(rows.front()) &&
        std::any_of(rows.begin() + 1, rows.end(), [](std::string_view r) {
            return !trimBlanks(withoutTrailingSeparators(r, CellSplit::Blanks)).empty(); // ";;" is no row
        })) {
        plan.headerSkipped = true;
        first = 1;
    }
    const std::span<const std::string_view> data = std::span(rows).subspan(first);
    std::vector<std::string_view> lines;
    if (mayBeCommaFile(data)) {
        for (const std::string_view line : data)
            if (!isSkippedLine(line)) lines.push_back(line);
        plan.commaSeparated = fileRuleOf(lines, localeMark).dialect == CellSplit::Commas;
    }
    plan.rowCells.reserve(data.size());
    if (plan.commaSeparated) {
        std::string unquoted;
        const auto start = reinterpret_cast<std::uintptr_t>(text.data());
        for (const std::string_view line : data) {
            std::vector<std::string_view> &cells = plan.rowCells.emplace_back();
            // A row of no data ("# note", ",,,") still takes its place, as a blank one does.
            forEachCell(line, CellSplit::Commas, unquoted, [&](std::string_view cell) {
                const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(cell.data()) - start;
                if (at > text.size() || cell.size() > text.size() - at) {
                    // Unquoted with a doubled quote: a text of its own.
                    plan.ownTexts.push_back(std::make_unique<std::string>(cell));
                    cell = *plan.ownTexts.back();
                }
                cells.push_back(cell);
            });
        }
    } else {
        for (const std::string_view line : data) plan.rowCells.push_back(splitCells(line, cellSplitOf(line)));
    }
    // A spreadsheet's empty last columns are no cells: the cells a short
    // row lacks are emptied anyway, up to the block's width.
    for (std::vector<std::string_view> &cells : plan.rowCells) cells.resize(filledWidth(cells));
    // Most texts hold no U+2212 at all: one search spares one per cell.
    finishPlan(plan, col, row, limits, text.find(kMinusSign) != std::string_view::npos);
    // Only a text that holds the other mark at all needs a look at its cells.
    const char other = localeMark == '.' ? ',' : '.';
    if (plan.refusal == PasteRefusal::None && localeMark != 0 && text.find(other) != std::string_view::npos) {
        if (const char mark = decimalMarkOf(plan); mark != 0 && mark != localeMark) changeMark(plan, mark, localeMark);
    }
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
