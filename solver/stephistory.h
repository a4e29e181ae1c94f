// The steps of the last passes, for showing them afterwards: a forward pass
// keeps only the matrix it read (PassCapture); the steps themselves come from
// running the same reduction again on a copy (StepHistory), and the matrix
// after any step is put together from that replay, exactly as the pass had it.
#ifndef GAUSS_SOLVER_STEPHISTORY_H
#define GAUSS_SOLVER_STEPHISTORY_H

#include "solver/passcapture.h"
#include "solver/steps.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gauss {

class Matrix;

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

// The matrix after a step: rows x columns, row after row. columns is n + 1,
// or n + 2 for the back pass's steps (the solution column last).
struct StepMatrix {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::vector<double> values;
    double operator()(std::int32_t r, std::int32_t c) const {
        return values[std::size_t(r - 1) * std::size_t(columns) + std::size_t(c - 1)];
    }
    const double *row(std::int32_t r) const { return values.data() + std::size_t(r - 1) * std::size_t(columns); }
};

// A pass's events as Steps, each as it comes: the one place where an event
// becomes a Step, for the steps kept (StepHistory) and the ones written as a
// pass runs (StepStream).
class StepEvents : public StepListener {
public:
    void matrixRead(std::int32_t n) override;
    void zeroDiagonal(std::int32_t k) override;
    void reductionStarts(std::int32_t n) override { n_ = n; }
    void exchanged(std::int32_t k, std::int32_t i) override;
    void eliminated(std::int32_t i, std::int32_t k, long double m, std::int32_t columns) override;
    void normalised(std::int32_t k, double d, std::int32_t columns) override;
    void backStarts(std::int32_t n) override { n_ = n; }
    void backTerm(std::int32_t i, std::int32_t k) override;
    void solved(std::int32_t i) override;
    void failed(const Exception &failure, const FailurePlace &place) override;

protected:
    // One step. rows: the rows of the matrix it left (none after a failure in
    // reading or in the size); message: the failure's, else empty.
    virtual void take(const Step &step, std::int32_t rows, std::string_view message) = 0;

private:
    std::int32_t n_ = 0;
};

// The steps of a forward pass and, when backN equals its n, of a back pass
// run on what it left (a failed pass's matrix too), replayed from the capture.
class StepHistory {
public:
    // backN < 0: no back pass after the forward one.
    StepHistory(const PassCapture &forward, std::int32_t backN);

    // The steps of the pivoting pass (solver/pivotpass.h) on the system of n
    // unknowns whose cells are given, n rows of n + 1 texts row after row:
    // read as the forward pass reads Matr, reduced with row exchanges,
    // normalised and solved, on matrices of its own. Runs the pass once; the
    // matrix after an exchange or an elimination is worked out by running
    // the elimination again up to it, in time of the order of one pass.
    // Throws std::invalid_argument when cells are not n (n + 1) for n >= 1.
    static StepHistory pivoting(std::int32_t n, std::span<const std::string> cells);
    // Whether the steps are the pivoting pass's.
    bool isPivoting() const noexcept { return pivoting_; }

    // The steps in order. An elimination's multiplier is not kept here: step() gives it.
    const std::vector<Step> &steps() const noexcept { return steps_; }
    std::size_t size() const noexcept { return steps_.size(); }
    // Step index with its multiplier, worked out from the row's replay (the
    // steps of one row are worked out together, in time of the order of n^2).
    Step step(std::size_t index) const;
    // The n the reduction and back pass worked with; -1 when reading failed.
    std::int32_t n() const noexcept { return n_; }
    // The message of the failure at step index (kind Failure); empty for other steps.
    const std::string &failureMessage(std::size_t index) const;

    // The matrix after step index, as the pass had it, bit for bit. The read
    // step and its warnings show the matrix as read; a failure in reading, none.
    void matrixAfter(std::size_t index, StepMatrix &out) const;

    // Runs the steps again on scratch, in order, telling steps of each as the
    // passes did: the same events, each after its change to scratch.
    void replay(StepListener &steps, Matrix &scratch) const;

    // Row step.row of the matrix after step index, columns 1 to n + 2, into
    // row: what the step's words need (the back pass's steps read it). In
    // time of the order of n for those steps, unlike matrixAfter().
    void stepRow(std::size_t index, std::vector<double> &row) const;

private:
    StepHistory() = default;
    void pivotingMatrixAfter(std::size_t index, StepMatrix &out) const;

    struct Rows {
        std::int32_t rows = 0, stride = 0;
        std::vector<double> values;
        const double *row(std::int32_t r) const { return values.data() + std::size_t(r - 1) * std::size_t(stride); }
        double *row(std::int32_t r) { return values.data() + std::size_t(r - 1) * std::size_t(stride); }
    };
    void copyRow(const Rows &from, std::int32_t r, StepMatrix &out) const;
    void replayRow(std::int32_t i, std::int32_t count, double *row, long double *multipliers) const;

    std::vector<Step> steps_;
    std::vector<std::pair<std::size_t, std::string>> messages_; // at most two: a pass's and a back pass's
    std::int32_t n_ = -1;
    Rows read_, base_, eliminated_, normalised_;
    std::vector<double> solution_; // x_1 .. x_n as the back pass left them
    bool back_ = false;
    bool pivoting_ = false; // base_ is the matrix as read; every step keeps its value
    mutable std::int32_t cachedRow_ = 0;
    mutable std::vector<long double> cachedMultipliers_;
};

} // namespace gauss

#endif // GAUSS_SOLVER_STEPHISTORY_H
