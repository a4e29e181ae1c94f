// Where elimination without row exchange meets a zero pivot: found modulo a
// prime, proved exactly, and the exchanges that avoid it.
#ifndef GAUSS_EXACT_ZEROPIVOT_H
#define GAUSS_EXACT_ZEROPIVOT_H

#include "exact/control.h"
#include "exact/flint.h"

#include <utility>
#include <vector>

namespace gauss::exact {

// Returns the first k (from 1) at which elimination without row exchange
// modulo p meets a zero pivot, 0 when none does. Written out, as FLINT has
// no elimination without exchanges: its LU exchanges rows where this stops,
// and says only which rows it took in the end, not where the given order
// first failed (a column without any pivot below looks the same as none).
int firstZeroPivotModP(nmod_mat_t m, const Control &control);

// Whether the pivot of row k (from 1) is exactly zero in elimination without
// row exchange, given that the leading minor of order k - 1 is not
// singular: the pivot is a(k,k) less y·a(1..k-1, k), where y^T times that
// minor is row k's first k - 1 entries.
bool pivotIsZero(const fmpz_mat_t a, slong k, const Control &control, int from, int to);

// Row exchanges, in order and from 1, after which elimination modulo p meets
// no zero pivot; false when the matrix is singular modulo p. FLINT's LU
// (PA = LU) takes as each pivot the first row at or below holding a non-zero
// entry in its column, as one would by hand; its final order P is unwound
// into the exchanges that make it, each of row k with a row below.
bool exchangesModP(nmod_mat_t m, std::vector<std::pair<int, int>> &swaps, const Control &control);

} // namespace gauss::exact

#endif // GAUSS_EXACT_ZEROPIVOT_H
