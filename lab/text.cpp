/*
 * Reads the numbers typed into cells as double, float or decimal values of K digits, and writes
 * binary values back as their shortest text. A reader first tries the text as a decimal number,
 * then as a fraction p/q, and reports a conversion error if neither fits. Short decimals take one
 * exact operation, longer ones go to std::from_chars for the binary formats, and fractions are
 * divided as whole numbers of any length. The syntax structs hold views into the caller's text,
 * which must stay alive while they are used.
 */
#include "lab/text.h"

#include "numbers/errors.h"
#include "numbers/numlayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace gauss::lab {

namespace {

[[noreturn]] void failReal(std::string_view text) { throwConvertError(text, "floating point value"); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitRun(std::string_view s, std::size_t p) {
    while (p < s.size() && isDigit(s[p])) ++p;
    return p;
}

// The significant digits of a decimal text: integer and fraction digits
// without the leading zeros.
struct Significant {
    std::string_view first, second; // from the first non-zero digit on
    std::size_t size() const { return first.size() + second.size(); }
    char operator[](std::size_t i) const { return i < first.size() ? first[i] : second[i - first.size()]; }
};

// Leading zeros are skipped in the fraction only if the integer part has nothing left; after a
// non-zero integer digit the fraction's zeros count. "0,050" gives "50" and "10,05" gives "1005".
// Trailing zeros stay, so the power of ten still follows from the fraction's full length.
Significant significant(const DecimalSyntax &syntax) {
    std::string_view integer = syntax.integer, fraction = syntax.fraction;
    const auto skip = [](std::string_view s) { return s.substr(std::min(s.find_first_not_of('0'), s.size())); };
    integer = skip(integer);
    if (!integer.empty()) return {integer, fraction};
    return {skip(fraction), {}};
}

// --- Big whole numbers, for fractions of any length ---------------------------

class BigNat {
public:
    // Takes up to nine digits at a time, as 10^9 is the largest power of ten that fits a 32-bit
    // factor. Leading zeros add no limb, so a text of zeros gives the empty number.
    static BigNat fromDigits(std::string_view digits) {
        BigNat n;
        std::size_t p = 0;
        while (p < digits.size()) {
            const std::size_t take = std::min<std::size_t>(9, digits.size() - p);
            std::uint32_t chunk = 0, scale = 1;
            for (std::size_t i = 0; i < take; ++i, ++p) chunk = chunk * 10 + std::uint32_t(digits[p] - '0'), scale *= 10;
            n.multiplyAdd(scale, chunk);
        }
        return n;
    }
    bool zero() const { return limbs_.empty(); }
    int bits() const {
        // The highest limb is never zero, which __builtin_clz needs, having no defined result for
        // 0.
        return limbs_.empty() ? 0 : int(limbs_.size() - 1) * 32 + 32 - __builtin_clz(limbs_.back());
    }
    void multiplyAdd(std::uint32_t factor, std::uint32_t add) {
        std::uint64_t carry = add;
        for (auto &limb : limbs_) {
            const std::uint64_t t = std::uint64_t(limb) * factor + carry;
            limb = std::uint32_t(t);
            carry = t >> 32;
        }
        if (carry) limbs_.push_back(std::uint32_t(carry));
    }
    void multiplyPow10(std::int64_t count) {
        for (; count >= 9; count -= 9) multiplyAdd(1000000000u, 0);
        std::uint32_t scale = 1;
        for (; count > 0; --count) scale *= 10;
        multiplyAdd(scale, 0);
    }
    void shiftLeft(int count) {
        if (limbs_.empty() || count == 0) return;
        const int words = count / 32, bits = count % 32;
        // A shift by whole limbs skips this block: with bits equal to 0 the carry would need a
        // shift by 32, which is undefined for a 32-bit value.
        if (bits) {
            std::uint32_t carry = 0;
            for (auto &limb : limbs_) {
                const std::uint32_t next = limb >> (32 - bits);
                limb = (limb << bits) | carry;
                carry = next;
            }
            if (carry) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), std::size_t(words), 0u);
    }
    void shiftRightOne() {
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            limbs_[i] >>= 1;
            if (i + 1 < limbs_.size()) limbs_[i] |= limbs_[i + 1] << 31;
        }
        trim();
    }
    friend int compare(const BigNat &a, const BigNat &b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }
    // *this >= b.
    void subtract(const BigNat &b) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t t = std::int64_t(limbs_[i]) - borrow - (i < b.limbs_.size() ? std::int64_t(b.limbs_[i]) : 0);
            borrow = t < 0;
            limbs_[i] = std::uint32_t(t + (borrow << 32));
        }
        trim();
    }

