// The first equation of a system without solutions that contradicts those
// above it.
#ifndef GAUSS_EXACT_CONTRADICTION_H
#define GAUSS_EXACT_CONTRADICTION_H

#include "exact/control.h"
#include "exact/flint.h"

namespace gauss::exact {

// The smallest k (from 1) such that equations 1..k have no common solution,
// for a system that has none: found modulo a prime, shown exactly.
int firstContradiction(const fmpz_mat_t augmented, const Control &control);

} // namespace gauss::exact

#endif // GAUSS_EXACT_CONTRADICTION_H
