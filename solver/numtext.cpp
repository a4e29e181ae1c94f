// Number texts. The old program parsed and formatted every number with its
// run-time library; these reproduce those routines step by step, roundings
// included, because the digits users see must not change.
#include "solver/numtext.h"

#include "solver/errors.h"
#include "solver/pow10.h"

#include <array>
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

// --- TextToReal -----------------------------------------------------------

// All exceptions masked, 64-bit significand, round to nearest.
constexpr std::uint16_t kRealTextControlWord = 0x037F;

// Above this the next "times ten plus digit" could pass 2^64; up to it the
// running value is a whole number that the extended format holds exactly, so
// an integer register gives the same value as the rounded extended steps.
constexpr u64 kExactLimit = (~u64{0} - 9) / 10;

constexpr long double kLargest = std::numeric_limits<long double>::max();

// A real text taken apart.
struct RealText {
    bool negative = false;
    bool wide = false;        // too many digits for `whole`: the x87 steps must run
    u64 whole = 0;            // the digits as one number, or those before `rest` when wide
    const char *rest = nullptr; // when wide, the first digit that `whole` could not take
    const char *point = nullptr; // the separator, when the text has one
    const char *digitsEnd = nullptr;
    std::int64_t power = 0;   // the exponent less the number of fraction digits
};

// Returns the bytes from p on, at most 8 and none past end, the first in the
// lowest byte and zeros after them. Overlapping loads, never a byte past end.
[[gnu::always_inline]] inline u64 loadUpTo8(const char *p, const char *end) {
    const auto n = static_cast<std::size_t>(end - p);
    if (n >= 8) {
        u64 chunk;
        std::memcpy(&chunk, p, 8);
        return chunk;
    }
    if (n >= 4) {
        std::uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, end - 4, 4);
        return low | (static_cast<u64>(high) << (8 * (n - 4)));
    }
    if (n == 0) return 0;
    const auto byte = [](char c) { return static_cast<u64>(static_cast<unsigned char>(c)); };
    return byte(p[0]) | (byte(p[n / 2]) << (8 * (n / 2))) | (byte(p[n - 1]) << (8 * (n - 1)));
}

// Returns the number that 8 digit values (0 to 9, the first in the lowest byte) spell.
[[gnu::always_inline]] inline std::uint32_t eightDigitValue(u64 chunk) {
    chunk = chunk * 10 + (chunk >> 8); // pairs, first digit in the lowest byte
    chunk = (((chunk & 0x000000FF000000FF) * (100 + (1000000ull << 32))) +
             (((chunk >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32)))) >>
            32;
    return static_cast<std::uint32_t>(chunk);
}

constexpr std::array<u64, 9> kPowersOfTen = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
// A run of r digits joins whole in one step while whole < kRunLimit[r]: the
// result stays below 10^19, a whole number that the extended format holds exactly.
constexpr std::array<u64, 9> kRunLimit = {0,
                                          1000000000000000000ull,
                                          100000000000000000ull,
                                          10000000000000000ull,
                                          1000000000000000ull,
                                          100000000000000ull,
                                          10000000000000ull,
                                          1000000000000ull,
                                          100000000000ull};

// Reads a run of digits into whole until it holds too many, then notes in rest
// where the others begin; returns the end of the run.
[[gnu::always_inline]] inline const char *readDigits(const char *p, const char *end, u64 &whole,
                                                    const char *&rest) {
    if (rest == nullptr) {
        // Up to eight digits a step, found and converted without a branch per digit.
        for (;;) {
            const u64 chunk = loadUpTo8(p, end);
            // A byte is a digit when it is below 0x80, at least '0' and below ':'.
            const u64 low = chunk & 0x7F7F7F7F7F7F7F7F;
            const u64 nonDigit =
                (chunk | (low + 0x4646464646464646) | ~(low + 0x5050505050505050)) & 0x8080808080808080;
            const int run = std::countr_zero(nonDigit) / 8; // 8 when all are digits
            if (run == 0) return p;
            if (whole >= kRunLimit[run]) break; // the digit by digit steps take over
            // Shifted up, the non-digits fall out and the run gains leading zeros;
            // borrows of the subtraction only run upwards, out of the run.
            whole = whole * kPowersOfTen[run] + eightDigitValue((chunk - 0x3030303030303030) << (8 * (8 - run)));
            p += run;
            if (run < 8) return p;
        }
        for (; p != end; ++p) {
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (digit > 9) return p;
            if (whole > kExactLimit) {
                rest = p;
                break;
            }
            whole = whole * 10 + digit;
        }
    }
    while (p != end && isDigit(*p)) ++p;
    return p;
}

