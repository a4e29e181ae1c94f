// TextToReal: syntax, the value bit for bit, failures and the x87 state.
//
// Expected extended bit patterns were worked out with exact rational
// arithmetic that rounds each step of the algorithm to 64 bits by hand.
#include "numbers/errors.h"
#include "numbers/concat.h"
#include "numbers/numtext.h"
#include "tests/numbers/test_numtext_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace gauss {
namespace {

using test::kRandomRounds;
using test::bitsOf;
using test::hex;
using test::SeparatorScope;

// Returns the value, or nothing when the text fails; a failure must carry
// the message that quotes the text byte for byte.
// textToRealFieldsFlagsClear, which TextToReal leaves the flags fit for, must agree.
std::optional<long double> readText(std::string_view text) {
    const std::string message = "'" + std::string(text) + "' is not a valid floating point value";
    std::optional<long double> value;
    try {
        value = TextToReal(text);
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), message);
    }
    try {
        const ExtendedBits again = textToRealFieldsFlagsClear(text);
        EXPECT_TRUE(value && hex(again) == hex(bitsOf(*value))) << "textToRealFieldsFlagsClear differs";
    } catch (const EConvertError &e) {
        EXPECT_FALSE(value) << "textToRealFieldsFlagsClear fails";
        EXPECT_EQ(e.message(), message);
    }
    return value;
}

// Runs check(text) once with "." and once with "," as the separator, the
// text's "." and "," swapped for the second run.
template <typename Check>
void underBothSeparators(std::string_view text, Check check) {
    {
        SeparatorScope scope('.');
        SCOPED_TRACE("separator '.'");
        check(std::string(text));
    }
    {
        SeparatorScope scope(',');
        SCOPED_TRACE("separator ','");
        check(test::swapSeparators(text));
    }
}

void expectDouble(std::string_view text, std::uint64_t bits) {
    underBothSeparators(text, [&](const std::string &t) {
        const auto value = readText(t);
        if (!value) {
            ADD_FAILURE() << "'" << t << "' failed, expected " << hex(bits);
            return;
        }
        const double stored = static_cast<double>(*value);
        EXPECT_EQ(bitsOf(stored), bits) << "'" << t << "' expected " << hex(bits) << " got " << hex(bitsOf(stored));
    });
}

void expectExtended(std::string_view text, ExtendedBits bits) {
    underBothSeparators(text, [&](const std::string &t) {
        const auto value = readText(t);
        if (!value) {
            ADD_FAILURE() << "'" << t.substr(0, 80) << "' failed, expected " << hex(bits);
            return;
        }
        EXPECT_EQ(bitsOf(*value), bits) << "'" << t.substr(0, 80) << "' expected " << hex(bits) << " got "
                                        << hex(bitsOf(*value));
    });
}

void expectFailure(std::string_view text) {
    underBothSeparators(text, [&](const std::string &t) {
        if (const auto value = readText(t))
            ADD_FAILURE() << "'" << t.substr(0, 80) << "' gave " << hex(bitsOf(*value)) << ", expected EConvertError";
    });
}

TEST(TextToReal, AcceptedTextsAsStoredDoubles) {
    const struct {
        std::string_view text;
        std::uint64_t bits;
    } cases[] = {
        // text                  double bits
        {"2.5", 0x4004000000000000},
        {"  2.5  ", 0x4004000000000000},
        {"+2.5", 0x4004000000000000},
        {"2.50", 0x4004000000000000},
        {"25E-1", 0x4004000000000000},
        {"25e-1", 0x4004000000000000},
        {"0.25e1", 0x4004000000000000},
        {"2.5E0", 0x4004000000000000},
        {"-2.5", 0xC004000000000000},
        {"+.5", 0x3FE0000000000000},
        {".5", 0x3FE0000000000000},
        {"5.", 0x4014000000000000},
        {"5E", 0x4014000000000000},  // exponent letter without digits: exponent 0
        {"5e+", 0x4014000000000000},
        {"5E-", 0x4014000000000000},
        {"1E", 0x3FF0000000000000},
        {"1E+", 0x3FF0000000000000},
        {".", 0},                     // a lone separator is zero
        {"0", 0},
        {"0.000", 0},
        {".E5", 0},
        {"-0", 0x8000000000000000},
        {"-.", 0x8000000000000000},   // negative zero
        {"-0.0", 0x8000000000000000},
        {"-0E-4999", 0x8000000000000000},
        {"1E3", 0x408F400000000000},
        {"1e+3", 0x408F400000000000},
        {"1000", 0x408F400000000000},
        {"1E0003", 0x408F400000000000}, // leading zeros in the exponent
        {"1.5e-3", 0x3F589374BC6A7EFA},
        {"0.1", 0x3FB999999999999A},
        {"12345678901234567890123", 0x4484EA15B273B38A},
        {"1E-400", 0},
        {"1E-4999", 0},
        {"4.9406564584124654E-324", 0x0000000000000001},    // the smallest subnormal
        {"2.4703282292062328E-324", 0x0000000000000001},    // just above half of it
        {"2.4703282292062327E-324", 0},                     // just below half of it
        {"1.7976931348623157E308", 0x7FEFFFFFFFFFFFFF},
        {"1.7976931348623158E308", 0x7FEFFFFFFFFFFFFF},
    };
    for (const auto &c : cases) expectDouble(c.text, c.bits);
}

