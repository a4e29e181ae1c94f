// The system as typed, solved exactly: each cell text read as the decimal it
// spells, the unique solution as fractions, or the ranks that say there is
// none or infinitely many, and where elimination without row exchange meets
// an exact zero pivot. Plain C++ and FLINT; no Qt.
#ifndef GAUSS_EXACT_ANALYSIS_H
#define GAUSS_EXACT_ANALYSIS_H

#include "exact/decimal.h"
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

// Thrown when the work was cancelled.
class Cancelled : public std::exception {
public:
    const char *what() const noexcept override { return "cancelled"; }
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

// Asks to stop and hears how far the work is; both may be left empty. The
// flag is read between steps, each a small part of the work, so a cancel
// lands within a fraction of a second for systems of 15-digit numbers.
class Control {
public:
    Control() = default;
    Control(const std::atomic<bool> *cancel, std::function<void(int permille)> progress)
        : cancel_(cancel), progress_(std::move(progress)) {}
    // Throws Cancelled once the flag is set.
    void check() const {
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) throw Cancelled();
    }
    void progress(int permille) const {
        check();
        if (progress_) progress_(permille);
    }

private:
    const std::atomic<bool> *cancel_ = nullptr;
    std::function<void(int)> progress_;
};

enum class Solutions { Unique, None, Infinite };

struct Analysis {
    std::int32_t n = 0;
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

// The exact solve's work is bounded by the size of the integers it starts
// from, not by the length of the texts: each row is brought to integers by
// one power of ten, so "1E-4999" beside "9E293" makes a 5293-digit integer of
// the latter. From those sizes the work of the p-adic solve is estimated, in
// products of machine words: (steps to reach the Hadamard bound of the
// solution) × n² × (words of the largest entry + 24, what a product costs
// apart from its words). Systems estimated above this are refused before any
// work: about a minute on one core of 2020 (4.5·10^-9 s a unit, measured),
// well under 1 GiB. For scale: 254 equations of 15-digit numbers estimate
// about 7·10^8, 40 of 4000-digit integers about 6.5·10^9.
inline constexpr double kMaxWork = 1.2e10;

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
Analysis analyse(const SystemTexts &system, const Control &control = {}, const Budget &budget = {});

// The estimated work of the exact solve (see kMaxWork), and the cell (row and
// col from 1) with the largest integer after its row is scaled, and its digits.
struct WorkEstimate {
    double work = 0;
    int row = 0, col = 0;
    std::int64_t digits = 0;
};
// decimals: the n rows of n + 1 cells as read.
WorkEstimate estimateWork(std::int32_t n, const std::vector<Decimal> &decimals);

// What a system's survey modulo a prime found: the first zero pivot without
// row exchange (from 1, 0 for none), the ranks of A and of [A | b].
struct Survey {
    int zeroPivotRow = 0;
    long rankA = 0, rankAb = 0;
};

// The work of everything the check does after such a survey, in the units
// of kMaxWork, and the characters of the exact numbers it makes (their text
// is part of the work). Within kMaxWork the general solution's fractions
// take at most about 1.6·10^8 characters (254 equations of rank near 200);
// 254 of 15-digit numbers and rank 169 make about 8·10^7.
struct FullEstimate {
    double work = 0;
    double resultChars = 0;
};
FullEstimate estimateFullWork(std::int32_t n, const std::vector<Decimal> &decimals, const Survey &survey);

// Frees the integers FLINT keeps for reuse in the calling thread. A thread
// that ran analyse() calls it last, once nothing of FLINT's is alive in it;
// otherwise each such thread's cache outlives it.
void releaseThreadCaches();

// Why a cell of this many digits is refused, without its place.
std::string tooManyDigitsReason(std::size_t digits);

} // namespace gauss::exact

#endif // GAUSS_EXACT_ANALYSIS_H
