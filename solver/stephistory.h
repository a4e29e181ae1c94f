// The steps of the last passes, for showing them afterwards: a forward pass
// keeps only the matrix it read (PassCapture); the steps themselves come from
// running the same reduction again on a copy (StepHistory), and the matrix
// after any step is put together from that replay, exactly as the pass had it.
#ifndef GAUSS_SOLVER_STEPHISTORY_H
#define GAUSS_SOLVER_STEPHISTORY_H

#include "solver/passcapture.h"
#include "solver/step.h"
#include "solver/stepevents.h"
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
