// Helpers shared by the number-text tests: values built from bit fields,
// hex dumps for failure messages, and the x87 state.
#ifndef GAUSS_TESTS_SOLVER_TEST_NUMTEXT_SUPPORT_H
#define GAUSS_TESTS_SOLVER_TEST_NUMTEXT_SUPPORT_H

#include "numbers/extended.h"
#include "numbers/numtext.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace gauss::test {

// Random sweeps run this many times longer in the exhaustive build.
#ifdef GAUSS_EXHAUSTIVE
inline constexpr int kRandomRounds = 100;
#else
inline constexpr int kRandomRounds = 1;
#endif

// Values are built from bit fields with gauss::extended() and read back with
// gauss::bitsOf(); test::bitsOf also takes a double.
using gauss::bitsOf;
using gauss::extended;

inline double doubleFromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

inline std::uint64_t bitsOf(double d) { return std::bit_cast<std::uint64_t>(d); }

inline std::string hex(ExtendedBits b) {
    char text[40];
    std::snprintf(text, sizeof text, "%04X %016llX", b.signAndExponent, static_cast<unsigned long long>(b.significand));
    return text;
}

inline std::string hex(std::uint64_t bits) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(bits));
    return text;
}

// The text with every "." and "," swapped: the same case under the other separator.
inline std::string swapSeparators(std::string_view text) {
    std::string swapped(text);
    for (char &c : swapped) {
        if (c == '.') c = ',';
        else if (c == ',') c = '.';
    }
    return swapped;
}

// The six exception flags of the x87 status word.
inline std::uint16_t x87Flags() { return x87StatusWord() & kX87ExceptionFlags; }

// Sets the process-wide separator for one test and puts the old one back.
class SeparatorScope {
public:
    explicit SeparatorScope(char separator) : saved_(decimalSeparator()) { setDecimalSeparator(separator); }
    ~SeparatorScope() { setDecimalSeparator(saved_); }
    SeparatorScope(const SeparatorScope &) = delete;
    SeparatorScope &operator=(const SeparatorScope &) = delete;

private:
    char saved_;
};

} // namespace gauss::test

#endif // GAUSS_TESTS_SOLVER_TEST_NUMTEXT_SUPPORT_H
