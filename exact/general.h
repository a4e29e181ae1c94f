// The general solution of a consistent system with infinitely many solutions.
#ifndef GAUSS_EXACT_GENERAL_H
#define GAUSS_EXACT_GENERAL_H

#include "exact/control.h"
#include "exact/flint.h"

#include <vector>

namespace gauss::exact {

// Every solution is x_i = general[i][0] + general[i][1]·t1 + …, the
// parameters standing for the columns (from 0) in `parameters`.
struct GeneralSolution {
    std::vector<int> parameters;
    std::vector<std::vector<Rational>> general;
};

// The general solution of a consistent system of rank `rank` < n. With R a
// basis of the rows and C of the columns found modulo a prime, the minor
// M = A[R, C] not singular, every solution has x_C = M^-1·(b_R - A[R, F]·x_F)
// for the other columns F: the rows of M^-1·[A_R | b_R] are those of the
// reduced row echelon form when C holds each column that is not a
// combination of those left of it, which is so exactly when no column of F
// takes a column of C to its right. A prime that chose other columns is
// replaced.
void generalSolution(const fmpz_mat_t augmented, slong n, slong rank, const Control &control, GeneralSolution &out);

} // namespace gauss::exact

#endif // GAUSS_EXACT_GENERAL_H
