// An in-memory window for driving the solver commands without Qt.
#ifndef GAUSS_TESTS_SOLVER_FAKEWINDOW_H
#define GAUSS_TESTS_SOLVER_FAKEWINDOW_H

#include "solver/window.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gauss::testing {

class FakeWindow : public SolverWindow {
public:
    std::string edit1;
    std::int32_t matrCols = 1, matrRows = 1, gridCols = 1, gridRows = 1;
    std::map<std::pair<int, int>, std::string> matr;   // (col, row) -> text
    std::map<std::pair<int, int>, std::string> grid;   // StringGrid1
    std::vector<std::string> memo;
    int boxes = 0;
    long cellReads = 0;
    // The Matr cell (col, row) the forward pass last failed to read, if any.
    std::pair<int, int> failedCell{-1, -1};
    // Runs while the zero-diagonal box is "open": other commands may run here.
    std::function<void()> onBox;

    std::string edit1Text() const override { return edit1; }
    void setMatrColCount(std::int32_t n) override { matrCols = n < 1 ? 1 : n; }
    void setMatrRowCount(std::int32_t n) override { matrRows = n < 1 ? 1 : n; }
    void setStringGrid1ColCount(std::int32_t n) override { gridCols = n < 1 ? 1 : n; }
    void setStringGrid1RowCount(std::int32_t n) override { gridRows = n < 1 ? 1 : n; }
    std::string matrCell(int col, int row) const override {
        ++const_cast<FakeWindow *>(this)->cellReads;
        auto it = matr.find({col, row});
        return it == matr.end() ? std::string() : it->second;
    }
    void setStringGrid1Cell(int col, int row, const std::string &text) override { grid[{col, row}] = text; }
    void matrCellFailed(int col, int row) override { failedCell = {col, row}; }
    void appendMemo1Line(const std::string &line) override { memo.push_back(line); }
    void showZeroDiagonalBox() override {
        ++boxes;
        if (onBox) onBox();
    }

    // Types the rows of an augmented matrix into Matr, row r into cells (c, r).
    void typeRows(const std::vector<std::vector<std::string>> &rows) {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) matr[{int(c), int(r)}] = rows[r][c];
    }

    std::vector<std::string> gridRow(int row, int cols) const {
        std::vector<std::string> out;
        for (int c = 0; c < cols; ++c) {
            auto it = grid.find({c, row});
            out.push_back(it == grid.end() ? std::string("<none>") : it->second);
        }
        return out;
    }
};

} // namespace gauss::testing

#endif // GAUSS_TESTS_SOLVER_FAKEWINDOW_H
