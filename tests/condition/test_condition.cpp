// The condition number estimate against κ∞ worked out exactly (FLINT: the
// exact inverse of the very doubles the estimate reads), and its texts.
#include "condition/condition.h"
#include "solver/state.h"

#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace gauss {
namespace {

std::unique_ptr<Matrix> hilbert(std::int32_t n) {
    auto a = std::make_unique<Matrix>();
    for (std::int32_t r = 1; r <= n; ++r)
        for (std::int32_t c = 1; c <= n; ++c) (*a)(r, c) = 1.0 / double(r + c - 1);
    return a;
}

// The exact rational a double stands for.
void setExactly(fmpq_t q, double value) {
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent); // value = fraction * 2^exponent
    // The 53 significant bits as a whole number, then the power of two.
    fmpz_set_d(fmpq_numref(q), std::ldexp(fraction, 53));
    fmpz_one(fmpq_denref(q));
    if (exponent - 53 >= 0) fmpq_mul_2exp(q, q, flint_bitcnt_t(exponent - 53));
    else fmpq_div_2exp(q, q, flint_bitcnt_t(53 - exponent));
}

// Largest row sum of |entries|.
double infinityNorm(const fmpq_mat_t m) {
    fmpq_t sum, magnitude, largest;
    fmpq_init(sum);
    fmpq_init(magnitude);
    fmpq_init(largest);
    for (slong r = 0; r < fmpq_mat_nrows(m); ++r) {
        fmpq_zero(sum);
        for (slong c = 0; c < fmpq_mat_ncols(m); ++c) {
            fmpq_abs(magnitude, fmpq_mat_entry(m, r, c));
            fmpq_add(sum, sum, magnitude);
        }
        if (fmpq_cmp(sum, largest) > 0) fmpq_set(largest, sum);
    }
    const double value = fmpq_get_d(largest);
    fmpq_clear(sum);
    fmpq_clear(magnitude);
    fmpq_clear(largest);
    return value;
}

// κ∞ of the top-left n x n block of a, exactly, rounded at the end; 0 when singular.
double exactCondition(const Matrix &a, std::int32_t n) {
    fmpq_mat_t m, inverse;
    fmpq_mat_init(m, n, n);
    fmpq_mat_init(inverse, n, n);
    for (std::int32_t r = 0; r < n; ++r)
        for (std::int32_t c = 0; c < n; ++c) setExactly(fmpq_mat_entry(m, r, c), a(r + 1, c + 1));
    double kappa = 0.0;
    if (fmpq_mat_inv(inverse, m)) kappa = infinityNorm(m) * infinityNorm(inverse);
    fmpq_mat_clear(m);
    fmpq_mat_clear(inverse);
    return kappa;
}

TEST(Condition, HilbertWithinAFactorOfThreeOfExact) {
    // Published κ∞ of the exact Hilbert matrices, where rounding its entries
    // to doubles changes little: the reference itself is checked on them.
    const double published[] = {0, 0, 0, 0, 28375, 943656, 2.907e7, 9.852e8, 3.387e10};
    for (std::int32_t n = 4; n <= 12; ++n) {
        const auto a = hilbert(n);
        const double exact = exactCondition(*a, n);
        if (n <= 8) {
            EXPECT_NEAR(exact / published[n], 1.0, 1e-3) << "n = " << n;
        }
        const ConditionEstimate estimate = estimateCondition(*a, n);
        ASSERT_FALSE(estimate.singular) << "n = " << n;
        EXPECT_GE(estimate.kappa, exact / 3) << "n = " << n;
        EXPECT_LE(estimate.kappa, exact * 3) << "n = " << n;
        EXPECT_EQ(lostDigits(estimate), int(std::round(std::log10(estimate.kappa)))) << "n = " << n;
    }
}

TEST(Condition, SingularAndSmallMatrices) {
    auto a = std::make_unique<Matrix>();
    // Rows 1 and 3 equal: an exact zero pivot.
    const double rows[3][3] = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) (*a)(r + 1, c + 1) = rows[r][c];
    const ConditionEstimate singular = estimateCondition(*a, 3);
    EXPECT_TRUE(singular.singular);
    EXPECT_TRUE(std::isinf(singular.kappa));
    EXPECT_EQ(conditionText(singular, ','), "Матрица вырождена: число обусловленности бесконечно");
    EXPECT_EQ(lostDigits(singular), std::nullopt);
    EXPECT_EQ(lostDigitsText(singular), "");

    (*a)(1, 1) = -7.5;
    const ConditionEstimate one = estimateCondition(*a, 1);
    EXPECT_FALSE(one.singular);
    EXPECT_EQ(one.kappa, 1.0);
    EXPECT_EQ(conditionText(one, ','), "Число обусловленности (∞-норма): ≈ 1");
    EXPECT_EQ(lostDigitsText(one), "Может быть потеряно цифр: ≈ 0");

    (*a)(1, 1) = 0.0;
    EXPECT_TRUE(estimateCondition(*a, 1).singular);
    EXPECT_EQ(estimateCondition(*a, 0).kappa, 1.0);
}

// κ beyond the largest double is no singular matrix: 1E300 above the
// diagonal of a unit triangle makes κ∞ about 1E600.
TEST(Condition, BeyondTheLargestDoubleIsNotSingular) {
    auto a = std::make_unique<Matrix>();
    (*a)(1, 1) = 1.0;
    (*a)(1, 2) = 1e300;
    (*a)(2, 2) = 1.0;
    const ConditionEstimate huge = estimateCondition(*a, 2);
    EXPECT_FALSE(huge.singular);
    EXPECT_TRUE(std::isinf(huge.kappa));
    EXPECT_EQ(conditionText(huge, ','), "Число обусловленности (∞-норма): больше 1,8E308");
    EXPECT_EQ(lostDigits(huge), 308);
    EXPECT_EQ(lostDigitsText(huge), "Может быть потеряно цифр: не меньше 308");

    // Rows whose sums pass the largest double, of a matrix with κ∞ = 4.
    (*a)(1, 1) = 1e308;
    (*a)(1, 2) = 1e308;
    (*a)(2, 1) = -1e308;
    (*a)(2, 2) = 1e308;
    const ConditionEstimate large = estimateCondition(*a, 2);
    EXPECT_FALSE(large.singular);
    EXPECT_NEAR(large.kappa, 2.0, 1e-12);
}

TEST(Condition, Texts) {
    struct Case {
        double kappa;
        char separator;
        const char *number;
        int lost;
    } cases[] = {
        {4.8249e10, ',', "4,82E10", 11},
        {4.8251e10, '.', "4.83E10", 11},
        {9.996e10, ',', "1E11", 11}, // rounding carries into the exponent
        {1234.5, ',', "1,23E3", 3},  // from 1000 on, an exponent
        {999.4, ',', "999", 3},
        {15.44, ',', "15,4", 1},
        {3.0, '.', "3", 0},
        {0.9996, ',', "1", 0},
        {2.5e300, ',', "2,5E300", 300},
    };
    for (const Case &c : cases) {
        const ConditionEstimate estimate{c.kappa, false};
        EXPECT_EQ(conditionText(estimate, c.separator), std::string("Число обусловленности (∞-норма): ≈ ") + c.number)
            << c.kappa;
        EXPECT_EQ(lostDigitsText(estimate), "Может быть потеряно цифр: ≈ " + std::to_string(c.lost)) << c.kappa;
    }
}

} // namespace
} // namespace gauss
