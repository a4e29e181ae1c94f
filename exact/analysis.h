// The system as typed, solved exactly: each cell text read as the decimal it
// spells, the unique solution as fractions, or the ranks that say there is
// none or infinitely many, and where elimination without row exchange meets
// an exact zero pivot. Plain C++ and FLINT; no Qt.
#ifndef GAUSS_EXACT_ANALYSIS_H
#define GAUSS_EXACT_ANALYSIS_H

#include "exact/control.h"
#include "exact/decimal.h"
#include "exact/estimate.h"
#include "exact/flint.h"
#include "numbers/errors.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gauss::exact {

// The system's cell texts: n rows of n + 1, row after row, as the forward
// pass would read them, and the decimal separator to read them with.
struct SystemTexts {
    std::int32_t n = 0;
    std::vector<std::string> cells;
    char separator = '.';
    const std::string &cell(int row, int col) const {
        return cells[std::size_t(row) * std::size_t(n + 1) + std::size_t(col)];
    }
};

// Thrown for a cell the exact work refuses though the pass would read it:
// its place (row and col from 1) and why, apart, so that each front end names
// the place its own way; message() is the window's, place first.
class Refused : public Exception {
public:
    Refused(int row, int col, std::string reason);
    int row() const noexcept { return row_; }
    int col() const noexcept { return col_; }
    const std::string &reason() const noexcept { return reason_; }

private:
    int row_, col_;
    std::string reason_;
};

enum class Solutions { Unique, None, Infinite };

// How the cells are read: as the passes read them, or as the lab's other
// arithmetics do, where a cell may also be a fraction p/q (q not zero) and a
// decimal beyond the extended range is still a number.
enum class CellSyntax { Passes, Fractions };

struct Analysis {
    std::int32_t n = 0;
    bool fractions = false; // some cell was read as a fraction p/q
    Solutions solutions = Solutions::Unique;
    long rankA = 0, rankAb = 0;
    std::vector<Rational> x;     // x[i] is x_(i+1), when unique
    std::vector<Rational> cells; // the system's exact values, n rows of n + 1
    // The first row (from 1) whose pivot is exactly zero when elimination
    // runs without row exchange; 0 when none is.
    int zeroPivotRow = 0;
    // When the solution is unique and a pivot is zero: row exchanges, in
    // order, after which no pivot is zero (rows from 1).
    std::vector<std::pair<int, int>> swaps;
    // When there are infinitely many solutions: every solution is
    // x_i = general[i][0] + general[i][1]·t1 + general[i][2]·t2 + …, the
    // parameters standing for the unknowns the others do not fix, left to
    // right: the columns (from 0) of parameters, the non-pivot columns of
    // the reduced row echelon form.
    std::vector<int> parameters;
    std::vector<std::vector<Rational>> general;
    // When there is none: the smallest k (from 1) such that equations 1..k
    // have no common solution.
    int contradiction = 0;

    const Rational &cell(int row, int col) const {
        return cells[std::size_t(row) * std::size_t(n + 1) + std::size_t(col)];
    }
};

// What one check may cost. A check asked for by itself (the window's quiet
// re-check) gives a smaller work and is told OverBudget instead of Refused.
struct Budget {
    double work = kMaxWork;
};

// Thrown, before any exact work, when the estimate passes a Budget's work
// below kMaxWork: the check would be admitted if asked for.
class OverBudget : public std::exception {
public:
    const char *what() const noexcept override { return "over budget"; }
};

// Solves the system. A text that does not convert throws the EConvertError
// the forward pass would throw for the first such cell; a cell of more than
// kMaxDigits digits throws Refused. So does a system whose estimated work
// exceeds kMaxWork, naming the cell with the largest integer: the solve is estimated from the integers
// alone before any of them is made; once a survey modulo a prime (a small
// part of the work) finds a zero pivot or a rank below n, everything that
// follows is estimated from it (the proof of the zero pivot, the
// combinations, the general solution with its right-hand sides or the
// contradiction) before any of it starts. Past budget.work below kMaxWork
// it throws OverBudget instead; control's cancel throws Cancelled.
Analysis analyse(const SystemTexts &system, const Control &control = {}, const Budget &budget = {},
                 CellSyntax syntax = CellSyntax::Passes);

// Frees the integers FLINT keeps for reuse in the calling thread. A thread
// that ran analyse() calls it last, once nothing of FLINT's is alive in it;
// otherwise each such thread's cache outlives it.
void releaseThreadCaches();

// Why a cell of this many digits is refused, without its place.
std::string tooManyDigitsReason(std::size_t digits);

} // namespace gauss::exact

#endif // GAUSS_EXACT_ANALYSIS_H
