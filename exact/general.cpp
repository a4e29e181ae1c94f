/*
 * Builds the parametric solution from a basis of rows and columns chosen modulo a random prime:
 * the minor they cut out is solved exactly against the free columns and b together, and the result
 * is spread over one row per unknown. The choice is made anew until both its size and its echelon
 * order hold, and out is written only after that.
 */
#include "exact/general.h"

#include "exact/basis.h"
#include "exact/lifting.h"
#include "exact/prime.h"

#include <cstddef>

namespace gauss::exact {

void generalSolution(const fmpz_mat_t augmented, slong n, slong rank, const Control &control, GeneralSolution &out) {
    const IntegerMatrixWindow aWindow(augmented, 0, 0, n, n);
    std::vector<slong> rows, cols, free;
    for (;;) {
        if (rank > 0) {
            basisModP(aWindow.get(), randomPrime(), rows, cols, control);
            if (slong(rows.size()) != rank) continue;
        }
        free.clear();
        // Merging this way needs cols in ascending order: with n = 4 and cols {0, 2}, free becomes
        // {1, 3}. At rank 0, cols is not read and every column is free.
        for (slong c = 0, k = 0; c < n; ++c) {
            if (k < rank && cols[std::size_t(k)] == c) ++k;
            else free.push_back(c);
        }
        const slong f = slong(free.size()), m = f + 1;
        RationalMatrix x(rank, m);
        if (rank > 0) {
            IntegerMatrix minor(rank, rank), rhs(rank, m);
            for (slong i = 0; i < rank; ++i) {
                control.check();
                const slong row = rows[std::size_t(i)];
                for (slong j = 0; j < rank; ++j)
                    fmpz_set(minor.at(i, j), fmpz_mat_entry(augmented, row, cols[std::size_t(j)]));
                for (slong t = 0; t < f; ++t)
                    fmpz_set(rhs.at(i, t), fmpz_mat_entry(augmented, row, free[std::size_t(t)]));
                fmpz_set(rhs.at(i, f), fmpz_mat_entry(augmented, row, n));
            }
            solveNonsingular(x.get(), minor.get(), rhs.get(), control, 600, 980);
        }
        bool echelon = true;
        // For the single row (1 2 | b), choosing column 1 leaves column 0 free with entry 1/2 to
        // its left, so another prime is tried.
        for (slong i = 0; i < rank && echelon; ++i)
            for (slong t = 0; t < f && echelon; ++t)
                echelon = cols[std::size_t(i)] < free[std::size_t(t)] || fmpq_is_zero(x.at(i, t));
        if (!echelon) continue;

        out.parameters.assign(free.begin(), free.end());
        out.general.assign(std::size_t(n), std::vector<Rational>(std::size_t(m)));
        for (slong t = 0; t < f; ++t)
            fmpq_one(out.general[std::size_t(free[std::size_t(t)])][std::size_t(t + 1)].get());
        // Moving the free columns across the equation flips their sign: x1 + 2·x2 = 3 gives x =
        // (2, 3), stored as {3, -2} for x1 and {0, 1} for x2.
        for (slong i = 0; i < rank; ++i) {
            control.check();
            std::vector<Rational> &unknown = out.general[std::size_t(cols[std::size_t(i)])];
            fmpq_swap(unknown[0].get(), x.at(i, f));
            for (slong t = 0; t < f; ++t) fmpq_neg(unknown[std::size_t(t + 1)].get(), x.at(i, t));
        }
        return;
    }
}

} // namespace gauss::exact
