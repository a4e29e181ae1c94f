// Number to text: RealToText and doubleToText. The old program formatted
// every real with its run-time library; this reproduces that routine's
// digits and roundings exactly, in integers where it can.
#include "numbers/numtext.h"

#include "numbers/extended.h"
#include "numbers/numlayout.h"
#include "numbers/pow10.h"
#include "numbers/pow10steps.h"

#include <array>
#include <bit>
#include <cstring>
#include <emmintrin.h>
#include <ostream>

namespace gauss {

namespace {

using u64 = std::uint64_t;

// The same magnitude in an encoding the FPU computes with.
long double canonicalMagnitude(ExtendedParts parts) {
    if (parts.exponent >= kMinNormalExponent) return extendedFromNormalParts(parts);
    // Denormal: the value's low bits sit on the denormal grid, so this shift is exact.
    return extended(0, parts.significand >> (kMinNormalExponent - parts.exponent));
}

// Returns the whole number nearest to a positive value, ties to even; values
// from 2^64 on saturate (never met: callers pass about 10^17 to 10^18).
u64 roundToWhole(ExtendedParts x) {
    // 10^17 to 10^18 have exponents 56 to 59: one shift, whatever the exponent.
    // The other cases are there in case a scaling ever lost more than it can.
    if (static_cast<unsigned>(x.exponent - 56) > 3) {
        if (x.exponent >= 64) return ~u64{0};
        if (x.exponent == 63) return x.significand;
        if (x.exponent < -1) return 0;
    }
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

using u128 = unsigned __int128;

// The 15 digits of n < 10^15 as characters, the first in the lowest byte.
struct FifteenDigits {
    u128 text;
    int count; // digits without the trailing zeros
};

// 16-bit lanes that divide 4 * x, x < 10^4, by 1000, 100, 10 and 1 in two
// high-half multiplications: floor(floor(4x * kDivide / 2^16) * kShift / 2^16).
// The tests check every x.
constexpr std::array<std::uint16_t, 8> kDivide = {8389, 5243, 3277, 32768, 8389, 5243, 3277, 32768};
constexpr std::array<std::uint16_t, 8> kShift = {1 << 7, 1 << 11, 1 << 15, 1 << 15, 1 << 7, 1 << 11, 1 << 15, 1 << 15};

__m128i lanes(const std::array<std::uint16_t, 8> &values) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(values.data()));
}

// The digits of two 4-digit halves, a 64-bit lane each as [x, x, x, x, y, y, y, y]
// in 16-bit lanes, times 4: the 16-bit lanes of the 8 digits xxxxyyyy.
__m128i digitLanes(__m128i fourTimes) {
    const __m128i prefixes = _mm_mulhi_epu16(_mm_mulhi_epu16(fourTimes, lanes(kDivide)), lanes(kShift));
    // Each lane less ten times the lane before it in its half: one digit.
    return _mm_sub_epi16(prefixes, _mm_slli_epi64(_mm_mullo_epi16(prefixes, _mm_set1_epi16(10)), 16));
}

// The 15 digits, both halves of n (7 and 8 digits) split in one register: each
// half into two 4-digit parts, each part into its four digits by the lanes above.
FifteenDigits fifteenDigits(u64 n) {
    GAUSS_ASSUME_RANGE(n < kTen15);
    const u64 high = n / 100000000;
    const u64 low = n - high * 100000000;
    const __m128i halves = _mm_unpacklo_epi64(_mm_cvtsi64_si128(static_cast<long long>(high)),
                                              _mm_cvtsi64_si128(static_cast<long long>(low)));
    // x / 10^4 as x * ceil(2^45 / 10^4) / 2^45, exact below 10^8.
    const __m128i upper = _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi32(static_cast<int>(0xD1B71759))), 45);
    const __m128i lower = _mm_sub_epi32(halves, _mm_mul_epu32(upper, _mm_set1_epi32(10000)));
    // 16-bit lanes [hu, hl, lu, ll, ...]: then [hu hu hl hl lu lu ll ll], then four of each.
    const __m128i parts = _mm_slli_epi16(_mm_packs_epi32(_mm_or_si128(upper, _mm_slli_epi64(lower, 32)), upper), 2);
    const __m128i pairs = _mm_unpacklo_epi16(parts, parts);
    const __m128i digits = _mm_packus_epi16(digitLanes(_mm_unpacklo_epi32(pairs, pairs)),
                                            digitLanes(_mm_unpackhi_epi32(pairs, pairs)));
    // The first of the 16 digits is high's leading zero: drop it.
    const __m128i fifteen = _mm_srli_si128(digits, 1);
    // Trailing zeros, and the empty lane 15, are zero bytes; the first digit never is.
    const auto nonZero =
        static_cast<unsigned>(~_mm_movemask_epi8(_mm_cmpeq_epi8(fifteen, _mm_setzero_si128()))) & 0x7FFF;
    const __m128i text = _mm_add_epi8(fifteen, _mm_srli_si128(_mm_set1_epi8('0'), 1));
    const u128 bits = (static_cast<u128>(static_cast<u64>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(text, text)))) << 64) |
                      static_cast<u64>(_mm_cvtsi128_si64(text));
    return {bits, 32 - std::countl_zero(nonZero)};
}

