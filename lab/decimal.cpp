/*
 * Writes K-digit decimals as text and compares them exactly, in integers only. Both comparisons
 * settle zeros first, since a zero's exponent says nothing about its size, then exponents, and
 * significands last.
 */
#include "lab/decimal.h"

#include <charconv>

namespace gauss::lab {

std::size_t DecFormat::writeText(Dec value, char separator, char *out) const {
    if (value.significand == 0) {
        *out = '0';
        return 1;
    }
    char digits[24];
    const int count = int(std::to_chars(digits, digits + sizeof digits, value.significand).ptr - digits);
    // The position passed is that of 0.d1d2...: significand 1500 with exponent -3 has 4 digits,
    // hence 1, for 0.1500 * 10^1.
    return std::size_t(
        layOutNumber(value.negative, digits, count, std::int64_t(value.exponent) + count, separator, out) - out);
}

std::string DecFormat::text(Dec value, char separator) const {
    char out[64];
    return std::string(out, writeText(value, separator, out));
}

int compareMagnitude(const Dec &a, const Dec &b) noexcept {
    if (a.significand == 0 || b.significand == 0) return (a.significand != 0) - (b.significand != 0);
    // Nonzero significands all have K digits, so the larger exponent wins outright.
    if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
    return (a.significand > b.significand) - (a.significand < b.significand);
}

int compareProducts(const Dec &a, const Dec &b, const Dec &c, const Dec &d) noexcept {
    u128 left = u128(a.significand) * b.significand;
    u128 right = u128(c.significand) * d.significand;
    if (left == 0 || right == 0) return (left != 0) - (right != 0);
    const std::int64_t leftExponent = std::int64_t(a.exponent) + b.exponent;
    const std::int64_t rightExponent = std::int64_t(c.exponent) + d.exponent;
    // Both products have 2K - 1 or 2K digits: three decades apart decide alone.
    const std::int64_t gap = leftExponent - rightExponent;
    if (gap >= 3) return 1;
    if (gap <= -3) return -1;
    // The gap is 1 or 2 here, so the product stays below 10^38 and fits 128 bits.
    if (gap > 0) left *= gauss::detail::kPowersOfTen[std::size_t(gap)];
    if (gap < 0) right *= gauss::detail::kPowersOfTen[std::size_t(-gap)];
    return (left > right) - (left < right);
}

} // namespace gauss::lab
