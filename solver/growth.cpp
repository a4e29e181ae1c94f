/*
 * Keeps two maxima over a pass's coefficient columns, one fixed when the reduction starts, the
 * other raised after each elimination step, and divides them on request.
 */
#include "solver/growth.h"

#include "solver/rowops.h"
#include "solver/state.h"

#include <cmath>

namespace gauss {

void GrowthMeter::reductionStarts(std::int32_t n) {
    n_ = n;
    started_ = true;
    read_ = 0.0;
    for (std::int32_t r = 1; r <= n; ++r) read_ = std::fmax(read_, detail::largestMagnitude(a_.row(r), n));
    met_ = read_;
}

// The step rewrote row i alone, so rescanning it is enough.
void GrowthMeter::eliminated(std::int32_t i, std::int32_t, long double, std::int32_t) {
    met_ = std::fmax(met_, detail::largestMagnitude(a_.row(i), n_));
}

std::optional<double> GrowthMeter::growth() const noexcept {
    if (!started_ || read_ == 0.0) return std::nullopt;
    return met_ / read_;
}

} // namespace gauss
