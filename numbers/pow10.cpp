// Powers of ten for the real-number conversions.
//
// Every constant here is worked out at build time with exact integer
// arithmetic: the factors must be the extended values nearest to 10^e, and
// repeated floating-point multiplication would drift in the last bits.
#include "numbers/pow10.h"

#include "numbers/pow10steps.h"

#include <array>
#include <bit>
#include <cstdint>

namespace gauss {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;
using detail::divide;
using detail::multiply;
using detail::reciprocal;

// An unsigned whole number, least significant limb first. Large enough for
// 5^4608 and for the widest comparison of decimalExponent(), about 2^11600.
struct BigNum {
    static constexpr int kLimbs = 200;
    std::array<u64, kLimbs> limb{};
    int size = 0; // limb[size - 1] != 0, or size == 0 for zero

    constexpr explicit BigNum(u64 v) {
        if (v != 0) {
            limb[0] = v;
            size = 1;
        }
    }

    constexpr void mulSmall(u64 f) {
        u64 carry = 0;
        for (int i = 0; i < size; ++i) {
            u128 p = static_cast<u128>(limb[i]) * f + carry;
            limb[i] = static_cast<u64>(p);
            carry = static_cast<u64>(p >> 64);
        }
        if (carry != 0) limb[size++] = carry;
    }

    // Divides by d, dropping the remainder.
    constexpr void divSmall(u64 d) {
        u64 rem = 0;
        for (int i = size - 1; i >= 0; --i) {
            u128 cur = (static_cast<u128>(rem) << 64) | limb[i];
            limb[i] = static_cast<u64>(cur / d);
            rem = static_cast<u64>(cur % d);
        }
        while (size > 0 && limb[size - 1] == 0) --size;
    }

    constexpr void shiftLeft(int bits) {
        if (size == 0 || bits == 0) return;
        const int words = bits / 64, rest = bits % 64;
        int top = size + words;
        limb[top] = 0;
        for (int i = size - 1; i >= 0; --i) {
            if (rest != 0) limb[i + words + 1] |= limb[i] >> (64 - rest);
            limb[i + words] = limb[i] << rest;
        }
        for (int i = 0; i < words; ++i) limb[i] = 0;
        size = limb[top] != 0 ? top + 1 : top;
    }

    constexpr int bitLength() const {
        return size == 0 ? 0 : 64 * (size - 1) + 64 - std::countl_zero(limb[size - 1]);
    }

    // Returns the 64 bits starting at bit lo (lo >= 0).
    constexpr u64 bitsFrom(int lo) const {
        const int w = lo / 64, r = lo % 64;
        u64 low = w < size ? limb[w] >> r : 0;
        u64 high = (r != 0 && w + 1 < size) ? limb[w + 1] << (64 - r) : 0;
        return low | high;
    }

    // True when any bit below bit `count` is set.
    constexpr bool anyBitBelow(int count) const {
        for (int i = 0; i < size && 64 * i < count; ++i) {
            const int inLimb = count - 64 * i;
            const u64 mask = inLimb >= 64 ? ~u64{0} : (u64{1} << inLimb) - 1;
            if ((limb[i] & mask) != 0) return true;
        }
        return false;
    }

