// Power-of-ten scaling shared by the real-number conversions. The steps
// behind it, in integers, and the one-step scaling the conversions inline
// are in numbers/pow10steps.h.
#ifndef GAUSS_NUMBERS_POW10_H
#define GAUSS_NUMBERS_POW10_H

#include "numbers/extended.h"

namespace gauss {

// Returns the extended value nearest to 10^e, for e in 0..31, in 32..480
// stepping by 32, or in 512..4608 stepping by 512: the factors of scaleByPowerOfTen.
// Only the tests call it, to recompute every factor of the build-time tables.
long double powerOfTenFactor(int e);

// Returns value scaled by 10^k, |k| <= kMaxScale, with the factor split
// |k| = 512a + 32b + c applied c first, then b, then a, each step rounded
// to the 64-bit significand.
long double scaleByPowerOfTen(long double value, int k);

// Returns E with 10^(E-1) <= |x| < 10^E, decided exactly, for any finite non-zero
// x, whatever its encoding (denormal, pseudo-denormal, unnormal).
int decimalExponent(long double x);
int decimalExponent(ExtendedParts x);

// Scales parts by 10^k exactly as scaleByPowerOfTen rounds, in integers and
// without touching the FPU. Returns false, parts unspecified, when a step's
// result falls outside the normal range or |k| > kMaxScale: use scaleByPowerOfTen.
bool scalePartsByPowerOfTen(ExtendedParts &parts, int k);

} // namespace gauss

#endif // GAUSS_NUMBERS_POW10_H
