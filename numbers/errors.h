// Failure classes. A failure leaves the running command at once and reaches
// the error box, which shows its message; nothing catches it on the way.
#ifndef GAUSS_NUMBERS_ERRORS_H
#define GAUSS_NUMBERS_ERRORS_H

#include <exception>
#include <string>
#include <string_view>

namespace gauss {

// Every failure; carries its message as UTF-8 text.
class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    const char *what() const noexcept override;
    const std::string &message() const noexcept { return message_; }

private:
    std::string message_;
};

// Raised when a text is not an integer or a real number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Throws EConvertError "'<text>' is not a valid <kind>"; kind is "integer value"
// for TextToInteger, "floating point value" for TextToReal.
[[noreturn]] void throwConvertError(std::string_view text, std::string_view kind);

// Raised for a fault that the hardware would report.
class EExternal : public Exception {
public:
    using Exception::Exception;
};

// Raised for a floating-point fault.
class EMathError : public EExternal {
public:
    using EExternal::EExternal;
};

// Raised for 0/0 and other invalid operations.
class EInvalidOp : public EMathError {
public:
    EInvalidOp();
    using EMathError::EMathError;
};

// Raised when a finite non-zero number is divided by zero.
class EZeroDivide : public EMathError {
public:
    EZeroDivide();
    using EMathError::EMathError;
};

// Raised when a result stored into a double would lie beyond the largest double.
class EOverflow : public EMathError {
public:
    EOverflow();
    using EMathError::EMathError;
};

inline constexpr const char *kInvalidOpMessage = "Invalid floating point operation";
inline constexpr const char *kZeroDivideMessage = "Floating point division by zero";
inline constexpr const char *kOverflowMessage = "Floating point overflow";

// Returns whether the error box puts a full stop after a message whose last
// character is last: when its code is above that of "." (46), so letters of
// any alphabet, digits, ":" and "?" get one, and ".", "!", ")", "," do not.
constexpr bool takesFullStop(char32_t last) noexcept { return last > U'.'; }

// Returns the text the error box shows for a UTF-8 message: the message, with
// a full stop added by takesFullStop when it is not empty.
std::string messageWithFullStop(std::string_view message);

} // namespace gauss

#endif // GAUSS_NUMBERS_ERRORS_H