    friend constexpr int compare(const BigNum &a, const BigNum &b) {
        if (a.size != b.size) return a.size < b.size ? -1 : 1;
        for (int i = a.size - 1; i >= 0; --i)
            if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
        return 0;
    }
};

constexpr u64 kFivePow27 = 7450580596923828125ull; // the largest power of five below 2^63

constexpr BigNum powerOfFive(int n) {
    BigNum b(1);
    for (; n >= 27; n -= 27) b.mulSmall(kFivePow27);
    u64 rest = 1;
    for (; n > 0; --n) rest *= 5;
    b.mulSmall(rest);
    return b;
}

// Returns 10^e rounded to 64 significant bits, to nearest, ties to even.
// 10^e = 5^e * 2^e, so only the bits of 5^e need rounding.
constexpr ExtendedParts nearestPowerOfTen(int e) {
    const BigNum five = powerOfFive(e);
    const int length = five.bitLength();
    if (length <= 64) return {five.limb[0] << (64 - length), length - 1 + e};
    const int drop = length - 64;
    const u64 m = five.bitsFrom(drop);
    const bool half = (five.bitsFrom(drop - 1) & 1) != 0;
    const bool below = five.anyBitBelow(drop - 1);
    return roundedParts(m, half && (below || (m & 1) != 0), length - 1 + e);
}

constexpr long double toExtended(ExtendedParts b) {
    return extended(static_cast<std::uint16_t>(b.exponent + kExponentBias), b.significand);
}

template <int Count, int Step>
constexpr std::array<ExtendedParts, Count> factorParts() {
    std::array<ExtendedParts, Count> table{};
    for (int i = 0; i < Count; ++i) table[i] = nearestPowerOfTen(i * Step);
    return table;
}

template <std::size_t Count>
constexpr std::array<long double, Count> extendedTable(const std::array<ExtendedParts, Count> &parts) {
    std::array<long double, Count> table{};
    for (std::size_t i = 0; i < Count; ++i) table[i] = toExtended(parts[i]);
    return table;
}

// 10^c, 10^(32b) and 10^(512a): index 0 of the last two is unused.
constexpr std::array<ExtendedParts, 32> kOneParts = factorParts<32, 1>();
constexpr std::array<ExtendedParts, 16> kThirtyTwoParts = factorParts<16, 32>();
constexpr std::array<ExtendedParts, 10> kFiveTwelveParts = factorParts<10, 512>();
constexpr std::array<long double, 32> kOnes = extendedTable(kOneParts);
constexpr std::array<long double, 16> kThirtyTwos = extendedTable(kThirtyTwoParts);
constexpr std::array<long double, 10> kFiveTwelves = extendedTable(kFiveTwelveParts);

static_assert(kOnes[1] == 10.0L && kOnes[27] == 1e27L);
// The header's small factors, worked out in 128 bits, agree with the exact ones.
static_assert([] {
    for (int e = 0; e < 32; ++e) {
        const auto &small = detail::kSmallFactors[static_cast<std::size_t>(e)];
        if (small.significand != kOneParts[e].significand || small.exponent != kOneParts[e].exponent ||
            small.reciprocal != reciprocal(kOneParts[e].significand))
            return false;
    }
    return true;
}());

// 10^k rounded down to 64 significant bits, for the exact test of decimalExponent().
// The range covers every double with room to spare; wider extended values take
// the slow exact path.
constexpr int kBoundLow = -340;
constexpr int kBoundHigh = 340;

constexpr std::array<ExtendedParts, kBoundHigh - kBoundLow + 1> lowerBoundTable() {
    std::array<ExtendedParts, kBoundHigh - kBoundLow + 1> table{};
    BigNum up(1); // 5^k
    for (int k = 0; k <= kBoundHigh; ++k) {
        if (k > 0) up.mulSmall(5);
        const int length = up.bitLength();
        const u64 m = length <= 64 ? up.limb[0] << (64 - length) : up.bitsFrom(length - 64);
        table[k - kBoundLow] = {m, length - 1 + k};
    }
    // 10^-n = (2^S / 5^n) * 2^(-S - n); floor(floor(x / 5) / 5) = floor(x / 25), so
    // dividing step by step gives floor(2^S / 5^n), whose top 64 bits are those of 2^S / 5^n.
    constexpr int kS = 64 * 14; // 2^S / 5^340 still has more than 64 bits
    BigNum down(1);
    down.shiftLeft(kS);
    for (int n = 1; n <= -kBoundLow; ++n) {
        down.divSmall(5);
        const int length = down.bitLength();
        table[-n - kBoundLow] = {down.bitsFrom(length - 64), length - 1 - kS - n};
    }
    return table;
}

constexpr auto kLowerBounds = lowerBoundTable();

// 10^k has a 64-bit significand only for these k; no other power of ten equals
// an extended value, so a truncated bound decides "x >= 10^k" exactly.
constexpr bool isExactPowerOfTen(int k) { return k >= 0 && k <= 27; }

// Returns floor(n * log10(2)) for |n| <= 16500. log10(2) * 2^48 rounded down; the
// error, under 6e-11, is far below the distance of any such n * log10(2) from a
// whole number (over 2e-5, from the continued fraction of log10(2)).
constexpr int floorLog10Pow2(int n) {
    GAUSS_ASSUME_RANGE(n >= -16500 && n <= 16500);
    return static_cast<int>((static_cast<std::int64_t>(n) * 84732411018727) >> 48);
}

static_assert(floorLog10Pow2(1) == 0 && floorLog10Pow2(10) == 3 && floorLog10Pow2(-1) == -1 &&
              floorLog10Pow2(16384) == 4932 && floorLog10Pow2(-16445) == -4951);

// Returns true when m * 2^(e - 63) >= 10^k, computed with whole numbers:
// m * 2^(e - 63 - k) against 5^k for k >= 0, m * 5^n * 2^(e - 63 - k) against 1 for k = -n.
bool atLeastPowerOfTenSlow(u64 m, int e, int k) {
    BigNum left(m), right(1);
    if (k >= 0) {
        right = powerOfFive(k);
    } else {
        left = powerOfFive(-k);
        left.mulSmall(m);
    }
    const int shift = e - 63 - k;
    if (shift >= 0) left.shiftLeft(shift);
    else right.shiftLeft(-shift);
    return compare(left, right) >= 0;
}

template <std::size_t Count>
constexpr std::array<u64, Count> reciprocals(const std::array<ExtendedParts, Count> &parts) {
    std::array<u64, Count> table{};
    for (std::size_t i = 0; i < Count; ++i) table[i] = reciprocal(parts[i].significand);
    return table;
}

constexpr auto kThirtyTwoReciprocals = reciprocals(kThirtyTwoParts);
constexpr auto kFiveTwelveReciprocals = reciprocals(kFiveTwelveParts);

// Exponents of normal extended values, less the lowest: a result there might
// have been rounded as a denormal by the FPU.
constexpr int kLowestSafeExponent = kMinNormalExponent + 1;

} // namespace

