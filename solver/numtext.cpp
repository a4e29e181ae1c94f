// Temporary: replaced by the real conversions.
#include "solver/numtext.h"
#include "solver/errors.h"
namespace gauss {
namespace { char g_separator = '.'; }
std::int32_t TextToInteger(std::string_view s) { throw EConvertError("'" + std::string(s) + "' is not a valid integer value"); }
long double TextToReal(std::string_view s) { throw EConvertError("'" + std::string(s) + "' is not a valid floating point value"); }
std::string RealToText(long double) { return "0"; }
std::string IntegerToText(std::int32_t v) { return std::to_string(v); }
char decimalSeparator() noexcept { return g_separator; }
void setDecimalSeparator(char c) noexcept { g_separator = c; }
char localeDecimalSeparator() { return '.'; }
void updateDecimalSeparatorFromLocale() { g_separator = localeDecimalSeparator(); }
}
