// The window of the solver commands without a screen: Edit1 holds n, Matr
// the cell texts of the file; StringGrid1 and Memo1 collect what the window
// would show, and the zero-diagonal warning becomes a message.
#ifndef GAUSS_CLI_CONSOLEWINDOW_H
#define GAUSS_CLI_CONSOLEWINDOW_H

#include "textio/systemreader.h"
#include "textio/blocktext.h"
#include "solver/window.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gauss::cli {

class ConsoleWindow : public SolverWindow {
public:
    using Warn = std::function<void(const std::string &message)>;

    // Matr holds the cells of rows as the reader gives them; rows must
    // outlive the window. cells, when not empty, holds them in one run, the
    // same count for each row (shapeOf), and must outlive the window too. StringGrid1 keeps its texts only when keepGrid
    // says so. warn receives each warning.
    ConsoleWindow(std::string edit1, const std::vector<SystemRow> &rows, std::span<const std::string_view> cells,
                  bool keepGrid, Warn warn);

    std::string edit1Text() const override { return edit1_; }
    void setMatrColCount(std::int32_t) override {}
    void setMatrRowCount(std::int32_t) override {}
    void setStringGrid1ColCount(std::int32_t count) override;
    void setStringGrid1RowCount(std::int32_t count) override;
    std::string matrCell(int col, int row) const override;
    void setStringGrid1Cell(int col, int row, const std::string &text) override;
    // A row at a time without a string per cell: at 254 unknowns the pass
    // moves 64,770 texts each way.
    void matrRow(int row, int count, std::vector<std::string> &texts) const override;
    void setStringGrid1Row(int row, std::span<const std::string_view> texts) override;
    void appendMemo1Line(const std::string &line) override;
    void matrCellFailed(int col, int row) override;
    void showZeroDiagonalBox() override;
    void warnZeroDiagonal(std::int32_t k) override;

    // Appends StringGrid1 within its counts to text: one line per row, cells joined by tabs.
    void appendStringGrid1Text(std::string &text) const;
    // Memo1: one line each.
    const std::string &memo1Text() const { return memo_; }
    // The values of Memo1's lines "x<i>=<value>", x1 first, one a line.
    std::string valuesText() const;

    // The Matr cell the forward pass could not read, column and row from 0;
    // row -1 when none.
    int failedCol() const noexcept { return failedCol_; }
    int failedRow() const noexcept { return failedRow_; }

private:
    std::string_view gridCell(int col, int row) const;
    std::span<const std::string_view> cellsOfRow(int row) const;
    void storeGridCell(int col, int row, std::string_view text);

    std::string edit1_;
    const std::vector<SystemRow> &rows_;
    std::span<const std::string_view> cells_;
    std::size_t rowCellCount_ = 0; // of each row in cells_
    bool keepGrid_;
    Warn warn_;
    int failedCol_ = -1, failedRow_ = -1;
    std::int32_t gridCols_ = 1, gridRows_ = 1;
    // StringGrid1's texts, all in one string: at 254 unknowns a string of
    // its own for each of 64,770 cells would cost more than reading them.
    struct Span {
        std::uint32_t offset = 0, size = 0;
    };
    std::string gridTexts_;
    std::vector<Span> gridCells_;                         // row * kGridSide + col, below kGridSide
    std::map<std::pair<int, int>, std::string> farCells_; // anywhere else
    static constexpr int kGridSide = 256;
    std::string memo_;
};

} // namespace gauss::cli

#endif // GAUSS_CLI_CONSOLEWINDOW_H
