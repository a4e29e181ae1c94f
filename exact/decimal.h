// Number texts read exactly: the decimal number a cell text spells, by the
// same syntax as TextToReal, and exact values written back as texts.
#ifndef GAUSS_EXACT_DECIMAL_H
#define GAUSS_EXACT_DECIMAL_H

#include "exact/flint.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gauss::exact {

// A cell may hold this many digits before its exponent; a longer one is
// refused, since the exact work grows with the digits of every cell.
inline constexpr std::size_t kMaxDigits = 5000;

// ± digits × 10^power; digits without leading or trailing zeros, empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    std::int64_t power = 0;
    std::size_t typedDigits = 0; // the digits as typed, before the exponent, zeros included
};

// Reads s by TextToReal's syntax with this separator; nothing when s is not
// such a text. The exponent is read as TextToReal reads it: digits only while
// it is below 500. A text TextToReal refuses for its size alone (beyond the
// extended range) is still read here: the caller asks TextToReal about that.
std::optional<Decimal> readDecimal(std::string_view s, char separator);

// The exact value of a decimal.
Rational valueOf(const Decimal &decimal);

// E with 10^(E-1) <= a/b < 10^E, for a, b > 0.
std::int64_t decimalExponent(const fmpz *a, const fmpz *b);

// q rounded to `digits` significant digits, halves away from zero:
// q ≈ ±0.m × 10^exponent with m of exactly `digits` digits. Zero gives m = 0.
struct Rounded {
    bool negative = false;
    Integer mantissa;
    std::int64_t exponent = 0;
    friend bool operator==(const Rounded &a, const Rounded &b) {
        return a.negative == b.negative && a.exponent == b.exponent && fmpz_equal(a.mantissa.get(), b.mantissa.get());
    }
};
Rounded roundSignificant(const Rational &q, int digits);

// q with at most `digits` significant digits, laid out as the program writes
// its numbers: fixed notation for exponents from -3 to 15, else d.dddE±x;
// trailing zeros dropped; "0" for zero.
std::string formatSignificant(const Rational &q, int digits, char separator);

} // namespace gauss::exact

#endif // GAUSS_EXACT_DECIMAL_H
