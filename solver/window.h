// The window operations that the solver commands use, and nothing more.
// The main window implements them; tests fake them.
#ifndef GAUSS_SOLVER_WINDOW_H
#define GAUSS_SOLVER_WINDOW_H

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

    // A row at a time, for the passes: reading has no effects, and writing a
    // row must end as writing its cells left to right would. The window may
    // do either in one sweep.
    // Cells 0 .. count - 1 of a Matr row into texts[0 .. count - 1]; texts
    // grows as needed, its strings keep their storage from row to row.
    virtual void matrRow(int row, int count, std::vector<std::string> &texts) const {
        if (texts.size() < std::size_t(count)) texts.resize(std::size_t(count));
        for (int c = 0; c < count; ++c) texts[std::size_t(c)] = matrCell(c, row);
    }
    // Stores texts[c] into cell (c, row) of StringGrid1 for every c.
    virtual void setStringGrid1Row(int row, std::span<const std::string_view> texts) {
        for (std::size_t c = 0; c < texts.size(); ++c) setStringGrid1Cell(int(c), row, std::string(texts[c]));
    }

    // The forward pass could not read the Matr cell (col, row) (not a number,
    // or beyond the largest double); called just before the failure leaves the
    // command, so the window can show the user where it was.
    virtual void matrCellFailed(int /*col*/, int /*row*/) {}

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
