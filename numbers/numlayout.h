// How a number's significant digits become its text: rounding to so many
// digits, and the layout RealToText writes, for the exact check's numbers too.
#ifndef GAUSS_NUMBERS_NUMLAYOUT_H
#define GAUSS_NUMBERS_NUMLAYOUT_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gauss {

// The significant digits RealToText writes.
inline constexpr int kRealTextDigits = 15;

// Whether ±0.d × 10^exponent is written without an exponent: from 0.0001
// up to the numbers below 10^15.
constexpr bool plainLayout(std::int64_t exponent) { return exponent >= -3 && exponent <= 15; }

// Significant digits m after rounding; carried when rounding reached 10^to,
// given back as 10^(to - 1): the exponent goes up by one.
template <class Unsigned>
struct RoundedDigits {
    Unsigned digits;
    bool carried;
};

// Returns m, a number of `from` digits, rounded to its first `to` digits
// (1 <= to <= from), halves away from zero. Unsigned is std::uint64_t or
// unsigned __int128; m + 10^(from - to) / 2 must fit in it.
namespace detail {
// 10^0 to 10^38, the powers below 2^128: a table, so that constant counts
// of digits fold into constants.
inline constexpr std::array<unsigned __int128, 39> kPowersOfTen = [] {
    std::array<unsigned __int128, 39> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();
} // namespace detail

template <class Unsigned>
constexpr RoundedDigits<Unsigned> roundDigits(Unsigned m, int from, int to) {
    const auto dropped = static_cast<Unsigned>(detail::kPowersOfTen[std::size_t(from - to)]);
    const auto limit = static_cast<Unsigned>(detail::kPowersOfTen[std::size_t(to)]);
    const Unsigned rounded = (m + dropped / 2) / dropped;
    if (rounded == limit) return {limit / 10, true};
    return {rounded, false};
}

// Writes ±0.d × 10^exponent the way RealToText lays out numbers, d being
// `count` digits (at least one) without trailing zeros: plain when
// plainLayout(exponent) ("0.00123", "1230", "12.3"), else one digit, the
// rest after the separator, and E with the exponent ("1.23E-5", "1E20").
// Returns the end; out has room for count + 30 characters.
char *layOutNumber(bool negative, const char *digits, int count, std::int64_t exponent, char separator, char *out);
std::string layOutNumber(bool negative, std::string_view digits, std::int64_t exponent, char separator);

} // namespace gauss

#endif // GAUSS_NUMBERS_NUMLAYOUT_H
