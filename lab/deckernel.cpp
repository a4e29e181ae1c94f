// The decimal elimination's inner loop for each K: the product rounded, then
// the difference rounded, with K a constant and no branch on the data in the
// common case (operands away from the exponent limits, not cancelling). Every
// division is by a power of ten through a multiplication: by a constant for
// the product, by a table for the sum. Anything else takes DecFormat's own
// operations, which give the same results.
#include "lab/decimal.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gauss::lab {

namespace {

template <class W>
W power(int d) {
    return W(gauss::detail::kPowersOfTen[std::size_t(d)]);
}

inline int digitsOf(std::uint64_t x) { // x > 0
    const int estimate = ((64 - __builtin_clzll(x)) * 1233) >> 12;
    return estimate + (x >= detail::kDecPowers[std::size_t(estimate)]);
}
inline int digitsOf(u128 x) { return detail::digitCount(x); }

// x / 10^d and the remainder, 0 <= d.
template <class W>
[[gnu::always_inline]] inline W quotientByPow10(W x, int d, W &rest) {
    if constexpr (sizeof(W) == 8) {
        // x below 2^63 here: the estimate is at most one less.
        const std::uint64_t p = detail::kDecPowers[std::size_t(d)];
        std::uint64_t q = std::uint64_t((u128(x) * detail::kReciprocals64[std::size_t(d)]) >> 64);
        std::uint64_t r = x - q * p;
        const bool more = r >= p;
        q += more;
        r -= more ? p : 0;
        rest = r;
        return q;
    } else {
        u128 q, r;
        detail::divideByPow10(x, d, q, r);
        rest = r;
        return q;
    }
}

// Half of 10^d, 0 for d = 0.
constexpr std::array<std::uint64_t, 20> kHalves = [] {
    std::array<std::uint64_t, 20> halves{};
    for (std::size_t d = 1; d < halves.size(); ++d) halves[d] = detail::kDecPowers[d] / 2;
    return halves;
}();

// x / 10^d for x < 10^(d+k), k <= 18 digits in the quotient, by a 64-bit
// multiplication: x cut to its top 64 bits (x >> shift), times
// floor(2^(64+shift) / 10^d), high word. With shift chosen so that x >> shift
// < 2^64 and 2^shift < 10^d, the multiplier fits 64 bits and the estimate is
// at most 2 below the quotient (each of the two cuts loses less than one);
// the remainder, below 3 * 10^d < 2^64 (d <= 18), is exact in the low words.
struct Cut {
    int shift = 0;
    std::uint64_t multiplier = 0, divisor = 1;

