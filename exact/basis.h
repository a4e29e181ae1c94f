// A basis of the rows modulo a prime, and the other rows shown exactly to be
// its combinations: the ranks.
#ifndef GAUSS_EXACT_BASIS_H
#define GAUSS_EXACT_BASIS_H

#include "exact/control.h"
#include "exact/flint.h"

#include <vector>

namespace gauss::exact {

// Rows of a (from 0) independent modulo p, hence over the rationals, and
// columns on which their minor is not singular, from FLINT's LU: PA = LU with
// L's first r columns unit lower triangular and U in row echelon form with r
// non-zero rows, so the first r rows of PA span U's rows and their minor on
// U's pivot columns is L's leading block times a triangle without a zero.
void basisModP(const fmpz_mat_t a, mp_limb_t p, std::vector<slong> &rows, std::vector<slong> &cols,
               const Control &control);

// Solves y^T · a[rows, cols] = a[others, cols] for every other row (the
// minor is not singular) and returns, per other row, whether y^T · a[rows, c]
// equals a[other, c] for every column c < limit, and separately for the
// column `limit` itself when it exists: which rows the basis rows make
// exactly, without and with the right-hand side.
struct Combination {
    bool allOfA = true;  // every other row of A is a combination of the basis rows
    bool allOfB = true;  // ... with the right-hand side too
};
Combination combinations(const fmpz_mat_t augmented, slong n, const std::vector<slong> &rows,
                         const std::vector<slong> &cols, const Control &control, int from, int to);

} // namespace gauss::exact

#endif // GAUSS_EXACT_BASIS_H