// Texts inside the extended range but beyond every double: the conversion
// passes and the store into the matrix overflows later.
TEST(TextToReal, BeyondDoubleButInsideExtended) {
    for (std::string_view text : {"1E400", "1E499", "1E500", "1E4000", "-1E4931", "1.18E4932"}) {
        underBothSeparators(text, [&](const std::string &t) {
            const auto value = readText(t);
            ASSERT_TRUE(value.has_value()) << t;
            EXPECT_GT(*value < 0 ? -*value : *value, 1.7976931348623157e308L) << t;
        });
    }
}

TEST(TextToReal, ExtendedBitPatterns) {
    const struct {
        std::string_view text;
        ExtendedBits bits;
    } cases[] = {
        // text                                  sign+exp significand
        {"2.5", {0x4000, 0xA000000000000000}},
        {"0.1", {0x3FFB, 0xCCCCCCCCCCCCCCCD}},
        {"175.6543329", {0x4006, 0xAFA7825C66326400}},             // halfway between two doubles
        {"12345678901234567890123", {0x4048, 0xA750AD939D9C5091}}, // 23 digits: the last four steps round
        {"18446744073709551609", {0x403E, 0xFFFFFFFFFFFFFFF9}},    // largest text kept in an integer register
        {"18446744073709551610", {0x403E, 0xFFFFFFFFFFFFFFFA}},    // first that needs the extended steps
        {"18446744073709551615", {0x403E, 0xFFFFFFFFFFFFFFFF}},    // 2^64 - 1, still exact
        {"18446744073709551617", {0x403F, 0x8000000000000000}},    // 2^64 + 1 ties to even
        {"99999999999999999999", {0x4041, 0xAD78EBC5AC620000}},
        {"184467440737095516090", {0x4042, 0x9FFFFFFFFFFFFFFC}},
        {"123456789012345678901234567890E-30", {0x3FFB, 0xFCD6E9BA37B2F8E0}},
        {"1E28", {0x405C, 0x813F3978F8940984}},  // first inexact factor
        {"1E-28", {0x3FA1, 0xFD87B5F28300CA0E}},
        {"1E300", {0x43E3, 0xBF21E44003ACDD2C}},
        {"1E-300", {0x3C1A, 0xAB70FE17C79AC6CB}},
        {"1E400", {0x452F, 0xDA763FC8CB9FF9E5}},
        {"1E4000", {0x73E6, 0xD1BA8323FE558C62}},
        {"1E4931", {0x7FFB, 0xAC23C22116CBF8A3}},
        {"-1E4931", {0xFFFB, 0xAC23C22116CBF8A3}},
        {"1E4932", {0x7FFE, 0xD72CB2A95C7EF6CD}},
        {"1.1897314953572317651E4932", {0x7FFE, 0xFFFFFFFFFFFFFFFF}}, // the largest extended value
        {"1.18973149535723176502E4932", {0x7FFE, 0xFFFFFFFFFFFFFFFC}},
        {"1E-4940", {0x0000, 0x0000000663278E62}}, // denormal extended values are accepted
        {"-1.5E-4945", {0x8000, 0x000000000006476C}},
        {"1E-4950", {0x0000, 0x0000000000000003}},
        {"3.6E-4951", {0x0000, 0x0000000000000001}},
        {"1.8E-4951", {0x0000, 0x0000000000000000}},
        {"-1.8E-4951", {0x8000, 0x0000000000000000}},
        {"4.9406564584124654E-324", {0x3BCC, 0xFFFFFFFFFFFFFF64}},
        // Three factors, each rounded: the result is off the correctly rounded one.
        {"4712128852136459334E39", {0x40BE, 0xC02CEBB494EF789F}}, // correctly rounded: ...78A0
        {"241914107032511322E-37", {0x3FBD, 0xE47B3DF54B01515E}}, // correctly rounded: ...515F
    };
    for (const auto &c : cases) expectExtended(c.text, c.bits);
}

