#include "solver/commands.h"

#include "solver/errors.h"
#include "solver/forwardpass.h"
#include "solver/fpmode.h"
#include "solver/numtext.h"
#include "solver/passsupport.h"
#include "solver/state.h"
#include "solver/window.h"

#include <cstdint>
#include <string>

namespace gauss {

namespace {

using detail::currentVarCount;
using detail::store;

std::string resultLine(std::int32_t i, double value) {
    std::string line = "x";
    line += IntegerToText(i);
    line += '=';
    line += RealToText(value);
    return line;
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
    ensureFloatingPointMode();
    detail::readMatrix(window);
    detail::testDiagonal(window);
    detail::eliminate();
    detail::normalise();
    detail::display(window);
}

void Button4Click(SolverWindow &window) {
    ensureFloatingPointMode();

    std::int32_t n = currentVarCount();
    for (std::int32_t i = 1; i <= n; ++i) WorkMatrix(i, n + 2) = WorkMatrix(i, n + 1);

    // For n < 1 there is no unknown to show, and element (n, n + 2) does not exist.
    n = currentVarCount();
    if (n < 1) return;
    const std::int32_t solution = n + 2;
    window.appendMemo1Line(resultLine(n, WorkMatrix(n, solution)));

    for (std::int32_t i = n - 1; i >= 1; --i) {
        double &x = WorkMatrix(i, solution);
        for (std::int32_t k = n; k >= i + 1; --k) {
            store(x, x - static_cast<long double>(WorkMatrix(i, k)) * WorkMatrix(k, solution));
        }
        window.appendMemo1Line(resultLine(i, x));
    }
}

} // namespace gauss
