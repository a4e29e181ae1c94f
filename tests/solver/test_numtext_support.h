// Helpers shared by the number-text tests: values built from bit fields,
// hex dumps for failure messages, and the x87 state.
#ifndef GAUSS_TESTS_SOLVER_TEST_NUMTEXT_SUPPORT_H
#define GAUSS_TESTS_SOLVER_TEST_NUMTEXT_SUPPORT_H

#include "solver/numtext.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace gauss::test {

// Random sweeps run this many times longer in the exhaustive build.
#ifdef GAUSS_EXHAUSTIVE
inline constexpr int kRandomRounds = 100;
#else
inline constexpr int kRandomRounds = 1;
#endif

// An 80-bit extended value as its two fields: sign and biased exponent, significand.
struct ExtBits {
    std::uint16_t signAndExponent;
    std::uint64_t significand;
    bool operator==(const ExtBits &) const = default;
};

inline long double extended(std::uint16_t signAndExponent, std::uint64_t significand) {
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &significand, 8);
    std::memcpy(raw + 8, &signAndExponent, 2);
    long double x;
    std::memcpy(&x, raw, sizeof x);
    return x;
}

inline ExtBits bitsOf(long double x) {
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &x, sizeof raw);
    ExtBits b;
    std::memcpy(&b.significand, raw, 8);
    std::memcpy(&b.signAndExponent, raw + 8, 2);
    return b;
}

inline double doubleFromBits(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline std::uint64_t bitsOf(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

inline std::string hex(ExtBits b) {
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

inline std::uint16_t x87Control() {
    std::uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void loadX87Control(std::uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

// The six exception flags of the x87 status word.
inline std::uint16_t x87Flags() {
    std::uint16_t word;
    __asm__ volatile("fnstsw %0" : "=m"(word));
    return word & 0x3F;
}

inline void clearX87Flags() { __asm__ volatile("fnclex"); }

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