// The net power decides, not the value: 10^399 written with 5119 fraction
// digits is scaled, with one more trailing zero it is cut to zero.
TEST(TextToReal, NetPowerCutOff) {
    const std::string digits = std::string(5119 - 400, '0') + "1" + std::string(399, '0');
    expectExtended("." + digits, {0x02BF, 0xB4F16DC0F196D9C0});
    expectExtended("." + digits + "0", {0x0000, 0});
    expectExtended("-." + digits + "0", {0x8000, 0});
    expectExtended("1" + std::string(399, '0') + "E-4999", {0x044E, 0x8C24CC4E867EB529});
}

// The double nearest to 175.6543329 is 0x4065F4F04B8CC64D; the extended value
// lies exactly halfway below it, so the store lands on the even neighbour.
TEST(TextToReal, DoubleRoundingStoresTheLowerNeighbour) {
    constexpr std::uint64_t nearest = 0x4065F4F04B8CC64D;
    expectDouble("175.6543329", nearest - 1);
}

TEST(TextToReal, Rejects) {
    const std::string_view texts[] = {
        "1E4999", "1.19E4932", "1E4933", "-1E4933", // outside the extended range
        "1E5000", "1E-5000", "1E-5119", "1E5001",   // a digit after the exponent reached 500
        "2,5", "1,000.5", "1 000",
        "", "   ", "+", "-", "E5", "e", "+E5", "-e", "-E", // no digit and no separator
        "INF", "NAN", "inf", "nan", "Infinity", "0x10", "$10", "1F", "1d0",
        "5 E3", "1E 3", "1E+-5", "1E--5", "--5", "+-5", "-+5", "- 5", "1.5.3", "..5", "1..",
        "1E5.5", "1E5E5", "1e+5-", "5-", "5+",
        "\t5", "5\t", "\n5", "5\n", "5\r",
        "\xC2\xA0" "5", "5\xC2\xA0",  // no-break space
        "5\xD1\x80", "\xD0\xB0",      // Cyrillic letters
        "\xEF\xBC\x95",               // fullwidth digit five
        "1\xFF", "\x80", "2.5\xC3",  // invalid UTF-8
    };
    for (std::string_view text : texts) expectFailure(text);
}

TEST(TextToReal, RejectsEmbeddedNul) {
    for (std::string_view text : {std::string_view("1\0", 2), std::string_view("\0", 1), std::string_view("1\0" "5", 3),
                                  std::string_view("2.5 \0", 5)}) {
        expectFailure(text);
    }
}

// The exponent is read while it is below 500, so its length is no limit.
TEST(TextToReal, ExponentDigits) {
    expectDouble("1E" + std::string(9999, '0') + "5", 0x40F86A0000000000); // 1E5
    expectDouble("1E-" + std::string(10000, '0'), 0x3FF0000000000000);
    expectFailure("1E" + std::string(10000, '1'));
    expectFailure("1E" + std::string(10000, '9'));
}

TEST(TextToReal, LongTexts) {
    constexpr std::size_t kMegabyte = 1 << 20;
    expectFailure(std::string(kMegabyte, '7'));                   // overflows the extended range
    expectFailure("0." + std::string(10000, '9'));                // all digits form one number: overflows too
    expectFailure(std::string(10000, '9'));
    expectFailure(std::string(kMegabyte, ' '));
    expectFailure(std::string(kMegabyte, '.'));
    expectDouble(std::string(kMegabyte, '0'), 0);
    expectDouble(std::string(kMegabyte, ' ') + "1", 0x3FF0000000000000);
    expectDouble("1" + std::string(kMegabyte, ' '), 0x3FF0000000000000);
    expectDouble("0." + std::string(kMegabyte, '0') + "5", 0);    // net power far below -5120
    expectDouble("." + std::string(9990, '0') + "1234567890", 0);
    expectDouble(std::string(5000, '0') + "1.5", 0x3FF8000000000000);
    expectDouble("-" + std::string(5000, '0') + ".25E1", 0xC004000000000000);
    // All digits form one whole number before any scaling: 10^4000 does not
    // overflow, and its rounded steps and quotients end just below 1.
    expectExtended("1." + std::string(4000, '0'), {0x3FFE, 0xFFFFFFFFFFFFFFFB});
    expectDouble("1." + std::string(4000, '0'), 0x3FF0000000000000);
}