private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_; // lowest first, no high zeros
};

// floor(num / den) for a quotient below 2^127; rest tells whether it was exact.
u128 smallQuotient(BigNat num, const BigNat &den, bool &rest) {
    // Long division in binary: d starts as den moved up to num's bit length and comes down one bit
    // per turn, giving shift + 1 quotient bits. For 7 / 2 the shift is 1: 7 - 4 leaves 3, 3 - 2
    // leaves 1, both bits are set, so q is 3 and rest is true. den must not be zero. A negative
    // shift means num < den, and q stays 0.
    const int shift = num.bits() - den.bits();
    u128 q = 0;
    if (shift >= 0) {
        BigNat d = den;
        d.shiftLeft(shift);
        for (int b = shift; b >= 0; --b) {
            q <<= 1;
            if (compare(num, d) >= 0) {
                num.subtract(d);
                q |= 1;
            }
            d.shiftRightOne();
        }
    }
    rest = !num.zero();
    return q;
}

std::size_t significantLength(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? 0 : digits.size() - first;
}

// The binary format T's value of q * 2^scale (+ less than one unit of q when
// rest), rounded to nearest, ties to even, subnormals included.
template <class T>
T roundBinary(u128 q, std::int64_t scale, bool rest, bool negative) {
    using Limits = std::numeric_limits<T>;
    constexpr int precision = Limits::digits;            // 53 or 24
    constexpr int minExponent = Limits::min_exponent - 1; // of the smallest normal's leading bit
    constexpr int maxExponent = Limits::max_exponent - 1;
    if (q == 0) return negative ? -T(0) : T(0);
    const auto high = std::uint64_t(q >> 64);
    const int length = high ? 128 - __builtin_clzll(high) : 64 - __builtin_clzll(std::uint64_t(q));
    const std::int64_t lead = length - 1 + scale;
    if (lead > maxExponent) throw EOverflow();
    // Below the smallest normal each step down costs one bit of significand. For double, a leading
    // bit at 2^-1074 leaves keep = 53 - 52 = 1; below that keep is 0 or negative, and the value
    // can only round to zero or the smallest subnormal.
    const std::int64_t keep = lead >= minExponent ? precision : precision - (minExponent - lead);
    const std::int64_t drop = length - keep;
    u128 kept = q;
    if (drop > 0) {
        if (drop > 127) return negative ? -T(0) : T(0);
        kept = q >> drop;
        const u128 remainder = q & ((u128(1) << drop) - 1);
        const u128 half = u128(1) << (drop - 1);
        // Above half rounds up. At exactly half, a remainder lost in the division means the value
        // is really above it; without one the even neighbour is taken. With drop = 3, low bits 100
        // round up if rest is set or kept is odd.
        kept += remainder > half || (remainder == half && (rest || (kept & 1)));
        scale += drop;
    }
    // kept has at most precision + 1 bits: exact as a double, and the power of two too.
    const double value = std::ldexp(double(std::uint64_t(kept)), int(std::clamp<std::int64_t>(scale, -2000, 2000)));
    if (value > double(Limits::max())) throw EOverflow();
    const T result = T(value);
    return negative ? -result : result;
}

template <class T>
T fractionToBinary(const FractionSyntax &fraction, std::string_view text) {
    const BigNat p = BigNat::fromDigits(fraction.numerator), q = BigNat::fromDigits(fraction.denominator);
    if (q.zero()) failReal(text);
    if (p.zero()) return fraction.negative ? -T(0) : T(0);
    // Scales so that the quotient has precision + 3 or + 4 bits, so at least three are dropped and
    // rest can decide a tie. For 1/3 as a double the scale is 53 + 3 + 2 - 1 = 57, and floor(2^57
    // / 3) has 56 bits.
    const int scale = std::numeric_limits<T>::digits + 3 + q.bits() - p.bits();
    BigNat num = p, den = q;
    if (scale >= 0) num.shiftLeft(scale);
    else den.shiftLeft(-scale);
    bool rest;
    const u128 quotient = smallQuotient(std::move(num), den, rest);
    return roundBinary<T>(quotient, -scale, rest, fraction.negative);
}

