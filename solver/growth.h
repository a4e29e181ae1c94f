// The growth factor of a pass: the largest |element| of the coefficient
// columns met during the elimination over the largest read. Measured from a
// pass's events, so it serves the described pass and the pivoting pass alike.
#ifndef GAUSS_SOLVER_GROWTH_H
#define GAUSS_SOLVER_GROWTH_H

#include "solver/steps.h"

#include <cstdint>
#include <optional>

namespace gauss {

class Matrix;

// Listens to a pass running on a (WorkMatrix for Button3Click, the pass's own
// matrix for pivotSolve). Only columns 1 to n count: the right-hand side is no
// part of the matrix whose growth tells how much precision the pivots keep.
// Reads row i after every elimination step: of the order of n per step.
class GrowthMeter : public StepListener {
public:
    explicit GrowthMeter(const Matrix &a) : a_(a) {}

    void reductionStarts(std::int32_t n) override;
    void eliminated(std::int32_t i, std::int32_t k, long double m, std::int32_t columns) override;

    // The largest |element| of the matrix the elimination started from, and
    // the largest met since, that one included.
    double largestRead() const noexcept { return read_; }
    double largestMet() const noexcept { return met_; }
    // largestMet() / largestRead(); none before the reduction started or when
    // every element read is zero.
    std::optional<double> growth() const noexcept;

private:
    const Matrix &a_;
    std::int32_t n_ = 0;
    bool started_ = false;
    double read_ = 0.0;
    double met_ = 0.0;
};

} // namespace gauss

#endif // GAUSS_SOLVER_GROWTH_H