// With at most 19 digits and a net power within 27 the value takes one exact
// factor and one rounding, so it is the correctly rounded one: glibc's strtold.
TEST(TextToReal, CorrectlyRoundedWhereOneFactorIsExact) {
    SeparatorScope scope('.');
    std::mt19937_64 random(20240917);
    for (int i = 0; i < 20000 * kRandomRounds; ++i) {
        const int length = 1 + static_cast<int>(random() % 19);
        std::string digits;
        for (int d = 0; d < length; ++d) digits += static_cast<char>('0' + random() % 10);
        const int point = static_cast<int>(random() % (length + 1));
        const int fraction = length - point;
        const int power = static_cast<int>(random() % 55) - 27;
        const std::string text =
            digits.substr(0, point) + "." + digits.substr(point) + "E" + std::to_string(power + fraction);
        const auto value = readText(text);
        ASSERT_TRUE(value.has_value()) << text;
        const long double expected = std::strtold(text.c_str(), nullptr);
        ASSERT_EQ(bitsOf(*value), bitsOf(expected)) << text << " expected " << hex(bitsOf(expected)) << " got "
                                                    << hex(bitsOf(*value));
    }
}

// Any text gives a value or EConvertError. The grammar below, written apart
// from the parser, must agree with it on which texts have the right shape.
TEST(TextToReal, RandomTextsAgreeWithTheGrammar) {
    SeparatorScope scope('.');
    const std::regex shape(R"(^ *[+-]?([0-9]+\.?[0-9]*|\.[0-9]*)([eE][+-]?([0-9]*))? *$)");
    const char alphabet[] = " +-0123456789eE.,\0\xFF\t$x";
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int length = static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k) {
            const int pick = static_cast<int>(random() % 100);
            // Mostly digits, so that many texts are numbers.
            text += pick < 50 ? static_cast<char>('0' + pick % 10) : alphabet[pick % (sizeof alphabet - 1)];
        }
        std::smatch match;
        const bool shaped = std::regex_match(text, match, shape);
        bool exponentFits = true;
        if (shaped && match[3].matched) {
            // Exponents here are at most 9 digits; reading stops once one reaches 500.
            const std::string e = match[3].str();
            long value = 0;
            for (std::size_t k = 0; k < e.size(); ++k) {
                if (value >= 500) {
                    exponentFits = false;
                    break;
                }
                value = value * 10 + (e[k] - '0');
            }
            if (value > 4000) exponentFits = false; // may fall outside the range: not judged here
        }
        const auto value = readText(text);
        if (!shaped) {
            EXPECT_FALSE(value.has_value()) << "'" << text << "'";
        } else if (exponentFits) {
            EXPECT_TRUE(value.has_value()) << "'" << text << "'";
        }
    }
}

// --- The x87 state -----------------------------------------------------------

struct X87Outcome {
    std::uint16_t control; // bits that differ from the word the caller loaded
    std::uint16_t flags;
    std::optional<ExtendedBits> value;
};

// Calls TextToReal under the given control word with clear flags, and reads
// the control word and flags straight after, before anything else runs.
X87Outcome readUnder(std::uint16_t control, const std::string &text) {
    const std::uint16_t saved = x87ControlWord();
    clearX87Flags();
    setX87ControlWord(control);
    const std::uint16_t loaded = x87ControlWord(); // reserved bit 6 reads back as set
    X87Outcome outcome{};
    try {
        const long double value = TextToReal(text);
        outcome.control = x87ControlWord();
        outcome.flags = test::x87Flags();
        setX87ControlWord(saved);
        outcome.value = bitsOf(value);
    } catch (const EConvertError &) {
        outcome.control = x87ControlWord();
        outcome.flags = test::x87Flags();
        setX87ControlWord(saved);
    }
    clearX87Flags();
    outcome.control ^= loaded; // zero when TextToReal put the word back
    return outcome;
}

