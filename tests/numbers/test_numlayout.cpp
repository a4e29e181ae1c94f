// Rounding to so many significant digits and the general layout of a
// number's digits, as RealToText and the exact check both use them.
#include "numbers/numlayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace gauss {
namespace {

using u128 = unsigned __int128;

TEST(NumberLayout, RoundDigitsHalvesAwayFromZeroAndCarries) {
    struct Case {
        std::uint64_t m;
        int from, to;
        std::uint64_t digits;
        bool carried;
    };
    const Case cases[] = {
        //  m                      from to  digits              carried
        {123456789012345678ull, 18, 15, 123456789012346ull, false}, // 678 rounds up
        {123456789012345499ull, 18, 15, 123456789012345ull, false}, // just below the half
        {123456789012345500ull, 18, 15, 123456789012346ull, false}, // the half goes up
        {999999999999999499ull, 18, 15, 999999999999999ull, false},
        {999999999999999500ull, 18, 15, 100000000000000ull, true}, // up to 10^15
        {1449, 4, 2, 14, false},
        {1450, 4, 2, 15, false},
        {95, 2, 1, 1, true},
        {94, 2, 1, 9, false},
        {7, 1, 1, 7, false}, // nothing dropped
    };
    for (const Case &c : cases) {
        const RoundedDigits<std::uint64_t> r = roundDigits<std::uint64_t>(c.m, c.from, c.to);
        EXPECT_EQ(r.digits, c.digits) << c.m << " to " << c.to;
        EXPECT_EQ(r.carried, c.carried) << c.m << " to " << c.to;
    }
    // 21 digits to 20, beyond 64 bits.
    const u128 ten20 = u128(10000000000ull) * 10000000000ull;
    const RoundedDigits<u128> wide = roundDigits<u128>(ten20 * 10 - 5, 21, 20);
    EXPECT_TRUE(wide.digits == ten20 / 10 && wide.carried);
    EXPECT_TRUE(roundDigits<u128>(ten20 * 10 - 6, 21, 20).digits == ten20 - 1);
}

TEST(NumberLayout, PlainFrom1EMinus4ToBelow1E15) {
    struct Case {
        bool negative;
        const char *digits;
        int exponent;
        char separator;
        const char *text;
    };
    const Case cases[] = {
        {false, "1", -3, '.', "0.0001"},
        {false, "1", -4, '.', "1E-5"},
        {true, "123", 0, ',', "-0,123"},
        {false, "123", 2, '.', "12.3"},
        {false, "123", 3, '.', "123"},
        {false, "123", 5, '.', "12300"},
        {false, "1", 15, '.', "100000000000000"},
        {false, "1", 16, '.', "1E15"},
        {true, "15", 16, ',', "-1,5E15"},
        // More digits than RealToText writes: the exact check's 20-digit values.
        {false, "12345678901234567891", 10, '.', "1234567890.1234567891"},
        {false, "12345678901234567891", 17, '.', "1.2345678901234567891E16"},
        {false, "3", -4931, '.', "3E-4932"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(layOutNumber(c.negative, c.digits, c.exponent, c.separator), c.text) << c.text;
}

} // namespace
} // namespace gauss
