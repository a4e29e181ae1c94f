// The working matrix's type: 256 x 256 doubles indexed as the passes index them.
#ifndef GAUSS_SOLVER_MATRIX_H
#define GAUSS_SOLVER_MATRIX_H

#include <array>
#include <cstddef>
#include <limits>

namespace gauss {

static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
              "gauss needs long double to be the x87 80-bit extended format");

inline constexpr int kMatrixSize = 256;
// The back pass writes column n + 2, so 254 is the largest n that stays inside a row.
inline constexpr int kMaxVarCount = kMatrixSize - 2;

// 256 x 256 doubles, both indices from 1, stored row after row; +0.0 at start.
class Matrix {
public:
    double &operator()(int r, int c) noexcept { return elements_[index(r, c)]; }
    double operator()(int r, int c) const noexcept { return elements_[index(r, c)]; }

    // Row r as 256 consecutive doubles, column 1 first.
    double *row(int r) noexcept { return &elements_[index(r, 1)]; }
    const double *row(int r) const noexcept { return &elements_[index(r, 1)]; }

    const std::array<double, kMatrixSize * kMatrixSize> &elements() const noexcept { return elements_; }
    void clear() noexcept { elements_.fill(0.0); }

private:
    static std::size_t index(int r, int c) noexcept {
#ifdef GAUSS_CHECKED_ACCESS
        // A flat index past a row's end would land in the next row, unseen by
        // any sanitizer, so the bounds are checked per index.
        if (r < 1 || r > kMatrixSize || c < 1 || c > kMatrixSize) __builtin_trap();
#endif
        return static_cast<std::size_t>(r - 1) * kMatrixSize + static_cast<std::size_t>(c - 1);
    }

    std::array<double, kMatrixSize * kMatrixSize> elements_{};
};

} // namespace gauss

#endif // GAUSS_SOLVER_MATRIX_H