TEST(TextToReal, RestoresTheCallersControlWordAndClearsFlags) {
    SeparatorScope scope('.');
    const std::uint16_t words[] = {
        kX87ControlWord, // the program's own mode
        0x027F, // 53-bit significand: must not shorten the result
        0x007F, // 24-bit significand
        0x0F7F, // round toward zero
        0x0B7F, // round up
        0x1332, // overflow, zero-divide and invalid unmasked: a pending flag would trap
    };
    const std::string texts[] = {
        "12345678901234567890123", // many rounded steps
        "4712128852136459334E39",  // three rounded factors
        "1E-4940",                 // underflow to a denormal
        "1E4000",                  // inexact, beyond every double
        "1E4999",                  // overflows: fails
        "9" + std::string(6000, '9'), // overflows while reading digits: fails
        "abc",
    };
    for (const std::string &text : texts) {
        const X87Outcome reference = readUnder(kX87ControlWord, text);
        for (std::uint16_t word : words) {
            const X87Outcome outcome = readUnder(word, text);
            EXPECT_EQ(outcome.control, 0) << text.substr(0, 30) << " under " << hex(word) << " changed bits "
                                          << hex(outcome.control);
            EXPECT_EQ(outcome.flags, 0) << text.substr(0, 30) << " under " << hex(word);
            ASSERT_EQ(outcome.value.has_value(), reference.value.has_value()) << text.substr(0, 30);
            if (outcome.value) {
                EXPECT_EQ(*outcome.value, *reference.value)
                    << text.substr(0, 30) << " under " << hex(word) << ": " << hex(*outcome.value) << " vs "
                    << hex(*reference.value);
            }
        }
    }
}

// The flags the caller left pending are cleared too, on every path.
TEST(TextToReal, ClearsFlagsTheCallerLeft) {
    SeparatorScope scope('.');
    for (const std::string text : {"2.5", "0.1", "1E4000", "12345678901234567890123", "abc"}) {
        volatile long double three = 3.0L;
        volatile long double third = 1.0L / three; // leaves the inexact flag set
        (void)third;
        ASSERT_NE(test::x87Flags(), 0);
        try {
            TextToReal(text);
        } catch (const EConvertError &) {
        }
        EXPECT_EQ(test::x87Flags(), 0) << text;
        clearX87Flags();
    }
}

// Digit runs of eight at a time, leading zeros, the last texts kept in an
// integer and results near the bottom of the range, which leave the integer
// scaling for the FPU's.
TEST(TextToReal, DigitRunsAndRangeEdges) {
    const struct {
        std::string_view text;
        ExtendedBits bits;
    } cases[] = {
        {"7", {0x4001, 0xE000000000000000}},                    // runs of 1, 8, 9, 16, 17, 19 and 20 digits
        {"12345678", {0x4016, 0xBC614E0000000000}},
        {"123456789", {0x4019, 0xEB79A2A000000000}},
        {"1234567890123456", {0x4031, 0x8C5AA79157580000}},
        {"12345678901234567", {0x4034, 0xAF715175AD2E1C00}},
        {"1234567890123456789", {0x403B, 0x891087A3EF4C08A8}},
        {"9999999999999999999", {0x403E, 0x8AC7230489E7FFFF}},
        {"12345678901234567890", {0x403E, 0xAB54A98CEB1F0AD2}},
        {"18446744073709551615", {0x403E, 0xFFFFFFFFFFFFFFFF}}, // 2^64 - 1, still whole
        {"18446744073709551616", {0x403F, 0x8000000000000000}}, // the last digit on the FPU
        {"18446744073709551617", {0x403F, 0x8000000000000000}}, // past 2^64: a tie, kept even
        {"18446744073709551619", {0x403F, 0x8000000000000002}}, // a tie rounded up to even
        {"184467440737095516199", {0x4042, 0xA000000000000003}},
        {"98765432109876543210", {0x4041, 0xAB54A9A71CA4CFDD}}, // the last step rounds
        {"123456789.01234567891", {0x4019, 0xEB79A2A06522C3E5}}, // 20 digits across the separator
        {"0000000012345678", {0x4016, 0xBC614E0000000000}},
        {"00000000000000001234567890123456789", {0x403B, 0x891087A3EF4C08A8}},
        {"9999999999.99999999", {0x4020, 0x9502F8FFFFFFFFF5}},
        {"1.2345678E-8", {0x3FE4, 0xD418DDB5C9B49F85}},
        {"0.000000001234567890123", {0x3FE1, 0xA9AD7EFAD6FE6755}},
        {"1.5E-4931", {0x0003, 0x8EC48D318DA889C5}}, // lowest exponents stay normal
        {"1E-4932", {0x0000, 0x261247C8F29357F0}},   // denormal
        {"99999999999999999999E-4952", {0x0000, 0x261247C8F29357F0}},
    };
    for (const auto &c : cases) expectExtended(c.text, c.bits);
}

