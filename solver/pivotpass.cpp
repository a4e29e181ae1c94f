// The pivoting pass: column by column, each pivot the largest in its column.
#include "solver/pivotpass.h"

#include "solver/backpass.h"
#include "solver/forwardpass.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"
#include "solver/passsupport.h"
#include "solver/rowops.h"
#include "solver/state.h"
#include "solver/steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace gauss {

namespace {

std::string singularMessage(std::int32_t column) {
    return "Столбец " + IntegerToText(column) + ": на диагонали и ниже нет ненулевого элемента — система вырождена";
}

void checkSize(std::int32_t n) {
    if (n > kMaxVarCount) throw Exception(kTooManyVariablesMessage);
}

// Returns the row from k down whose |A(i, k)| is largest, the topmost among
// equals; 0 when the column is zero there.
std::int32_t pivotRow(const Matrix &a, std::int32_t k, std::int32_t n) {
    std::int32_t best = 0;
    double largest = 0.0;
    for (std::int32_t i = k; i <= n; ++i) {
        const double magnitude = std::fabs(a(i, k));
        if (magnitude > largest) {
            largest = magnitude;
            best = i;
        }
    }
    return best;
}

// The elimination. Each row of a carries a bound of its magnitudes, as in the
// forward pass, and the bound moves with its row.
// Row i := row i - m × row k over columns, the sizes' bound kept; unchecked
// while the bound shows no store can overflow.
template <class Steps>
void reduceRow(Steps &steps, double *target, const double *source, std::array<long double, kMatrixSize + 1> &bound, std::int32_t i,
               std::int32_t k, long double m, std::int32_t columns) {
    const long double reach = bound[i] + std::fabs(m) * bound[k];
    if (reach < detail::kSafeBound) {
        detail::subtractRow(target, source, m, columns);
        bound[i] = reach;
    } else {
        if (const std::int32_t stored = detail::subtractRowChecked(target, source, m, columns); stored < columns)
            detail::fail(steps, EOverflow(), FailurePlace{PassStage::Eliminate, i, k, stored + 1});
        bound[i] = detail::largestMagnitude(target, columns);
    }
    steps.eliminated(i, k, m, columns);
}

template <class Listener>
void eliminateWithPivots(Matrix &a, std::int32_t n, Listener &steps) {
    const std::int32_t columns = n + 1;
    std::array<long double, kMatrixSize + 1> bound;
    for (std::int32_t r = 1; r <= n; ++r) bound[r] = detail::largestMagnitude(a.row(r), columns);

    for (std::int32_t k = 1; k <= n; ++k) {
        const std::int32_t p = pivotRow(a, k, n);
        if (p == 0) detail::fail(steps, ESingularColumn(k), FailurePlace{PassStage::Eliminate, k, k, 1});
        if (p != k) {
            std::swap_ranges(a.row(k), a.row(k) + columns, a.row(p));
            std::swap(bound[k], bound[p]);
            steps.exchanged(k, p);
        }
        const double pivot = a(k, k);
        const double *source = a.row(k);
        for (std::int32_t i = k + 1; i <= n; ++i) {
            const long double m = static_cast<long double>(a(i, k)) / pivot;
            double *target = a.row(i);
            reduceRow(steps, target, source, bound, i, k, m, columns);
        }
    }
}

// The pivot rows the elimination by columns chose, and where it stopped.
struct Pivots : detail::NoSteps {
    std::array<std::int32_t, kMatrixSize + 1> row{}; // row[k] for columns 1 to decided
    std::int32_t decided = 0;                        // the columns it chose a pivot for
    bool singular = false;                           // no pivot in column decided + 1
    std::int32_t overflowRow = 0;                    // reduced by pivot decided, it overflowed

