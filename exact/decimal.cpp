/*
 * Turns number texts into exact fractions and back. Reading goes through readDecimal, which
 * normalizes the digits and power, and then valueOf; writing goes from formatSignificant through
 * roundSignificant to leadingDigits, which cuts the fraction by integer division. Floating point
 * serves only for a first guess at a decimal exponent, which integer comparisons then correct.
 */
#include "exact/decimal.h"

#include "numbers/numlayout.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace gauss::exact {

namespace {

// Compares characters directly, so the locale plays no part and a negative char is simply not a
// digit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// 10^e as an integer, e >= 0.
void powerOfTen(fmpz *out, std::int64_t e) { tenToThe(out, static_cast<ulong>(e)); }

// Returns E with 10^(E-1) <= a/b < 10^E, for a, b > 0.
std::int64_t decimalExponent(const fmpz *a, const fmpz *b) {
    // The bit lengths place a/b within a factor of 4; the loops below fix the rest.
    const double log2 = double(fmpz_bits(a)) - double(fmpz_bits(b));
    // The factor is log10(2). For 1000/1 the bit lengths 10 and 1 give floor(2.7) + 1 = 3; since
    // 1000 >= 10^3, the second loop raises it to 4.
    std::int64_t e = static_cast<std::int64_t>(std::floor(log2 * 0.30102999566398120)) + 1;
    Integer scaledA, scaledB, power;
    // Whether a/b >= 10^k.
    const auto atLeast = [&](std::int64_t k) {
        // A negative power multiplies a instead of dividing b, so both sides stay integers.
        if (k >= 0) {
            powerOfTen(power.get(), k);
            fmpz_mul(scaledB.get(), b, power.get());
            return fmpz_cmp(a, scaledB.get()) >= 0;
        }
        powerOfTen(power.get(), -k);
        fmpz_mul(scaledA.get(), a, power.get());
        return fmpz_cmp(scaledA.get(), b) >= 0;
    };
    while (!atLeast(e - 1)) --e;
    while (atLeast(e)) ++e;
    return e;
}

} // namespace

std::string Rational::text() const {
    // FLINT allocates the string when given a null buffer, so it must go back through flint_free,
    // even if the copy below throws.
    const std::unique_ptr<char, void (*)(void *)> raw(fmpq_get_str(nullptr, 10, v_), flint_free);
    return std::string(raw.get());
}

