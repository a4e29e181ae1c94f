#include "cli/consolewindow.h"

#include "solver/commands.h"

#include <utility>

namespace gauss::cli {

ConsoleWindow::ConsoleWindow(std::string edit1, const std::vector<std::vector<std::string>> &cells, Warn warn)
    : edit1_(std::move(edit1)), cells_(cells), warn_(std::move(warn)) {}

std::string ConsoleWindow::matrCell(int col, int row) const {
    if (row < 0 || std::size_t(row) >= cells_.size()) return {};
    const std::vector<std::string> &cells = cells_[std::size_t(row)];
    if (col < 0 || std::size_t(col) >= cells.size()) return {};
    return cells[std::size_t(col)];
}

void ConsoleWindow::setStringGrid1Cell(int col, int row, const std::string &text) {
    if (col < 0 || row < 0) return;
    if (grid_.size() <= std::size_t(row)) grid_.resize(std::size_t(row) + 1);
    std::vector<std::string> &cells = grid_[std::size_t(row)];
    if (cells.size() <= std::size_t(col)) cells.resize(std::size_t(col) + 1);
    cells[std::size_t(col)] = text;
}

void ConsoleWindow::showZeroDiagonalBox() { warn_(kZeroDiagonalText); }

void ConsoleWindow::warnZeroDiagonal(std::int32_t k) {
    warn_(std::string(kZeroDiagonalText) + ", строка " + std::to_string(k));
}

std::string ConsoleWindow::stringGrid1Text() const {
    std::string text;
    for (std::int32_t r = 0; r < gridRows_; ++r) {
        for (std::int32_t c = 0; c < gridCols_; ++c) {
            if (c > 0) text += '\t';
            if (std::size_t(r) < grid_.size() && std::size_t(c) < grid_[std::size_t(r)].size())
                text += grid_[std::size_t(r)][std::size_t(c)];
        }
        text += '\n';
    }
    return text;
}

std::string ConsoleWindow::memo1Text() const {
    std::string text;
    for (const std::string &line : memo_) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace gauss::cli
