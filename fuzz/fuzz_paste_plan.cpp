// The window's paste plan. Byte 0 and 1: the top-left column and row (0 to
// 255); byte 2: the longest cell (0 to 255 characters); the rest is the
// clipboard's text. Checks: utf16Length of a valid UTF-8 cell is its decoded
// UTF-16 length; and, against a separate reading by blocktext's rows
// and cells, each row split by its own rule: a first row none of whose cells
// is a number (by the reference's reading) skipped when a later row has a
// cell; NoText exactly when no row has a cell; TooLarge exactly when
// the block reaches past 255 x 254; CellTooLong exactly when a cell is
// longer than the limit; a pasted block is cols x rows, row r's cells where
// blocktext puts them (or the file reader at commas, when the plan splits
// there) and "" after them, empty last columns dropped, each U+2212 a '-' in
// a cell that reads as a number, every other cell a view inside the text;
// with the locale's mark, numbers of the other mark alone given it.
#include "fuzz/reference.h"
#include "textio/blocktext.h"
#include "textio/blocktextfile.h"
#include "textio/pasteblock.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace gauss;
using fuzzref::fail;

namespace {

// The UTF-16 length of valid UTF-8 by decoding it, or -1 for invalid UTF-8
// (for which utf16Length promises nothing).
std::int64_t decodedLength(std::string_view text) {
    std::int64_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2
                                                  : lead >= 0xF0 && lead < 0xF5 ? 3 : 9;
        if (extra == 9) return -1;
        std::uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            if (i + k >= text.size()) return -1;
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return -1;
            code = code << 6 | (next & 0x3F);
        }
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return -1;
        length += code >= 0x10000 ? 2 : 1;
        i += extra + 1;
    }
    return length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 3) return 0;
    const int col = data[0];
    const int row = data[1];
    const PasteLimits limits{255, 254, data[2]};
    const std::string text(reinterpret_cast<const char *>(data + 3), size - 3);
    const PastePlan plan = planPaste(text, col, row, limits);

    // The reference: every row's cells, the header and trailing rows without
    // any dropped; split at commas as the file reader splits them when the
    // plan says so, else each by its own rule.
    const std::vector<std::string_view> lines = splitRows(text);
    std::vector<std::vector<std::string_view>> rows;
    std::vector<std::string> unquoted; // cells of the file reader that are not views
    unquoted.reserve(text.size() + lines.size());
    std::string quoted; // forEachCell's room for a cell with doubled quotes
    for (std::string_view line : lines) rows.push_back(splitCells(line, cellSplitOf(line)));
    bool header = false;
    if (!rows.empty() && std::any_of(rows.begin() + 1, rows.end(), [](const auto &r) { return !r.empty(); })) {
        bool commaNumber = false;
        if (lines[0].find(',') != std::string_view::npos)
            forEachCell(lines[0], CellSplit::Commas, quoted, [&](std::string_view cell) {
                commaNumber = commaNumber || fuzzref::numberShape(cell);
            });
        header = std::none_of(rows[0].begin(), rows[0].end(),
                              [](std::string_view cell) {
                                  return fuzzref::numberShape(cell) || fuzzref::fractionShape(cell);
                              }) &&
                 !commaNumber &&
                 std::any_of(rows[0].begin(), rows[0].end(), [](std::string_view cell) { return !cell.empty(); });
    }
    if (plan.headerSkipped != header) fail("the header", text);
    if (plan.commaSeparated) {
        for (std::size_t r = header ? 1 : 0; r < lines.size(); ++r) {
            if (!isSkippedLine(lines[r]) &&
                (lines[r].find(',') == std::string_view::npos || cellSplitOf(lines[r]) != CellSplit::Blanks))
                fail("split at commas with a row that has none, or a tab or semicolon", text);
            rows[r].clear();
            forEachCell(lines[r], CellSplit::Commas, quoted, [&](std::string_view cell) {
                unquoted.emplace_back(cell);
                rows[r].push_back(unquoted.back());
            });
        }
    }
    if (header) rows.erase(rows.begin());
    // A spreadsheet's empty last columns are no cells.
    for (auto &r : rows) r.resize(filledWidth(r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::int64_t cols = 0;
    bool tooLong = false;
    for (const auto &r : rows) {
        cols = std::max(cols, std::int64_t(r.size()));
        for (std::string_view cell : r) {
            const std::int64_t length = utf16Length(cell);
            const std::int64_t decoded = decodedLength(cell);
            if (decoded >= 0 && length != decoded) fail("utf16Length of valid UTF-8", cell);
            tooLong = tooLong || decoded > limits.longestCell;
        }
    }

    if (rows.empty()) {
        if (plan.refusal != PasteRefusal::NoText) fail("text without cells not refused as NoText", text);
        return 0;
    }
    if (plan.rows != std::int64_t(rows.size()) || plan.cols != cols) fail("block size", text);
    if (plan.reachCols != col + cols || plan.reachRows != row + plan.rows) fail("reach", text);
    const bool tooLarge = plan.reachCols > limits.cols || plan.reachRows > limits.rows;
    if (tooLarge) {
        if (plan.refusal != PasteRefusal::TooLarge || !plan.rowCells.empty())
            fail("too large a block not refused", text);
        return 0;
    }
    // Invalid UTF-8, which a QString never gives, may or may not be counted
    // long: only the cell named must be.
    const bool valid = decodedLength(text) >= 0;
    if (tooLong || (!valid && plan.refusal == PasteRefusal::CellTooLong)) {
        if (plan.refusal != PasteRefusal::CellTooLong || !plan.rowCells.empty())
            fail("too long a cell not refused", text);
        const auto &r = rows.at(std::size_t(plan.longCellRow));
        if (utf16Length(r.at(std::size_t(plan.longCellCol))) != plan.longCellLength ||
            plan.longCellLength <= limits.longestCell)
            fail("the long cell named", text);
        return 0;
    }
    if (plan.refusal != PasteRefusal::None) fail("a block that fits refused", text);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < std::size_t(cols); ++c) {
            const std::string_view cell = plan.cell(std::int64_t(c), std::int64_t(r));
            const std::string_view raw = c < rows[r].size() ? rows[r][c] : std::string_view();
            const std::string want = fuzzref::numberShape(raw) ? fuzzref::plainMinus(raw) : std::string(raw);
            if (cell != want) fail("a cell's text", cell);
            if (!plan.commaSeparated && want == raw && !cell.empty() &&
                (cell.data() < text.data() || cell.data() + cell.size() > text.data() + text.size()))
                fail("a cell outside the text", cell);
        }
    }
    if (plan.changedMark != 0) fail("a mark changed without a locale's", text);

    // With the locale's mark: '.' splits as above, and the numbers of the
    // other mark alone take '.'; ',' gives no number the mark it changed.
    for (const char mark : {'.', ','}) {
        const PastePlan marked = planPaste(text, col, row, limits, mark);
        if (marked.changedMark == mark) fail("a number given the mark it had", text);
        if (marked.refusal != PasteRefusal::None) continue;
        for (std::int64_t r = 0; r < marked.rows; ++r) {
            for (std::int64_t c = 0; c < marked.cols; ++c) {
                const std::string_view cell = marked.cell(c, r);
                if (marked.changedMark && looksLikeNumber(cell) &&
                    cell.find(marked.changedMark) != std::string_view::npos)
                    fail("a number kept the other mark", cell);
                if (mark != '.') continue;
                std::string was(plan.cell(c, r));
                if (marked.changedMark && looksLikeNumber(was)) std::replace(was.begin(), was.end(), ',', '.');
                if (cell != was) fail("a cell's text in the locale's mark", cell);
            }
        }
        if (mark == '.' && (marked.rows != plan.rows || marked.cols != plan.cols)) fail("the block with '.'", text);
    }
    return 0;
}