std::optional<Decimal> readDecimal(std::string_view s, char separator) {
    Decimal out;
    std::size_t i = 0;
    const std::size_t end = s.size();
    while (i < end && s[i] == ' ') ++i;
    if (i < end && (s[i] == '+' || s[i] == '-')) out.negative = s[i++] == '-';
    std::string digits;
    std::int64_t fractionDigits = 0;
    bool mantissa = false;
    const auto take = [&](bool fraction) {
        while (i < end && isDigit(s[i])) {
            mantissa = true;
            // Leading zeros carry no value; fraction digits count all the same.
            if (!digits.empty() || s[i] != '0') digits += s[i];
            if (fraction) ++fractionDigits;
            ++out.typedDigits;
            ++i;
        }
    };
    take(false);
    if (i < end && s[i] == separator) {
        // The separator alone counts as a mantissa, so "5." and ".5" are read, and "." is zero.
        mantissa = true;
        ++i;
        take(true);
    }
    if (!mantissa) return std::nullopt;
    // No digit is taken once the value reaches 500, so "1e4999" is read whole, while "1e5000"
    // leaves a 0 behind and fails the end test below. An E without digits means exponent 0.
    std::int64_t exponent = 0;
    if (i < end && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool negative = false;
        if (i < end && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        while (i < end && isDigit(s[i]) && exponent < 500) exponent = exponent * 10 + (s[i++] - '0');
        if (negative) exponent = -exponent;
    }
    while (i < end && s[i] == ' ') ++i;
    if (i != end) return std::nullopt;
    out.power = exponent - fractionDigits;
    // Trailing zeros move into the power. "0.050" arrives as digits "50" with power -3 and leaves
    // as "5" with power -2. Zero has no digits left, and its power is set to 0 whatever exponent
    // was typed.
    const auto last = digits.find_last_not_of('0');
    if (last == std::string::npos) {
        digits.clear();
        out.power = 0;
    } else {
        out.power += std::int64_t(digits.size() - 1 - last);
        digits.resize(last + 1);
    }
    out.digits = std::move(digits);
    return out;
}

Rational valueOf(const Decimal &decimal) {
    Rational q;
    if (decimal.digits.empty()) return q;
    Integer whole, power;
    fmpz_set_str(whole.get(), decimal.digits.c_str(), 10);
    if (decimal.negative) fmpz_neg(whole.get(), whole.get());
    if (decimal.power >= 0) {
        powerOfTen(power.get(), decimal.power);
        fmpz_mul(whole.get(), whole.get(), power.get());
        fmpq_set_fmpz_frac(q.get(), whole.get(), Integer(1).get());
    } else {
        powerOfTen(power.get(), -decimal.power);
        // The fraction is reduced to lowest terms here: 25 with power -1 becomes 25/10, then 5/2.
        fmpq_set_fmpz_frac(q.get(), whole.get(), power.get());
    }
    return q;
}

Leading leadingDigits(const Rational &q, int count) {
    Leading out;
    if (fmpq_is_zero(q.get())) return out;
    out.negative = fmpq_sgn(q.get()) < 0;
    Integer a, b, power, t;
    fmpz_abs(a.get(), fmpq_numref(q.get()));
    fmpz_set(b.get(), fmpq_denref(q.get()));
    out.exponent = decimalExponent(a.get(), b.get());
    // t = floor(|q| × 10^(count - E)), of exactly count digits.
    const std::int64_t shift = count - out.exponent;
    // A negative shift scales the denominator instead, to stay in integers. 2/3 cut to 3 digits
    // has E = 0 and gives 2000/3 = 666; 12345 cut to 2 has E = 5 and gives 12345/1000 = 12.
    powerOfTen(power.get(), shift >= 0 ? shift : -shift);
    fmpz_mul(shift >= 0 ? a.get() : b.get(), shift >= 0 ? a.get() : b.get(), power.get());
    fmpz_fdiv_q(t.get(), a.get(), b.get());
    // Two 64-bit words are enough because count is at most 38 and 10^38 is below 2^128.
    ulong high = 0, low = 0;
    fmpz_get_uiui(&high, &low, t.get());
    out.digits = (static_cast<unsigned __int128>(high) << 64) | low;
    return out;
}

// Rounding half up on the digit after the last kept one rounds the exact
// value half up: floor(10x) >= 10·floor(x) + 5 exactly when x - floor(x) >= 1/2.
Rounded roundSignificant(const Rational &q, int digits) {
    // Takes one digit more than is kept, which is why digits may be at most 37.
    Rounded out = leadingDigits(q, digits + 1);
    if (out.digits == 0) return out;
    const RoundedDigits<unsigned __int128> r = roundDigits<unsigned __int128>(out.digits, digits + 1, digits);
    out.digits = r.digits;
    // A carry past the top digit moves the point: 9.996 to 3 digits is cut to 9996 with exponent 1
    // and becomes 100 with exponent 2, that is 10.0.
    out.exponent += r.carried;
    return out;
}

std::string formatSignificant(const Rational &q, int digits, char separator) {
    const Rounded r = roundSignificant(q, digits);
    // Zero must leave here, as it would give the loops below no digit to write or to stop at.
    if (r.digits == 0) return "0";
    // Filled from the back, lowest digit first; 40 characters hold the 37 digits allowed.
    char text[40];
    char *end = text + sizeof text, *first = end;
    for (unsigned __int128 m = r.digits; m != 0; m /= 10) *--first = char('0' + int(m % 10));
    while (end[-1] == '0') --end;
    return layOutNumber(r.negative, std::string_view(first, std::size_t(end - first)), r.exponent, separator);
}

} // namespace gauss::exact
