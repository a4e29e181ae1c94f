// What both passes share: the size they may trust and the checked store.
// Internal to the solver.
#ifndef GAUSS_SOLVER_PASSSUPPORT_H
#define GAUSS_SOLVER_PASSSUPPORT_H

#include "solver/commands.h"
#include "numbers/errors.h"
#include "solver/state.h"
#include "solver/steps.h"

#include <cmath>
#include <cstdint>

namespace gauss::detail {

// Returns VarCount as it stands now. The passes read it afresh at every row,
// not once: a size command can run inside the zero-diagonal box's event loop.
// Whatever put it there, no pass may reach past column 256, and the back pass
// writes column n + 2.
inline std::int32_t currentVarCount() {
    const std::int32_t n = VarCount;
    if (n > kMaxVarCount) throw Exception(kTooManyVariablesMessage);
    return n;
}

// Rounds x to a double and stores it. A result beyond the largest double
// stops the command before the store, so no infinity ever enters the matrix.
// x itself is always finite: the operands are doubles and extended range
// holds every product and quotient of two of them.
inline void store(double &element, long double x) {
    const double rounded = static_cast<double>(x);
    if (!std::isfinite(rounded)) throw EOverflow();
    element = rounded;
}

// Tells steps where the pass stood and leaves with failure.
template <class Listener, class Failure>
[[noreturn]] void fail(Listener &steps, Failure failure, const FailurePlace &place) {
    steps.failed(failure, place);
    throw failure;
}

// The size a stage starts with, as currentVarCount(); its failure is the listener's too.
template <class Listener>
std::int32_t stageVarCount(Listener &steps) {
    try {
        return currentVarCount();
    } catch (const Exception &failure) {
        steps.failed(failure, FailurePlace{});
        throw;
    }
}

} // namespace gauss::detail

#endif // GAUSS_SOLVER_PASSSUPPORT_H
