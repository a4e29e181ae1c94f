#include "solver/commands.h"

#include "solver/backpass.h"
#include "numbers/errors.h"
#include "solver/forwardpass.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"
#include "solver/passsupport.h"
#include "solver/state.h"
#include "solver/stephistory.h"
#include "solver/steps.h"
#include "solver/window.h"

#include <cstdint>

namespace gauss {

namespace {

// The forward pass, whoever listens. Between the warnings and the
// elimination no event loop runs, so the n taken there holds to the end.
template <class Listener>
void forwardPass(SolverWindow &window, Listener &steps) {
    ensureFloatingPointMode();
    detail::readMatrix(window, steps);
    detail::testDiagonal(window, steps);
    const std::int32_t n = detail::stageVarCount(steps);
    steps.reductionStarts(n);
    detail::eliminate(WorkMatrix, n, steps);
    steps.eliminationEnds(n);
    detail::normalise(WorkMatrix, n, steps);
    detail::display(window);
}

template <class Listener>
void backPass(SolverWindow &window, Listener &steps) {
    ensureFloatingPointMode();
    detail::substitute(WorkMatrix, detail::stageVarCount(steps), &window, steps);
}

} // namespace

void Button2Click(SolverWindow &window) {
    ensureFloatingPointMode();
    const std::int32_t n = TextToInteger(window.edit1Text());
    // Both passes stay inside the 256 x 256 matrix only up to 254 unknowns.
    if (n > kMaxVarCount) throw Exception(kTooManyVariablesMessage);
    VarCount = n;
    window.setMatrColCount(VarCount + 1);
    window.setMatrRowCount(VarCount);
    window.setStringGrid1ColCount(VarCount + 1);
    window.setStringGrid1RowCount(VarCount);
}

void Button3Click(SolverWindow &window) {
    detail::NoSteps none;
    forwardPass(window, none);
}

void Button3Click(SolverWindow &window, StepListener &steps) { forwardPass(window, steps); }

void Button3Click(SolverWindow &window, PassCapture &capture) { forwardPass(window, capture); }

void Button4Click(SolverWindow &window) {
    detail::NoSteps none;
    backPass(window, none);
}

void Button4Click(SolverWindow &window, StepListener &steps) { backPass(window, steps); }

} // namespace gauss
