// The steps of the two passes, as they happen: what a listener hears while
// Button3Click and Button4Click run. The commands without a listener are the
// same code, so the steps shown can never differ from the digits shown.
#ifndef GAUSS_SOLVER_STEPS_H
#define GAUSS_SOLVER_STEPS_H

#include <cstdint>

namespace gauss {

class Exception;

// The part of a pass a failure stopped.
enum class PassStage : std::uint8_t {
    Size,      // the size checked at a stage's start (n above 254)
    Read,      // a Matr cell (row, column)
    Eliminate, // row i by pivot row k
    Normalise, // row k by its diagonal element
    Back,      // x_i's term with x_k
};

// Where a failure stood. Rows and columns of WorkMatrix, from 1. column is
// the first column the failing step did not store: 1 when it stored nothing.
struct FailurePlace {
    PassStage stage = PassStage::Size;
    std::int32_t row = 0;
    std::int32_t pivot = 0;
    std::int32_t column = 0;
};

// Each event comes after its step has changed WorkMatrix (or the matrix a
// replay runs on), so the listener sees the state the step left.
class StepListener {
public:
    virtual ~StepListener() = default;

    // Forward pass. Rows 1 to n, columns 1 to n + 1, hold the numbers as read.
    virtual void matrixRead(std::int32_t /*n*/) {}
    // A(k, k) as read is zero; comes before the window's box.
    virtual void zeroDiagonal(std::int32_t /*k*/) {}
    // After the warnings, whose boxes may have let other commands run: the
    // matrix the elimination starts from, and the n it works with.
    virtual void reductionStarts(std::int32_t /*n*/) {}
    // The pivoting pass only: rows k and i (i > k) have swapped all their columns.
    virtual void exchanged(std::int32_t /*k*/, std::int32_t /*i*/) {}
    // Row i := row i - m * row k over columns 1 to columns; m as the pass
    // held it, extended.
    virtual void eliminated(std::int32_t /*i*/, std::int32_t /*k*/, long double /*m*/, std::int32_t /*columns*/) {}
    // The elimination is over; the normalisation comes next.
    virtual void eliminationEnds(std::int32_t /*n*/) {}
    // Row k := row k / d over columns 1 to columns.
    virtual void normalised(std::int32_t /*k*/, double /*d*/, std::int32_t /*columns*/) {}

    // Back pass, on the solution column n + 2.
    // Column n + 1 has been copied into column n + 2.
    virtual void backStarts(std::int32_t /*n*/) {}
    // x_i := x_i - A(i, k) * x_k, stored.
    virtual void backTerm(std::int32_t /*i*/, std::int32_t /*k*/) {}
    // x_i is finished; its line has gone to Memo1.
    virtual void solved(std::int32_t /*i*/) {}

    // The pass stops with failure, which leaves the command next.
    virtual void failed(const Exception & /*failure*/, const FailurePlace & /*place*/) {}
};

// Tells every event to two listeners, first to first.
class TeeListener final : public StepListener {
public:
    TeeListener(StepListener &first, StepListener &second) : first_(first), second_(second) {}
    void matrixRead(std::int32_t n) override { first_.matrixRead(n), second_.matrixRead(n); }
    void zeroDiagonal(std::int32_t k) override { first_.zeroDiagonal(k), second_.zeroDiagonal(k); }
    void reductionStarts(std::int32_t n) override { first_.reductionStarts(n), second_.reductionStarts(n); }
    void eliminated(std::int32_t i, std::int32_t k, long double m, std::int32_t columns) override {
        first_.eliminated(i, k, m, columns), second_.eliminated(i, k, m, columns);
    }
    void eliminationEnds(std::int32_t n) override { first_.eliminationEnds(n), second_.eliminationEnds(n); }
    void normalised(std::int32_t k, double d, std::int32_t columns) override {
        first_.normalised(k, d, columns), second_.normalised(k, d, columns);
    }
    void backStarts(std::int32_t n) override { first_.backStarts(n), second_.backStarts(n); }
    void backTerm(std::int32_t i, std::int32_t k) override { first_.backTerm(i, k), second_.backTerm(i, k); }
    void solved(std::int32_t i) override { first_.solved(i), second_.solved(i); }
    void exchanged(std::int32_t k, std::int32_t i) override { first_.exchanged(k, i), second_.exchanged(k, i); }
    void failed(const Exception &failure, const FailurePlace &place) override {
        first_.failed(failure, place), second_.failed(failure, place);
    }

private:
    StepListener &first_;
    StepListener &second_;
};

} // namespace gauss

#endif // GAUSS_SOLVER_STEPS_H
