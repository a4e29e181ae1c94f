// Number texts. The old program parsed and formatted every number with its
// run-time library; these reproduce those routines step by step, roundings
// included, because the digits users see must not change.
#include "solver/numtext.h"

#include "solver/errors.h"
#include "solver/pow10.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <langinfo.h>
#include <limits>
#include <locale.h>

namespace gauss {

namespace {

using u64 = std::uint64_t;

std::atomic<char> g_separator{'.'};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void failInteger(std::string_view s) {
    std::string message;
    message.reserve(s.size() + 32);
    message += '\'';
    message += s;
    message += "' is not a valid integer value";
    throw EConvertError(std::move(message));
}

[[noreturn]] void failReal(std::string_view s) {
    std::string message;
    message.reserve(s.size() + 40);
    message += '\'';
    message += s;
    message += "' is not a valid floating point value";
    throw EConvertError(std::move(message));
}

// --- TextToReal -----------------------------------------------------------

// All exceptions masked, 64-bit significand, round to nearest.
constexpr std::uint16_t kRealTextControlWord = 0x037F;

// Above this the next "times ten plus digit" could pass 2^64; below it the
// running value is a whole number that the extended format holds exactly, so
// an integer register gives the same value as the rounded extended steps.
constexpr u64 kExactLimit = (~u64{0} - 9) / 10;

constexpr long double kLargest = std::numeric_limits<long double>::max();

// Reads s into value. Returns false when s is not a real text or a step overflowed.
// Runs under kRealTextControlWord; kept out of line so that none of its
// arithmetic can be moved across the control-word switches around the call.
[[gnu::noinline]] bool readReal(std::string_view s, char separator, long double &value) {
    const char *p = s.data();
    const char *const end = p + s.size();
    while (p != end && *p == ' ') ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    u64 whole = 0;
    long double running = 0.0L;
    bool wide = false; // running holds the value, whole no longer does
    std::int64_t fractionDigits = 0;
    bool mantissa = false;

    // Each digit: times ten, then plus the digit, each step rounded.
    auto take = [&](unsigned digit) -> bool {
        if (!wide) {
            if (whole <= kExactLimit) {
                whole = whole * 10 + digit;
                return true;
            }
            running = static_cast<long double>(whole);
            wide = true;
        }
        running = running * 10.0L;
        running = running + static_cast<long double>(digit);
        // An infinity stays one to the end, and then the text fails: stop here.
        return running <= kLargest;
    };

    while (p != end && isDigit(*p)) {
        mantissa = true;
        if (!take(static_cast<unsigned>(*p - '0'))) return false;
        ++p;
    }
    if (p != end && *p == separator) {
        mantissa = true;
        ++p;
        while (p != end && isDigit(*p)) {
            if (!take(static_cast<unsigned>(*p - '0'))) return false;
            ++fractionDigits;
            ++p;
        }
    }
    if (!mantissa) return false;

    int exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool exponentNegative = false;
        if (p != end && (*p == '+' || *p == '-')) {
            exponentNegative = *p == '-';
            ++p;
        }
        // Digits are read only while the exponent is below 500; a digit after the
        // one that reached 500 is left over and fails the text below.
        while (p != end && isDigit(*p) && exponent < 500) {
            exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (exponentNegative) exponent = -exponent;
    }
    while (p != end && *p == ' ') ++p;
    if (p != end) return false;

    if (!wide) running = static_cast<long double>(whole);
    const std::int64_t power = exponent - fractionDigits;
    if (power <= -5120) {
        running = 0.0L;
    } else {
        running = scaleByPowerOfTen(running, static_cast<int>(power));
        if (!(running <= kLargest)) return false;
    }
    value = negative ? -running : running;
    return true;
}

// --- RealToText -----------------------------------------------------------

struct Extended {
    u64 significand;
    std::uint16_t signAndExponent;
};

Extended bitsOf(long double x) {
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &x, sizeof raw);
    Extended e;
    std::memcpy(&e.significand, raw, 8);
    std::memcpy(&e.signAndExponent, raw + 8, 2);
    return e;
}

long double fromBits(u64 significand, unsigned biasedExponent) {
    unsigned char raw[sizeof(long double)] = {};
    const auto top = static_cast<std::uint16_t>(biasedExponent);
    std::memcpy(raw, &significand, 8);
    std::memcpy(raw + 8, &top, 2);
    long double x;
    std::memcpy(&x, raw, sizeof x);
    return x;
}

// Returns the magnitude of a finite non-zero value in the encoding the FPU
// computes with. Denormals stay; pseudo-denormals and unnormals, which the FPU
// would take as invalid or odd, become the normal or denormal value they stand for.
long double canonicalMagnitude(Extended bits) {
    int exponent = (bits.signAndExponent & 0x7FFF);
    if (exponent == 0) exponent = 1;
    u64 m = bits.significand;
    const int zeros = std::countl_zero(m);
    if (exponent - zeros >= 1) return fromBits(m << zeros, static_cast<unsigned>(exponent - zeros));
    // Denormal: the value's low bits sit on the denormal grid, so this shift is exact.
    return fromBits(m << (exponent - 1), 0);
}

// Returns the whole number nearest to a non-negative finite x, ties to even;
// values beyond 2^64 saturate (never met: callers pass about 10^17 to 10^18).
u64 roundToWhole(long double x) {
    const Extended b = bitsOf(x);
    const int exponent = (b.signAndExponent & 0x7FFF) - 16383; // x = m * 2^(exponent - 63)
    const u64 m = b.significand;
    if (exponent >= 64) return ~u64{0};
    if (exponent >= 63) return m;
    if (exponent < -1) return 0;
    const int drop = 63 - exponent; // 1..64
    const u64 whole = drop == 64 ? 0 : m >> drop;
    const u64 rest = drop == 64 ? m : m & ((u64{1} << drop) - 1);
    const u64 half = u64{1} << (drop - 1);
    if (rest > half || (rest == half && (whole & 1) != 0)) return whole + 1;
    return whole;
}

constexpr u64 kTen17 = 100000000000000000ull;
constexpr u64 kTen18 = 1000000000000000000ull;
constexpr u64 kTen15 = 1000000000000000ull;
constexpr u64 kTen14 = 100000000000000ull;

char *copyText(char *out, const char *text) {
    while (*text != '\0') *out++ = *text++;
    return out;
}

// Writes the general 15-digit text of value into out (at least 32 bytes); returns its end.
char *formatReal(long double value, char separator, char *out) {
    const Extended bits = bitsOf(value);
    const bool negative = (bits.signAndExponent & 0x8000) != 0;
    if ((bits.signAndExponent & 0x7FFF) == 0x7FFF) {
        // Pseudo-infinities count as infinities; every other pattern there is a NaN.
        if ((bits.significand << 1) != 0) return copyText(out, "NAN");
        return copyText(out, negative ? "-INF" : "INF");
    }
    if (bits.significand == 0) return copyText(out, "0");

    const long double magnitude = canonicalMagnitude(bits);
    int e = decimalExponent(magnitude);
    u64 n = roundToWhole(scaleByPowerOfTen(magnitude, 18 - e));
    if (n >= kTen18) { // the carry to 10^18 that rounding can give
        n = (n + 5) / 10;
        ++e;
    }
    // With an exact E the scaled value is at least 10^17 less a few units in its
    // last place, which rounds to 10^17; clamp in case scaling ever lost more.
    if (n < kTen17) n = kTen17;

    // Cut to 15 digits, halves up as judged on N's 16th digit.
    u64 digits = n / 1000;
    if (n % 1000 >= 500 && ++digits == kTen15) {
        digits = kTen14;
        ++e;
    }
    int count = 15;
    while (digits % 10 == 0) {
        digits /= 10;
        --count;
    }
    char d[15];
    for (int i = count - 1; i >= 0; --i) {
        d[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }

    if (negative) *out++ = '-';
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            *out++ = '0';
            *out++ = separator;
            for (int i = 0; i < -e; ++i) *out++ = '0';
            std::memcpy(out, d, static_cast<std::size_t>(count));
            return out + count;
        }
        if (count <= e) {
            std::memcpy(out, d, static_cast<std::size_t>(count));
            out += count;
            for (int i = count; i < e; ++i) *out++ = '0';
            return out;
        }
        std::memcpy(out, d, static_cast<std::size_t>(e));
        out += e;
        *out++ = separator;
        std::memcpy(out, d + e, static_cast<std::size_t>(count - e));
        return out + (count - e);
    }
    *out++ = d[0];
    if (count > 1) {
        *out++ = separator;
        std::memcpy(out, d + 1, static_cast<std::size_t>(count - 1));
        out += count - 1;
    }
    *out++ = 'E';
    int shown = e - 1;
    if (shown < 0) {
        *out++ = '-';
        shown = -shown;
    }
    char exponentDigits[8];
    int length = 0;
    do {
        exponentDigits[length++] = static_cast<char>('0' + shown % 10);
        shown /= 10;
    } while (shown != 0);
    while (length > 0) *out++ = exponentDigits[--length];
    return out;
}

} // namespace

