// The solver's whole state: the number of unknowns and the working matrix.
#ifndef GAUSS_SOLVER_STATE_H
#define GAUSS_SOLVER_STATE_H

#include "solver/matrix.h"

#include <cstdint>

namespace gauss {

// The number of unknowns n; only the size command writes it.
extern std::int32_t VarCount;
// Lives as long as the program; each pass overwrites only what it uses.
extern Matrix WorkMatrix;

// Returns the solver to its start state (VarCount 0, every element +0.0).
void resetSolverState() noexcept;

} // namespace gauss

#endif // GAUSS_SOLVER_STATE_H
