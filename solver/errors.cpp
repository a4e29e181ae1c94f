/*
 * Ties each arithmetic fault to its fixed message, handed on through EMathError.
 */
#include "solver/errors.h"

#include <utility>

namespace gauss {

Exception::Exception(std::string message) : message_(std::move(message)) {}

// The pointer is good only while this object lives and its message is unchanged.
const char *Exception::what() const noexcept { return message_.c_str(); }

EInvalidOp::EInvalidOp() : EMathError(kInvalidOpMessage) {}
EZeroDivide::EZeroDivide() : EMathError(kZeroDivideMessage) {}
EOverflow::EOverflow() : EMathError(kOverflowMessage) {}
EUnderflow::EUnderflow() : EMathError(kUnderflowMessage) {}

} // namespace gauss
