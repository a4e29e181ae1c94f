// K-digit decimal arithmetic for the lab: every exact result rounded to K
// significant digits, half away from zero or cut toward zero. Integers only,
// no binary floating point anywhere.
//
// Why every intermediate fits its type (K <= 18, so a significand is below
// 10^18 < 2^60):
// - a product of two significands is below 10^36 < 2^120;
// - a sum or difference aligns the operand with the larger exponent by at most
//   K + 2 digits: below 10^18 * 10^20 = 10^38, plus one significand, still
//   below 2^128 (about 3.4 * 10^38); further apart, the smaller operand is less
//   than one unit of the larger one widened by two digits, and only its sign
//   (a sticky unit) is kept;
// - a quotient's dividend is the significand widened by K + 1 digits, below
//   10^37, and the quotient has K + 1 or K + 2 digits;
// - exponents are int64 while computed and lie within +-(10^9 + 18) once
//   stored, inside int32.
#ifndef GAUSS_LAB_DECIMAL_H
#define GAUSS_LAB_DECIMAL_H

#include "numbers/errors.h"
#include "numbers/numlayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace gauss::lab {

using u128 = unsigned __int128;

// (-1)^negative * significand * 10^exponent; the significand is 0 (the value
// zero, never negative) or has exactly K digits.
struct Dec {
    std::uint64_t significand = 0;
    std::int32_t exponent = 0;
    bool negative = false;
    bool operator==(const Dec &) const = default;
};

// A value is 0.d1...dK * 10^E; E beyond this overflows, below minus this
// the value becomes zero, as a binary result below the subnormals does.
inline constexpr std::int64_t kDecExponentLimit = 1'000'000'000;

inline constexpr int kMaxDecDigits = 18;

namespace detail {

inline constexpr std::array<std::uint64_t, 20> kDecPowers = [] {
    std::array<std::uint64_t, 20> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

inline int digitCount(u128 m) noexcept { // m > 0
    const auto high = static_cast<std::uint64_t>(m >> 64);
    // Both words' lengths and one taken without a branch: which word holds
    // the top bit varies from one result to the next.
    const int highBits = 128 - __builtin_clzll(high | 1), lowBits = 64 - __builtin_clzll(std::uint64_t(m) | 1);
    const int mask = -int(high != 0);
    const int bits = (highBits & mask) | (lowBits & ~mask);
    // floor(bits * log10 2) is the count or one less.
    const int estimate = (bits * 1233) >> 12;
    return estimate + (m >= gauss::detail::kPowersOfTen[std::size_t(estimate)]);
}

// floor((2^128 - 1) / 10^d): multiplying by it and keeping the high 128 bits
// gives m / 10^d less at most 2, for any m below 2^128.
inline constexpr std::array<u128, 39> kReciprocals = [] {
    std::array<u128, 39> table{};
    for (std::size_t d = 0; d < table.size(); ++d) table[d] = ~u128(0) / gauss::detail::kPowersOfTen[d];
    return table;
}();

// floor((2^64 - 1) / 10^d), the same for m below 2^64 (at most 1 less below 2^63).
inline constexpr std::array<std::uint64_t, 20> kReciprocals64 = [] {
    std::array<std::uint64_t, 20> table{};
    for (std::size_t d = 0; d < table.size(); ++d) table[d] = ~std::uint64_t(0) / kDecPowers[d];
    return table;
}();

// The high 128 bits of a * b.
[[gnu::always_inline]] inline u128 multiplyHigh(u128 a, u128 b) noexcept {
    const auto a0 = std::uint64_t(a), a1 = std::uint64_t(a >> 64);
    const auto b0 = std::uint64_t(b), b1 = std::uint64_t(b >> 64);
    const u128 low = u128(a0) * b0, cross1 = u128(a0) * b1, cross2 = u128(a1) * b0;
    const u128 middle = (low >> 64) + std::uint64_t(cross1) + std::uint64_t(cross2);
    return u128(a1) * b1 + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64);
}

// m = q * 10^drop + r, 1 <= drop <= 38, by multiplying with the reciprocal
// and correcting the estimate, without a branch the data could mislead: the
// exponent of a result varies from one operation to the next.
[[gnu::always_inline]] inline void divideByPow10(u128 m, int drop, u128 &q, u128 &r) noexcept {
    if ((m >> 64) == 0) {
        const auto x = static_cast<std::uint64_t>(m);
        const std::uint64_t p = kDecPowers[std::size_t(drop <= 19 ? drop : 19)];
        std::uint64_t quotient = std::uint64_t((u128(x) * kReciprocals64[std::size_t(drop <= 19 ? drop : 19)]) >> 64);
        std::uint64_t rest = x - quotient * p;
        for (int i = 0; i < 2; ++i) {
            const bool more = rest >= p;
            quotient += more;
            rest -= more ? p : 0;
        }
        if (drop > 19) { // above every 64-bit number
            q = 0;
            r = x;
            return;
        }
        q = quotient;
        r = rest;
        return;
    }
    const u128 p = gauss::detail::kPowersOfTen[std::size_t(drop)];
    u128 quotient = multiplyHigh(m, kReciprocals[std::size_t(drop)]);
    u128 rest = m - quotient * p;
    for (int i = 0; i < 2; ++i) {
        const bool more = rest >= p;
        quotient += more;
        rest -= more ? p : 0;
    }
    q = quotient;
    r = rest;
}

// (high * 2^64 + low) / d for high < d, in one instruction (the library's
// 128-bit division takes a call and tests first). For the quotients, whose
// divisor changes with the pivot.
inline std::uint64_t divide128(std::uint64_t high, std::uint64_t low, std::uint64_t d, std::uint64_t &rest) noexcept {
    std::uint64_t quotient;
    __asm__("divq %4" : "=a"(quotient), "=d"(rest) : "a"(low), "d"(high), "rm"(d) : "cc");
    return quotient;
}

[[noreturn, gnu::cold, gnu::noinline]] inline void overflow() { throw EOverflow(); }

} // namespace detail

