// Arbitrary bit patterns through RealToText. The first byte picks the mode
// (bit 0: the next 8 bytes are a double, else the next 10 an x87 extended
// value) and the separator (bit 1: '.' or ','). A finite value's text must
// be the one built from glibc's exact decimal expansion, keep the shape of
// the general format, and read back through TextToReal within the rounding.
#include "fuzz/reference.h"
#include "numbers/errors.h"
#include "numbers/numtext.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace gauss;
using fuzzref::fail;

namespace {

// Digits d1..dk (no trailing zero) of |v| ~ 0.d1..dk x 10^e, laid out as RealToText does.
std::string layout(bool negative, const std::string &d, int e, char separator) {
    const int k = static_cast<int>(d.size());
    std::string s = negative ? "-" : "";
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            s += "0";
            s += separator;
            s += std::string(static_cast<std::size_t>(-e), '0') + d;
        } else if (k <= e) {
            s += d + std::string(static_cast<std::size_t>(e - k), '0');
        } else {
            s += d.substr(0, static_cast<std::size_t>(e));
            s += separator;
            s += d.substr(static_cast<std::size_t>(e));
        }
    } else {
        s += d.substr(0, 1);
        if (k > 1) {
            s += separator;
            s += d.substr(1);
        }
        s += "E" + std::to_string(e - 1);
    }
    return s;
}

// The first 15 digits, rounded up or cut, with trailing zeros dropped.
std::string round15(std::string head, bool up, int &e) {
    if (up) {
        int i = 14;
        while (i >= 0 && head[static_cast<std::size_t>(i)] == '9') head[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            head = "1" + std::string(14, '0');
            ++e;
        } else {
            ++head[static_cast<std::size_t>(i)];
        }
    }
    head.erase(head.find_last_not_of('0') + 1);
    return head;
}

// The texts that RealToText may give for v. It judges the 16th digit on N,
// the 18-digit whole number nearest to the scaled value P formed in extended
// precision, so it rounds up exactly when P reaches ...499.5. With one exact
// factor (|18 - E| <= 27) P is within half a unit in its last place, 1/32,
// of the exact value; longer scalings round up to six times. Within that
// distance of ...499.5 either way is right; elsewhere only one.
std::vector<std::string> expectedTexts(long double v, char separator) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.24Le", std::fabs(v));
    std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 24);
    const int e = std::atoi(std::strchr(buf, 'e') + 1) + 1;

    const double tail = std::stod(digits.substr(15, 3) + "." + digits.substr(18));
    const double doubt = std::abs(18 - e) <= 27 ? 0.04 : 0.5;
    const bool up = tail >= 499.5;
    std::vector<std::string> out;
    int e1 = e;
    const std::string d1 = round15(digits.substr(0, 15), up, e1);
    out.push_back(layout(std::signbit(v), d1, e1, separator));
    if (std::fabs(tail - 499.5) <= doubt) {
        int e2 = e;
        const std::string d2 = round15(digits.substr(0, 15), !up, e2);
        out.push_back(layout(std::signbit(v), d2, e2, separator));
    }
    return out;
}

// The decimal exponent E of m > 0: 10^(E-1) <= m < 10^E. A 40-digit print
// settles it unless it reads as a power of ten, which the exact print decides.
int decimalExponent(long double m) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.39Le", m);
    if (std::strncmp(buf, "1.000000000000000000000000000000000000000e", 42) != 0)
        return std::atoi(std::strchr(buf, 'e') + 1) + 1;
    std::vector<char> exact(20000);
    std::snprintf(exact.data(), exact.size(), "%.17000Le", m);
    return std::atoi(std::strchr(exact.data(), 'e') + 1) + 1;
}

// A model of RealToText for a finite non-zero v: N = |v| x 10^(18-E) by the
// step-by-step scaling, rounded to a whole number, cut to 15 digits with the
// 16th judged on N.
std::string modelText(long double v, char separator) {
    const long double m = std::fabs(v);
    int e = decimalExponent(m);
    const long double scaled = 18 - e == 0 ? m : fuzzref::scaleModel(m, 18 - e);
    std::uint64_t n = static_cast<std::uint64_t>(std::nearbyint(scaled));
    if (n == 1000000000000000000ull) {
        n = 100000000000000000ull;
        ++e;
    }
    if (n < 100000000000000000ull || n > 1000000000000000000ull) fail("model: N without 18 digits", std::to_string(n));
    std::uint64_t head = n / 1000;
    if (n % 1000 >= 500 && ++head == 1000000000000000ull) {
        head = 100000000000000ull;
        ++e;
    }
    std::string d = std::to_string(head);
    d.erase(d.find_last_not_of('0') + 1);
    return layout(std::signbit(v), d, e, separator);
}

