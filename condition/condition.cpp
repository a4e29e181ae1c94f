#include "condition/condition.h"

#include "numbers/numlayout.h"
#include "solver/state.h"

#include <lapacke.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace gauss {

namespace {

constexpr const char *kConditionLead = "Число обусловленности (∞-норма): ";
constexpr const char *kSingularText = "Матрица вырождена: число обусловленности бесконечно";
constexpr double kLargest = std::numeric_limits<double>::max();
// log10 of the largest double, rounded down: the fewest digits a κ beyond it costs.
constexpr int kBeyondDigits = 308;

// Three significant digits of a positive finite value as ±0.d × 10^exponent:
// the C library's correctly rounded scientific form, taken apart.
struct Significant {
    std::string digits; // without trailing zeros
    int exponent;
};

Significant threeDigits(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 2);
    if (error != std::errc()) throw std::logic_error("conditionText: no room for the digits");
    // "d.dde±x"
    std::string digits{text[0], text[2], text[3]};
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;
    std::from_chars(text + 5 + (text[5] == '+' ? 1 : 0), end, exponent);
    return {digits, exponent + 1};
}

} // namespace

ConditionEstimate estimateCondition(const Matrix &a, std::int32_t n) {
    if (n < 0 || n > kMaxVarCount) throw std::invalid_argument("estimateCondition: n out of range");
    if (n == 0) return {};
    // The rows of A, read as columns, are Aᵀ in LAPACK's column order, and
    // κ∞(A) = κ1(Aᵀ): the estimate needs no transposition.
    std::vector<double> at(std::size_t(n) * std::size_t(n));
    for (std::int32_t r = 1; r <= n; ++r)
        for (std::int32_t c = 1; c <= n; ++c) at[std::size_t(r - 1) * std::size_t(n) + std::size_t(c - 1)] = a(r, c);
    double norm = LAPACKE_dlange(LAPACK_COL_MAJOR, '1', n, n, at.data(), n);
    if (std::isinf(norm)) {
        // A row sum beyond the largest double. κ does not change with the
        // scale, and a power of two scales exactly: brought to 1 at most, no
        // row sum overflows. Only then, as scaling down may take small
        // elements and products below the smallest double.
        int exponent = 0;
        std::frexp(LAPACKE_dlange(LAPACK_COL_MAJOR, 'M', n, n, at.data(), n), &exponent);
        for (double &element : at) element = std::ldexp(element, -exponent);
        norm = LAPACKE_dlange(LAPACK_COL_MAJOR, '1', n, n, at.data(), n);
    }
    std::vector<lapack_int> pivots(static_cast<std::size_t>(n));
    const lapack_int factored = LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, at.data(), n, pivots.data());
    if (factored < 0) throw std::logic_error("estimateCondition: dgetrf refused its arguments");
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (factored > 0) return {infinity, true};
    double reciprocal = 0.0;
    if (LAPACKE_dgecon(LAPACK_COL_MAJOR, '1', n, at.data(), n, norm, &reciprocal) != 0)
        throw std::logic_error("estimateCondition: dgecon refused its arguments");
    // No zero pivot, but 1/κ below the smallest double: κ beyond the largest.
    if (!(reciprocal > 0.0)) return {infinity, false};
    return {1.0 / reciprocal, false};
}

std::optional<int> lostDigits(const ConditionEstimate &estimate) {
    if (estimate.singular) return std::nullopt;
    if (std::isinf(estimate.kappa)) return kBeyondDigits;
    const double digits = std::round(std::log10(estimate.kappa));
    return digits > 0.0 ? int(digits) : 0;
}

std::string conditionText(const ConditionEstimate &estimate, char separator) {
    if (estimate.singular) return kSingularText;
    if (std::isinf(estimate.kappa))
        return kConditionLead + std::string("больше ") + significantText(kLargest, separator);
    return kConditionLead + std::string("≈ ") + significantText(estimate.kappa, separator);
}

std::string significantText(double value, char separator) {
    if (!(value > 0.0) || !std::isfinite(value))
        throw std::invalid_argument("significantText: not a positive finite value");
    const Significant digits = threeDigits(value);
    if (digits.exponent >= -2 && digits.exponent <= 3)
        return layOutNumber(false, digits.digits, digits.exponent, separator);
    std::string text(1, digits.digits[0]);
    if (digits.digits.size() > 1) {
        text += separator;
        text.append(digits.digits, 1);
    }
    text += 'E';
    text += std::to_string(digits.exponent - 1);
    return text;
}

std::string lostDigitsText(const ConditionEstimate &estimate) {
    const std::optional<int> digits = lostDigits(estimate);
    if (!digits) return {};
    if (std::isinf(estimate.kappa)) return "Может быть потеряно цифр: не меньше " + std::to_string(*digits);
    return "Может быть потеряно цифр: ≈ " + std::to_string(*digits);
}

} // namespace gauss
