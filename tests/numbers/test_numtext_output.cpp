// RealToText, the decimal separator and the locale it comes from.
//
// Expected texts of the N-based rounding were worked out with exact rational
// arithmetic that rounds each scaling step to 64 bits by hand.
#include "numbers/locale.h"
#include "numbers/numlayout.h"
#include "numbers/numtext.h"
#include "tests/numbers/test_numtext_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <string_view>

namespace gauss {
namespace {

using test::kRandomRounds;
using test::bitsOf;
using test::doubleFromBits;
using test::extended;
using test::hex;
using test::SeparatorScope;

struct OutputCase {
    std::uint64_t bits; // the double
    std::string_view text;
};

// Returns doubleToText's text of value.
std::string doubleText(double value) {
    char text[kRealTextRoom];
    return std::string(text, doubleToText(value, text));
}

void expectTexts(const OutputCase *begin, const OutputCase *end) {
    for (const OutputCase *c = begin; c != end; ++c) {
        const long double value = doubleFromBits(c->bits);
        {
            SeparatorScope scope('.');
            EXPECT_EQ(RealToText(value), c->text) << "double " << hex(c->bits);
            EXPECT_EQ(doubleText(doubleFromBits(c->bits)), c->text) << "double " << hex(c->bits);
        }
        {
            SeparatorScope scope(',');
            EXPECT_EQ(RealToText(value), test::swapSeparators(c->text)) << "double " << hex(c->bits);
            EXPECT_EQ(doubleText(doubleFromBits(c->bits)), test::swapSeparators(c->text)) << "double " << hex(c->bits);
        }
    }
}

TEST(RealToText, DescribedValues) {
    const OutputCase cases[] = {
        // double bits          text
        {0x0000000000000000, "0"},
        {0x8000000000000000, "0"}, // negative zero
        {0x3FB999999999999A, "0.1"},
        {0x3FD3333333333334, "0.3"}, // 0.1 + 0.2
        {0x3FD5555555555555, "0.333333333333333"},
        {0x3FE5555555555555, "0.666666666666667"},
        {0xBFD5555555555555, "-0.333333333333333"},
        {0x4009249249249249, "3.14285714285714"}, // 22/7
        {0xC004000000000000, "-2.5"},
        {0x4059000000000000, "100"},
        {0x40FE240C9FBE76C9, "123456.789"},
        {0x3F50624DD2F1A9FC, "0.001"},
        {0x3F1A36E2EB1C432D, "0.0001"},
        {0x3EE4F8B588E368F1, "1E-5"},
        {0xBF202E4B6CE5DC68, "-0.00012345"},
        {0xBDDB7CDFD9D7BDBB, "-1E-10"},
        {0x42D6BCC41E900000, "100000000000000"},
        {0x430C6BF52633FFF8, "999999999999999"},
        {0x430C6BF52633FFFC, "1E15"}, // 999999999999999.5 carries into the exponent
        {0x430C6BF526340000, "1E15"},
        {0x430C6BF526340020, "1E15"},                // 1000000000000004
        {0x430C6BF526340028, "1.00000000000001E15"}, // 1000000000000005: the half rounds up
        {0x4300000000000004, "562949953421313"},     // 562949953421312.5
        {0x437B69B4BA630F35, "1.23456789012346E17"}, // 123456789012345678
        {0x4415AF1D78B58C40, "1E20"},
        {0x7E41EB2D66005835, "1.5E300"},
        {0x7FEFFFFFFFFFFFFF, "1.79769313486232E308"},
        {0x0000000000000001, "4.94065645841247E-324"},
    };
    expectTexts(std::begin(cases), std::end(cases));
}

// The 16th digit is judged on N, which was rounded twice on the way.
TEST(RealToText, SixteenthDigitJudgedOnN) {
    const OutputCase cases[] = {
        {0x3FED5AF9A723F78A, "0.917355371900827"},  // 111/121 = 0.91735537190082649949...
        {0x3FA9BE3658AB9EC0, "0.0502793296089386"}, // 9/179 = 0.050279329608938549966...
        {0x3E8F6ED784450DA1, "2.34193921264554E-7"}, // exactly 2.3419392126455349983...E-7
        {0x40743C01BF71D87C, "323.750426716528"},    // exactly 323.75042671652749959...
    };
    expectTexts(std::begin(cases), std::end(cases));
}

TEST(RealToText, Layout) {
    const OutputCase cases[] = {
        {0x3F201F31F46ED246, "0.000123"},            // E = -3: the last fixed one
        {0x3EE9CB8320B15070, "1.23E-5"},             // E = -4
        {0x3F1A36E2EB1C4329, "0.0001"},              // 9.999999999999995E-5 rounds up into fixed notation
        {0x42DC12218377DE40, "123456789012345"},     // E = 15
        {0x43118B54F22AEB00, "1.23456789012346E15"}, // E = 16
        {0x42D6BCC41E8FFFFD, "100000000000000"},     // 99999999999999.95: carry, still fixed
        {0x3FF0000000000000, "1"},
        {0xBFF0000000000000, "-1"},
        {0x4024000000000000, "10"},
        {0x4000000000000000, "2"},
        {0x3FF8000000000000, "1.5"},
        {0x0010000000000000, "2.2250738585072E-308"}, // the smallest normal double
        {0x000FFFFFFFFFFFFF, "2.2250738585072E-308"}, // the largest subnormal
        {0x3FE0000000000000, "0.5"},
        // E from -13 to 49 scales by 10^(18 - E) in one step, the others in more.
        {0x3D06849B86A12B9B, "1E-14"},                // E = -13, 9.99...988E-15: carry
        {0x3D06849B86A12B95, "9.99999999999999E-15"}, // E = -13
        {0x3CD203AF9EE75616, "1E-15"},                // E = -14
        {0x49E5E531A0A1C873, "1E48"},                 // E = 49
        {0x4A1B5E7E08CA3A8F, "1E49"},                 // E = 49, 9.99...946E48: carry
        {0x4A20E4FEC6D355D6, "1.23456789012345E49"},  // E = 50
    };
    expectTexts(std::begin(cases), std::end(cases));
}

// The whole stores of the digits stay inside kRealTextRoom, and the furthest
// one reaches its end: the room is as large as needed and no larger.
TEST(RealToText, StoresStayInsideTheRoom) {
    SeparatorScope scope('.');
    const double values[] = {
        -0.000123456789012345,   // E = -3 with 15 digits: the furthest store
        -0.00012345,             // E = -3, fewer digits
        -0.123456789012345,      // E = 0
        -1.23456789012345,       // E = 1
        -123456789012345.0,      // E = 15
        -1.23456789012345E-300,  // exponent layout, three exponent digits
        -4.9406564584124654E-324, // the smallest subnormal
        -1.7976931348623157E308, // the largest double
    };
    std::size_t reach = 0;
    for (double value : values) {
        constexpr unsigned char kUntouched = 0x55; // no byte a text is made of
        unsigned char buffer[2 * kRealTextRoom];
        std::memset(buffer, kUntouched, sizeof buffer);
        doubleToText(value, reinterpret_cast<char *>(buffer));
        std::size_t end = sizeof buffer;
        while (end > 0 && buffer[end - 1] == kUntouched) --end;
        EXPECT_LE(end, kRealTextRoom) << value;
        reach = std::max(reach, end);
    }
    EXPECT_EQ(reach, kRealTextRoom);
}

// Every extended bit pattern gives a well-formed text; odd encodings read as the
// value they stand for.
TEST(RealToText, ExtendedPatterns) {
    const struct {
        ExtendedBits bits;
        std::string_view text;
    } cases[] = {
        {{0x7FFF, 0x8000000000000000}, "INF"},
        {{0xFFFF, 0x8000000000000000}, "-INF"},
        {{0x7FFF, 0xC000000000000000}, "NAN"}, // quiet
        {{0xFFFF, 0xC000000000000000}, "NAN"}, // never signed
        {{0x7FFF, 0x8000000000000001}, "NAN"}, // signalling
        {{0x7FFF, 0x4000000000000000}, "NAN"}, // pseudo-NaN
        {{0x7FFF, 0x0000000000000000}, "INF"}, // pseudo-infinity
        {{0xFFFF, 0x0000000000000000}, "-INF"},
        {{0x1234, 0x0000000000000000}, "0"},   // pseudo-zero
        {{0x8000, 0x0000000000000000}, "0"},
        {{0x3FFF, 0x4000000000000000}, "0.5"}, // unnormal
        {{0x7FFE, 0x0000000000000001}, "6.44954735970369E4912"},   // unnormal, large
        {{0x0005, 0x0000000000000003}, "1.74969577530359E-4949"}, // unnormal that is a denormal
        {{0x0000, 0x8000000000000000}, "3.36210314311209E-4932"}, // pseudo-denormal
        {{0x0001, 0x8000000000000000}, "3.36210314311209E-4932"}, // the smallest normal
        {{0x0000, 0x0000000000000001}, "3.64519953188247E-4951"}, // the smallest denormal
        {{0x7FFE, 0xFFFFFFFFFFFFFFFF}, "1.18973149535723E4932"},
        {{0xFFFE, 0xFFFFFFFFFFFFFFFF}, "-1.18973149535723E4932"},
    };
    SeparatorScope scope('.');
    for (const auto &c : cases)
        EXPECT_EQ(RealToText(extended(c.bits.signAndExponent, c.bits.significand)), c.text) << hex(c.bits);
}

// Returns the digits and decimal exponent of a 15-digit text, or nothing when
// the text is not of the general format.
struct Parsed {
    std::string digits;
    int exponent; // value = 0.digits * 10^exponent
};

std::optional<Parsed> parseGeneral(const std::string &text) {
    static const std::regex fixedZero(R"(^-?0\.(0{0,3})([1-9][0-9]*)$)");
    static const std::regex fixed(R"(^-?([1-9][0-9]*)(\.([0-9]*[1-9]))?$)");
    static const std::regex scientific(R"(^-?([1-9])(\.([0-9]*[1-9]))?E(-?[1-9][0-9]*|0)$)");
    std::smatch m;
    if (std::regex_match(text, m, fixedZero)) return Parsed{m[2].str(), -static_cast<int>(m[1].length())};
    if (std::regex_match(text, m, scientific))
        return Parsed{m[1].str() + m[3].str(), std::stoi(m[4].str()) + 1};
    if (std::regex_match(text, m, fixed)) {
        std::string digits = m[1].str() + m[3].str();
        while (digits.back() == '0') digits.pop_back(); // zeros that fill up the whole part
        return Parsed{digits, static_cast<int>(m[1].length())};
    }
    return std::nullopt;
}

// Away from a half in the 16th digit, N-based rounding is ordinary rounding
// to 15 digits, which glibc's printf does exactly.
TEST(RealToText, RandomDoublesMatchExactRounding) {
    SeparatorScope scope('.');
    std::mt19937_64 random(99);
    int compared = 0;
    for (int i = 0; i < 50000 * kRandomRounds; ++i) {
        const std::uint64_t bits = random();
        const double value = doubleFromBits(bits);
        if (!std::isfinite(value) || value == 0) continue;
        char exact[64];
        std::snprintf(exact, sizeof exact, "%.24e", std::fabs(value));
        // exact: d.dddddddddddddd ddd ... e+XX; digits 16 to 18 at offsets 16 to 18.
        const std::string tail(exact + 16, 3);
        if (tail == "499" || tail == "500") continue;
        char rounded[64];
        std::snprintf(rounded, sizeof rounded, "%.14e", std::fabs(value));
        std::string digits = std::string(1, rounded[0]) + std::string(rounded + 2, 14);
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        const int exponent = std::atoi(std::strchr(rounded, 'e') + 1) + 1;

        const std::string text = RealToText(value);
        EXPECT_EQ(RealToText(static_cast<long double>(value)), text) << hex(bits);
        const auto parsed = parseGeneral(text);
        ASSERT_TRUE(parsed.has_value()) << "malformed '" << text << "' for " << hex(bits);
        EXPECT_EQ(parsed->digits, digits) << hex(bits) << " gave '" << text << "', exactly " << exact;
        EXPECT_EQ(parsed->exponent, exponent) << hex(bits) << " gave '" << text << "'";
        EXPECT_EQ(text[0] == '-', value < 0) << hex(bits);
        const bool scientific = text.find('E') != std::string::npos;
        EXPECT_EQ(scientific, exponent < -3 || exponent > 15) << text;
        // The exact check lays its numbers out by the general routine.
        EXPECT_EQ(layOutNumber(value < 0, digits, exponent, '.'), text) << hex(bits);
        ++compared;
    }
    EXPECT_GT(compared, 40000 * kRandomRounds);
}

// The 15 digits are split into parts of 3, 4, 4 and 4 digits and each part into
// its digits at once: every value of every part, through whole numbers whose
// text is their 15 digits.
TEST(RealToText, EveryValueOfEachDigitGroup) {
    SeparatorScope scope('.');
    char text[32];
    for (int x = 0; x < 10000; ++x) {
        const int first = 100 + x % 900; // the 3-digit part never starts with 0
        std::snprintf(text, sizeof text, "%03d%04d%04d%04d", first, x, (x * 7 + 3) % 10000, 9999 - x);
        ASSERT_EQ(RealToText(std::strtod(text, nullptr)), std::string_view(text));
        std::snprintf(text, sizeof text, "%03d%04d%04d%04d", first, 9999 - x, x, x);
        ASSERT_EQ(RealToText(std::strtod(text, nullptr)), std::string_view(text));
    }
}

// RealToText and doubleToText of a double read its own bits; they must give
// what the widened value gives, for every kind of double: zeros, subnormals,
// normals, infinities, NaNs.
TEST(RealToText, DoublesWithoutWidening) {
    SeparatorScope scope('.');
    std::mt19937_64 random(7);
    const std::uint64_t edges[] = {0, 0x8000000000000000, 1, 0x000FFFFFFFFFFFFF, 0x0010000000000000,
                                   0x7FEFFFFFFFFFFFFF, 0x7FF0000000000000, 0xFFF0000000000000, 0x7FF8000000000000,
                                   0xFFF0000000000001, 0x3FF0000000000000, 0x430C6BF526340000 /* 1E15 */};
    const auto expectSame = [](std::uint64_t bits) {
        const double value = doubleFromBits(bits);
        const std::string widened = RealToText(static_cast<long double>(value));
        EXPECT_EQ(RealToText(value), widened) << hex(bits);
        EXPECT_EQ(doubleText(value), widened) << hex(bits);
    };
    for (std::uint64_t bits : edges) expectSame(bits);
    for (int i = 0; i < 20000 * kRandomRounds; ++i) {
        std::uint64_t bits = random();
        if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFF; // subnormal
        expectSame(bits);
        if (HasFailure()) break;
    }
}

// Any 80-bit pattern gives a short well-formed text that reads back close to
// the value; none crashes or runs long.
TEST(RealToText, RandomExtendedPatternsAreWellFormed) {
    SeparatorScope scope('.');
    std::mt19937_64 random(5);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t significand = random();
        const auto top = static_cast<std::uint16_t>(random());
        switch (i % 4) {
        case 0: significand |= std::uint64_t{1} << 63; break;         // normal
        case 1: significand >>= random() % 64; break;                  // unnormal, denormal
        case 2: significand &= (std::uint64_t{1} << 63) - 1; break;    // integer bit clear
        default: break;
        }
        const long double value = extended(top, significand);
        const std::string text = RealToText(value);
        ASSERT_LE(text.size(), 24u) << hex(ExtendedBits{top, significand});
        if ((top & kExponentMask) == kExponentMask) {
            EXPECT_TRUE(text == "INF" || text == "-INF" || text == "NAN") << text;
            continue;
        }
        if (significand == 0) {
            EXPECT_EQ(text, "0");
            continue;
        }
        const auto parsed = parseGeneral(text);
        ASSERT_TRUE(parsed.has_value()) << "malformed '" << text << "' for " << hex(ExtendedBits{top, significand});
        // The value it stands for, computed without the FPU's view of the encoding.
        const int exponent = ((top & kExponentMask) == 0 ? 1 : (top & kExponentMask)) - kExponentBias - 63;
        const long double magnitude = std::ldexp(static_cast<long double>(significand), exponent);
        const long double back = std::strtold(text.c_str() + (text[0] == '-'), nullptr);
        if (magnitude >= 1e-4930L) { // well inside the normal range, where 15 digits are exact enough
            EXPECT_LE(std::fabs(back - magnitude) / magnitude, 5.1e-15L)
                << text << " for " << hex(ExtendedBits{top, significand});
        }
    }
}

TEST(RealToText, ReadsTheSeparatorEachTime) {
    const long double value = doubleFromBits(0x7E41EB2D66005835); // 1.5E300
    {
        SeparatorScope scope(',');
        EXPECT_EQ(RealToText(value), "1,5E300");
        EXPECT_EQ(RealToText(2.5L), "2,5");
        setDecimalSeparator('.');
        EXPECT_EQ(RealToText(value), "1.5E300");
    }
}

// --- The separator from the user's locale ------------------------------------

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            const char *value = std::getenv(kNames[i]);
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(kNames[i]);
        }
    }
    ~LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
            else unsetenv(kNames[i]);
        }
    }
    LocaleEnvironment(const LocaleEnvironment &) = delete;
    LocaleEnvironment &operator=(const LocaleEnvironment &) = delete;

    void set(const char *name, const char *value) { setenv(name, value, 1); }