class DecFormat {
public:
    DecFormat(int digits, bool chop)
        : digits_(digits), chop_(chop), top_(detail::kDecPowers[std::size_t(digits)]) {}

    int digits() const noexcept { return digits_; }
    bool chops() const noexcept { return chop_; }

    // m * 10^exponent rounded to K digits. When m has more than K digits, m + t
    // for any 0 <= t < 1 rounds as m does, both ways: the callers pass the
    // integer part of an inexact result that way. Throws EOverflow past the limit.
    [[gnu::always_inline]] Dec round(u128 m, std::int64_t exponent, bool negative) const {
        if (m == 0) return {};
        const int count = detail::digitCount(m);
        std::uint64_t significand;
        if (count > digits_) {
            const int drop = count - digits_;
            u128 q, r;
            detail::divideByPow10(m, drop, q, r);
            significand = static_cast<std::uint64_t>(q);
            if (!chop_ && r >= 5 * gauss::detail::kPowersOfTen[std::size_t(drop - 1)]) {
                if (++significand == top_) {
                    significand = top_ / 10;
                    ++exponent;
                }
            }
            exponent += drop;
        } else {
            significand = static_cast<std::uint64_t>(m) * detail::kDecPowers[std::size_t(digits_ - count)];
            exponent -= digits_ - count;
        }
        const std::int64_t scale = exponent + digits_;
        if (scale > kDecExponentLimit) [[unlikely]]
            detail::overflow();
        if (scale < -kDecExponentLimit) return {};
        return {significand, static_cast<std::int32_t>(exponent), negative};
    }

    [[gnu::always_inline]] Dec add(Dec a, Dec b) const {
        if (a.significand == 0) return b;
        if (b.significand == 0) return a;
        if (a.exponent < b.exponent) std::swap(a, b);
        const std::int64_t gap = std::int64_t(a.exponent) - b.exponent;
        if (gap <= digits_ + 2) {
            const u128 wide = u128(a.significand) * gauss::detail::kPowersOfTen[std::size_t(gap)];
            if (a.negative == b.negative) return round(wide + b.significand, b.exponent, a.negative);
            if (wide >= b.significand) return round(wide - b.significand, b.exponent, a.negative);
            return round(b.significand - wide, b.exponent, b.negative);
        }
        // b is less than one unit of a widened by two digits: a's magnitude plus
        // or minus a fraction of that unit, which only decides the rounding.
        const u128 wide = u128(a.significand) * 100;
        return round(a.negative == b.negative ? wide : wide - 1, std::int64_t(a.exponent) - 2, a.negative);
    }
    [[gnu::always_inline]] Dec subtract(Dec a, Dec b) const {
        if (b.significand != 0) b.negative = !b.negative;
        return add(a, b);
    }
    [[gnu::always_inline]] Dec multiply(Dec a, Dec b) const {
        if (a.significand == 0 || b.significand == 0) return {};
        return round(u128(a.significand) * b.significand, std::int64_t(a.exponent) + b.exponent,
                     a.negative != b.negative);
    }
    // b must not be zero. The quotient is taken to K + 1 or K + 2 digits; the
    // remainder, below one unit of it, only decides the rounding.
    Dec divide(Dec a, Dec b) const {
        if (a.significand == 0) return {};
        const u128 n = u128(a.significand) * detail::kDecPowers[std::size_t(digits_ + 1)];
        u128 q;
        const auto high = static_cast<std::uint64_t>(n >> 64);
        if (high == 0) {
            q = static_cast<std::uint64_t>(n) / b.significand;
        } else if (high < b.significand) {
            std::uint64_t rest;
            q = detail::divide128(high, static_cast<std::uint64_t>(n), b.significand, rest);
        } else {
            q = n / b.significand;
        }
        return round(q, std::int64_t(a.exponent) - b.exponent - (digits_ + 1), a.negative != b.negative);
    }

    // Exactly K significant digits, trailing zeros kept, laid out as RealToText
    // lays out its digits; zero is "0".
    std::string text(Dec value, char separator) const;
    // The same into out, which has room for 64 bytes; returns the length.
    std::size_t writeText(Dec value, char separator, char *out) const;

private:
    int digits_;
    bool chop_;
    std::uint64_t top_; // 10^K
};

// t[c] := t[c] - m * s[c] for c from `from` below count, each operation
// rounded as DecFormat rounds it; returns the first column not stored (count
// when all were). The elimination's inner loop, with K known to the compiler.
using DecSubtractRow = int (*)(Dec *t, const Dec *s, Dec m, int from, int count);
DecSubtractRow decSubtractRow(int digits, bool chop);

// Sign of |a| - |b|.
int compareMagnitude(const Dec &a, const Dec &b) noexcept;
// Sign of |a| * |b| - |c| * |d|, exactly.
int compareProducts(const Dec &a, const Dec &b, const Dec &c, const Dec &d) noexcept;

} // namespace gauss::lab

#endif // GAUSS_LAB_DECIMAL_H
