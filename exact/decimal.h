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

// |q| cut (not rounded) to `count` significant digits, 1 <= count <= 38:
// |q| = 0.t… × 10^exponent with t of exactly `count` digits; all zero for zero.
struct Leading {
    bool negative = false;
    unsigned __int128 digits = 0;
    std::int64_t exponent = 0;
    bool operator==(const Leading &) const = default;
};
Leading leadingDigits(const Rational &q, int count);

// q rounded to `digits` significant digits (1 to 37), halves away from zero:
// q ≈ ±0.m × 10^exponent with m of exactly `digits` digits. Zero gives m = 0.
using Rounded = Leading;
Rounded roundSignificant(const Rational &q, int digits);

// q with at most `digits` significant digits (1 to 37), laid out as the
// program writes its numbers (layOutNumber); "0" for zero.
std::string formatSignificant(const Rational &q, int digits, char separator);

} // namespace gauss::exact

#endif // GAUSS_EXACT_DECIMAL_H
