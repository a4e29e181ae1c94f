// A pass's events turned into Steps as they come.
#ifndef GAUSS_SOLVER_STEPEVENTS_H
#define GAUSS_SOLVER_STEPEVENTS_H

#include "solver/step.h"
#include "solver/steps.h"

#include <cstdint>
#include <string_view>

namespace gauss {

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

} // namespace gauss

#endif // GAUSS_SOLVER_STEPEVENTS_H
