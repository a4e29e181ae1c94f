// The forward pass's steps, apart from the command: Button3Click runs them
// in this order with no listener, a replay of its steps with one, and the
// benchmarks time them alone.
#ifndef GAUSS_SOLVER_FORWARDPASS_H
#define GAUSS_SOLVER_FORWARDPASS_H

#include <cstdint>

namespace gauss {

class Exception;
class Matrix;
class SolverWindow;
struct FailurePlace;

namespace detail {

// The steps below are templates on their listener, compiled in forwardpass.cpp
// for NoSteps, StepListener and PassCapture alone.

// The listener of a pass nobody watches: every event is empty and inlines
// away, so the command pays nothing for being able to report.
struct NoSteps {
    void matrixRead(std::int32_t) noexcept {}
    void zeroDiagonal(std::int32_t) noexcept {}
    void reductionStarts(std::int32_t) noexcept {}
    void exchanged(std::int32_t, std::int32_t) noexcept {}
    void eliminated(std::int32_t, std::int32_t, long double, std::int32_t) noexcept {}
    void eliminationEnds(std::int32_t) noexcept {}
    void normalised(std::int32_t, double, std::int32_t) noexcept {}
    void backStarts(std::int32_t) noexcept {}
    void backTerm(std::int32_t, std::int32_t) noexcept {}
    void solved(std::int32_t) noexcept {}
    void failed(const Exception &, const FailurePlace &) noexcept {}
};

// Reads the Matr cells of rows 1 to n, columns 1 to n + 1, into WorkMatrix,
// row by row. Throws the conversion failure or EOverflow for a cell, after
// telling the window which one.
template <class Listener>
void readMatrix(SolverWindow &window, Listener &steps);

// Warns of every zero on the diagonal as read; changes nothing.
template <class Listener>
void testDiagonal(SolverWindow &window, Listener &steps);

// Eliminates below the diagonal of a for n unknowns, row by row, without
// row exchange. Throws EZeroDivide, EInvalidOp or EOverflow.
template <class Listener>
void eliminate(Matrix &a, std::int32_t n, Listener &steps);

// Divides every row of a by its diagonal element. Throws as eliminate().
template <class Listener>
void normalise(Matrix &a, std::int32_t n, Listener &steps);

// Writes rows 1 to n, columns 1 to n + 1, into StringGrid1.
void display(SolverWindow &window);

} // namespace detail
} // namespace gauss

#endif // GAUSS_SOLVER_FORWARDPASS_H