    void exchanged(std::int32_t k, std::int32_t i) noexcept { row[std::size_t(k)] = i; }
    void failed(const Exception &, const FailurePlace &place) noexcept {
        singular = place.row == place.pivot;
        decided = singular ? place.pivot - 1 : place.pivot;
        if (!singular) overflowRow = place.row;
    }
};

Pivots choosePivots(const Matrix &a, std::int32_t n) {
    Pivots pivots;
    for (std::int32_t k = 1; k <= n; ++k) pivots.row[std::size_t(k)] = k;
    auto side = std::make_unique<Matrix>();
    for (std::int32_t r = 1; r <= n; ++r) std::copy_n(a.row(r), n + 1, side->row(r));
    try {
        eliminateWithPivots(*side, n, pivots);
        pivots.decided = n;
    } catch (const Exception &) {
    }
    return pivots;
}

// The same arithmetic in the described pass's order, for those who watch its
// steps: row by row, each reduced by all the pivot rows above it before the
// next is touched. The exchanges cannot wait for the columns below, so the
// elimination by columns runs first on a copy to choose them; row i is then
// exchanged, still as read, with the row chosen for column i just before it
// is reduced, which reduces every row by the same pivots in the same order.
template <class Listener>
void eliminateByRows(Matrix &a, std::int32_t n, Listener &steps) {
    const Pivots pivots = choosePivots(a, n);
    const std::int32_t columns = n + 1;
    std::array<long double, kMatrixSize + 1> bound;
    for (std::int32_t r = 1; r <= n; ++r) bound[r] = detail::largestMagnitude(a.row(r), columns);

    // After an overflow only the rows up to the one that overflowed are
    // reduced, by the pivots chosen; it overflows again there.
    const std::int32_t lastRow = pivots.overflowRow ? pivots.overflowRow : n;
    for (std::int32_t i = 1; i <= lastRow; ++i) {
        if (i <= pivots.decided) {
            if (const std::int32_t p = pivots.row[std::size_t(i)]; p != i) {
                std::swap_ranges(a.row(i), a.row(i) + columns, a.row(p));
                std::swap(bound[i], bound[p]);
                steps.exchanged(i, p);
            }
        }
        double *target = a.row(i);
        for (std::int32_t k = 1; k <= std::min(i - 1, pivots.decided); ++k) {
            const long double m = static_cast<long double>(target[k - 1]) / a(k, k);
            const double *source = a.row(k);
            reduceRow(steps, target, source, bound, i, k, m, columns);
        }
    }
    if (pivots.singular) {
        const std::int32_t k = pivots.decided + 1;
        detail::fail(steps, ESingularColumn(k), FailurePlace{PassStage::Eliminate, k, k, 1});
    }
}

// The elimination and the normalisation, for an n already checked. Unwatched
// it runs by columns, in about half the time of the order its steps are
// told in: the same digits, the same failure.
template <class Listener>
void reduce(Matrix &a, std::int32_t n, Listener &steps) {
    ensureFloatingPointMode();
    steps.reductionStarts(n);
    if constexpr (std::is_same_v<Listener, detail::NoSteps>) eliminateWithPivots(a, n, steps);
    else eliminateByRows(a, n, steps);
    steps.eliminationEnds(n);
    detail::normalise(a, n, steps);
}

template <class Listener>
void solve(Matrix &a, std::int32_t n, Listener &steps) {
    try {
        checkSize(n);
    } catch (const Exception &failure) {
        steps.failed(failure, FailurePlace{});
        throw;
    }
    reduce(a, n, steps);
    detail::substitute(a, n, nullptr, steps);
}

template <class Listener>
void forwardPass(SolverWindow &window, Listener &steps) {
    ensureFloatingPointMode();
    detail::readMatrix(window, steps);
    reduce(WorkMatrix, detail::stageVarCount(steps), steps);
    detail::display(window);
}

} // namespace

ESingularColumn::ESingularColumn(std::int32_t column) : Exception(singularMessage(column)), column_(column) {}

void loadSystem(Matrix &a, std::int32_t n, std::span<const std::string> cells) {
    checkSize(n);
    if (n < 1) return;
    const std::int32_t columns = n + 1;
    if (cells.size() != std::size_t(n) * std::size_t(columns))
        throw std::invalid_argument("loadSystem: not n (n + 1) cells");
    ensureFloatingPointMode();
    for (std::int32_t r = 1; r <= n; ++r)
        for (std::int32_t c = 1; c <= columns; ++c)
            detail::store(a(r, c), TextToReal(cells[std::size_t(r - 1) * std::size_t(columns) + std::size_t(c - 1)]));
}

void pivotSolve(Matrix &a, std::int32_t n) {
    detail::NoSteps none;
    solve(a, n, none);
}

void pivotSolve(Matrix &a, std::int32_t n, StepListener &steps) { solve(a, n, steps); }

void pivotForwardPass(SolverWindow &window) {
    detail::NoSteps none;
    forwardPass(window, none);
}

void pivotForwardPass(SolverWindow &window, StepListener &steps) { forwardPass(window, steps); }

std::vector<std::string> solutionLines(const Matrix &a, std::int32_t n) {
    checkSize(n);
    std::vector<std::string> lines;
    for (std::int32_t i = n; i >= 1; --i) {
        std::string line = "x";
        line += IntegerToText(i);
        line += '=';
        line += RealToText(a(i, n + 2));
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace gauss
