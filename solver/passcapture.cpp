#include "solver/passcapture.h"

#include "numbers/errors.h"
#include "solver/state.h"

#include <algorithm>
#include <cstddef>

namespace gauss {

namespace {

// Rows 1 to n, columns 1 to n + 1 of WorkMatrix, row after row, into rows,
// whose storage is kept from pass to pass.
void copyWorkRows(std::int32_t n, std::vector<double> &rows) {
    rows.resize(n < 1 ? 0 : std::size_t(n) * std::size_t(n + 1));
    for (std::int32_t r = 1; r <= n; ++r)
        std::copy_n(WorkMatrix.row(r), n + 1, rows.begin() + std::ptrdiff_t(r - 1) * (n + 1));
}

} // namespace

void PassCapture::clear() {
    readN_ = -1;
    zeros_.clear();
    n_ = -1;
    reduced_ = false;
    baseIsRead_ = false;
    eliminationEnded_ = false;
    hasFailure_ = false;
    message_.clear();
    place_ = FailurePlace{};
}

void PassCapture::matrixRead(std::int32_t n) {
    readN_ = n;
    copyWorkRows(n, read_);
}

void PassCapture::reductionStarts(std::int32_t n) {
    n_ = n;
    reduced_ = true;
    // Without a warning no other command can have run since reading.
    baseIsRead_ = zeros_.empty() && n == readN_;
    if (!baseIsRead_) copyWorkRows(n, base_);
}

void PassCapture::eliminationEnds(std::int32_t n) {
    copyWorkRows(n, eliminated_);
    eliminationEnded_ = true;
}

void PassCapture::failed(const Exception &failure, const FailurePlace &place) {
    // A failure in the normalisation is replayed with it; the ones before
    // it have to be kept.
    if (eliminationEnded_) return;
    if (reduced()) {
        copyWorkRows(n_, eliminated_);
        eliminationEnded_ = true;
    }
    hasFailure_ = true;
    message_ = failure.message();
    place_ = place;
}

} // namespace gauss