std::int32_t TextToInteger(std::string_view s) {
    const char *p = s.data();
    const char *const end = p + s.size();
    while (p != end && *p == ' ') ++p;
    if (p == end) failInteger(s);

    bool hex = false;
    if (*p == '$' || *p == 'x' || *p == 'X') {
        hex = true;
        ++p;
    } else if (*p == '0' && end - p >= 2 && (p[1] == 'x' || p[1] == 'X')) {
        hex = true;
        p += 2;
    }

    if (hex) {
        if (p == end) failInteger(s);
        u64 value = 0;
        for (; p != end; ++p) {
            unsigned digit;
            const char c = *p;
            if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
            else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
            else failInteger(s);
            value = value * 16 + digit;
            if (value > 0xFFFFFFFFu) failInteger(s);
        }
        // The 32 bits are a two's-complement integer: $FFFFFFFF is -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (p == end) failInteger(s);
    const u64 limit = negative ? 2147483648u : 2147483647u;
    u64 value = 0;
    for (; p != end; ++p) {
        if (!isDigit(*p)) failInteger(s);
        value = value * 10 + static_cast<unsigned>(*p - '0');
        if (value > limit) failInteger(s);
    }
    return static_cast<std::int32_t>(negative ? 0 - value : value);
}

long double TextToReal(std::string_view s) {
    const char separator = decimalSeparator();
    std::uint16_t callerWord;
    __asm__ volatile("fnstcw %0\n\tfldcw %1" : "=m"(callerWord) : "m"(kRealTextControlWord) : "memory");
    long double value = 0.0L;
    const bool ok = readReal(s, separator, value);
    // value passes through st(0) here, so its arithmetic is finished before the
    // caller's control word returns; the flags it raised go with the clear.
    __asm__ volatile("fnclex\n\tfldcw %1" : "+t"(value) : "m"(callerWord) : "memory");
    if (!ok) failReal(s);
    return value;
}

std::string RealToText(long double value) {
    char text[32];
    const char *end = formatReal(value, decimalSeparator(), text);
    return std::string(text, static_cast<std::size_t>(end - text));
}

std::string IntegerToText(std::int32_t value) {
    char text[12];
    char *p = text + sizeof text;
    auto magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = '-';
    return std::string(p, text + sizeof text);
}

char decimalSeparator() noexcept { return g_separator.load(std::memory_order_relaxed); }

void setDecimalSeparator(char separator) noexcept { g_separator.store(separator, std::memory_order_relaxed); }

char localeDecimalSeparator() {
    // A locale object of its own: the process's global C locale stays untouched.
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return '.';
    const char *radix = nl_langinfo_l(RADIXCHAR, locale);
    const char separator = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
    freelocale(locale);
    return separator;
}

void updateDecimalSeparatorFromLocale() { setDecimalSeparator(localeDecimalSeparator()); }

} // namespace gauss
