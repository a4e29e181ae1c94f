/*
 * Turns a sign, digits and a decimal exponent into text; the string overload sizes a buffer, has
 * the pointer version fill it and trims it to the returned end.
 */
#include "numbers/numlayout.h"

#include <algorithm>
#include <charconv>

namespace gauss {

char *layOutNumber(bool negative, const char *digits, int count, std::int64_t exponent, char separator, char *out) {
    if (negative) *out++ = '-';
    if (plainLayout(exponent)) {
        const int e = static_cast<int>(exponent);
        if (e <= 0) {
            *out++ = '0';
            *out++ = separator;
            out = std::fill_n(out, -e, '0');
            return std::copy_n(digits, count, out);
        }
        // No separator when no digit falls below the units: 123 with e = 4 gives 1230.
        if (count <= e) return std::fill_n(std::copy_n(digits, count, out), e - count, '0');
        out = std::copy_n(digits, e, out);
        *out++ = separator;
        return std::copy_n(digits + e, count - e, out);
    }
    *out++ = digits[0];
    if (count > 1) {
        *out++ = separator;
        out = std::copy_n(digits + 1, count - 1, out);
    }
    *out++ = 'E';
    // One digit already stands before the separator, hence the minus one: 0.123 × 10^-4 ends in
    // E-5.
    return std::to_chars(out, out + 21, exponent - 1).ptr;
}

std::string layOutNumber(bool negative, std::string_view digits, std::int64_t exponent, char separator) {
    std::string text(digits.size() + 30, '\0');
    text.resize(std::size_t(
        layOutNumber(negative, digits.data(), int(digits.size()), exponent, separator, text.data()) - text.data()));
    return text;
}

} // namespace gauss
