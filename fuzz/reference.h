// Plain, slow reference readings of the number grammars, written apart from
// the solver so that the fuzz targets can cross-check it.
#ifndef GAUSS_FUZZ_REFERENCE_H
#define GAUSS_FUZZ_REFERENCE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace gauss::fuzzref {

[[noreturn]] inline void fail(const char *what, std::string_view detail) {
    std::fprintf(stderr, "\nFUZZ CHECK FAILED: %s\n  text: '", what);
    for (unsigned char ch : detail) {
        if (ch >= 32 && ch < 127) std::fputc(ch, stderr);
        else std::fprintf(stderr, "\\x%02X", ch);
    }
    std::fprintf(stderr, "'\n");
    std::abort();
}

inline bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

inline int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

// Blanks, then either [+-]digits in the 32-bit range, or one of $ x X 0x 0X
// and hex digits up to FFFFFFFF taken as two's complement; nothing after.
inline std::optional<std::int32_t> textToInteger(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i == s.size()) return std::nullopt;

    std::size_t hexStart = 0;
    if (s[i] == '$' || s[i] == 'x' || s[i] == 'X') hexStart = i + 1;
    else if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) hexStart = i + 2;

    if (hexStart != 0) {
        if (hexStart == s.size()) return std::nullopt;
        std::uint64_t value = 0;
        for (std::size_t j = hexStart; j < s.size(); ++j) {
            const int d = hexValue(s[j]);
            if (d < 0) return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(d);
            if (value > 0xFFFFFFFFull) return std::nullopt;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    if (i == s.size()) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t j = i; j < s.size(); ++j) {
        if (!isDigit(s[j])) return std::nullopt;
        value = value * 10 + (s[j] - '0');
        if (value > 2147483648ll) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A real text split into its parts by the grammar alone.
struct RealText {
    bool negative = false;
    std::string significant; // all integer and fraction digits, leading zeros dropped
    long long power = 0;     // exponent less the number of fraction digits
};

inline std::optional<RealText> parseRealText(std::string_view s, char separator) {
    RealText out;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.negative = s[i++] == '-';

    std::string digits;
    long long fractionDigits = 0;
    bool mantissa = false;
    while (i < s.size() && isDigit(s[i])) { digits += s[i++]; mantissa = true; }
    if (i < s.size() && s[i] == separator) {
        ++i;
        mantissa = true;
        while (i < s.size() && isDigit(s[i])) { digits += s[i++]; ++fractionDigits; }
    }
    if (!mantissa) return std::nullopt;

    long long exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        // Digits are taken only while the exponent so far is below 500.
        while (i < s.size() && isDigit(s[i]) && exponent < 500) exponent = exponent * 10 + (s[i++] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    while (i < s.size() && s[i] == ' ') ++i;
    if (i != s.size()) return std::nullopt;

    const std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero != std::string::npos) out.significant = digits.substr(firstNonZero);
    out.power = exponent - fractionDigits;
    return out;
}

// log10 of the magnitude of 0.d1d2... x 10^count, good to about 1e-15.
inline double log10OfDigits(const std::string &digits) {
    double lead = 0, scale = 1;
    for (std::size_t k = 0; k < digits.size() && k < 17; ++k) {
        scale /= 10;
        lead += (digits[k] - '0') * scale;
    }
    return std::log10(lead) + static_cast<double>(digits.size());
}

// What the extended range makes of a grammatical text: the whole number of
// its digits and the scaled result must both stay below about 1.18973e4932.
enum class RealRange { Fits, Borderline, Overflows, Zero };

inline constexpr double kLog10ExtendedMax = 4932.0754;
inline constexpr int kZeroPower = -5120; // at or below this power the result is zero

inline RealRange realRange(const RealText &t) {
    if (t.significant.empty()) return RealRange::Zero;
    const double wholeLog = log10OfDigits(t.significant);
    double largest = wholeLog;
    if (t.power > kZeroPower) largest = std::max(largest, wholeLog + static_cast<double>(t.power));
    if (largest > kLog10ExtendedMax + 0.01) return RealRange::Overflows;
    if (largest > kLog10ExtendedMax - 0.01) return RealRange::Borderline;
    if (t.power <= kZeroPower) return RealRange::Zero;
    return RealRange::Fits;
}

// A model of the power-of-ten scaling, step by step in x87 extended
// arithmetic under the caller's mode (64-bit significand, to nearest): for
// |k| = 512a + 32b + c, multiply (k > 0) or divide by 10^c, then 10^(32b),
// then 10^(512a), each factor the extended value nearest to the power, which
// glibc's strtold rounds correctly.
inline long double powerOfTen(int n) {
    static long double cache[4609];
    static bool known[4609];
    if (!known[n]) {
        cache[n] = std::strtold(("1e" + std::to_string(n)).c_str(), nullptr);
        known[n] = true;
    }
    return cache[n];
}

inline long double scaleModel(long double v, long long k) {
    const bool up = k > 0;
    const long long m = up ? k : -k;
    const int a = static_cast<int>(m / 512), b = static_cast<int>(m % 512 / 32), c = static_cast<int>(m % 32);
    auto apply = [&](long double factor) {
        if (up) v = v * factor;
        else v = v / factor;
    };
    if (c != 0) apply(powerOfTen(c));
    if (b != 0) apply(powerOfTen(32 * b));
    if (a != 0) apply(powerOfTen(512 * a));
    return v;
}

// A model of TextToReal's value: every digit as "times ten, plus the digit",
// each rounded; zero at a power of -5120 or less, else scaled. Empty when a
// step leaves the extended range.
inline std::optional<long double> realValueModel(const RealText &t) {
    long double running = 0;
    for (char d : t.significant) {
        running = running * 10;
        running = running + static_cast<long double>(d - '0');
        if (std::isinf(running)) return std::nullopt;
    }
    if (t.power <= kZeroPower) running = 0;
    else if (t.power != 0) running = scaleModel(running, t.power);
    if (std::isinf(running)) return std::nullopt;
    return t.negative ? -running : running;
}

inline std::string integerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

inline std::string realMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}

// The text of cell with every U+2212 MINUS SIGN written as '-'.
inline std::string plainMinus(std::string_view cell) {
    std::string plain;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell.substr(i).starts_with("\xE2\x88\x92")) {
            plain += '-';
            i += 2;
        } else {
            plain += cell[i];
        }
    }
    return plain;
}

