// What a forward pass keeps for showing its steps afterwards: the matrices a
// replay starts from (StepHistory works the steps out of them).
#ifndef GAUSS_SOLVER_PASSCAPTURE_H
#define GAUSS_SOLVER_PASSCAPTURE_H

#include "solver/steps.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gauss {

class StepHistory;

// Listens to a forward pass for what a replay needs: the matrix as read, the
// zero-diagonal warnings, the matrix and n the reduction started from, the
// matrix the elimination left, and a failure before the normalisation.
// Costs two copies of the matrix per pass;
// final, so that a pass it listens to calls the events it leaves empty
// without a virtual call (the window's forward pass runs with it).
class PassCapture final : public StepListener {
public:
    // Empties the capture for another pass, keeping its storage.
    void clear();

    void matrixRead(std::int32_t n) override;
    void zeroDiagonal(std::int32_t k) override { zeros_.push_back(k); }
    void reductionStarts(std::int32_t n) override;
    void eliminationEnds(std::int32_t n) override;
    void failed(const Exception &failure, const FailurePlace &place) override;

    // Whether the reduction started; if not, failure() says why.
    bool reduced() const noexcept { return reduced_; }
    bool hasFailure() const noexcept { return hasFailure_; }
    const std::string &failureMessage() const noexcept { return message_; }
    const FailurePlace &failurePlace() const noexcept { return place_; }
    std::int32_t n() const noexcept { return n_; }

private:
    friend class StepHistory;
    std::int32_t readN_ = -1;
    std::vector<double> read_; // readN_ x (readN_ + 1)
    std::vector<std::int32_t> zeros_;
    std::int32_t n_ = -1;
    bool reduced_ = false;
    bool baseIsRead_ = false;  // no box was shown: base_ would be read_
    std::vector<double> base_; // n_ x (n_ + 1)
    std::vector<double> eliminated_;       // n_ x (n_ + 1), once the elimination ended or failed
    bool eliminationEnded_ = false;
    bool hasFailure_ = false;
    std::string message_;
    FailurePlace place_;
};

} // namespace gauss

#endif // GAUSS_SOLVER_PASSCAPTURE_H
