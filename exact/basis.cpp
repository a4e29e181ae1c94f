/*
 * Finds independent rows by an LU factorization modulo a prime, then tests over the integers
 * whether the remaining rows are combinations of them. The rows and columns from the first step
 * choose the minor that the second step solves with, so they must be passed on together. A rank
 * modulo p never exceeds the rational rank, so only allOfA staying true shows that the two agree.
 */
#include "exact/basis.h"

#include "exact/lifting.h"

#include <algorithm>
#include <cstddef>

namespace gauss::exact {

void basisModP(const fmpz_mat_t a, mp_limb_t p, std::vector<slong> &rows, std::vector<slong> &cols,
               const Control &control) {
    ModMatrix reduced(a->r, a->c, p);
    fmpz_mat_get_nmod_mat(reduced.get(), a);
    Permutation order(a->r);
    control.check();
    // The last argument 0 lets the factorization run on through a rank-deficient matrix, which is
    // the usual case here, instead of giving up and returning 0.
    const slong rank = nmod_mat_lu(order.get(), reduced.get(), 0);
    rows.clear();
    cols.clear();
    for (slong i = 0; i < rank; ++i) {
        // U's row i starts at column i; L fills the columns before it.
        slong c = i;
        while (nmod_mat_entry(reduced.get(), i, c) == 0) ++c;
        // The permutation leads back to the row's index in a. For rows (0, 0) and (0, 3) with p =
        // 5 the result is row 1 and column 1.
        rows.push_back(order[i]);
        cols.push_back(c);
    }
}

Combination combinations(const fmpz_mat_t augmented, slong n, const std::vector<slong> &rows,
                         const std::vector<slong> &cols, const Control &control, int from, int to) {
    const slong r = slong(rows.size());
    std::vector<slong> others;
    for (slong i = 0; i < n; ++i)
        if (std::find(rows.begin(), rows.end(), i) == rows.end()) others.push_back(i);
    const slong m = slong(others.size());
    Combination out;
    if (m == 0) return out;
    if (r == 0) {
        // No basis: every row must be zero.
        for (slong i = 0; i < n; ++i)
            for (slong c = 0; c < augmented->c; ++c)
                if (!fmpz_is_zero(fmpz_mat_entry(augmented, i, c))) (c < n ? out.allOfA : out.allOfB) = false;
        return out;
    }
    // The minor is stored transposed, entry (j, k) coming from basis row k, so that each column of
    // y holds one other row's coefficients.
    IntegerMatrix minor(r, r), rhs(r, m);
    for (slong j = 0; j < r; ++j) {
        for (slong k = 0; k < r; ++k)
            fmpz_set(minor.at(j, k), fmpz_mat_entry(augmented, rows[std::size_t(k)], cols[std::size_t(j)]));
        for (slong t = 0; t < m; ++t)
            fmpz_set(rhs.at(j, t), fmpz_mat_entry(augmented, others[std::size_t(t)], cols[std::size_t(j)]));
    }
    RationalMatrix y(r, m);
    solveNonsingular(y.get(), minor.get(), rhs.get(), control, from, to);
    // Column t of y is numerators[., t] / denominators[t].
    IntegerMatrix numerators(r, m);
    IntegerVector denominators(m);
    fmpq_mat_get_fmpz_mat_colwise(numerators.get(), denominators.get(), y.get());
    Integer sum, target;
    for (slong t = 0; t < m; ++t) {
        control.check();
        for (slong c = 0; c < augmented->c; ++c) {
            fmpz_zero(sum.get());
            for (slong k = 0; k < r; ++k)
                fmpz_addmul(sum.get(), numerators.at(k, t), fmpz_mat_entry(augmented, rows[std::size_t(k)], c));
            // Multiplying by the common denominator keeps the comparison in integers. With basis
            // row (2, 4) and other row (3, 6), y is 3/2, and in the second column 3·4 equals 2·6.
            fmpz_mul(target.get(), denominators.at(t), fmpz_mat_entry(augmented, others[std::size_t(t)], c));
            if (fmpz_equal(sum.get(), target.get())) continue;
            if (c < n) out.allOfA = false;
            else out.allOfB = false;
        }
    }
    return out;
}

} // namespace gauss::exact
