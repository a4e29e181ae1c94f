// Any bytes as a small system for the check of a lab's run, whose cells may
// be fractions p/q: the first byte gives n (1 to 3, bits 0-1), the
// separator (bit 2) and the run's choice (bits 3-7); the rest are the cell
// texts, one a line ("0" for the missing ones). The exact reader must take
// exactly the texts the lab's own reader takes (its decimal syntax, or p/q
// with q not zero), and a unique solution must satisfy every equation
// exactly; the check with the choice ends in a status, with the run beside
// it when done.
#include "exact/analysis.h"
#include "exact/check.h"
#include "lab/text.h"
#include "numbers/errors.h"
#include "numbers/numtext.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace gauss;

namespace {

bool labReads(std::string_view text, char separator) {
    lab::DecimalSyntax decimal;
    if (lab::parseDecimalSyntax(text, separator, decimal)) return true;
    lab::FractionSyntax fraction;
    if (!lab::parseFractionSyntax(text, fraction)) return false;
    return fraction.denominator.find_first_not_of('0') != std::string_view::npos;
}

constexpr LabPivot kPivots[] = {LabPivot::None, LabPivot::First,   LabPivot::Column,
                                LabPivot::Scaled, LabPivot::Row, LabPivot::Complete};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // Small texts: each input stays quick, the digit limit is fuzz_exact_bound's.
    if (size == 0 || size > 600) return 0;
    const int n = 1 + (data[0] & 3) % 3;
    const char separator = (data[0] & 4) ? ',' : '.';
    setDecimalSeparator(separator);
    LabChoice choice;
    const unsigned bits = data[0] >> 3;
    choice.arithmetic = (bits & 3) == 0 ? LabArithmetic::Double
                        : (bits & 3) == 1 ? LabArithmetic::Float
                                          : LabArithmetic::Decimal;
    choice.digits = choice.arithmetic == LabArithmetic::Decimal ? 1 + int(bits >> 2) % 6 * 3 : 0;
    choice.chop = choice.arithmetic == LabArithmetic::Decimal && (bits & 2) == 0;
    choice.pivot = kPivots[(bits >> 2) % 6];
    choice.order = (bits & 16) ? LabOrder::Textbook : LabOrder::Program;

    exact::SystemTexts system;
    system.n = n;
    system.separator = separator;
    std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    bool allRead = true;
    for (int i = 0; i < n * (n + 1); ++i) {
        const std::size_t end = rest.find('\n');
        system.cells.emplace_back(rest.empty() ? std::string_view("0") : rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        allRead = allRead && labReads(system.cells.back(), separator);
    }

    try {
        const exact::Analysis a = exact::analyse(system, {}, {}, exact::CellSyntax::Fractions);
        if (!allRead) std::abort();
        if (a.solutions == exact::Solutions::Unique) {
            exact::Rational sum;
            for (int r = 0; r < n; ++r) {
                fmpq_zero(sum.get());
                for (int c = 0; c < n; ++c) fmpq_addmul(sum.get(), a.cell(r, c).get(), a.x[std::size_t(c)].get());
                if (!fmpq_equal(sum.get(), a.cell(r, n).get())) std::abort();
            }
        }
    } catch (const EConvertError &) {
        if (allRead) std::abort();
    } catch (const exact::Refused &) {
    }

    const exact::CheckResult checked = exact::check(system, {}, {}, {}, choice);
    if (checked.status == exact::CheckResult::Status::Done && !checked.lab) std::abort();
    if (checked.lab && checked.lab->failure.empty() && checked.lab->unknowns.size() != std::size_t(n)) std::abort();
    return 0;
}
