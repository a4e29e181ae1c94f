// Systems that make the exact check do the most for their size: `rank`
// rows of random positive integers of a given number of digits, the other
// rows each the sum of two of them, spread among them. Consistent, they
// have infinitely many solutions whose general solution holds fractions of
// about rank·digits digits in every line; one right-hand side raised by 1
// makes them have none. Plain C++, for the window's tests as well as the
// command line's and the solver's.
#ifndef GAUSS_TESTS_SUPPORT_HOSTILESYSTEMS_H
#define GAUSS_TESTS_SUPPORT_HOSTILESYSTEMS_H

#include <cstdint>
#include <string>
#include <vector>

namespace gauss::testing {

struct DependentRows {
    int n = 0;
    int rank = 0;
    int digits = 15;
    bool consistent = true;
    std::uint64_t seed = 1;
};

// The decimal sum of two positive integers written in digits.
inline std::string decimalSum(const std::string &a, const std::string &b) {
    std::string out;
    int carry = 0;
    for (std::size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
        const int d =
            carry + (i < a.size() ? a[a.size() - 1 - i] - '0' : 0) + (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        out.insert(out.begin(), char('0' + d % 10));
        carry = d / 10;
    }
    return out;
}

// n rows of n + 1 cell texts.
inline std::vector<std::vector<std::string>> dependentRows(const DependentRows &shape) {
    std::uint64_t state = 0x9E3779B97F4A7C15ull ^ shape.seed;
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 17;
    };
    std::vector<std::vector<std::string>> made;
    for (int r = 0; r < shape.rank; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c <= shape.n; ++c) {
            std::string digits(1, char('1' + next() % 9));
            while (int(digits.size()) < shape.digits) digits += char('0' + next() % 10);
            row.push_back(std::move(digits));
        }
        made.push_back(std::move(row));
    }
    for (int r = shape.rank; r < shape.n; ++r) {
        const auto a = std::size_t(next() % std::uint64_t(shape.rank));
        const auto b = std::size_t((a + 1 + next() % std::uint64_t(shape.rank > 1 ? shape.rank - 1 : 1)) %
                                   std::size_t(shape.rank));
        std::vector<std::string> row;
        for (int c = 0; c <= shape.n; ++c) row.push_back(decimalSum(made[a][std::size_t(c)], made[b][std::size_t(c)]));
        made.push_back(std::move(row));
    }
    if (!shape.consistent && shape.rank < shape.n) made.back().back() = decimalSum(made.back().back(), "1");
    // Every third row a dependent one, so that the first zero pivot comes early.
    std::vector<std::vector<std::string>> rows;
    std::size_t independent = 0, dependent = std::size_t(shape.rank);
    for (int r = 0; r < shape.n; ++r) {
        const bool takeDependent = dependent < made.size() && (r % 3 == 2 || independent == std::size_t(shape.rank));
        rows.push_back(made[takeDependent ? dependent++ : independent++]);
    }
    return rows;
}

} // namespace gauss::testing

#endif // GAUSS_TESTS_SUPPORT_HOSTILESYSTEMS_H
