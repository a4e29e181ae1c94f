/*
 * Defines the solver's shared globals and resets them together.
 */
#include "solver/state.h"

namespace gauss {

std::int32_t VarCount = 0;
Matrix WorkMatrix;

void resetSolverState() noexcept {
    VarCount = 0;
    // Zeroes all 256 rows, whatever n was.
    WorkMatrix.clear();
}

} // namespace gauss
