// The forward pass's arithmetic steps, apart from the command, so that the
// benchmarks can time them alone. Not for the window: it runs Button3Click.
#ifndef GAUSS_SOLVER_FORWARDPASS_H
#define GAUSS_SOLVER_FORWARDPASS_H

namespace gauss::detail {

// Eliminates below the diagonal of WorkMatrix for n = VarCount, row by row,
// without row exchange. Throws what the forward pass throws (EZeroDivide,
// EInvalidOp, EOverflow, Exception for a VarCount above 254).
void eliminate();

// Divides every row of WorkMatrix by its diagonal element. Throws as eliminate().
void normalise();

} // namespace gauss::detail

#endif // GAUSS_SOLVER_FORWARDPASS_H
