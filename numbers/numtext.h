// Number texts: every number the user types or sees passes through these.
// textreal.cpp reads reals, realtext.cpp writes them, inttext.cpp does integers.
// Texts are UTF-8; only ASCII characters have a meaning, anything else makes
// a text invalid.
#ifndef GAUSS_NUMBERS_NUMTEXT_H
#define GAUSS_NUMBERS_NUMTEXT_H

#include "numbers/extended.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace gauss {

// Returns the 32-bit integer that s denotes (decimal, or hex with $, x, X, 0x, 0X).
// Throws EConvertError "'<s>' is not a valid integer value".
std::int32_t TextToInteger(std::string_view s);

// Returns the extended value that s denotes, using the current decimal separator.
// Throws EConvertError "'<s>' is not a valid floating point value".
// Leaves the x87 control word as it found it and no exception flag pending.
long double TextToReal(std::string_view s);

// The fields of TextToReal(s), for a caller that has left no floating-point
// exception flag pending since its previous TextToReal returned: the same result
// or failure, without reading the status word, which costs as much as a short
// text, and without a trip through the FPU's registers for a caller that goes
// on in integers.
ExtendedBits textToRealFieldsFlagsClear(std::string_view s);

// Room a real's text needs. The longest text is 23 characters
// ("-1.23456789012346E-4951"), but the digits go out in whole 16-byte stores
// that reach further. The furthest, for 15 digits from 1E-4 up to 1E-3:
//    1  the sign, written always
//  + 5  "0", the separator and three zeros before the digits
//  + 15 the digits
//  + 16 the store of zeros after the digits, whole
inline constexpr std::size_t kRealTextRoom = 1 + 5 + 15 + 16;

// A real's text, held in place: converting costs no heap allocation, however
// long the text. Reads as a std::string_view; converts to a std::string.
class NumberText {
public:
    const char *data() const noexcept { return text_; }
    std::size_t size() const noexcept { return size_; }
    std::string_view view() const noexcept { return {text_, size_}; }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return std::string(view()); }
    friend bool operator==(const NumberText &text, std::string_view other) noexcept { return text.view() == other; }
    friend std::ostream &operator<<(std::ostream &out, const NumberText &text);

private:
    friend NumberText RealToText(long double value);
    friend NumberText RealToText(double value);
    char text_[kRealTextRoom]; // only the first size_ bytes are meant
    unsigned char size_ = 0;
};

// Returns value in the general format with 15 significant digits.
NumberText RealToText(long double value);
// The same for a double, widened exactly; cheaper, as it reads the double's own bits.
NumberText RealToText(double value);

// Writes RealToText(value) of a double, widened exactly, into out, which has
// kRealTextRoom bytes from out on; returns its length. For callers that
// convert many doubles and keep no string.
std::size_t doubleToText(double value, char *out);

// Returns the decimal text of value.
std::string IntegerToText(std::int32_t value);

namespace detail {
// Read by every conversion, so the getter is inline; written only through setDecimalSeparator.
inline std::atomic<char> decimalSeparatorValue{'.'};
} // namespace detail

// The process-wide decimal separator, "." until set. Start-up sets it from
// the locale (numbers/locale.h); the conversions only read it.
inline char decimalSeparator() noexcept { return detail::decimalSeparatorValue.load(std::memory_order_relaxed); }
inline void setDecimalSeparator(char separator) noexcept {
    detail::decimalSeparatorValue.store(separator, std::memory_order_relaxed);
}

} // namespace gauss

#endif // GAUSS_NUMBERS_NUMTEXT_H
