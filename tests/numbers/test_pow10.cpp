// Power-of-ten factors, scaling and the decimal exponent, checked against
// exact integer arithmetic and glibc's exact printf.
#include "numbers/pow10.h"
#include "numbers/pow10steps.h"
#include "tests/numbers/test_numtext_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace gauss {
namespace {

using test::kRandomRounds;
using test::bitsOf;
using test::extended;
using test::hex;

// A small unsigned bignum, 32-bit limbs, least significant first.
class Big {
public:
    // Zero is held as an empty limb list and no stored number keeps a zero top limb. compare()
    // depends on this, because it ranks by limb count before it looks at a limb.
    explicit Big(std::uint64_t v = 0) {
        while (v != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(v));
            v >>= 32;
        }
    }

    // Built by repeated multiplication, so the power is exact however large e is; e = 0 gives 1.
    static Big powerOfTen(int e) {
        Big b(1);
        for (int i = 0; i < e; ++i) b.mul(10);
        return b;
    }

    Big &mul(std::uint32_t f) {
        std::uint64_t carry = 0;
        for (auto &limb : limbs_) {
            // The sum cannot overflow: (2^32 - 1) * (2^32 - 1) + (2^32 - 1) is still below 2^64,
            // so the carry always fits one limb.
            const std::uint64_t p = std::uint64_t{limb} * f + carry;
            limb = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
        trim();
        return *this;
    }

    Big &shl(int bits) {
        // Whole limbs go in as zeros at the low end, which leaves a shift of 0 to 31 for the bit
        // loop. The count must not be negative; such a count would leave the number unchanged.
        for (; bits >= 32; bits -= 32) limbs_.insert(limbs_.begin(), 0u);
        // With bits at 0 the loop below would shift a 32-bit limb right by 32, which is undefined.
        if (bits > 0) {
            std::uint32_t carry = 0;
            for (auto &limb : limbs_) {
                const std::uint32_t next = limb >> (32 - bits);
                limb = (limb << bits) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        trim();
        return *this;
    }

    // |a - b|
    friend Big distance(const Big &a, const Big &b) {
        // The larger operand goes first, so the subtraction never ends with a borrow left over.
        const Big &hi = compare(a, b) >= 0 ? a : b;
        const Big &lo = compare(a, b) >= 0 ? b : a;
        Big d = hi;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < d.limbs_.size(); ++i) {
            std::int64_t v = std::int64_t{d.limbs_[i]} - (i < lo.limbs_.size() ? lo.limbs_[i] : 0) - borrow;
            // A negative v borrows 2^32 from the next limb. For 2^32 - 1 the low limb gives 0 - 1
            // = -1, stored as 0xFFFFFFFF with borrow 1; the next gives 1 - 0 - 1 = 0 and is
            // trimmed away.
            borrow = v < 0;
            d.limbs_[i] = static_cast<std::uint32_t>(v + (borrow << 32));
        }
        d.trim();
        return d;
    }

    friend int compare(const Big &a, const Big &b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        // Runs from the most significant limb down, so the first difference decides. Testing
        // before the decrement keeps the unsigned index from wrapping past zero.
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

private:
    // Restores the rule that the top limb is not zero, after a multiplication by 0, a shifted zero
    // or a subtraction that cancels high limbs.
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;
};

// Checks that factor is the extended value nearest to 10^e, ties to even: no
// neighbour lies closer, and a neighbour as close has an even significand.
void expectNearestPowerOfTen(int e, long double factor) {
    const ExtendedBits b = bitsOf(factor);
    // The neighbours below are worked out for a significand with its top bit set. A failure leaves
    // only this function, so the calling loop goes on to the next exponent.
    ASSERT_NE(b.significand >> 63, 0u) << "10^" << e << " not normal: " << hex(b);
    const int q = (b.signAndExponent & 0x7FFF) - kExponentBias - 63; // factor = m * 2^q
    // Neighbours: (m +- 1) * 2^q; below 2^63 * 2^q the spacing halves.
    const int shift = std::max(0, 1 - q); // all three as whole numbers times 2^-shift
    // For 10^0 the significand is 2^63 and q is -63, so shift is 64: the target is 2^64, the value
    // 2^63 shifted by 1, and the lower neighbour 2^64 - 1 shifted by 0. The 1 in 1 - q pays for
    // that neighbour's halved spacing.
    const Big target = Big::powerOfTen(e).shl(shift);
    const Big value = Big(b.significand).shl(q + shift);
    // Adding 1 to a significand of all ones would wrap to 0; the next value up is 2^64 * 2^q.
    const Big above = b.significand == ~std::uint64_t{0} ? Big(1).shl(64 + q + shift)
                                                          : Big(b.significand + 1).shl(q + shift);
    const Big below = b.significand == (std::uint64_t{1} << 63) ? Big(~std::uint64_t{0}).shl(q + shift - 1)
                                                                 : Big(b.significand - 1).shl(q + shift);
    const Big mine = distance(value, target);
    const bool even = (b.significand & 1) == 0;
    for (const Big *neighbour : {&above, &below}) {
        const int c = compare(mine, distance(*neighbour, target));
        EXPECT_TRUE(c < 0 || (c == 0 && even)) << "10^" << e << ": " << hex(b) << " is not the nearest";
    }
    // 10^27 = 5^27 * 2^27, and 5^27, about 7.45E18, fits in 64 bits. 5^28, about 3.7E19, does not,
    // so from 10^28 on the factor has to be rounded.
    if (e <= 27) {
        EXPECT_EQ(compare(mine, Big(0)), 0) << "10^" << e << " must be exact";
    }
}

TEST(PowerOfTenFactor, EveryFactorIsTheNearestExtendedValue) {
    std::vector<int> exponents;
    for (int e = 0; e < 32; ++e) exponents.push_back(e);
    for (int e = 32; e <= 480; e += 32) exponents.push_back(e);
    // One factor of each group makes up a scale: 1000 = 8 + 480 + 512, and the largest sum is 31 +
    // 480 + 4608 = 5119.
    for (int e = 512; e <= 4608; e += 512) exponents.push_back(e);
    // 32 single steps, 15 multiples of 32 and 9 multiples of 512.
    ASSERT_EQ(exponents.size(), 56u);
    for (int e : exponents) expectNearestPowerOfTen(e, powerOfTenFactor(e));
}

// The factors apply c first, then 32b, then 512a, each product rounded; where
// the rows say "off" that order gives another value than correct rounding.
TEST(ScaleByPowerOfTen, ValuesBitForBit) {
    const struct {
        long double value;
        int k;
        ExtendedBits bits;
    } cases[] = {
        // value k     sign+exp significand
        {1, 0, {0x3FFF, 0x8000000000000000}},
        {1, 1, {0x4002, 0xA000000000000000}},
        {1, 27, {0x4058, 0xCECB8F27F4200F3A}},
        {1, 28, {0x405C, 0x813F3978F8940984}},
        {1, 31, {0x4065, 0xFC6F7C4045812296}},
        {1, 32, {0x4069, 0x9DC5ADA82B70B59E}},
        {1, 33, {0x406C, 0xC5371912364CE306}}, // off
        {1, 511, {0x46A0, 0xB5AE1A2551A5416B}}, // off
        {1, 512, {0x46A3, 0xE319A0AEA60E91C7}},
        {1, 1000, {0x4CF8, 0xF38DB1F9DD3DAC06}}, // off
        {1, 4608, {0x7BCA, 0xAE3511626ED559F0}},
        {1, 4931, {0x7FFB, 0xAC23C22116CBF8A3}}, // off
        {1, 5119, {0x7FFF, 0x8000000000000000}}, // overflows to infinity
        {1, -1, {0x3FFB, 0xCCCCCCCCCCCCCCCD}},
        {1, -28, {0x3FA1, 0xFD87B5F28300CA0E}},
        {1, -512, {0x395A, 0x9049EE32DB23D21C}},
        {1, -4950, {0x0000, 0x0000000000000003}}, // denormal
        {1, -4951, {0x0000, 0x0000000000000000}},
        {3, 31, {0x4067, 0xBD539D303420D9F0}},   // off
        {3, 59, {0x40C4, 0xBF2BC8941C528F87}},   // off
        {3, 513, {0x46A8, 0xD4E806A3BBADA8AB}}, // off
        {3, -28, {0x3FA3, 0xBE25C875E240978B}},  // off
        {3, -512, {0x395B, 0xD86EE54C48B5BB2A}}, // off
        {3, -1000, {0x3306, 0xC9CFDA4CFCED1E9B}},
        {3, -4951, {0x0000, 0x0000000000000001}},
        {3, -5119, {0x0000, 0x0000000000000000}},
        {-3, 100, {0xC14C, 0xDB741DC2F929DB05}},
    };
    for (const auto &c : cases) {
        // Comparing bits instead of values also checks the sign of a zero and the exact denormal.
        const ExtendedBits got = bitsOf(scaleByPowerOfTen(c.value, c.k));
        EXPECT_EQ(got, c.bits) << static_cast<double>(c.value) << " * 10^" << c.k << ": expected " << hex(c.bits)
                               << " got " << hex(got);
    }
}

// The integer steps are the FPU's steps: wherever they give a result, it is the
// FPU's result bit for bit.
TEST(ScalePartsByPowerOfTen, AgreesWithTheFpu) {
    // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
    std::mt19937_64 random(3);
    int compared = 0;
    for (int i = 0; i < 200000 * kRandomRounds; ++i) {
        // Significands with long runs of ones or zeros find carries and ties.
        std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        // Sets the lowest 0 to 63 bits; with 63 the whole significand is ones.
        if (i % 3 == 0) significand |= (std::uint64_t{1} << (random() % 64)) - 1;
        // Clears at most the lowest 62 bits, so the top bit stays set and the value stays normal.
        if (i % 5 == 0) significand &= ~((std::uint64_t{1} << (random() % 63)) - 1);
        // Gives -16381 to 16383, all normal and finite. The cast comes before the subtraction,
        // which would otherwise wrap in unsigned arithmetic.
        const int exponent = static_cast<int>(random() % 32765) - 16381;
        int k;
        // The ranges are -27 to 27, -350 to 349 and -5119 to 5119, from the exact factors up to
        // the largest scale the three factor groups can form.
        switch (i % 3) {
        case 0: k = static_cast<int>(random() % 55) - 27; break;
        case 1: k = static_cast<int>(random() % 700) - 350; break;
        default: k = static_cast<int>(random() % 10239) - 5119; break;
        }
        ExtendedParts parts{significand, exponent};
        if (!scalePartsByPowerOfTen(parts, k)) continue;
        // The FPU starts from the saved significand and exponent, because parts already holds the
        // scaled result.
        const long double fpu =
            scaleByPowerOfTen(extended(static_cast<std::uint16_t>(exponent + kExponentBias), significand), k);
        const ExtendedBits expected = bitsOf(fpu);
        const ExtendedBits got{static_cast<std::uint16_t>(parts.exponent + kExponentBias), parts.significand};
        ASSERT_EQ(got, expected) << hex(ExtendedBits{static_cast<std::uint16_t>(exponent + kExponentBias), significand})
                                 << " * 10^" << k << ": FPU " << hex(expected) << ", integers " << hex(got);
        ++compared;
    }
    // Declined cases are skipped above, so without this the test would pass even if the integer
    // steps declined everything. More than half must have been compared.
    EXPECT_GT(compared, 100000 * kRandomRounds);
}

// The one-step scaling of whole numbers below 2^64, 10^0 included, is the FPU's too.
TEST(ScalePartsBySmallPowerOfTen, AgreesWithTheFpu) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 20000 * kRandomRounds; ++i) {
        std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        if (i % 3 == 0) significand |= (std::uint64_t{1} << (random() % 64)) - 1;
        if (i % 5 == 0) significand &= ~((std::uint64_t{1} << (random() % 63)) - 1);
        // Exponents 0 to 63 give values from 1 to just below 2^64. Scaled by at most 10^31 either
        // way they stay far inside the normal range, so no case is skipped here.
        const int exponent = static_cast<int>(random() % 64);
        for (int k = -31; k <= 31; ++k) {
            const ExtendedParts parts = scalePartsBySmallPowerOfTen({significand, exponent}, k);
            const ExtendedBits expected = bitsOf(
                scaleByPowerOfTen(extended(static_cast<std::uint16_t>(exponent + kExponentBias), significand), k));
            const ExtendedBits got{static_cast<std::uint16_t>(parts.exponent + kExponentBias), parts.significand};
            ASSERT_EQ(got, expected) << hex(ExtendedBits{static_cast<std::uint16_t>(exponent + kExponentBias),
                                                         significand})
                                     << " * 10^" << k << ": FPU " << hex(expected) << ", integers " << hex(got);
        }
    }
}

// Results at the edge of the range are left to the FPU.
TEST(ScalePartsByPowerOfTen, DeclinesResultsOutsideTheNormalRange) {
    // 10^100 is about 2^332, so this result would be near 2^-16632, below the smallest normal
    // 2^-16382; the huge one would be near 2^16632, above the largest finite value.
    ExtendedParts tiny{std::uint64_t{1} << 63, -16300};
    EXPECT_FALSE(scalePartsByPowerOfTen(tiny, -100));
    ExtendedParts huge{std::uint64_t{1} << 63, 16300};
    EXPECT_FALSE(scalePartsByPowerOfTen(huge, 100));
    ExtendedParts one{std::uint64_t{1} << 63, 0};
    EXPECT_FALSE(scalePartsByPowerOfTen(one, 5200)); // beyond kMaxScale
    // 10^4000 is about 2^13288, well inside the range.
    EXPECT_TRUE(scalePartsByPowerOfTen(one, 4000));
}

// Returns floor(log10 |x|) + 1, read off glibc's exact printf.
int exponentByPrintf(long double x) {
    char text[80];
    // For 0.5 the text ends in e-01, which gives -1 + 1 = 0. The 31 digits keep 1 - 2^-64 from
    // being rounded up to 1. The value must be finite, since "inf" has no 'e' to find, and not
    // zero, which has no logarithm.
    std::snprintf(text, sizeof text, "%.30Le", x < 0 ? -x : x);
    return std::atoi(std::strchr(text, 'e') + 1) + 1;
}

void expectExponentsAround(long double power, const char *what) {
    const long double candidates[] = {
        power,
        std::nextafterl(power, 0.0L),
        std::nextafterl(std::nextafterl(power, 0.0L), 0.0L),
        std::nextafterl(power, HUGE_VALL),
    };
    for (long double x : candidates) {
        // Stepping down from the smallest denormal reaches zero and stepping up from the largest
        // value reaches infinity; neither has a decimal exponent.
        if (x == 0 || std::isinf(x)) continue;
        EXPECT_EQ(decimalExponent(x), exponentByPrintf(x)) << what << ": " << hex(bitsOf(x));
        // The sign must make no difference, so the expected exponent is that of x.
        EXPECT_EQ(decimalExponent(-x), exponentByPrintf(x)) << what << ": " << hex(bitsOf(-x));
    }
}

// Around every power of ten in the double range: the double nearest to it and
// its neighbours just below and above.
TEST(DecimalExponent, AroundEveryPowerOfTenOfTheDoubles) {
    for (int k = -323; k <= 308; ++k) {
        char text[16];
        std::snprintf(text, sizeof text, "1e%d", k);
        double power = std::strtod(text, nullptr);
        const double candidates[] = {power, std::nextafter(power, 0.0), std::nextafter(std::nextafter(power, 0.0), 0.0),
                                     std::nextafter(power, HUGE_VAL)};
        for (double x : candidates) {
            if (x == 0 || std::isinf(x)) continue;
            // The expected value is not simply k + 1, because the nearest double may lie below the
            // power: 1e-323 is read as about 9.88E-324, whose exponent is -323.
            EXPECT_EQ(decimalExponent(x), exponentByPrintf(x)) << "near 1e" << k << ": " << hex(bitsOf(x));
        }
    }
}

// The extended range lies mostly outside the table and takes the slow exact path.
TEST(DecimalExponent, AroundPowersOfTenOfTheExtendedRange) {
#ifdef GAUSS_EXHAUSTIVE
    constexpr int kStep = 1;
#else
    constexpr int kStep = 37;
#endif
    // With a step of 37 the loop goes from -4950 through -362 to -325, then one by one to 346, and
    // on in steps of 37.
    for (int k = -4950; k <= 4932; k += (k < -345 || k > 345) ? kStep : 1) {
        char text[16];
        std::snprintf(text, sizeof text, "1e%d", k);
        expectExponentsAround(std::strtold(text, nullptr), text);
    }
    // In steps of 37 the last k is 4897, so the highest power of ten in the range needs its own
    // call.
    expectExponentsAround(std::strtold("1e4932", nullptr), "1e4932");
    expectExponentsAround(extended(0x7FFE, 0xFFFFFFFFFFFFFFFF), "largest");
    expectExponentsAround(extended(0x0000, 1), "smallest denormal");
}

TEST(DecimalExponent, RandomValues) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 20000; ++i) {
        const double d = test::doubleFromBits(random());
        // Random bits can also form NaN, infinity or zero, for which exponentByPrintf() has no
        // meaningful answer.
        if (std::isfinite(d) && d != 0) {
            EXPECT_EQ(decimalExponent(d), exponentByPrintf(d)) << hex(bitsOf(d));
        }
        // Exponent fields 1 to 0x7FFE with the top bit set give normal, finite values over the
        // whole extended range.
        const long double x = extended(static_cast<std::uint16_t>(1 + random() % 0x7FFE), random() | (1ull << 63));
        EXPECT_EQ(decimalExponent(x), exponentByPrintf(x)) << hex(bitsOf(x));
    }
}

// Odd encodings have the exponent of the value they stand for.
TEST(DecimalExponent, OddEncodings) {
    EXPECT_EQ(decimalExponent(extended(0x3FFF, 0x4000000000000000)), 0);     // unnormal 0.5
    // Exponent field 0 has the same scale as field 1, so the set top bit makes this 2^-16382.
    EXPECT_EQ(decimalExponent(extended(0x0000, 0x8000000000000000)), -4931); // pseudo-denormal 3.36E-4932
    EXPECT_EQ(decimalExponent(extended(0x4002, 0x5000000000000000)), 1);     // unnormal 5
    // One unit below the 5 above: 0x5000000000000000 is 0.625 of a unit that field 0x4002 scales
    // by 8.
    EXPECT_EQ(decimalExponent(extended(0x4002, 0x4FFFFFFFFFFFFFFF)), 1);
}

} // namespace
} // namespace gauss
