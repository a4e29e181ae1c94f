#include "solver/fpmode.h"

#include <xmmintrin.h>

namespace gauss {

namespace {
// MXCSR: all exceptions masked, round to nearest, no flush-to-zero, no denormals-are-zero.
constexpr unsigned kMxcsr = 0x1F80;
constexpr unsigned kMxcsrModeBits = 0xFFC0; // everything but the sticky flags
} // namespace

std::uint16_t x87ControlWord() noexcept {
    std::uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setX87ControlWord(std::uint16_t word) noexcept { __asm__ volatile("fldcw %0" : : "m"(word)); }

void setFloatingPointMode() noexcept {
    __asm__ volatile("fnclex");
    setX87ControlWord(kX87ControlWord);
    _mm_setcsr(kMxcsr);
}

bool floatingPointModeIsSet() noexcept {
    return (x87ControlWord() & 0x1F3F) == (kX87ControlWord & 0x1F3F) &&
           (_mm_getcsr() & kMxcsrModeBits) == (kMxcsr & kMxcsrModeBits);
}

void ensureFloatingPointMode() noexcept {
    if (!floatingPointModeIsSet()) setFloatingPointMode();
}

} // namespace gauss
