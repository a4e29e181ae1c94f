// Gauss elimination with partial pivoting, in the forward pass's arithmetic:
// extended intermediates, every store rounded to a double, the multiplier kept
// extended, then the same normalisation and back pass. It runs on a matrix of
// its own, so it can be set beside the described pass without disturbing
// WorkMatrix; where it exchanges no row, its digits are the described pass's.
#ifndef GAUSS_SOLVER_PIVOTPASS_H
#define GAUSS_SOLVER_PIVOTPASS_H

#include "numbers/errors.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gauss {

class Matrix;
class SolverWindow;
class StepListener;

// Raised when column k holds no non-zero element from the diagonal down:
// the coefficient matrix is singular. The message names the column.
class ESingularColumn : public Exception {
public:
    explicit ESingularColumn(std::int32_t column);
    std::int32_t column() const noexcept { return column_; }

private:
    std::int32_t column_;
};

// Reads cells, n rows of n + 1 texts row after row, into rows 1 to n, columns
// 1 to n + 1 of a, as the forward pass reads Matr (TextToReal, rounded to a
// double). Throws the conversion failure, or EOverflow for a value beyond the
// largest double; Exception(kTooManyVariablesMessage) for n above 254;
// std::invalid_argument, a caller's fault, when cells are not n (n + 1).
void loadSystem(Matrix &a, std::int32_t n, std::span<const std::string> cells);

// Solves the system in rows 1 to n, columns 1 to n + 1 of a. For k = 1 to
// n - 1 the row from k down with the largest |A(i, k)| (the topmost among
// equals) is exchanged with row k, whole, and rows k + 1 to n are reduced by
// row k over all n + 1 columns. Then every row is divided by its diagonal
// element and x_i is left in a(i, n + 2), as the back pass leaves it.
// Throws ESingularColumn, also for column n; EOverflow for a result beyond the
// largest double; Exception(kTooManyVariablesMessage) for n above 254.
// The listener hears reductionStarts, exchanged, eliminated, eliminationEnds,
// normalised, then the back pass's events, and failed before a failure leaves;
// a singular column fails at {Eliminate, k, k, 1}, nothing stored. Watched,
// the elimination goes in the forward pass's order, row by row, each row
// exchanged (still as read) with the one chosen for its column just before
// it is reduced by the rows above: the same operations on every element, so
// the same digits, and where no row is exchanged the very steps of the
// forward pass. An overflow then stops it at the first element the forward
// pass's order reaches, with the rows below as they were.
// (Unwatched it goes column by column, in about half the time.)
void pivotSolve(Matrix &a, std::int32_t n);
void pivotSolve(Matrix &a, std::int32_t n, StepListener &steps);

// The forward pass's command with the pivoting elimination, for gauss-solve
// --pivot: reads Matr into WorkMatrix as Button3Click does, eliminates with
// row exchanges and normalises as pivotSolve does, and shows the result in
// StringGrid1. It warns of no zero on the diagonal: an exchange moves it
// away. Button4Click's back pass then solves what it leaves. Throws as
// Button3Click and pivotSolve do.
void pivotForwardPass(SolverWindow &window);
void pivotForwardPass(SolverWindow &window, StepListener &steps);

// The unknowns as Memo1 shows them after the back pass: "x<i>=<RealToText>",
// x_n first, from column n + 2 of a solved matrix.
std::vector<std::string> solutionLines(const Matrix &a, std::int32_t n);

} // namespace gauss

#endif // GAUSS_SOLVER_PIVOTPASS_H
