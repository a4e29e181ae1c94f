// The back pass's substitution, apart from the command: Button4Click runs it
// on WorkMatrix with no listener, a replay of its steps on a copy.
#ifndef GAUSS_SOLVER_BACKPASS_H
#define GAUSS_SOLVER_BACKPASS_H

#include "solver/forwardpass.h"

#include <cstdint>

namespace gauss::detail {

// Copies column n + 1 of a into column n + 2 and solves there, x_n first.
// Each finished x_i goes to Memo1 when there is a window. Throws EOverflow.
// Compiled in backpass.cpp for NoSteps and StepListener alone.
template <class Listener>
void substitute(Matrix &a, std::int32_t n, SolverWindow *window, Listener &steps);

} // namespace gauss::detail

#endif // GAUSS_SOLVER_BACKPASS_H
