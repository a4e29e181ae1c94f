// Any bytes as a cell text for the exact check. The first byte picks the
// decimal separator (bit 0: '.' or ','); the rest is the text. The exact
// reader must accept exactly what TextToReal accepts (apart from texts beyond
// the extended range, which only TextToReal refuses), agree with the
// reference grammar digit for digit, lie within TextToReal's rounding of the
// value, and its value written with 15 digits must read back to the same
// 15-digit rounding.
#include "exact/decimal.h"
#include "exact/report.h"
#include "fuzz/reference.h"
#include "numbers/errors.h"
#include "numbers/numtext.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace gauss;

namespace {

// Exact work only for texts of moderate size, so that each input stays quick.
constexpr std::size_t kExactDigits = 1200;
constexpr std::int64_t kExactPower = 1200;

exact::Rational exactOf(long double value) {
    int exponent = 0;
    const long double fraction = std::frexp(value, &exponent); // value = fraction × 2^exponent, 0.5 <= |fraction| < 1
    const auto significand = static_cast<std::int64_t>(std::ldexp(fraction, 63));
    exact::Rational q;
    fmpz_t num;
    fmpz_init(num);
    fmpz_set_si(num, significand);
    fmpq_set_fmpz_frac(q.get(), num, exact::Integer(1).get());
    fmpz_clear(num);
    if (exponent - 63 >= 0) fmpq_mul_2exp(q.get(), q.get(), ulong(exponent - 63));
    else fmpq_div_2exp(q.get(), q.get(), ulong(63 - exponent));
    return q;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const char separator = (data[0] & 1) ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    setDecimalSeparator(separator);

    const std::optional<exact::Decimal> own = exact::readDecimal(text, separator);
    const std::optional<fuzzref::RealText> reference = fuzzref::parseRealText(text, separator);
    if (own.has_value() != reference.has_value()) fuzzref::fail("the exact reader and the grammar disagree", text);
    std::optional<long double> converted;
    try {
        converted = TextToReal(text);
    } catch (const EConvertError &) {
    }
    if (converted && !own) fuzzref::fail("TextToReal accepts a text the exact reader refuses", text);
    if (!own) return 0;

    // The same digits and power as the grammar's, trailing zeros moved into the power.
    std::string significant = reference->significant;
    long long power = reference->power;
    while (!significant.empty() && significant.back() == '0') {
        significant.pop_back();
        ++power;
    }
    if (own->digits != significant ||
        (!significant.empty() && (own->power != power || own->negative != reference->negative)))
        fuzzref::fail("the exact reader's digits differ from the grammar's", text);

    // TextToReal first reads all digits from the first non-zero one, trailing
    // zeros included, as one whole number: that number, or the value, may pass
    // the extended range (about 1.19E4932).
    const std::int64_t magnitude = std::int64_t(own->digits.size()) + own->power; // value < 10^magnitude
    const auto whole = std::int64_t(reference->significant.size());
    if (!converted && !own->digits.empty() && magnitude < 4932 && whole < 4932)
        fuzzref::fail("TextToReal refuses a text the exact reader takes, well inside the extended range", text);
    if (own->digits.size() > kExactDigits || own->power > kExactPower || own->power < -kExactPower) return 0;

    const exact::Rational value = exact::valueOf(*own);
    if (converted && std::isnormal(*converted)) {
        // TextToReal rounds at each digit step and each scaling step: within a
        // unit of its last place for each.
        exact::Rational difference, bound;
        fmpq_sub(difference.get(), exactOf(*converted).get(), value.get());
        fmpq_abs(difference.get(), difference.get());
        fmpq_abs(bound.get(), value.get());
        fmpq_mul_si(bound.get(), bound.get(), long(reference->significant.size() + 8));
        fmpq_div_2exp(bound.get(), bound.get(), 62);
        if (fmpq_cmp(difference.get(), bound.get()) > 0) fuzzref::fail("TextToReal is far from the exact value", text);
    }

    const std::string written = exact::formatSignificant(value, 15, separator);
    const std::optional<exact::Decimal> back = exact::readDecimal(written, separator);
    if (!back) fuzzref::fail("a written value does not read back", written);
    const exact::Rational again = exact::valueOf(*back);
    if (!(exact::roundSignificant(again, 15) == exact::roundSignificant(value, 15)))
        fuzzref::fail("a written value reads back to another 15-digit rounding", text);
    if (exact::correctDigits(again, value) != 15) fuzzref::fail("a value's own 15 digits are not all correct", text);
    return 0;
}
