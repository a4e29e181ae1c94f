// Number texts of the lab's arithmetics: cells read by the program's own
// syntax (and, outside x87, as a fraction p/q), converted exactly to the
// arithmetic; values written with the program's layout.
#ifndef GAUSS_LAB_TEXT_H
#define GAUSS_LAB_TEXT_H

#include "lab/decimal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gauss::lab {

// A real text taken apart by TextToReal's syntax: blanks, a sign, digits, the
// separator and digits, an exponent read while below 500, blanks.
struct DecimalSyntax {
    bool negative = false;
    std::string_view integer;  // the digits before the separator
    std::string_view fraction; // the digits after it
    std::int64_t exponent = 0;
};
bool parseDecimalSyntax(std::string_view text, char separator, DecimalSyntax &out);

// A fraction p/q: blanks, a sign, digits, "/", digits, blanks.
struct FractionSyntax {
    bool negative = false;
    std::string_view numerator;
    std::string_view denominator;
};
bool parseFractionSyntax(std::string_view text, FractionSyntax &out);

// The value of a cell, correctly rounded: decimal texts and, with fractions
// true, p/q with q not zero. Throw the conversion failure quoting the text, or
// EOverflow for a value beyond the format's largest.
double readDouble(std::string_view text, char separator);
float readFloat(std::string_view text, char separator);
Dec readDec(std::string_view text, char separator, const DecFormat &format);

// The shortest digits that read back as the same value in its format, laid
// out as RealToText lays out its digits; zero of either sign is "0".
std::string binaryText(double value, char separator);
std::string binaryText(float value, char separator);
// The same into out, which has kLabTextRoom bytes; returns the length.
inline constexpr std::size_t kLabTextRoom = 64;
std::size_t writeBinaryText(double value, char separator, char *out);
std::size_t writeBinaryText(float value, char separator, char *out);

// text with every `from` and `to` swapped: a text for one separator read or
// written under the other.
std::string swapSeparators(std::string_view text, char from, char to);

} // namespace gauss::lab

#endif // GAUSS_LAB_TEXT_H