long double powerOfTenFactor(int e) {
    if (e >= 0 && e < 32) return kOnes[e];
    if (e >= 32 && e < 512 && e % 32 == 0) return kThirtyTwos[e / 32];
    if (e >= 512 && e <= 4608 && e % 512 == 0) return kFiveTwelves[e / 512];
    return __builtin_nanl("");
}

long double scaleByPowerOfTen(long double value, int k) {
    if (k == 0) return value;
    unsigned n = k < 0 ? 0u - static_cast<unsigned>(k) : static_cast<unsigned>(k);
    const unsigned c = n % 32, b = (n / 32) % 16;
    unsigned a = n / 512;
    // Beyond kMaxScale the largest factor repeats, which only ever reaches zero or infinity.
    if (k > 0) {
        if (c != 0) value *= kOnes[c];
        if (b != 0) value *= kThirtyTwos[b];
        for (; a > 9; a -= 9) value *= kFiveTwelves[9];
        if (a != 0) value *= kFiveTwelves[a];
    } else {
        if (c != 0) value /= kOnes[c];
        if (b != 0) value /= kThirtyTwos[b];
        for (; a > 9; a -= 9) value /= kFiveTwelves[9];
        if (a != 0) value /= kFiveTwelves[a];
    }
    return value;
}

bool scalePartsByPowerOfTen(ExtendedParts &parts, int k) {
    if (k == 0) return true;
    const bool up = k > 0;
    const unsigned n = up ? static_cast<unsigned>(k) : 0u - static_cast<unsigned>(k);
    const unsigned c = n % 32, b = (n / 32) % 16, a = n / 512;
    if (a > 9) return false;
    ExtendedParts v = parts;
    if (c != 0) v = scalePartsBySmallPowerOfTen(v, up ? static_cast<int>(c) : -static_cast<int>(c));
    if (b != 0) v = up ? multiply(v, kThirtyTwoParts[b]) : divide(v, kThirtyTwoParts[b], kThirtyTwoReciprocals[b]);
    if (a != 0) v = up ? multiply(v, kFiveTwelveParts[a]) : divide(v, kFiveTwelveParts[a], kFiveTwelveReciprocals[a]);
    // Results only grow or only shrink along the steps, so the last one decides:
    // a product still below the normal range is fewer than 2^63 times the
    // smallest denormal, which both here and on the FPU is exact.
    if (v.exponent < kLowestSafeExponent || v.exponent > kMaxExponent) return false;
    parts = v;
    return true;
}

int decimalExponent(long double x) { return decimalExponent(magnitudeParts(bitsOf(x))); }

int decimalExponent(ExtendedParts v) {
    // v lies in [2^e, 2^(e+1)), so E is floor((e + 1) log10 2) + 1 or one less.
    const int upper = floorLog10Pow2(v.exponent + 1) + 1;
    const int k = upper - 1;
    bool atLeast;
    if (k >= kBoundLow && k <= kBoundHigh) {
        const ExtendedParts bound = kLowerBounds[k - kBoundLow];
        // Bitwise, without a branch: the exponents are equal about as often as not.
        const bool sameExponent = v.exponent == bound.exponent;
        atLeast = (v.exponent > bound.exponent) |
                  (sameExponent & ((v.significand > bound.significand) |
                                   ((v.significand == bound.significand) & isExactPowerOfTen(k))));
    } else {
        atLeast = atLeastPowerOfTenSlow(v.significand, v.exponent, k);
    }
    return atLeast ? upper : upper - 1;
}

} // namespace gauss
