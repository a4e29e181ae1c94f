// The error box's full stop, on UTF-8 messages as the solver carries them.
#include "numbers/errors.h"

#include <gtest/gtest.h>

namespace gauss {
namespace {

TEST(MessageWithFullStop, AddedAfterCodesAboveTheFullStop) {
    struct Case {
        const char *message;
        const char *shown;
    } cases[] = {
        {"", ""},
        {"Floating point division by zero", "Floating point division by zero."},
        {"больше 254", "больше 254."},
        {"Количество переменных", "Количество переменных."}, // Cyrillic lies above in any code page
        {"ends with a colon:", "ends with a colon:."},
        {"what?", "what?."},
        {"emoji \xF0\x9F\x98\x80", "emoji \xF0\x9F\x98\x80."}, // four bytes, outside the 16-bit range
        {"'\xFF' is not a valid floating point value", "'\xFF' is not a valid floating point value."},
        {"a stray byte \xFF", "a stray byte \xFF."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(note)", "(note)"},
        {"a, b,", "a, b,"},
        {"dash-", "dash-"},
        {"quote'", "quote'"},
        {"blank ", "blank "},
        {"line\n", "line\n"},
    };
    for (const Case &c : cases) EXPECT_EQ(messageWithFullStop(c.message), c.shown) << c.message;
    EXPECT_EQ(messageWithFullStop(std::string_view("nul\0", 4)), std::string("nul\0", 4));
}

} // namespace
} // namespace gauss
