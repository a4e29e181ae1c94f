// The window of the solver commands without a screen: Edit1 holds n, Matr
// the cell texts of the file; StringGrid1 and Memo1 collect what the window
// would show, and the zero-diagonal warning becomes a message.
#ifndef GAUSS_CLI_CONSOLEWINDOW_H
#define GAUSS_CLI_CONSOLEWINDOW_H

#include "solver/window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gauss::cli {

class ConsoleWindow : public SolverWindow {
public:
    using Warn = std::function<void(const std::string &message)>;

    // cells[row][col] are the texts of Matr; warn receives each warning.
    ConsoleWindow(std::string edit1, const std::vector<std::vector<std::string>> &cells, Warn warn);

    std::string edit1Text() const override { return edit1_; }
    void setMatrColCount(std::int32_t) override {}
    void setMatrRowCount(std::int32_t) override {}
    void setStringGrid1ColCount(std::int32_t count) override { gridCols_ = count < 1 ? 1 : count; }
    void setStringGrid1RowCount(std::int32_t count) override { gridRows_ = count < 1 ? 1 : count; }
    std::string matrCell(int col, int row) const override;
    void setStringGrid1Cell(int col, int row, const std::string &text) override;
    void appendMemo1Line(const std::string &line) override { memo_.push_back(line); }
    void showZeroDiagonalBox() override;
    void warnZeroDiagonal(std::int32_t k) override;

    // StringGrid1 within its counts: one line per row, cells joined by tabs.
    std::string stringGrid1Text() const;
    // Memo1: one line each.
    std::string memo1Text() const;

private:
    std::string edit1_;
    const std::vector<std::vector<std::string>> &cells_;
    Warn warn_;
    std::int32_t gridCols_ = 1, gridRows_ = 1;
    std::vector<std::vector<std::string>> grid_; // [row][col]
    std::vector<std::string> memo_;
};

} // namespace gauss::cli

#endif // GAUSS_CLI_CONSOLEWINDOW_H
