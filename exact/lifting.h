// Solving a square system that is not singular, exactly, by p-adic lifting.
#ifndef GAUSS_EXACT_LIFTING_H
#define GAUSS_EXACT_LIFTING_H

#include "exact/control.h"
#include "exact/flint.h"

namespace gauss::exact {

// Solves A X = B for a square A that is not singular, by p-adic lifting
// (Dixon): one inverse modulo a word-sized prime, then as many lifting steps
// as the Hadamard bound of the solution asks for, with the cancel flag read
// and progress given (from `from` to `to` permille) at each step. X is n × m.
void solveNonsingular(fmpq_mat_t X, const fmpz_mat_t A, const fmpz_mat_t B, const Control &control, int from, int to);

} // namespace gauss::exact

#endif // GAUSS_EXACT_LIFTING_H