// Whether a cell (no blanks at its ends) means to be a number, by a reading
// of its own: digits with one '.' or ',' among them (a digit or the separator
// needed), an exponent after them, a sign in front of each, U+2212 too.
inline bool numberShape(std::string_view cell) {
    const std::string plain = plainMinus(cell);
    std::size_t i = 0;
    if (i < plain.size() && (plain[i] == '+' || plain[i] == '-')) ++i;
    const std::size_t digits = i;
    bool point = false;
    while (i < plain.size() &&
           ((plain[i] >= '0' && plain[i] <= '9') || (!point && (plain[i] == '.' || plain[i] == ',')))) {
        point = point || plain[i] == '.' || plain[i] == ',';
        ++i;
    }
    if (i == digits) return false;
    if (i < plain.size() && (plain[i] == 'e' || plain[i] == 'E')) {
        ++i;
        if (i < plain.size() && (plain[i] == '+' || plain[i] == '-')) ++i;
        while (i < plain.size() && plain[i] >= '0' && plain[i] <= '9') ++i;
    }
    return i == plain.size();
}

// A fraction of two integers, "1/3", "-22 / 7": data to the lab, never a
// header's word. Each side: blanks, a sign, at least one digit, blanks.
inline bool fractionShape(std::string_view cell) {
    const std::string plain = plainMinus(cell);
    const std::size_t slash = plain.find('/');
    if (slash == std::string::npos) return false;
    const auto integer = [](std::string_view side) {
        while (!side.empty() && side.front() == ' ') side.remove_prefix(1);
        while (!side.empty() && side.back() == ' ') side.remove_suffix(1);
        if (!side.empty() && (side.front() == '+' || side.front() == '-')) side.remove_prefix(1);
        return !side.empty() && side.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return integer(std::string_view(plain).substr(0, slash)) && integer(std::string_view(plain).substr(slash + 1));
}

} // namespace gauss::fuzzref

#endif // GAUSS_FUZZ_REFERENCE_H
