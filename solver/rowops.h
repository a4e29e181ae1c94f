// The row operations of the passes, written once for the passes and for the
// replay of their steps, so both round alike. Internal to the solver.
#ifndef GAUSS_SOLVER_ROWOPS_H
#define GAUSS_SOLVER_ROWOPS_H

#include <cmath>
#include <cstdint>

namespace gauss::detail {

// target[c] := target[c] - m * source[c] for c below count, each result
// extended and rounded to a double when stored. For rows proven not to overflow.
inline void subtractRow(double *target, const double *source, long double m, std::int32_t count) noexcept {
    for (std::int32_t c = 0; c < count; ++c)
        target[c] = static_cast<double>(target[c] - m * static_cast<long double>(source[c]));
}

// The same, stopping before the first result beyond the largest double.
// Returns that result's index, or count when every result was stored.
inline std::int32_t subtractRowChecked(double *target, const double *source, long double m,
                                       std::int32_t count) noexcept {
    for (std::int32_t c = 0; c < count; ++c) {
        const double rounded = static_cast<double>(target[c] - m * static_cast<long double>(source[c]));
        if (!std::isfinite(rounded)) return c;
        target[c] = rounded;
    }
    return count;
}

// target[c] := target[c] / d for c below count. For rows proven not to overflow.
inline void divideRow(double *target, double d, std::int32_t count) noexcept {
    for (std::int32_t c = 0; c < count; ++c) target[c] = static_cast<double>(target[c] / static_cast<long double>(d));
}

// The same, stopping before the first quotient beyond the largest double.
inline std::int32_t divideRowChecked(double *target, double d, std::int32_t count) noexcept {
    for (std::int32_t c = 0; c < count; ++c) {
        const double rounded = static_cast<double>(target[c] / static_cast<long double>(d));
        if (!std::isfinite(rounded)) return c;
        target[c] = rounded;
    }
    return count;
}

// x - a * y, the back pass's term, extended and rounded to a double.
inline double backTermValue(double x, double a, double y) noexcept {
    return static_cast<double>(x - static_cast<long double>(a) * y);
}

// A result whose bound lies below this cannot round beyond the largest
// double: the bounds carry the extended rounding error of at most 254
// updates, far less than the factor of two kept in hand.
constexpr long double kSafeBound = 0x1p1023L;

// Returns the largest magnitude among the first count elements of a row.
// No NaN ever enters the matrix, so a plain comparison does what fmax would,
// and the loop runs two elements at a time instead of calling the library.
inline long double largestMagnitude(const double *row, std::int32_t count) {
    double largest = 0.0;
    for (std::int32_t c = 0; c < count; ++c) {
        const double magnitude = std::fabs(row[c]);
        largest = magnitude > largest ? magnitude : largest;
    }
    return largest;
}

} // namespace gauss::detail

#endif // GAUSS_SOLVER_ROWOPS_H