// No blank, at most 15 significant digits, no trailing zero or separator after the fraction.
void checkShape(const std::string &text, char separator) {
    if (text.find(' ') != std::string::npos) fuzzref::fail("RealToText wrote a blank", text);
    const std::size_t ePos = text.find('E');
    const std::string mantissa = text.substr(0, ePos);
    const std::size_t sepPos = mantissa.find(separator);
    if (sepPos != std::string::npos && (mantissa.back() == '0' || mantissa.back() == separator))
        fuzzref::fail("RealToText wrote a trailing zero or separator", text);
    std::string digits;
    for (char ch : mantissa)
        if (fuzzref::isDigit(ch)) digits += ch;
    digits.erase(0, digits.find_first_not_of('0'));
    if (sepPos == std::string::npos) digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.size() > 15) fuzzref::fail("RealToText wrote more than 15 significant digits", text);
}

enum class Encoding { Valid, Invalid };

// Unnormals, pseudo-infinities, pseudo-NaNs and pseudo-denormals are no
// values of the extended format; for them only a clean return is asked.
Encoding classify(const unsigned char *bytes) {
    std::uint64_t significand;
    std::memcpy(&significand, bytes, 8);
    const unsigned exponent = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
    const bool integerBit = significand >> 63;
    if (exponent == 0) return integerBit ? Encoding::Invalid : Encoding::Valid;
    return integerBit ? Encoding::Valid : Encoding::Invalid;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const bool extended = !(data[0] & 1);
    const char separator = (data[0] & 2) ? ',' : '.';
    setDecimalSeparator(separator);

    unsigned char bytes[16] = {};
    std::memcpy(bytes, data + 1, std::min<std::size_t>(size - 1, extended ? 10 : 8));
    long double v;
    if (extended) {
        std::memcpy(&v, bytes, sizeof v);
        if (classify(bytes) == Encoding::Invalid) {
            (void)RealToText(v);
            return 0;
        }
    } else {
        double d;
        std::memcpy(&d, bytes, sizeof d);
        v = d;
    }

    const std::string text = RealToText(v);
    // A double's own bits must give what its widened value gives.
    if (!extended && RealToText(static_cast<double>(v)) != text)
        fuzzref::fail("RealToText of the double differs", text);
    if (std::isnan(v)) {
        if (text != "NAN") fuzzref::fail("RealToText of a NaN is not NAN", text);
        return 0;
    }
    if (std::isinf(v)) {
        if (text != (v > 0 ? "INF" : "-INF")) fuzzref::fail("RealToText of an infinity is not INF or -INF", text);
        return 0;
    }
    if (v == 0) {
        if (text != "0") fuzzref::fail("RealToText of a zero is not 0", text);
        return 0;
    }

    checkShape(text, separator);
    const std::vector<std::string> expected = expectedTexts(v, separator);
    bool found = false;
    for (const std::string &candidate : expected) found = found || candidate == text;
    if (!found)
        fuzzref::fail(("RealToText differs from the rounded decimal value, expected " + expected[0]).c_str(), text);
    const std::string model = modelText(v, separator);
    if (text != model) fuzzref::fail(("RealToText differs from the step model, which gives " + model).c_str(), text);

    long double back = 0;
    try {
        back = TextToReal(text);
    } catch (const std::exception &e) {
        fuzzref::fail("the text of RealToText does not read back", text);
    }
    // 15 digits with halves up are within 5e-15 relative, plus a little for the
    // 18-digit judgement; an extended subnormal read back also loses its last places.
    const long double bound = 5.05e-15L * std::fabs(v) + 2 * 0x1p-16445L;
    if (!(std::fabs(back - v) <= bound))
        fuzzref::fail("the text of RealToText reads back too far from the value", text);
    return 0;
}
