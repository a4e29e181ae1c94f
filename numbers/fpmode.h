// The floating-point mode that all arithmetic relies on: x87 with a 64-bit
// significand, round to nearest, every exception masked (kX87ControlWord).
// The three faults that stop a command are found by tests in the commands,
// not by traps, because the toolkit and the C library run x87 code too.
#ifndef GAUSS_NUMBERS_FPMODE_H
#define GAUSS_NUMBERS_FPMODE_H

#include "numbers/extended.h"

namespace gauss {

// Loads the mode and clears pending flags (x87 and SSE).
void setFloatingPointMode() noexcept;

// True when the x87 control word and the SSE rounding are those of setFloatingPointMode().
bool floatingPointModeIsSet() noexcept;

// Called at the start of every command: reloads the mode if anything changed it.
void ensureFloatingPointMode() noexcept;

} // namespace gauss

#endif // GAUSS_NUMBERS_FPMODE_H
