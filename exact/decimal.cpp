#include "exact/decimal.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace gauss::exact {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// 10^e as an integer, e >= 0.
void powerOfTen(fmpz *out, std::int64_t e) { tenToThe(out, static_cast<ulong>(e)); }

} // namespace

std::int64_t decimalExponent(const fmpz *a, const fmpz *b) {
    // The bit lengths place a/b within a factor of 4; the loops below fix the rest.
    const double log2 = double(fmpz_bits(a)) - double(fmpz_bits(b));
    std::int64_t e = static_cast<std::int64_t>(std::floor(log2 * 0.30102999566398120)) + 1;
    Integer scaledA, scaledB, power;
    // Whether a/b >= 10^k.
    const auto atLeast = [&](std::int64_t k) {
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

std::string Rational::text() const {
    char *raw = fmpq_get_str(nullptr, 10, v_);
    std::string text(raw);
    flint_free(raw);
    return text;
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
        mantissa = true;
        ++i;
        take(true);
    }
    if (!mantissa) return std::nullopt;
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
        fmpq_set_fmpz_frac(q.get(), whole.get(), power.get());
    }
    return q;
}

Rounded roundSignificant(const Rational &q, int digits) {
    Rounded out;
    if (fmpq_is_zero(q.get())) return out;
    out.negative = fmpq_sgn(q.get()) < 0;
    Integer a, power;
    fmpz_abs(a.get(), fmpq_numref(q.get()));
    const fmpz *b = fmpq_denref(q.get());
    out.exponent = decimalExponent(a.get(), b);
    // m = round(|q| × 10^(digits - E)), halves up: floor((2·num + den) / (2·den))
    // with num/den = a·10^shift / b.
    const std::int64_t shift = digits - out.exponent;
    Integer num, den;
    fmpz_set(num.get(), a.get());
    fmpz_set(den.get(), b);
    powerOfTen(power.get(), shift >= 0 ? shift : -shift);
    fmpz_mul(shift >= 0 ? num.get() : den.get(), shift >= 0 ? num.get() : den.get(), power.get());
    fmpz_mul_2exp(num.get(), num.get(), 1);
    fmpz_add(num.get(), num.get(), den.get());
    fmpz_mul_2exp(den.get(), den.get(), 1);
    fmpz_fdiv_q(out.mantissa.get(), num.get(), den.get());
    // Rounding up to 10^digits adds a digit.
    powerOfTen(power.get(), digits);
    if (fmpz_equal(out.mantissa.get(), power.get())) {
        powerOfTen(out.mantissa.get(), digits - 1);
        ++out.exponent;
    }
    return out;
}

std::string formatSignificant(const Rational &q, int digits, char separator) {
    const Rounded r = roundSignificant(q, digits);
    if (fmpz_is_zero(r.mantissa.get())) return "0";
    char *raw = fmpz_get_str(nullptr, 10, r.mantissa.get());
    std::string d(raw);
    flint_free(raw);
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    const std::int64_t e = r.exponent;
    std::string text = r.negative ? "-" : "";
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            text += '0';
            text += separator;
            text.append(std::size_t(-e), '0');
            text += d;
        } else if (std::int64_t(d.size()) <= e) {
            text += d;
            text.append(std::size_t(e) - d.size(), '0');
        } else {
            text += d.substr(0, std::size_t(e));
            text += separator;
            text += d.substr(std::size_t(e));
        }
    } else {
        text += d[0];
        if (d.size() > 1) {
            text += separator;
            text += d.substr(1);
        }
        text += 'E';
        text += std::to_string(e - 1);
    }
    return text;
}

} // namespace gauss::exact
