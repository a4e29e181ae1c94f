// The back pass: back substitution in the solution column, x_n first.
#include "solver/backpass.h"

#include "numbers/numtext.h"
#include "solver/passsupport.h"
#include "solver/rowops.h"
#include "solver/state.h"
#include "solver/steps.h"
#include "solver/window.h"

#include <cmath>
#include <string>

namespace gauss {

namespace {

std::string resultLine(std::int32_t i, double value) {
    std::string line = "x";
    line += IntegerToText(i);
    line += '=';
    line += RealToText(value);
    return line;
}

} // namespace

namespace detail {

template <class Listener>
void substitute(Matrix &a, std::int32_t n, SolverWindow *window, Listener &steps) {
    for (std::int32_t i = 1; i <= n; ++i) a(i, n + 2) = a(i, n + 1);
    steps.backStarts(n);

    // For n < 1 there is no unknown to show, and element (n, n + 2) does not exist.
    if (n < 1) return;
    const std::int32_t solution = n + 2;
    if (window) window->appendMemo1Line(resultLine(n, a(n, solution)));
    steps.solved(n);

    for (std::int32_t i = n - 1; i >= 1; --i) {
        double &x = a(i, solution);
        for (std::int32_t k = n; k >= i + 1; --k) {
            const double value = backTermValue(x, a(i, k), a(k, solution));
            // The element keeps its value; no infinity enters the matrix.
            if (!std::isfinite(value)) fail(steps, EOverflow(), FailurePlace{PassStage::Back, i, k, 0});
            x = value;
            steps.backTerm(i, k);
        }
        if (window) window->appendMemo1Line(resultLine(i, x));
        steps.solved(i);
    }
}

template void substitute(Matrix &, std::int32_t, SolverWindow *, NoSteps &);
template void substitute(Matrix &, std::int32_t, SolverWindow *, StepListener &);

} // namespace detail

} // namespace gauss
