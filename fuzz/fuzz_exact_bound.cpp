// Any bytes as a system for the exact check, up to its work estimate: the
// first byte gives n (1 to 6, bits 0-2) and the separator (bit 3: '.' or
// ','); the rest are the cell texts, one a line, row after row ("0" for the
// missing ones). The check must end reading within the bound: refuse with a
// cell in the system and the window's message made of its place and reason,
// refuse for size exactly when the estimate is above the limit, or (within
// it) reach the solve, where the input is stopped: past the survey modulo a
// prime of a system with a zero pivot, whose estimate of all that follows
// never refuses so few equations.
#include "exact/analysis.h"
#include "exact/decimal.h"
#include "numbers/errors.h"
#include "numbers/numtext.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace gauss;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const int n = 1 + (data[0] & 7) % 6;
    const char separator = (data[0] & 8) ? ',' : '.';
    setDecimalSeparator(separator);
    exact::SystemTexts system;
    system.n = n;
    system.separator = separator;
    std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    for (int i = 0; i < n * (n + 1); ++i) {
        const std::size_t end = rest.find('\n');
        system.cells.emplace_back(rest.empty() ? std::string_view("0") : rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    // The estimate as the check makes it, when every text reads.
    std::optional<exact::WorkEstimate> estimate;
    std::vector<exact::Decimal> decimals;
    bool longTexts = false;
    for (const std::string &cell : system.cells) {
        const std::optional<exact::Decimal> decimal = exact::readDecimal(cell, separator);
        if (!decimal) break;
        longTexts = longTexts || decimal->typedDigits > exact::kMaxDigits;
        decimals.push_back(*decimal);
    }
    if (decimals.size() == system.cells.size() && !longTexts) estimate = exact::estimateWork(n, decimals);

    std::atomic<bool> stop{false};
    const exact::Control control(&stop, [&stop](int permille) { stop = stop || permille > 100; });
    try {
        (void)exact::analyse(system, control);
        std::abort(); // the solve is always stopped
    } catch (const exact::Cancelled &) {
        if (estimate && estimate->work > exact::kMaxWork) std::abort();
    } catch (const exact::Refused &refusal) {
        if (refusal.row() < 1 || refusal.row() > n || refusal.col() < 1 || refusal.col() > n + 1) std::abort();
        if (refusal.message() != "В ячейке (строка " + std::to_string(refusal.row()) + ", столбец " +
                                     std::to_string(refusal.col()) + ") " + refusal.reason())
            std::abort();
        if (estimate &&
            (estimate->work <= exact::kMaxWork || estimate->row != refusal.row() || estimate->col != refusal.col()))
            std::abort();
    } catch (const EConvertError &) {
    }
    return 0;
}
