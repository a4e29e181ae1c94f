#include "numbers/fpmode.h"

#include <xmmintrin.h>

namespace gauss {

namespace {
// MXCSR: all exceptions masked, round to nearest, no flush-to-zero, no denormals-are-zero.
constexpr unsigned kMxcsr = 0x1F80;
constexpr unsigned kMxcsrModeBits = 0xFFC0; // everything but the sticky flags
} // namespace

void setFloatingPointMode() noexcept {
    clearX87Flags();
    setX87ControlWord(kX87ControlWord);
    _mm_setcsr(kMxcsr);
}

bool floatingPointModeIsSet() noexcept {
    return (x87ControlWord() & kX87ModeBits) == (kX87ControlWord & kX87ModeBits) &&
           (_mm_getcsr() & kMxcsrModeBits) == (kMxcsr & kMxcsrModeBits);
}

void ensureFloatingPointMode() noexcept {
    if (!floatingPointModeIsSet()) setFloatingPointMode();
}

} // namespace gauss
