// Messages and what the error box makes of each: a full stop after a last
// character whose code is above that of "." (46). The UTF-8 messages of the
// solver and gauss-solve and the window's QString messages run this same table.
#ifndef GAUSS_TESTS_SUPPORT_FULLSTOPCASES_H
#define GAUSS_TESTS_SUPPORT_FULLSTOPCASES_H

namespace gauss::testing {

struct FullStopCase {
    const char *message; // UTF-8, or stray bytes
    const char *shown;
};

inline constexpr FullStopCase kFullStopCases[] = {
    {"", ""},
    {"Floating point division by zero", "Floating point division by zero."},
    {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
    {"больше 254", "больше 254."},
    {"Количество переменных", "Количество переменных."}, // Cyrillic lies above in any code page
    {"ends with a colon:", "ends with a colon:."},
    {"ends with a slash/", "ends with a slash/."},
    {"what?", "what?."},
    {"emoji \xF0\x9F\x98\x80", "emoji \xF0\x9F\x98\x80."}, // outside the 16-bit range: a pair in a QString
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

} // namespace gauss::testing

#endif // GAUSS_TESTS_SUPPORT_FULLSTOPCASES_H
