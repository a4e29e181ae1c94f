// The lab's engine over random choices and random cells: no crash, no hang,
// results of the promised shape; the default choice gives the commands'
// texts and failures; and the cell reader accepts a decimal text exactly
// when TextToReal's syntax does.
//
// Input: a byte for the arithmetic, one for the pivot and order, one for the
// separator and n (1 to 6), then cells, each a byte: below 0xC0 an index into
// a table of texts, else a length and that many raw bytes.
#include "solver/commands.h"
#include "numbers/errors.h"
#include "numbers/fpmode.h"
#include "fuzz/labinput.h"
#include "lab/pass.h"
#include "lab/text.h"
#include "numbers/numtext.h"
#include "solver/window.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace gauss;

namespace {

// Indexed by the cell bytes below 0xC0. Many entries sit on either side of a format's limit:
// 3.5E38 is too large for a float but not for a double, 1E400 is too large for a double but fits
// the extended range, and 1E5000 passes that too.
const char *const kTexts[] = {
    "0", "-0", "1", "-1", "2", "3", "-7", "0.5", "0.1", ".", "-.", "1E308", "-1E308", "1.7976931348623157E308",
    "3.4028234E38", "3.5E38", "1E-308", "4.9E-324", "1E-45", "1E154", "1E-154", "1E400", "1E-400", "1E499",
    "1E-499", "1E5000", "123456789012345678901234567890", "0.333333333333333", "  2.5  ", "2,5", "", "abc", "INF",
    "-", "1E", "5E-", "1/3", "-22/7", "1/0", "0/5", "12345678901234567890/3", "1/", "/3", "7e+3", "0.003000",
    "59.14", "-6.130", "46.78", "5.291", "999999999999999999", "0.0001", "1E-10", "1E10",
};

const char *const kArithmetics[] = {"x87", "double", "float", "dec:4", "dec:4:chop", "dec:1", "dec:18", "dec:18:chop"};

[[noreturn]] void fault(const char *what) {
    std::fprintf(stderr, "fuzz_lab: %s\n", what);
    std::abort();
}

// Stands in for the window in memory. The size setters do nothing because the maps grow as cells
// are written, and a cell never set reads as an empty text.
class Window : public SolverWindow {
public:
    std::string edit1;
    // Both maps are keyed {column, row}, counted from 0, the reverse of cells[row][column].
    std::map<std::pair<int, int>, std::string> matr, grid;
    std::vector<std::string> memo;
    std::string edit1Text() const override { return edit1; }
    void setMatrColCount(std::int32_t) override {}
    void setMatrRowCount(std::int32_t) override {}
    void setStringGrid1ColCount(std::int32_t) override {}
    void setStringGrid1RowCount(std::int32_t) override {}
    std::string matrCell(int col, int row) const override {
        const auto it = matr.find({col, row});
        return it == matr.end() ? std::string() : it->second;
    }
    void setStringGrid1Cell(int col, int row, const std::string &text) override { grid[{col, row}] = text; }
    void appendMemo1Line(const std::string &line) override { memo.push_back(line); }
    void showZeroDiagonalBox() override {}
};

// Runs the three button handlers in turn on one window, which carries the state from each to the
// next, then compares their texts with the lab's character for character, not as numbers.
void checkDefault(const std::vector<std::vector<std::string>> &cells, char separator, const LabResult &lab) {
    // The handlers get nothing but the window, so the separator has to reach them through this
    // global setting.
    setDecimalSeparator(separator);
    Window window;
    const int n = int(cells.size());
    window.edit1 = std::to_string(n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= n; ++c) window.matr[{c, r}] = cells[std::size_t(r)][std::size_t(c)];
    std::string failure;
    try {
        Button2Click(window);
        Button3Click(window);
        Button4Click(window);
    } catch (const Exception &e) {
        failure = e.message();
    }
    // The messages must be equal too, not just the fact of failing. Nothing is compared after a
    // failure, since the handlers may have stopped before writing their results.
    if (!failure.empty()) {
        if (!lab.failure || lab.failure->message != failure) fault("the default choice fails otherwise than the commands");
        return;
    }
    if (lab.failure) fault("the default choice fails where the commands do not");
    // The lab's matrix counts from 1 and the grid from 0, column first: lab.matrix(1, n + 1) is
    // compared with grid[{n, 0}].
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= n; ++c)
            if (lab.matrix(r + 1, c + 1) != window.grid[{c, r}]) fault("a triangular text differs");
    // The memo holds the last unknown first: for n = 3, memo[0] is the line of x3 and memo[2] that
    // of x1.
    for (int i = n; i >= 1; --i)
        if (window.memo[std::size_t(n - i)] != "x" + std::to_string(i) + "=" + lab.x[std::size_t(i - 1)])
            fault("an unknown's text differs");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 3) return 0;
    setFloatingPointMode();
    const fuzzref::LabInput input = fuzzref::labInput(data, size, 6, kArithmetics, kTexts);
    const LabChoice choice = input.choice;
    const char separator = input.separator;
    const auto &cells = input.cells;
    const int n = int(cells.size());
    for (const auto &row : cells)
        for (const std::string &text : row) {
            // The reader's syntax is TextToReal's: what one accepts the other does.
            lab::DecimalSyntax syntax;
            setDecimalSeparator(separator);
            bool described = true;
            try {
                TextToReal(text);
            } catch (const EConvertError &) {
                described = false;
            }
            const bool read = lab::parseDecimalSyntax(text, separator, syntax);
            if (described && !read) fault("a described text refused");
            // The other way, TextToReal refuses only values past the extended range.
            if (read && !described) {
                // The value is below 10^lead, with lead counted from the first non-zero digit.
                // "0.003000" gives digits "0003000", first = 3 and lead = 4 + 0 - 6 = -2; "1E5000"
                // gives 5001, so its refusal is allowed. A text of zeros gets 0 and must therefore
                // be accepted. The signed casts let lead go negative.
                const std::string digits = std::string(syntax.integer) + std::string(syntax.fraction);
                const std::size_t first = digits.find_first_not_of('0');
                const std::int64_t lead = first == std::string::npos
                                              ? 0
                                              : std::int64_t(digits.size() - first) + syntax.exponent -
                                                    std::int64_t(syntax.fraction.size());
                if (lead < 4932) fault("a text in the extended range refused by TextToReal");
            }
        }
    const LabResult lab = solveLab(cells, choice, separator);
    if (lab.failure) {
        if (!lab.x.empty()) fault("unknowns after a failure");
    } else {
        if (lab.x.size() != std::size_t(n) || lab.matrix.rows() != n) fault("a result of the wrong shape");
        for (const auto &x : lab.x)
            if (x.empty() || x.find("NAN") != std::string::npos || x.find("INF") != std::string::npos)
                fault("an unknown without a value");
    }
    // Checked after a failure as well: the columns must be complete even when there are no
    // unknowns.
    if (lab.columns.size() != std::size_t(n)) fault("no unknown for a column");
    // The handlers take no choice, so only the default one can be compared with them.
    if (choice == LabChoice{}) checkDefault(cells, separator, lab);
    return 0;
}