// Powers of ten exact in the format, for the fast path of short texts.
template <class T>
constexpr T kExactPower[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

template <class T>
T readBinary(std::string_view text, char separator) {
    DecimalSyntax syntax;
    if (!parseDecimalSyntax(text, separator, syntax)) {
        FractionSyntax fraction;
        if (!parseFractionSyntax(text, fraction)) failReal(text);
        return fractionToBinary<T>(fraction, text);
    }
    const Significant digits = significant(syntax);
    const T zero = syntax.negative ? -T(0) : T(0);
    if (digits.size() == 0) return zero;
    const std::int64_t power = syntax.exponent - std::int64_t(syntax.fraction.size());
    // One exact operand and one exact power: the one rounding of the
    // operation is the correct rounding (T's significand holds the digits).
    constexpr int exactPowers = std::is_same_v<T, double> ? 22 : 10;
    constexpr std::uint64_t exactWhole = std::uint64_t(1) << std::numeric_limits<T>::digits;
    // 19 digits fit in 64 bits. "12,5" has digits 125 and power -1, so it becomes 125 / 10. The
    // division matters: 0.1 is itself rounded, and multiplying by it would round twice.
    if (digits.size() <= 19 && power >= -exactPowers && power <= exactPowers) {
        std::uint64_t whole = 0;
        for (std::size_t i = 0; i < digits.size(); ++i) whole = whole * 10 + std::uint64_t(digits[i] - '0');
        if (whole <= exactWhole) {
            const T value = power >= 0 ? T(whole) * kExactPower<T>[power] : T(whole) / kExactPower<T>[-power];
            if (!std::isfinite(value)) throw EOverflow();
            return syntax.negative ? -value : value;
        }
    }
    // 10^(lead - 1) <= value < 10^lead.
    const std::int64_t lead = std::int64_t(digits.size()) + power;
    // At lead = overflowLead the value may still fit (for double, from 1e308 to below 1e309), so
    // only larger leads are refused here. Below zeroLead, -332 for double, the value is far under
    // half the smallest subnormal.
    constexpr int overflowLead = std::numeric_limits<T>::max_exponent10 + 1;
    constexpr int zeroLead = std::numeric_limits<T>::min_exponent10 - std::numeric_limits<T>::digits10 - 10;
    if (lead > overflowLead) throw EOverflow();
    if (lead < zeroLead) return zero;
    std::string plain;
    plain.reserve(digits.size() + 24);
    plain += digits.first;
    plain += digits.second;
    plain += 'e';
    plain += std::to_string(power);
    T value;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars gives the same error for too large and too small, so lead tells them apart.
    if (result.ec == std::errc::result_out_of_range) {
        if (lead > 0) throw EOverflow();
        return zero;
    }
    if (result.ec != std::errc() || !std::isfinite(value)) throw EOverflow();
    return syntax.negative ? -value : value;
}

template <class T>
std::size_t shortestText(T value, char separator, char *out) {
    if (value == 0) {
        *out = '0';
        return 1;
    }
    char buffer[48];
    // Without a precision, to_chars gives the fewest digits that read back to the same value. The
    // value must be finite, since the parsing below relies on finding the 'e'.
    const char *end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    // "-d.ddde-XX": the digits, then the exponent of the first.
    const char *p = buffer;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[24];
    int count = 0;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    while (count > 1 && digits[count - 1] == '0') --count;
    ++p; // the 'e'
    const bool exponentNegative = *p == '-';
    int exponent = 0;
    for (++p; p != end; ++p) exponent = exponent * 10 + (*p - '0');
    if (exponentNegative) exponent = -exponent;
    // The exponent belongs to the first digit, so adding 1 gives the position of the separator
    // after the digits' start: 1250 is 1.25e+03, digits 125 and position 4; 0.05 is 5e-02, digit 5
    // and position -1.
    return std::size_t(layOutNumber(negative, digits, count, std::int64_t(exponent) + 1, separator, out) - out);
}

} // namespace

// Returns false unless the whole text fits, and out may be partly filled by then. A separator
// alone counts as a mantissa, so "5,", ",5" and even "," pass, the last read as zero. An E with no
// digits after it means exponent 0.
bool parseDecimalSyntax(std::string_view s, char separator, DecimalSyntax &out) {
    std::size_t p = 0;
    while (p < s.size() && s[p] == ' ') ++p;
    out.negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) out.negative = s[p++] == '-';
    std::size_t q = digitRun(s, p);
    out.integer = s.substr(p, q - p);
    bool mantissa = q != p;
    out.fraction = {};
    p = q;
    if (p < s.size() && s[p] == separator) {
        mantissa = true;
        q = digitRun(s, ++p);
        out.fraction = s.substr(p, q - p);
        p = q;
    }
    if (!mantissa) return false;
    std::int64_t exponent = 0;
    if (p < s.size() && (s[p] == 'E' || s[p] == 'e')) {
        ++p;
        bool negative = false;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
        // Digits are read only while the exponent is below 500; a digit after
        // the one that reached 500 is left over and makes the text invalid.
        while (p < s.size() && isDigit(s[p]) && exponent < 500) exponent = exponent * 10 + (s[p++] - '0');
        if (negative) exponent = -exponent;
    }
    while (p < s.size() && s[p] == ' ') ++p;
    out.exponent = exponent;
    return p == s.size();
}