// Returns false when s is not a real text; reads its parts into text.
bool parseReal(std::string_view s, char separator, RealText &text) {
    const char *p = s.data();
    const char *const end = p + s.size();
    while (p != end && *p == ' ') ++p;
    if (p != end && (*p == '+' || *p == '-')) {
        text.negative = *p == '-';
        ++p;
    }
    // Locals: stores through text could alias the chars and would be redone per digit.
    u64 whole = 0;
    const char *rest = nullptr;
    const char *const integer = p;
    p = readDigits(p, end, whole, rest);
    bool mantissa = p != integer;
    std::int64_t fractionDigits = 0;
    if (p != end && *p == separator) {
        mantissa = true;
        text.point = p;
        const char *const fraction = ++p;
        p = readDigits(p, end, whole, rest);
        fractionDigits = p - fraction;
    }
    if (!mantissa) return false;
    text.whole = whole;
    text.rest = rest;
    text.wide = rest != nullptr;
    text.digitsEnd = p;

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
    text.power = exponent - fractionDigits;
    return true;
}

// The integer paths raise no flag of their own; flags the caller left pending
// are cleared all the same, as the FPU path clears them.
void clearCallersFlags() {
    std::uint16_t status;
    __asm__ volatile("fnstsw %0" : "=a"(status) : : "memory");
    if ((status & 0x3F) != 0) __asm__ volatile("fnclex" : : : "memory");
}

// The digit steps and the scaling on the FPU. Returns false when a step overflowed.
// Runs under kRealTextControlWord; kept out of line so that none of its
// arithmetic can move across the control-word switches around the call.
[[gnu::noinline]] bool extendedValue(const RealText &text, long double &value) {
    // Up to `rest` the steps stay whole numbers below 2^64, exact: start from there.
    long double running = static_cast<long double>(text.whole);
    if (text.wide) {
        // Every further digit: times ten, then plus the digit, each step rounded.
        for (const char *p = text.rest; p != text.digitsEnd; ++p) {
            if (p == text.point) continue;
            running = running * 10.0L;
            running = running + static_cast<long double>(*p - '0');
            // An infinity stays one to the end, and then the text fails: stop here.
            if (!(running <= kLargest)) return false;
        }
    }
    if (text.power <= -5120) {
        running = 0.0L;
    } else {
        running = scaleByPowerOfTen(running, static_cast<int>(text.power));
        if (!(running <= kLargest)) return false;
    }
    value = text.negative ? -running : running;
    return true;
}

// --- RealToText -----------------------------------------------------------

// Returns the magnitude of a finite non-zero value as normalised parts, whatever
// its encoding: denormals, pseudo-denormals and unnormals stand for m * 2^(e - 63)
// like any other value, which the FPU would take as invalid or odd.
ExtendedParts magnitudeParts(Extended bits) {
    const int biased = bits.signAndExponent & 0x7FFF;
    const int zeros = std::countl_zero(bits.significand);
    return {bits.significand << zeros, (biased == 0 ? 1 : biased) - 16383 - zeros};
}

// The same magnitude in an encoding the FPU computes with.
long double canonicalMagnitude(ExtendedParts parts) {
    if (parts.exponent >= -16382) return fromBits(parts.significand, static_cast<unsigned>(parts.exponent + 16383));
    // Denormal: the value's low bits sit on the denormal grid, so this shift is exact.
    return fromBits(parts.significand >> (-16382 - parts.exponent), 0);
}

// Returns the whole number nearest to a positive value, ties to even; values
// from 2^64 on saturate (never met: callers pass about 10^17 to 10^18).
u64 roundToWhole(ExtendedParts x) {
    if (x.exponent >= 64) return ~u64{0};
    if (x.exponent == 63) return x.significand;
    if (x.exponent < -1) return 0;
    const int drop = 63 - x.exponent; // 1..64
    const u64 m = x.significand;
    const u64 whole = drop == 64 ? 0 : m >> drop;
    const u64 rest = drop == 64 ? m : m & ((u64{1} << drop) - 1);
    const u64 half = u64{1} << (drop - 1);
    // Without a branch: which way it rounds is a coin toss for the predictor.
    return whole + ((rest > half) | ((rest == half) & whole));
}

// Returns parts of a positive finite long double.
ExtendedParts partsOf(long double x) { return magnitudeParts(bitsOf(x)); }

constexpr u64 kTen17 = 100000000000000000ull;
constexpr u64 kTen18 = 1000000000000000000ull;
constexpr u64 kTen15 = 1000000000000000ull;
constexpr u64 kTen14 = 100000000000000ull;