    static constexpr int bitLength(u128 x) {
        int bits = 0;
        for (; x; x >>= 1) ++bits;
        return bits;
    }
    static constexpr Cut of(int d, int k) {
        Cut cut;
        cut.divisor = detail::kDecPowers[std::size_t(d)];
        const int bits = bitLength(gauss::detail::kPowersOfTen[std::size_t(d + k)] - 1);
        cut.shift = bits > 64 ? bits - 64 : 0;
        const u128 multiplier = (u128(1) << (64 + cut.shift)) / cut.divisor;
        // Throws, and so fails to compile, where the bounds above fail:
        // d = 0 takes 2^64 - 1, one below, and the first correction.
        if (d == 0) cut.multiplier = ~std::uint64_t(0);
        else if ((multiplier >> 64) != 0 || d > 18) throw "a multiplier past 64 bits";
        else cut.multiplier = std::uint64_t(multiplier);
        return cut;
    }
    [[gnu::always_inline]] std::uint64_t divide(u128 x, std::uint64_t &rest) const {
        std::uint64_t q = std::uint64_t((u128(std::uint64_t(x >> shift)) * multiplier) >> 64);
        std::uint64_t r = std::uint64_t(x) - q * divisor; // mod 2^64, exact
        // Up to two more, counted at once and without a branch on how far
        // off the estimate is (2 * divisor <= 2 * 10^18 < 2^64).
        const std::uint64_t more = std::uint64_t(r >= divisor) + std::uint64_t(r >= 2 * divisor);
        q += more;
        r -= more * divisor;
        rest = r;
        return q;
    }
};

// Cut::divide with every constant known to the compiler.
template <int Shift, std::uint64_t Multiplier, std::uint64_t Divisor>
[[gnu::always_inline]] inline std::uint64_t cutDivide(u128 x, std::uint64_t &rest) {
    std::uint64_t q = std::uint64_t((u128(std::uint64_t(x >> Shift)) * Multiplier) >> 64);
    std::uint64_t r = std::uint64_t(x) - q * Divisor; // mod 2^64, exact
    // Up to two more, as Cut::divide counts them.
    const std::uint64_t more = std::uint64_t(r >= Divisor) + std::uint64_t(r >= 2 * Divisor);
    q += more;
    r -= more * Divisor;
    rest = r;
    return q;
}

// Exponents below this in magnitude keep every result of two operations far
// from the limits: no test of overflow or underflow is needed for them.
constexpr std::int32_t kCalm = 400'000'000;
bool calm(const Dec &v) { // zero too
    return std::uint32_t(v.exponent + kCalm) < std::uint32_t(2 * kCalm); }

// Why every intermediate fits its type (significands of exactly K digits,
// below 10^K <= 10^18 < 2^60; W is 64 bits up to K = 8, 128 from 9 on):
// - the product P of two significands: below 10^(2K), 10^16 < 2^63 in 64
//   bits, 10^36 < 2^120 in 128; its rounding divides by 10^(K-1), a quotient
//   below 10^(K+1) <= 10^19 < 2^64 and a remainder below 3 * 10^(K-1);
// - the sum: the higher significand times 10^gap, gap <= K + 2, plus or minus
//   the lower one, whose two's complement (of a value below 2^63) is exact
//   as a signed 64-bit number: below 10^(2K+2) + 10^K <= 10^18 + 10^8 in 64
//   bits, 10^38 + 10^18 < 2^127 in 128; with half a unit added (64 bits) still
//   below 1.6 * 10^18 < 2^63, where the reciprocal's estimate is at most one
//   less; in 128 bits a sum of K + d digits divides by 10^d (d <= 18 here,
//   the rest rare) to a quotient below 10^K and a remainder below 3 * 10^d <
//   2^64 (Cut);
// - exponents: calm operands (below 4 * 10^8 in magnitude) give exponents
//   below 8 * 10^8 + 2K + 3 < 2^31 in every step.
template <int K, bool Chop>
int subtractRowFor(Dec *t, const Dec *s, Dec m, int from, int count) {
    using W = std::conditional_t<(K <= 8), std::uint64_t, u128>;
    // A product of 2K digits to K + 1; a sum of K + d digits to K, d up to
    // 18 (a sum has at most 2K + 3 digits: d <= K + 3, the rest rare).
    static constexpr Cut kProductCut = Cut::of(K - 1, K + 1);
    static constexpr int kLastCut = K + 3 < 18 ? K + 3 : 18;
    static constexpr auto kSumCuts = [] {
        std::array<Cut, 19> cuts{};
        for (int d = 0; d <= kLastCut; ++d) cuts[std::size_t(d)] = Cut::of(d, K);
        return cuts;
    }();
    const DecFormat format(K, Chop);
    const std::uint64_t top = detail::kDecPowers[K];
    const W bigProduct = power<W>(2 * K - 1);
    const bool mCalm = calm(m) && m.significand != 0;
    // In chunks, the products first and then the sums: each loop's body
    // is half as long, so that out-of-order execution overlaps more
    // elements of its serial chain of roundings.
    constexpr int kChunk = 64;
    enum : unsigned char { kSkip, kSlow, kFast };
    Dec products[kChunk];
    unsigned char kinds[kChunk];
    int c = from;
    try {
        for (int base = from; base < count; base += kChunk) {
            const int end = std::min(count, base + kChunk);
            for (int j = base; j < end; ++j) {
                const Dec a = t[j], x = s[j];
                // Worked out whatever the kind; only a fast one is used.
                kinds[j - base] = x.significand == 0                       ? kSkip // a - 0 is a
                                  : (!mCalm || !calm(a) || !calm(x)) ? kSlow
                                                                     : kFast;
                // The product, K - 1 or K digits dropped.
                const W product = W(m.significand) * x.significand;
                const bool big = product >= bigProduct;
                std::uint64_t q;
                if constexpr (sizeof(W) == 8) {
                    // Rounded half away by adding half the unit first: constant
                    // divisors, which the compiler turns into multiplications.
                    constexpr std::uint64_t smallUnit = detail::kDecPowers[K - 1], largeUnit = detail::kDecPowers[K];
                    constexpr std::uint64_t smallHalf = Chop ? 0 : smallUnit / 2, largeHalf = Chop ? 0 : largeUnit / 2;
                    const std::uint64_t small = (product + smallHalf) / smallUnit;
                    const std::uint64_t large = (product + largeHalf) / largeUnit;
                    q = big ? large : small;
                } else {
                    std::uint64_t r;
                    constexpr Cut cut = kProductCut;
                    const std::uint64_t small = cutDivide<cut.shift, cut.multiplier, cut.divisor>(product, r);
                    // Rounded half away: to 10^(K-1) by the remainder, to 10^K
                    // by adding half of it first, 5 units of 10^(K-1) (adding
                    // before or after the cut to small gives the same floor).
                    const std::uint64_t smallRounded = small + (!Chop && 2 * r >= detail::kDecPowers[K - 1]);
                    const std::uint64_t largeRounded = (small + (Chop ? 0 : 5)) / 10;
                    const std::uint64_t mask = 0 - std::uint64_t(big); // not a branch: big varies with the data
                    q = (largeRounded & mask) | (smallRounded & ~mask);
                }
                const bool carried = q == top;
                q = carried ? top / 10 : q;
                // In 64 bits: the exponents of a slow element may lie anywhere.
                const auto productExponent =
                    std::int32_t(std::int64_t(m.exponent) + x.exponent + (K - 1) + big + carried);
                const bool productNegative = m.negative == x.negative; // negated: a - p = a + (-p)
                products[j - base] = Dec{q, productExponent, productNegative};
            }
            for (c = base; c < end; ++c) {
                const unsigned char kind = kinds[c - base];
                if (kind == kSkip) continue;
                const Dec a = t[c];
                if (kind == kSlow) [[unlikely]] {
                    t[c] = format.subtract(a, format.multiply(m, s[c]));
                    continue;
                }
                const Dec product = products[c - base];
                const std::uint64_t q = product.significand;
                const std::int32_t productExponent = product.exponent;
                const bool productNegative = product.negative;
                if (a.significand == 0) {
                    t[c] = Dec{q, productExponent, productNegative};
                    continue;
                }
                // The sum of a and -p.
                // The higher is the one of the larger exponent, of the larger
                // significand at a tie, so that its magnitude is the larger:
                // the sum takes its sign, and the difference never goes below zero.
                const bool aHigher =
                    (a.exponent > productExponent) | ((a.exponent == productExponent) & (a.significand >= q));
                const std::uint64_t highSig = aHigher ? a.significand : q, lowSig = aHigher ? q : a.significand;
                const std::int32_t highExp = aHigher ? a.exponent : productExponent;
                const std::int32_t lowExp = aHigher ? productExponent : a.exponent;
                const bool negative = aHigher ? a.negative : productNegative;
                const std::int32_t gap = highExp - lowExp;
                // 10^gap in one word: up to gap 19 (10^20 only at K = 18, gap 20).
                if (gap > std::min(K + 2, 19)) [[unlikely]] {
                    t[c] = format.add(a, Dec{q, productExponent, productNegative});
                    continue;
                }
                const W wide = W(highSig) * detail::kDecPowers[std::size_t(gap)];
                // wide +- low by low's two's complement (low < 2^63), not by a
                // branch on the signs, which no predictor guesses.
                const std::uint64_t flip = 0 - std::uint64_t(a.negative != productNegative);
                const W sum = wide + W(std::int64_t((lowSig ^ flip) - flip)); // sign-extended
                if (sum == 0) [[unlikely]] {
                    t[c] = Dec{};
                    continue;
                }
                int drop;
                if constexpr (sizeof(W) == 8) {
                    drop = digitsOf(sum) - K;
                } else {
                    // wide has K + gap digits, and adding or taking away one
                    // significand moves it by a decade at most, unless a
                    // difference at gap 0 or 1 cancels digits: that takes the
                    // count. Two comparisons, not a count of digits.
                    const std::size_t upper = std::size_t(K + gap);
                    const u128 *powers = gauss::detail::kPowersOfTen.data();
                    drop = gap + (sum >= powers[upper]) - (sum < powers[upper - 1]);
                    if (sum < powers[upper - 2]) [[unlikely]]
                        drop = digitsOf(sum) - K;
                }
                Dec result;
                if (drop >= 0) [[likely]] {
                    W r;
                    std::uint64_t kept;
                    if constexpr (sizeof(W) == 8) {
                        const std::uint64_t half = Chop ? 0 : kHalves[std::size_t(drop)];
                        kept = quotientByPow10<W>(sum + half, drop, r);
                    } else {
                        // The quotient has K digits, the sum K + drop.
                        if (drop <= kLastCut) [[likely]] {
                            const auto d = std::size_t(drop);
                            std::uint64_t rest;
                            kept = kSumCuts[d].divide(sum, rest);
                            kept += !Chop && 2 * rest >= detail::kDecPowers[d];
                        } else {
                            kept = std::uint64_t(quotientByPow10<W>(sum, drop, r));
                            kept += !Chop && 2 * r >= power<W>(drop);
                        }
                    }
                    const bool carry = kept == top;
                    result = Dec{carry ? top / 10 : kept, lowExp + drop + carry, negative};
                } else {
                    result = Dec{std::uint64_t(sum) * detail::kDecPowers[std::size_t(-drop)], lowExp + drop, negative};
                }
                t[c] = result;
            }
        }
    } catch (const EOverflow &) {
    }
    return c;
}

template <int... Ks>
constexpr std::array<DecSubtractRow, 2 * sizeof...(Ks)> table(std::integer_sequence<int, Ks...>) {
    return {subtractRowFor<Ks + 1, false>..., subtractRowFor<Ks + 1, true>...};
}

constexpr auto kTable = table(std::make_integer_sequence<int, kMaxDecDigits>{});

} // namespace

DecSubtractRow decSubtractRow(int digits, bool chop) {
    return kTable[std::size_t(digits - 1 + (chop ? kMaxDecDigits : 0))];
}

} // namespace gauss::lab
