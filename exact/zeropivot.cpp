/*
 * Tests pivots in two arithmetics: the passes modulo a prime work in place and so overwrite the
 * caller's matrix, while pivotIsZero leaves its integer matrix alone and decides over the
 * rationals. A zero residue may come from a non-zero multiple of the prime, so only the rational
 * answer is proof. Rows are counted from 0 inside and from 1 at the interfaces.
 */
#include "exact/zeropivot.h"

#include "exact/lifting.h"

#include <flint/nmod_vec.h>
#include <flint/ulong_extras.h>

#include <cstddef>

namespace gauss::exact {

int firstZeroPivotModP(nmod_mat_t m, const Control &control) {
    const slong n = m->r;
    const nmod_t mod = m->mod;
    for (slong k = 0; k < n; ++k) {
        if ((k & 15) == 0) control.check();
        if (nmod_mat_entry(m, k, k) == 0) return int(k + 1);
        const mp_limb_t inverse = n_invmod(nmod_mat_entry(m, k, k), mod.n);
        for (slong i = k + 1; i < n; ++i) {
            const mp_limb_t entry = nmod_mat_entry(m, i, k);
            if (entry == 0) continue;
            const mp_limb_t factor = nmod_neg(nmod_mul(entry, inverse, mod), mod);
            // Starting at column k clears the entry itself too; the columns to its left are
            // already zero.
            _nmod_vec_scalar_addmul_nmod(m->rows[i] + k, m->rows[k] + k, n - k, factor, mod);
        }
    }
    return 0;
}

bool exchangesModP(nmod_mat_t m, std::vector<std::pair<int, int>> &swaps, const Control &control) {
    const slong n = m->r;
    Permutation order(n);
    control.check();
    // A rank below n leaves swaps as the caller passed it.
    if (nmod_mat_lu(order.get(), m, 1) < n) return false;
    // at[k]: the original row now at k; where[r]: where original row r now is.
    std::vector<slong> at(static_cast<std::size_t>(n)), where(static_cast<std::size_t>(n));
    for (slong i = 0; i < n; ++i) at[std::size_t(i)] = where[std::size_t(i)] = i;
    swaps.clear();
    for (slong k = 0; k < n; ++k) {
        // Places before k are settled, so j is never above k. Order {2, 0, 1} gives (1, 3), then
        // (2, 3).
        const slong j = where[std::size_t(order[k])];
        if (j == k) continue;
        std::swap(at[std::size_t(k)], at[std::size_t(j)]);
        where[std::size_t(at[std::size_t(k)])] = k;
        where[std::size_t(at[std::size_t(j)])] = j;
        swaps.emplace_back(int(k + 1), int(j + 1));
    }
    return true;
}

bool pivotIsZero(const fmpz_mat_t a, slong k, const Control &control, int from, int to) {
    if (k == 1) return fmpz_is_zero(fmpz_mat_entry(a, 0, 0));
    const slong order = k - 1;
    IntegerMatrix minor(order, order), rhs(order, 1);
    for (slong j = 0; j < order; ++j) {
        // Stored transposed: y^T M = r becomes M^T y = r^T, with the unknowns in a column.
        for (slong i = 0; i < order; ++i) fmpz_set(minor.at(j, i), fmpz_mat_entry(a, i, j));
        fmpz_set(rhs.at(j, 0), fmpz_mat_entry(a, k - 1, j));
    }
    RationalMatrix y(order, 1);
    solveNonsingular(y.get(), minor.get(), rhs.get(), control, from, to);
    Rational pivot, term;
    fmpq_set_fmpz_frac(pivot.get(), fmpz_mat_entry(a, k - 1, k - 1), Integer(1).get());
    for (slong j = 0; j < order; ++j) {
        fmpq_mul_fmpz(term.get(), y.at(j, 0), fmpz_mat_entry(a, j, k - 1));
        fmpq_sub(pivot.get(), pivot.get(), term.get());
    }
    return fmpq_is_zero(pivot.get());
}

} // namespace gauss::exact