private:
    static constexpr const char *kNames[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::optional<std::string> saved_[3];
};

TEST(DecimalSeparator, FromTheUsersLocale) {
    const std::string globalBefore = std::setlocale(LC_ALL, nullptr);
    const struct {
        const char *lcAll;
        const char *lcNumeric;
        const char *lang;
        char separator;
    } cases[] = {
        // LC_ALL           LC_NUMERIC       LANG             separator
        {"ru_RU.UTF-8", nullptr, nullptr, ','},
        {"ru_RU.UTF-8", "C", "C", ','},           // LC_ALL wins
        {nullptr, "ru_RU.UTF-8", "C", ','},       // then LC_NUMERIC
        {nullptr, nullptr, "ru_RU.UTF-8", ','},   // then LANG
        {nullptr, "C", "ru_RU.UTF-8", '.'},
        {"C", nullptr, nullptr, '.'},
        {"C.UTF-8", nullptr, nullptr, '.'},
        {"xx_NOWHERE.UTF-8", nullptr, nullptr, '.'}, // the locale does not exist
        {nullptr, nullptr, nullptr, '.'},
    };
    for (const auto &c : cases) {
        LocaleEnvironment environment;
        if (c.lcAll) environment.set("LC_ALL", c.lcAll);
        if (c.lcNumeric) environment.set("LC_NUMERIC", c.lcNumeric);
        if (c.lang) environment.set("LANG", c.lang);
        EXPECT_EQ(localeDecimalSeparator(), c.separator)
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "") << " LC_NUMERIC=" << (c.lcNumeric ? c.lcNumeric : "")
            << " LANG=" << (c.lang ? c.lang : "");
    }
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), globalBefore);
}

TEST(DecimalSeparator, UpdateTakesTheLocalesSeparator) {
    SeparatorScope scope('.');
    {
        LocaleEnvironment environment;
        environment.set("LC_ALL", "ru_RU.UTF-8");
        updateDecimalSeparatorFromLocale();
    }
    EXPECT_EQ(decimalSeparator(), ',');
    EXPECT_EQ(RealToText(2.5L), "2,5");
    EXPECT_EQ(static_cast<double>(TextToReal("2,5")), 2.5);
}

} // namespace
} // namespace gauss