// A sign can stand only in front, with no spaces around the slash: "-3/4" passes, "3/-4" and "3 /
// 4" do not. A zero denominator passes here and is refused by the readers.
bool parseFractionSyntax(std::string_view s, FractionSyntax &out) {
    std::size_t p = 0;
    while (p < s.size() && s[p] == ' ') ++p;
    out.negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) out.negative = s[p++] == '-';
    std::size_t q = digitRun(s, p);
    if (q == p || q == s.size() || s[q] != '/') return false;
    out.numerator = s.substr(p, q - p);
    p = q + 1;
    q = digitRun(s, p);
    if (q == p) return false;
    out.denominator = s.substr(p, q - p);
    while (q < s.size() && s[q] == ' ') ++q;
    return q == s.size();
}

double readDouble(std::string_view text, char separator) { return readBinary<double>(text, separator); }
// Reads straight into a float: going through a double would round twice.
float readFloat(std::string_view text, char separator) { return readBinary<float>(text, separator); }

Dec readDec(std::string_view text, char separator, const DecFormat &format) {
    DecimalSyntax syntax;
    if (!parseDecimalSyntax(text, separator, syntax)) {
        FractionSyntax fraction;
        if (!parseFractionSyntax(text, fraction)) failReal(text);
        const BigNat p = BigNat::fromDigits(fraction.numerator), q = BigNat::fromDigits(fraction.denominator);
        if (q.zero()) failReal(text);
        if (p.zero()) return {};
        // The quotient to K + 1 or K + 2 digits; the remainder only decides the rounding.
        const std::int64_t scale = format.digits() + 1 + std::int64_t(significantLength(fraction.denominator)) -
                                   std::int64_t(significantLength(fraction.numerator));
        BigNat num = p, den = q;
        if (scale >= 0) num.multiplyPow10(scale);
        else den.multiplyPow10(-scale);
        bool rest;
        // With K = 3, 1/3 gets scale 4 and 10000 / 3 gives 3333, four digits; 2/1 gives 20000,
        // five. K = 18 can give 20 digits, more than 64 bits hold, hence the wide quotient.
        const u128 quotient = smallQuotient(std::move(num), den, rest);
        return format.round(quotient, -scale, fraction.negative);
    }
    const Significant digits = significant(syntax);
    if (digits.size() == 0) return {};
    // The first K + 1 digits round as the whole text does; the rest are left out.
    const std::size_t taken = std::min<std::size_t>(digits.size(), std::size_t(format.digits()) + 1);
    std::uint64_t whole = 0;
    for (std::size_t i = 0; i < taken; ++i) whole = whole * 10 + std::uint64_t(digits[i] - '0');
    // The power makes up for the digits left out: "12,3456" with K = 3 gives whole 1234 and power
    // 0 - 4 + 2 = -2, that is 12.34 before rounding.
    const std::int64_t power =
        syntax.exponent - std::int64_t(syntax.fraction.size()) + std::int64_t(digits.size() - taken);
    return format.round(whole, power, syntax.negative);
}

std::size_t writeBinaryText(double value, char separator, char *out) { return shortestText(value, separator, out); }
std::size_t writeBinaryText(float value, char separator, char *out) { return shortestText(value, separator, out); }

std::string binaryText(double value, char separator) {
    char out[kLabTextRoom];
    return std::string(out, writeBinaryText(value, separator, out));
}
std::string binaryText(float value, char separator) {
    char out[kLabTextRoom];
    return std::string(out, writeBinaryText(value, separator, out));
}

std::string swapSeparators(std::string_view text, char from, char to) {
    std::string swapped(text);
    // Both characters are exchanged in one pass; two replacements one after the other would merge
    // them. With ',' and '.', "1,5.2" becomes "1.5,2", and a second call restores the text.
    for (char &c : swapped) {
        if (c == from) c = to;
        else if (c == to) c = from;
    }
    return swapped;
}

} // namespace gauss::lab