using u128 = unsigned __int128;

// Returns the 8 digits of n < 10^8 as byte values 0 to 9, the first digit in
// the lowest byte: four, two and one digits per lane, every lane at once.
u64 eightDigits(std::uint32_t n) {
    u64 x = (n / 10000) | (static_cast<u64>(n % 10000) << 32);
    u64 q = ((x * 10486) >> 20) & 0x0000007F0000007F; // lane / 100, exact below 10^4
    x = q | ((x - q * 100) << 16);
    q = ((x * 103) >> 10) & 0x000F000F000F000F; // lane / 10, exact below 100
    return q | ((x - q * 10) << 8);
}

constexpr u128 kAsciiZeros = (static_cast<u128>(0x3030303030303030) << 64) | 0x3030303030303030;

// The 15 digits of n < 10^15 as characters, the first in the lowest byte.
struct FifteenDigits {
    u128 text;
    int count; // digits without the trailing zeros
};

FifteenDigits fifteenDigits(u64 n) {
    const u64 high = eightDigits(static_cast<std::uint32_t>(n / 100000000)) >> 8; // 7 digits
    const u64 low = eightDigits(static_cast<std::uint32_t>(n % 100000000));
    // A zero digit is a zero byte, so trailing zeros are leading zero bytes.
    const int count = low != 0 ? 15 - std::countl_zero(low) / 8 : 8 - std::countl_zero(high) / 8;
    const u128 digits = high | (static_cast<u128>(low) << 56);
    return {digits | (kAsciiZeros >> 8), count};
}

// Stores all 16 bytes of text at out; callers keep room and count what is meant.
void store16(char *out, u128 text) { std::memcpy(out, &text, 16); }

// "00", "01", ... "99" one after the other.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

char *copyText(char *out, const char *text) {
    while (*text != '\0') *out++ = *text++;
    return out;
}

// Writes the text of a finite non-zero value of that sign and magnitude; returns its end.
char *formatFinite(bool negative, ExtendedParts magnitude, char separator, char *out) {
    int e = decimalExponent(magnitude);
    // N = |v| * 10^(18 - E) in integers; a value so small that the scaling passes
    // through denormals goes the FPU's way, under the caller's control word.
    ExtendedParts scaled = magnitude;
    if (!scalePartsByPowerOfTen(scaled, 18 - e))
        scaled = partsOf(scaleByPowerOfTen(canonicalMagnitude(magnitude), 18 - e));
    u64 n = roundToWhole(scaled);
    if (n >= kTen18) { // the carry to 10^18 that rounding can give
        n = (n + 5) / 10;
        ++e;
    }
    // With an exact E the scaled value is at least 10^17 less a few units in its
    // last place, which rounds to 10^17; clamp in case scaling ever lost more.
    if (n < kTen17) n = kTen17;

    // Cut to 15 digits, halves up as judged on N's 16th digit.
    u64 digits = n / 1000;
    digits += n - digits * 1000 >= 500;
    if (digits == kTen15) {
        digits = kTen14;
        ++e;
    }
    const FifteenDigits d = fifteenDigits(digits);
    const int count = d.count;

    // The digits go out as whole 16-byte stores; the buffer has room for the spill.
    // The sign is as likely as not: written always, kept when negative.
    *out = '-';
    out += negative;
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            out[0] = '0';
            out[1] = separator;
            store16(out + 2, kAsciiZeros); // up to three zeros after the separator
            store16(out + 2 - e, d.text);
            return out + 2 - e + count;
        }
        store16(out, d.text);
        if (count <= e) {
            store16(out + count, kAsciiZeros); // fill up the whole part
            return out + e;
        }
        out[e] = separator;
        store16(out + e + 1, d.text >> (8 * e));
        return out + count + 1;
    }
    store16(out, d.text);
    if (count > 1) {
        out[1] = separator;
        store16(out + 2, d.text >> 8);
        out += count + 1;
    } else {
        out += 1;
    }
    *out++ = 'E';
    int shown = e - 1;
    if (shown < 0) {
        *out++ = '-';
        shown = -shown;
    }
    // At most four digits (|E - 1| <= 4951), written by pairs.
    const auto pair = [](int v) { return &kDigitPairs[2 * v]; };
    if (shown < 10) {
        *out++ = static_cast<char>('0' + shown);
    } else if (shown < 100) {
        std::memcpy(out, pair(shown), 2);
        out += 2;
    } else if (shown < 1000) {
        *out++ = static_cast<char>('0' + shown / 100);
        std::memcpy(out, pair(shown % 100), 2);
        out += 2;
    } else {
        std::memcpy(out, pair(shown / 100), 2);
        std::memcpy(out + 2, pair(shown % 100), 2);
        out += 4;
    }
    return out;
}