// Texts of up to 16 characters without blanks are read whole at once; a blank
// in front sends the same text the long way. Both ways must agree on every text,
// the separator, signs, exponents of up to three digits and 16 digits included.
TEST(TextToReal, ShortTextsAgreeWithTheLongWay) {
    const char alphabet[] = "0123456789.,+-eE \xFF";
    std::mt19937_64 random(11);
    for (char separator : {'.', ','}) {
        SeparatorScope scope(separator);
        for (int i = 0; i < 100000 * kRandomRounds; ++i) {
            std::string text;
            const int length = 1 + static_cast<int>(random() % 17);
            for (int k = 0; k < length; ++k) {
                const int pick = static_cast<int>(random() % 100);
                text += pick < 60 ? static_cast<char>('0' + pick % 10) : alphabet[pick % (sizeof alphabet - 1)];
            }
            const auto fast = readText(text);
            const auto slow = readText(" " + text);
            ASSERT_EQ(fast.has_value(), slow.has_value()) << "'" << text << "'";
            if (fast) {
                ASSERT_EQ(bitsOf(*fast), bitsOf(*slow)) << "'" << text << "'";
            }
        }
    }
}

TEST(TextToReal, ShortTextEdges) {
    const struct {
        std::string_view text;
        ExtendedBits bits;
    } cases[] = {
        {"9999999999999999", {0x4034, 0x8E1BC9BF03FFFC00}},  // 16 digits, the most read at once
        {"-999999999999999", {0xC030, 0xE35FA9319FFFC000}},  // 16 characters with the sign
        {"9999999999999.99", {0x402A, 0x9184E729FFFFD70A}},
        {".999999999999999", {0x3FFE, 0xFFFFFFFFFFFFB7F1}},
        {"12345678.9012345", {0x4016, 0xBC614EE6B74DDF87}},
        {"99999999999999999", {0x4037, 0xB1A2BC2EC4FFFF80}}, // 17: the long way
        {"1E999", {0x4CF5, 0xC2D7C194B0FE2337}},             // three exponent digits
        {"1E-999", {0x3308, 0xA82D35EAD2C59981}},
        {"4.5e-30", {0x3F9D, 0xB68AABF649D79BB8}},           // net powers -31 and 31: one step
        {"1.5E32", {0x4069, 0xECA8847C4129106D}},
        {"1.5e-31", {0x3F98, 0xC2B60CC270E5FB6F}},           // net powers -32 and 32: two steps
        {"1.5E33", {0x406D, 0x93E952CDA8B9AA44}},
        {"1E-4931", {0x0002, 0xBE5B66ECBCE0B7B1}},
    };
    for (const auto &c : cases) {
        const auto value = readText(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        const auto slow = readText(concat({" ", c.text}));
        EXPECT_EQ(bitsOf(*value), bitsOf(*slow)) << c.text;
        EXPECT_EQ(bitsOf(*value), c.bits) << c.text << ": " << hex(bitsOf(*value));
    }
}

// A short text that ends where readable memory ends is read without a fault.
TEST(TextToReal, TextAtTheEndOfReadableMemory) {
    SeparatorScope scope('.');
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void *const map = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    char *const guard = static_cast<char *>(map) + page;
    ASSERT_EQ(mprotect(guard, page, PROT_NONE), 0);
    for (std::string_view text : {"7", "-2.5", "12345678", "1.5E-3", "999999999999999"}) {
        std::memcpy(guard - text.size(), text.data(), text.size());
        const auto value = readText(std::string_view(guard - text.size(), text.size()));
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(bitsOf(*value), bitsOf(*readText(concat({" ", text})))) << text;
    }
    munmap(map, 2 * page);
}

// Texts whose expected result was once misread from the description. Only grows.
TEST(TextToReal, Regression) {
    expectDouble(".e", 0);                            // the separator alone is a mantissa
    expectFailure("-0E-5000");                        // reading stops at 500, a digit is left
    expectFailure("1." + std::string(10000, '0'));    // one whole number of 10001 digits: overflows
    expectDouble("   +000123.4500e+0002   ", 0x40C81C8000000000); // 12345
}

} // namespace
} // namespace gauss
