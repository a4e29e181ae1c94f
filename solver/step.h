// One step of the passes, as the steps window, the documents and gauss-solve
// show it, and what it marks in the matrix after it.
#ifndef GAUSS_SOLVER_STEP_H
#define GAUSS_SOLVER_STEP_H

#include "solver/steps.h"

#include <cstdint>

namespace gauss {

enum class StepKind : std::uint8_t {
    Read,         // row: n, the size read
    ZeroDiagonal, // row: k
    Eliminate,    // row i := row i - value * row pivot
    Exchange,     // rows row and pivot swapped (the pivoting pass only)
    Normalise,    // row := row / value
    BackTerm,     // x_row := x_row - A(row, pivot) * x_pivot
    Solved,       // x_row finished
    Failure,      // stage, row, pivot, column: where the pass stood
};

// One step of the passes. Made by the named constructors below, one for
// each event a pass tells (StepEvents makes them from the events).
struct Step {
    long double value = 0; // Eliminate: the multiplier; Normalise: the divisor
    StepKind kind = StepKind::Read;
    PassStage stage = PassStage::Size;
    std::int32_t row = 0;
    std::int32_t pivot = 0;
    std::int32_t column = 0;

    Step() = default;
    static Step read(std::int32_t n) { return {0, StepKind::Read, PassStage::Read, n, 0, 0}; }
    static Step zeroDiagonal(std::int32_t k) { return {0, StepKind::ZeroDiagonal, PassStage::Read, k, 0, 0}; }
    // Row i := row i - m * row k.
    static Step eliminate(std::int32_t i, std::int32_t k, long double m) {
        return {m, StepKind::Eliminate, PassStage::Eliminate, i, k, 0};
    }
    // Rows k and i (i > k) swapped, all their columns.
    static Step exchange(std::int32_t k, std::int32_t i) {
        return {0, StepKind::Exchange, PassStage::Eliminate, k, i, 0};
    }
    // Row k := row k / d.
    static Step normalise(std::int32_t k, double d) { return {d, StepKind::Normalise, PassStage::Normalise, k, 0, 0}; }
    // x_i := x_i - A(i, k) * x_k.
    static Step backTerm(std::int32_t i, std::int32_t k) { return {0, StepKind::BackTerm, PassStage::Back, i, k, 0}; }
    static Step solved(std::int32_t i) { return {0, StepKind::Solved, PassStage::Back, i, 0, 0}; }
    static Step failure(const FailurePlace &place) {
        return {0, StepKind::Failure, place.stage, place.row, place.pivot, place.column};
    }
    // Where a failure stood (kind Failure).
    FailurePlace place() const { return {stage, row, pivot, column}; }

private:
    Step(long double value, StepKind kind, PassStage stage, std::int32_t row, std::int32_t pivot, std::int32_t column)
        : value(value), kind(kind), stage(stage), row(row), pivot(pivot), column(column) {}
};

// Rows from first to last (none when first > last), and the row other
// beside them when it is not 0: an exchange changes two rows apart.
struct StepRows {
    std::int32_t first = 1;
    std::int32_t last = 0;
    std::int32_t other = 0;
    bool empty() const noexcept { return first > last && other == 0; }
    bool contains(std::int32_t r) const noexcept { return (r >= first && r <= last) || (other != 0 && r == other); }
};

// What every view of a step marks in the matrix after it (the window, the
// HTML page, the LaTeX document) and what a list of changed rows prints.
struct StepMarks {
    // The rows the step changed: its row, x_row's for the back pass. A
    // failure's row only when it had begun to change it.
    StepRows changed;
    // The row the step takes from, also when it failed: the pivot row, x_k's
    // row in the back pass; 0 for none.
    std::int32_t pivot = 0;
    // The rows of the n x (n + 1) matrix a list of changed rows prints: all
    // of the matrix as read, the changed ones after (an exchange's two and the
    // rows between them, which it left as they were). None: a list prints no
    // matrix for the step, which left it as it was (the back pass changes
    // only the solution column, which lists do not print).
    StepRows listed;
};
StepMarks marks(const Step &step);

} // namespace gauss

#endif // GAUSS_SOLVER_STEP_H