// Writes the general 15-digit text of value into out (kRealTextRoom bytes); returns its end.
char *formatReal(long double value, char separator, char *out) {
    const Extended bits = bitsOf(value);
    const bool negative = (bits.signAndExponent & 0x8000) != 0;
    if ((bits.signAndExponent & 0x7FFF) == 0x7FFF) {
        // Pseudo-infinities count as infinities; every other pattern there is a NaN.
        if ((bits.significand << 1) != 0) return copyText(out, "NAN");
        return copyText(out, negative ? "-INF" : "INF");
    }
    if (bits.significand == 0) return copyText(out, "0");
    return formatFinite(negative, magnitudeParts(bits), separator, out);
}

// The same for a double, its parts taken from its own bits: passing it widened
// would go through an 80-bit store that the integer loads then wait for.
char *formatDouble(double value, char separator, char *out) {
    const u64 bits = std::bit_cast<u64>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const u64 fraction = bits & ((u64{1} << 52) - 1);
    if (biased == 0x7FF) return copyText(out, fraction != 0 ? "NAN" : negative ? "-INF" : "INF");
    if (biased == 0) {
        if (fraction == 0) return copyText(out, "0");
        const int zeros = std::countl_zero(fraction); // fraction * 2^-1074
        return formatFinite(negative, {fraction << zeros, -1011 - zeros}, separator, out);
    }
    return formatFinite(negative, {(fraction | (u64{1} << 52)) << 11, biased - 1023}, separator, out);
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

namespace {

// TextToReal; with FlagsKnownClear the caller vouches that no flag is pending,
// so the integer paths skip reading the status word.
template <bool FlagsKnownClear>
[[gnu::always_inline]] inline long double textToReal(std::string_view s) {
    RealText text;
    bool ok = parseReal(s, decimalSeparator(), text);
    if (ok && !text.wide) {
        // Every step before the scaling is exact here, and the scaling goes in
        // integers unless a result leaves the normal range.
        const std::uint16_t sign = text.negative ? 0x8000 : 0;
        if (text.whole == 0 || text.power <= -5120) {
            if (!FlagsKnownClear) clearCallersFlags();
            return fromBits(0, sign);
        }
        const int zeros = std::countl_zero(text.whole);
        ExtendedParts parts{text.whole << zeros, 63 - zeros};
        if (scalePartsByPowerOfTen(parts, static_cast<int>(text.power))) {
            if (!FlagsKnownClear) clearCallersFlags();
            return fromBits(parts.significand, static_cast<unsigned>(parts.exponent + 16383) | sign);
        }
    }
    long double value = 0.0L;
    if (ok) {
        std::uint16_t callerWord;
        __asm__ volatile("fnstcw %0" : "=m"(callerWord) : : "memory");
        // Loading a control word costs as much as the arithmetic: skip it when the
        // caller's already masks everything and rounds to nearest with 64 bits.
        const bool switchWord = (callerWord & 0x0F3F) != (kRealTextControlWord & 0x0F3F);
        if (switchWord) __asm__ volatile("fldcw %0" : : "m"(kRealTextControlWord) : "memory");
        ok = extendedValue(text, value);
        // value passes through st(0) here, so its arithmetic is finished before the
        // caller's control word returns; the flags it raised go with the clear.
        __asm__ volatile("fnclex" : "+t"(value) : : "memory");
        if (switchWord) __asm__ volatile("fldcw %0" : : "m"(callerWord) : "memory");
    } else {
        if (!FlagsKnownClear) clearCallersFlags();
    }
    if (!ok) failReal(s);
    return value;
}

} // namespace

long double TextToReal(std::string_view s) { return textToReal<false>(s); }

long double textToRealFlagsClear(std::string_view s) { return textToReal<true>(s); }

std::string RealToText(long double value) {
    char text[kRealTextRoom];
    const char *end = formatReal(value, decimalSeparator(), text);
    return std::string(text, static_cast<std::size_t>(end - text));
}

std::string RealToText(double value) {
    char text[kRealTextRoom];
    const char *end = formatDouble(value, decimalSeparator(), text);
    return std::string(text, static_cast<std::size_t>(end - text));
}

std::size_t doubleToText(double value, char *out) {
    return static_cast<std::size_t>(formatDouble(value, decimalSeparator(), out) - out);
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
