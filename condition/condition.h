// How far a system's coefficient matrix is from singular: its condition
// number in the ∞-norm, as LAPACK estimates it, and the decimal digits of the
// data a solution may lose to it (about log10 of it).
#ifndef GAUSS_CONDITION_CONDITION_H
#define GAUSS_CONDITION_CONDITION_H

#include <cstdint>
#include <optional>
#include <string>

namespace gauss {

class Matrix;

struct ConditionEstimate {
    // κ∞ = ‖A‖∞ ‖A⁻¹‖∞, estimated; +∞ when singular, and when not singular
    // but beyond the largest double.
    double kappa = 1.0;
    bool singular = false;
};

// Estimates κ∞ of rows 1 to n, columns 1 to n of a (LU by dgetrf, then
// dgecon). Singular when the LU meets an exact zero pivot or the estimate of
// 1/κ is zero. n from 0 to 254; n = 0 gives κ = 1.
ConditionEstimate estimateCondition(const Matrix &a, std::int32_t n);

// The decimal digits κ may cost a solution: log10 κ rounded, never below
// 0; none when singular; 308 for a κ beyond the largest double.
std::optional<int> lostDigits(const ConditionEstimate &estimate);

// "Число обусловленности (∞-норма): ≈ 4,82E10": κ to three significant
// digits with separator, plain from 0,001 up to 999 and with the E of
// RealToText's exponent format beyond; "больше 1,8E308" beyond the largest
// double; for a singular matrix a text saying so.
std::string conditionText(const ConditionEstimate &estimate, char separator);

// "Может быть потеряно цифр: ≈ 11" ("не меньше 308" beyond the largest
// double); empty when singular, where conditionText says it all.
std::string lostDigitsText(const ConditionEstimate &estimate);

// A positive finite value as conditionText writes κ: "4,82E10", "15,4", "1".
std::string significantText(double value, char separator);

} // namespace gauss

#endif // GAUSS_CONDITION_CONDITION_H
