// The forward pass's steps, apart from the command, so that the benchmarks
// can time them alone. Button3Click runs them in this order.
#ifndef GAUSS_SOLVER_FORWARDPASS_H
#define GAUSS_SOLVER_FORWARDPASS_H

namespace gauss {

class SolverWindow;

namespace detail {

// Reads the Matr cells of rows 1 to n, columns 1 to n + 1, into WorkMatrix,
// row by row. Throws the conversion failure or EOverflow for a cell, after
// telling the window which one.
void readMatrix(SolverWindow &window);

// Warns of every zero on the diagonal as read; changes nothing.
void testDiagonal(SolverWindow &window);

// Eliminates below the diagonal of WorkMatrix for n = VarCount, row by row,
// without row exchange. Throws what the forward pass throws (EZeroDivide,
// EInvalidOp, EOverflow, Exception for a VarCount above 254).
void eliminate();

// Divides every row of WorkMatrix by its diagonal element. Throws as eliminate().
void normalise();

// Writes rows 1 to n, columns 1 to n + 1, into StringGrid1.
void display(SolverWindow &window);

} // namespace detail
} // namespace gauss

#endif // GAUSS_SOLVER_FORWARDPASS_H
