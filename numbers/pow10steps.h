// The steps of the power-of-ten scaling in integers, as the FPU rounds them,
// and their build-time tables: for the conversions (textreal.cpp,
// realtext.cpp), pow10.cpp and the tests, not for callers of numbers/pow10.h.
// Inline, because the conversions of short texts spend most of their time here.
#ifndef GAUSS_NUMBERS_POW10STEPS_H
#define GAUSS_NUMBERS_POW10STEPS_H

#include "numbers/extended.h"

#include <array>
#include <bit>
#include <cstdint>

namespace gauss {

namespace detail {

using u128 = unsigned __int128;

// One step of the scaling, as the FPU rounds it: the exact product or quotient
// of two 64-bit significands, rounded to 64 bits, to nearest, ties to even.
// Rounding is branch-free: which way a step rounds is a coin toss for the predictor.
constexpr ExtendedParts multiply(ExtendedParts a, ExtendedParts f) {
    const u128 product = static_cast<u128>(a.significand) * f.significand; // in [2^126, 2^128)
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    const std::uint64_t up = 1 - (high >> 63); // shifted up by one when bit 127 is clear
    const std::uint64_t m = (high << up) | ((low >> 63) & up);
    const std::uint64_t rest = low << up; // the dropped bits, 2^63 being exactly half
    const std::uint64_t half = std::uint64_t{1} << 63;
    return roundedParts(m, (rest > half) | ((rest == half) & m), a.exponent + f.exponent + 1 - static_cast<int>(up));
}

// floor((2^128 - 1) / d) - 2^64 for a divisor d with its top bit set: with it a
// 128-by-64 division takes two multiplications (Moller and Granlund, 2011).
constexpr std::uint64_t reciprocal(std::uint64_t d) { return static_cast<std::uint64_t>(~u128{0} / d); }

constexpr ExtendedParts divide(ExtendedParts a, ExtendedParts f, std::uint64_t inverse) {
    using u64 = std::uint64_t;
    // a * 2^63 / f or a * 2^64 / f, whichever quotient lies in [2^63, 2^64).
    const u64 d = f.significand;
    const u64 notSmaller = a.significand >= d;
    const u64 high = a.significand >> notSmaller; // below d, so the quotient fits 64 bits
    const u64 low = a.significand << 63 & (0 - notSmaller);
    const u128 estimate = static_cast<u128>(inverse) * high + ((static_cast<u128>(high) << 64) | low);
    u64 q = static_cast<u64>(estimate >> 64) + 1;
    u64 r = low - q * d;
    const u64 over = 0 - static_cast<u64>(r > static_cast<u64>(estimate));
    q += over;
    r += over & d;
    if (r >= d) { // rare
        ++q;
        r -= d;
    }
    const u64 other = d - r; // r against half the divisor, without overflow
    return roundedParts(q, (r > other) | ((r == other) & q),
                        a.exponent - f.exponent - 1 + static_cast<int>(notSmaller));
}

static_assert(divide({std::uint64_t{1} << 63, 0}, {0xA000000000000000, 3}, reciprocal(0xA000000000000000))
                  .significand == 0xCCCCCCCCCCCCCCCD); // 1 / 10

// 10^e, e < 32, as the nearest 64-bit significand (ties to even), its exponent
// and the significand's reciprocal. 5^31 needs 72 bits, so 128 are enough.
struct SmallFactor {
    std::uint64_t significand;
    std::uint64_t reciprocal;
    int exponent;
};

inline constexpr std::array<SmallFactor, 32> kSmallFactors = [] {
    std::array<SmallFactor, 32> table{};
    u128 five = 1;
    for (int e = 0; e < 32; ++e, five *= 5) {
        const int length = 128 - (static_cast<std::uint64_t>(five >> 64) != 0
                                      ? std::countl_zero(static_cast<std::uint64_t>(five >> 64))
                                      : 64 + std::countl_zero(static_cast<std::uint64_t>(five)));
        ExtendedParts nearest;
        if (length <= 64) {
            nearest = {static_cast<std::uint64_t>(five) << (64 - length), length - 1 + e};
        } else {
            const int drop = length - 64;
            const auto m = static_cast<std::uint64_t>(five >> drop);
            const u128 rest = five & ((u128{1} << drop) - 1);
            const u128 half = u128{1} << (drop - 1);
            nearest = roundedParts(m, rest > half || (rest == half && (m & 1) != 0), length - 1 + e);
        }
        table[static_cast<std::size_t>(e)] = {nearest.significand, reciprocal(nearest.significand), nearest.exponent};
    }
    return table;
}();

// 2^(127 + L) / 5^k rounded up, L the bits of 5^k less its leading one rounded
// up (0 for k = 0): a reciprocal of 5^k with its top bit set.
struct FiveReciprocal {
    std::uint64_t high;
    std::uint64_t low;
    int log2; // L
};

// k <= 26: there the rounded-up reciprocal always gives the exact truncated
// quotient (see divideByPowerOfTen).
inline constexpr int kReciprocalPowers = 27;

inline constexpr std::array<FiveReciprocal, kReciprocalPowers> kFiveReciprocals = [] {
    std::array<FiveReciprocal, kReciprocalPowers> table{};
    std::uint64_t five = 1;
    for (int k = 0; k < kReciprocalPowers; ++k, five *= 5) {
        int log2 = 0;
        while ((u128{1} << log2) < five) ++log2;
        // 2^(127 + L), three limbs, divided by 5^k limb by limb.
        const int bit = 127 + log2;
        std::uint64_t dividend[3] = {0, 0, 0};
        dividend[bit / 64] = std::uint64_t{1} << (bit % 64);
        std::uint64_t quotient[3] = {0, 0, 0};
        u128 remainder = 0;
        for (int i = 2; i >= 0; --i) {
            const u128 current = (remainder << 64) | dividend[i];
            quotient[i] = static_cast<std::uint64_t>(current / five);
            remainder = current % five;
        }
        u128 reciprocal = (static_cast<u128>(quotient[1]) << 64) | quotient[0];
        if (remainder != 0) ++reciprocal;
        table[static_cast<std::size_t>(k)] = {static_cast<std::uint64_t>(reciprocal >> 64),
                                              static_cast<std::uint64_t>(reciprocal), log2};
    }
    return table;
}();

// divide() by 10^k for k <= 26, in two multiplications and no correction.
// With X = m * 2^(127 + L) / 5^k, the product m * R exceeds X by less than
// 2^64, under 2^-62 of the unit of the 65-bit quotient I taken from it. X over
// that unit has 5^k as its denominator, so unless it is whole it lies at least
// 5^-k > 2^-62 below the next whole number: I is the exact truncated quotient.
// Nor can I be odd and exact (that would need L = 0 and a 65-bit m), so the
// 64-bit result rounds up exactly when I is odd.
constexpr ExtendedParts divideByPowerOfTen(ExtendedParts a, int k) {
    const FiveReciprocal &r = kFiveReciprocals[static_cast<std::size_t>(k)];
    const u128 top = static_cast<u128>(a.significand) * r.high + ((static_cast<u128>(a.significand) * r.low) >> 64);
    // top is in [2^126, 2^128): shifted up by one bit when below 2^127, its high
    // half is the result truncated and the next bit rounds it. In 64-bit halves:
    // shifts of a 128-bit value by a variable count compile to far more.
    const auto high = static_cast<std::uint64_t>(top >> 64);
    const auto low = static_cast<std::uint64_t>(top);
    const std::uint64_t up = 1 - (high >> 63);
    return roundedParts((high << up) | ((low >> 63) & up), (low << up) >> 63,
                        a.exponent + 1 - static_cast<int>(up) - r.log2 - k);
}

static_assert(divideByPowerOfTen({std::uint64_t{1} << 63, 0}, 1).significand == 0xCCCCCCCCCCCCCCCD); // 1 / 10

} // namespace detail

// scalePartsByPowerOfTen for |k| < 32, one step, whose result is always normal
// for the parts of a whole number below 2^64. Inline: the conversions of short
// texts spend most of their time here.
inline ExtendedParts scalePartsBySmallPowerOfTen(ExtendedParts parts, int k) {
    GAUSS_ASSUME_RANGE(k > -32 && k < 32);
    // k <= 0 is the common case: plain decimals and whole numbers, 10^0 dividing exactly.
    if (k <= 0 && k > -detail::kReciprocalPowers) return detail::divideByPowerOfTen(parts, -k);
    const detail::SmallFactor &factor = detail::kSmallFactors[static_cast<unsigned>(k < 0 ? -k : k)];
    if (k < 0) return detail::divide(parts, {factor.significand, factor.exponent}, factor.reciprocal);
    return detail::multiply(parts, {factor.significand, factor.exponent});
}

} // namespace gauss

#endif // GAUSS_NUMBERS_POW10STEPS_H
