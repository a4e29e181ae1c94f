#include "exact/contradiction.h"

#include "exact/basis.h"
#include "exact/lifting.h"
#include "exact/prime.h"

#include <flint/nmod_vec.h>
#include <flint/ulong_extras.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace gauss::exact {

namespace {

// The first row (from 0) at which rows 0..k of [A | b] have no common
// solution modulo p, or -1 when all have one: each row is reduced by the
// rows kept so far, each with a leading 1 that the rows kept after it do not
// have in its column; a row left with nothing but its right-hand side
// contradicts the rows above it.
slong firstContradictionModP(const fmpz_mat_t augmented, mp_limb_t p, const Control &control) {
    const slong n = augmented->r, width = augmented->c;
    ModMatrix reduced(n, width, p);
    fmpz_mat_get_nmod_mat(reduced.get(), augmented);
    nmod_mat_struct *m = reduced.get();
    const nmod_t mod = m->mod;
    std::vector<std::pair<slong, slong>> kept; // (row, its leading column)
    for (slong k = 0; k < n; ++k) {
        control.check();
        mp_limb_t *row = m->rows[k];
        for (const auto &[keptRow, lead] : kept) {
            if (row[lead] == 0) continue;
            _nmod_vec_scalar_addmul_nmod(row + lead, m->rows[keptRow] + lead, width - lead, nmod_neg(row[lead], mod),
                                         mod);
        }
        slong lead = 0;
        while (lead < width && row[lead] == 0) ++lead;
        if (lead == width) continue;
        if (lead == width - 1) return k;
        _nmod_vec_scalar_mul_nmod(row + lead, row + lead, width - lead, n_invmod(row[lead], mod.n), mod);
        kept.emplace_back(k, lead);
    }
    return -1;
}

// Numerators and their common denominator of a rational column.
struct IntegerColumn {
    IntegerMatrix numerators;
    IntegerVector denominator{1};
};
IntegerColumn integerColumn(const fmpq_mat_t x) {
    IntegerColumn out{IntegerMatrix(x->r, 1)};
    fmpq_mat_get_fmpz_mat_colwise(out.numerators.get(), out.denominator.get(), x);
    return out;
}

// Whether rows 0..k-1 of [A | b] have a common solution and rows 0..k have
// none, shown exactly: a solution of the former, and a combination of them
// that makes row k's coefficients but not its right-hand side. Both come
// from a basis found modulo a prime; false when that basis was not one over
// the rationals.
bool contradictsFirstAt(const fmpz_mat_t augmented, slong k, const Control &control, int from, int to) {
    const slong n = augmented->r;
    std::vector<slong> rows, cols;
    if (k > 0) {
        const IntegerMatrixWindow above(augmented, 0, 0, k, n);
        basisModP(above.get(), randomPrime(), rows, cols, control);
    }
    const slong r = slong(rows.size());
    Integer sum, target;
    if (r == 0) {
        // No basis: rows 0..k-1 must hold zeros on the right, row k only there.
        for (slong i = 0; i < k; ++i)
            if (!fmpz_is_zero(fmpz_mat_entry(augmented, i, n))) return false;
        for (slong c = 0; c < n; ++c)
            if (!fmpz_is_zero(fmpz_mat_entry(augmented, k, c))) return false;
        return !fmpz_is_zero(fmpz_mat_entry(augmented, k, n));
    }
    IntegerMatrix minor(r, r), transposed(r, r), b(r, 1), coefficients(r, 1);
    for (slong i = 0; i < r; ++i) {
        for (slong j = 0; j < r; ++j) {
            fmpz_set(minor.at(i, j), fmpz_mat_entry(augmented, rows[std::size_t(i)], cols[std::size_t(j)]));
            fmpz_set(transposed.at(j, i), minor.at(i, j));
        }
        fmpz_set(b.at(i, 0), fmpz_mat_entry(augmented, rows[std::size_t(i)], n));
        fmpz_set(coefficients.at(i, 0), fmpz_mat_entry(augmented, k, cols[std::size_t(i)]));
    }
    // x_C = M^-1·b_R and 0 elsewhere solves every row above k.
    RationalMatrix x(r, 1);
    solveNonsingular(x.get(), minor.get(), b.get(), control, from, (from + to) / 2);
    IntegerColumn solution = integerColumn(x.get());
    for (slong i = 0; i < k; ++i) {
        control.check();
        fmpz_zero(sum.get());
        for (slong j = 0; j < r; ++j)
            fmpz_addmul(sum.get(), fmpz_mat_entry(augmented, i, cols[std::size_t(j)]), solution.numerators.at(j, 0));
        fmpz_mul(target.get(), solution.denominator.at(0), fmpz_mat_entry(augmented, i, n));
        if (!fmpz_equal(sum.get(), target.get())) return false;
    }
    // y^T·M = row k on C; y^T·A_R must then be row k everywhere, y^T·b_R not b_k.
    RationalMatrix y(r, 1);
    solveNonsingular(y.get(), transposed.get(), coefficients.get(), control, (from + to) / 2, to);
    IntegerColumn combination = integerColumn(y.get());
    for (slong c = 0; c <= n; ++c) {
        if ((c & 15) == 0) control.check();
        fmpz_zero(sum.get());
        for (slong i = 0; i < r; ++i)
            fmpz_addmul(sum.get(), fmpz_mat_entry(augmented, rows[std::size_t(i)], c), combination.numerators.at(i, 0));
        fmpz_mul(target.get(), combination.denominator.at(0), fmpz_mat_entry(augmented, k, c));
        if (fmpz_equal(sum.get(), target.get()) != (c < n)) return false;
    }
    return true;
}

} // namespace

int firstContradiction(const fmpz_mat_t augmented, const Control &control) {
    for (;;) {
        const slong k = firstContradictionModP(augmented, randomPrime(), control);
        if (k >= 0 && contradictsFirstAt(augmented, k, control, 600, 980)) return int(k + 1);
    }
}

} // namespace gauss::exact
