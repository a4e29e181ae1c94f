// The window operations that the solver commands use, and nothing more.
// The main window implements them; tests fake them.
#ifndef GAUSS_SOLVER_WINDOW_H
#define GAUSS_SOLVER_WINDOW_H

#include <cstdint>
#include <string>

namespace gauss {

class SolverWindow {
public:
    virtual ~SolverWindow() = default;

    // The whole text of Edit1 as shown, not trimmed.
    virtual std::string edit1Text() const = 0;

    // Grid sizes; a count below 1 is taken as 1 by the grid.
    virtual void setMatrColCount(std::int32_t count) = 0;
    virtual void setMatrRowCount(std::int32_t count) = 0;
    virtual void setStringGrid1ColCount(std::int32_t count) = 0;
    virtual void setStringGrid1RowCount(std::int32_t count) = 0;

    // The text stored for a cell of Matr (column first, both from 0), inside or
    // outside the current counts; empty if never written; what the editor
    // shows while a cell is being edited.
    virtual std::string matrCell(int col, int row) const = 0;

    // Stores the text of a StringGrid1 cell whatever the counts.
    virtual void setStringGrid1Cell(int col, int row, const std::string &text) = 0;

    // Appends a line to Memo1 by the memo's append rule.
    virtual void appendMemo1Line(const std::string &line) = 0;

    // Shows "Неверно заданна матрица" captioned "Error", owned by no window,
    // and returns when the user closes it. Other commands may run meanwhile.
    virtual void showZeroDiagonalBox() = 0;

    // The zero-diagonal warning for A(k, k). The window shows the one box
    // whatever k is; a window without a box names the row instead.
    virtual void warnZeroDiagonal(std::int32_t /*k*/) { showZeroDiagonalBox(); }
};

} // namespace gauss

#endif // GAUSS_SOLVER_WINDOW_H
