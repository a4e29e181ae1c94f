// A window held in plain vectors, cheap enough not to blur what the commands cost.
#ifndef GAUSS_BENCH_SUPPORT_BENCHWINDOW_H
#define GAUSS_BENCH_SUPPORT_BENCHWINDOW_H

#include "solver/window.h"
#include "numbers/concat.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gauss::bench {

// Keeps the solver window's cells and lines in memory, so commands run without any GUI. A
// benchmark fills matr and edit1, for instance from systemTexts, and runs the commands, which read
// them through the overrides and write to grid and memo. Both grids are flat, row after row, and
// memo grows until the caller clears it.
class BenchWindow : public SolverWindow {
public:
    // The row stride as well as the width: column 3 of row 2 is at 2 * 256 + 3 = 515. A system of
    // n unknowns needs n + 1 columns, so n = 254 fits.
    static constexpr int kCols = 256;
    static constexpr int kRows = 256;

    BenchWindow() : matr(kCols * kRows), grid(kCols * kRows) {}

    std::string edit1;
    std::vector<std::string> matr, grid, memo;

    std::string edit1Text() const override { return edit1; }
    void setMatrColCount(std::int32_t) override {}
    void setMatrRowCount(std::int32_t) override {}
    void setStringGrid1ColCount(std::int32_t) override {}
    void setStringGrid1RowCount(std::int32_t) override {}
    std::string matrCell(int col, int row) const override { return matr[row * kCols + col]; }
    void setStringGrid1Cell(int col, int row, const std::string &text) override { grid[row * kCols + col] = text; }
    void matrRow(int row, int count, std::vector<std::string> &texts) const override {
        // Grows but never shrinks, so a reused vector keeps its strings' storage; entries from
        // count on may hold older texts.
        if (texts.size() < std::size_t(count)) texts.resize(std::size_t(count));
        for (int c = 0; c < count; ++c) texts[c] = matr[row * kCols + c];
    }
    void setStringGrid1Row(int row, std::span<const std::string_view> texts) override {
        for (std::size_t c = 0; c < texts.size(); ++c) grid[row * kCols + c] = texts[c];
    }
    void appendMemo1Line(const std::string &line) override { memo.push_back(line); }
    void showZeroDiagonalBox() override {}
};

// Texts of a diagonally dominant n x (n + 1) system, of the kind users type:
// short decimals, negatives, a few exponents; no pivot ever becomes zero.
inline std::vector<std::vector<std::string>> systemTexts(int n) {
    std::vector<std::vector<std::string>> rows(n, std::vector<std::string>(n + 1));
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps modulo 2^32, and the seed restarts on each call, so the same n
    // gives the same texts.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c <= n; ++c) {
            // The low bits of such a generator repeat after short periods, so they are dropped
            // before the remainders below.
            const std::uint32_t v = next() >> 8;
            std::string text;
            if (c == r) {
                // For n = 254 and v % 100 = 47 this gives "555.7"; the range is 2n.0 to 2n + 99.9.
                text = std::to_string(2 * n + int(v % 100)) + "." + std::to_string(v % 10);
            } else {
                switch (v % 4) {
                // The cast comes before the subtraction, which would wrap in unsigned; v = 28
                // gives "0".
                case 0: text = std::to_string(int(v % 19) - 9); break;
                // No zero padding: v = 1005 gives "0.5", not "0.005".
                case 1: text = "0." + std::to_string(v % 1000); break;
                case 2: text = concat({"-", std::to_string(v % 10), ".", std::to_string(v % 97)}); break;
                default: text = std::to_string(v % 9 + 1) + "E-" + std::to_string(v % 3); break;
                }
            }
            rows[r][c] = text;
        }
    }
    return rows;
}

} // namespace gauss::bench

#endif // GAUSS_BENCH_SUPPORT_BENCHWINDOW_H
