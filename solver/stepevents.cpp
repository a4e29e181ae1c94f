/*
 * Turns each event of a pass into one Step and hands it to take() with n_ as the row count, so
 * matrixRead, reductionStarts or backStarts has to come before the events that lean on it.
 */
#include "solver/stepevents.h"

#include "numbers/errors.h"

namespace gauss {

void StepEvents::matrixRead(std::int32_t n) {
    n_ = n;
    take(Step::read(n), n, {});
}

void StepEvents::zeroDiagonal(std::int32_t k) { take(Step::zeroDiagonal(k), n_, {}); }

// The column count is dropped: take() gets only the number of rows.
void StepEvents::eliminated(std::int32_t i, std::int32_t k, long double m, std::int32_t) {
    take(Step::eliminate(i, k, m), n_, {});
}

void StepEvents::exchanged(std::int32_t k, std::int32_t i) { take(Step::exchange(k, i), n_, {}); }

void StepEvents::normalised(std::int32_t k, double d, std::int32_t) { take(Step::normalise(k, d), n_, {}); }

void StepEvents::backTerm(std::int32_t i, std::int32_t k) { take(Step::backTerm(i, k), n_, {}); }

void StepEvents::solved(std::int32_t i) { take(Step::solved(i), n_, {}); }

void StepEvents::failed(const Exception &failure, const FailurePlace &place) {
    // A cell that failed to read leaves a half-read matrix: not worth a look.
    const std::int32_t rows = place.stage == PassStage::Read || place.stage == PassStage::Size ? 0 : n_;
    take(Step::failure(place), rows, failure.message());
}

} // namespace gauss
