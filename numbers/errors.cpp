#include "numbers/errors.h"

#include <utility>

namespace gauss {

Exception::Exception(std::string message) : message_(std::move(message)) {}

const char *Exception::what() const noexcept { return message_.c_str(); }

void throwConvertError(std::string_view text, std::string_view kind) {
    std::string message;
    message.reserve(text.size() + kind.size() + 20);
    message += '\'';
    message += text;
    message += "' is not a valid ";
    message += kind;
    throw EConvertError(std::move(message));
}

EInvalidOp::EInvalidOp() : EMathError(kInvalidOpMessage) {}
EZeroDivide::EZeroDivide() : EMathError(kZeroDivideMessage) {}
EOverflow::EOverflow() : EMathError(kOverflowMessage) {}

std::string messageWithFullStop(std::string_view message) {
    std::string text(message);
    // Every byte of a non-ASCII UTF-8 character is above 0x7F, so the last
    // byte decides as the last character would.
    if (!text.empty() && takesFullStop(static_cast<unsigned char>(text.back()))) text += '.';
    return text;
}

} // namespace gauss