constexpr u128 kAsciiZeros = (static_cast<u128>(0x3030303030303030) << 64) | 0x3030303030303030;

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
    // 18 - E is below 32 for most values anyone prints: one step, no range check.
    if (e > -14 && e < 50)
        scaled = scalePartsBySmallPowerOfTen(magnitude, 18 - e);
    else if (!scalePartsByPowerOfTen(scaled, 18 - e))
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
    const RoundedDigits<u64> rounded = roundDigits<u64>(n, 18, kRealTextDigits);
    e += rounded.carried;
    const FifteenDigits d = fifteenDigits(rounded.digits);
    const int count = d.count;

    // The digits go out as whole 16-byte stores; the buffer has room for the spill.
    // The sign is as likely as not: written always, kept when negative.
    // layOutNumber's layout, for 15 digits at most, without branches on which
    // form it takes: that way is a third slower here; the tests hold them equal.
    *out = '-';
    out += negative;
    if (plainLayout(e)) {
        // The three layouts written over each other, without a branch on which it
        // is: "0", the separator, zeros and the digits below one; the digits, then
        // zeros filling up a whole number; or the separator among the digits.
        //  E <= 0:          "0" sep, -E zeros, then the count digits: 2 - E + count
        //  E >= 1, count <= E: the digits, zeros up to E characters:   E
        //  E >= 1, count > E:  E digits, sep, count - E digits:       count + 1
        // The stores reach further than the text: the furthest is the zeros after
        // the digits, 16 bytes from first + count, at most 5 + 15 + 16 = 36 bytes
        // (E = -3) after the sign; that is what kRealTextRoom makes room for.
        const bool belowOne = e <= 0;
        const int first = belowOne ? 2 - e : 0; // where the digits start
        const int point = belowOne ? 1 : e;     // past the end of a whole number's text
        char unused[16];
        store16(out, kAsciiZeros);
        store16(out + first, d.text);
        store16(out + first + count, kAsciiZeros);
        out[point] = separator;
        // The digits after the separator move up by one; below one they are in place.
        store16(belowOne ? unused : out + e + 1, d.text >> ((8 * e) & 127));
        return out + (belowOne ? 2 - e + count : count <= e ? e : count + 1);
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
    const ExtendedBits bits = bitsOf(value);
    const bool negative = (bits.signAndExponent & kSignBit) != 0;
    if ((bits.signAndExponent & kExponentMask) == kExponentMask) {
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

NumberText RealToText(long double value) {
    NumberText text;
    text.size_ = static_cast<unsigned char>(formatReal(value, decimalSeparator(), text.text_) - text.text_);
    return text;
}

NumberText RealToText(double value) {
    NumberText text;
    text.size_ = static_cast<unsigned char>(formatDouble(value, decimalSeparator(), text.text_) - text.text_);
    return text;
}

std::ostream &operator<<(std::ostream &out, const NumberText &text) { return out << text.view(); }

std::size_t doubleToText(double value, char *out) {
    return static_cast<std::size_t>(formatDouble(value, decimalSeparator(), out) - out);
}
} // namespace gauss
