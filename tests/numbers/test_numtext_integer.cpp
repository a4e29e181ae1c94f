// TextToInteger and IntegerToText.
#include "numbers/errors.h"
#include "numbers/concat.h"
#include "numbers/numtext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace gauss {
namespace {

struct IntegerCase {
    std::string_view text;
    std::int32_t value;
};

// Expects text to fail with the message that quotes it byte for byte.
void expectIntegerFailure(std::string_view text) {
    const std::string expected = concat({"'", text, "' is not a valid integer value"});
    try {
        const std::int32_t value = TextToInteger(text);
        ADD_FAILURE() << "'" << text << "' gave " << value << ", expected EConvertError";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), expected);
    }
}

TEST(TextToInteger, Accepts) {
    const IntegerCase cases[] = {
        // text             value
        {"42", 42},
        {"   42", 42}, // leading blanks are skipped
        {"+42", 42},
        {"0042", 42},
        {"-42", -42},
        {"0", 0},
        {"-0", 0},
        {"000", 0},
        {"+0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"00000000000000000000002147483647", 2147483647}, // leading zeros do not count toward the range
        {"$1F", 31},
        {"$1f", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"x1F", 31},
        {"X1F", 31},
        {" $1F", 31},
        {"   0x1F", 31},
        {"$000000010", 16},
        {"$0000000000000000FFFFFFFF", -1}, // leading zeros before eight hex digits
        {"$7FFFFFFF", 2147483647},
        {"$80000000", -2147483647 - 1}, // the 32 bits are two's complement
        {"$FFFFFFFF", -1},
        {"0xabcdef", 0xABCDEF},
        {"$0", 0},
        {"3", 3},
        {"  3", 3},
        {"+3", 3},
        {"03", 3},
        {"$3", 3},
        {"0x3", 3},
        {"x3", 3},
        {"254", 254},
    };
    for (const auto &c : cases) {
        try {
            EXPECT_EQ(TextToInteger(c.text), c.value) << "text '" << c.text << "'";
        } catch (const EConvertError &e) {
            ADD_FAILURE() << "text '" << c.text << "' failed: " << e.message();
        }
    }
}

TEST(TextToInteger, Rejects) {
    const std::string_view texts[] = {
        "2147483648", "-2147483649", "$100000000", // out of range
        "99999999999999999999999",                 // far out of range, must not wrap
        "0x100000000",
        "", "   ", "+", "-", "$", "x", "0x", "X", "0X", // no digit
        "42 ", "4 2", "- 42", "42a", "$1G", "3 ", "three",
        "-$1F", "-0x1F", "+0x1F", "+$1F", "-x1F", // sign before a prefix
        "4.0", "4,0", "4e0", "3.0",
        "00x1F",   // the prefix is 0x, not 00x
        "$ 1F",    // no blank after a prefix
        "0x-1",
        "$$1",
        "++3", "+-3", "--3",
        "\t3",       // tab is not a blank
        "3\t",
        "\xC2\xA0" "3", // no-break space
        "\xD0\xB7",     // Cyrillic letter
        "1\xFF",        // invalid UTF-8
        "\xEF\xBC\x93", // fullwidth digit three
    };
    for (std::string_view text : texts) expectIntegerFailure(text);
}

TEST(TextToInteger, MessageQuotesTheWholeText) {
    expectIntegerFailure(" 12 ");
    expectIntegerFailure("");
    const std::string withNul("12\0" "3", 4);
    expectIntegerFailure(withNul);
    expectIntegerFailure(std::string(1 << 20, '7')); // 1 MB of digits: fails, quoted whole
    expectIntegerFailure(std::string(1 << 20, ' '));
    expectIntegerFailure(std::string(10000, '1'));
}

TEST(TextToInteger, LongValidTexts) {
    EXPECT_EQ(TextToInteger(std::string(1 << 20, ' ') + "7"), 7);
    EXPECT_EQ(TextToInteger(std::string(10000, '0') + "2147483647"), 2147483647);
    EXPECT_EQ(TextToInteger("-" + std::string(10000, '0') + "2147483648"), -2147483647 - 1);
    EXPECT_EQ(TextToInteger("$" + std::string(10000, '0') + "FFFFFFFF"), -1);
}

TEST(IntegerToText, Decimal) {
    const struct {
        std::int32_t value;
        std::string_view text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {254, "254"},
        {-5, "-5"},
        {10, "10"},
        {-10, "-10"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"}, // its magnitude does not fit an int32
    };
    for (const auto &c : cases) EXPECT_EQ(IntegerToText(c.value), c.text) << "value " << c.value;
}

TEST(IntegerToText, ReadsBack) {
    for (std::int64_t v = -2147483648LL; v <= 2147483647LL; v += 65537 * 7)
        EXPECT_EQ(TextToInteger(IntegerToText(static_cast<std::int32_t>(v))), v);
}

} // namespace
} // namespace gauss
