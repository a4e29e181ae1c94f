// The pivoting pass against the described pass where it exchanges no row,
// its exchanges, its failures, and the growth factor of both passes.
#include "solver/commands.h"
#include "numbers/errors.h"
#include "numbers/fpmode.h"
#include "solver/growth.h"
#include "numbers/numtext.h"
#include "solver/pivotpass.h"
#include "solver/state.h"
#include "solver/steps.h"
#include "tests/solver/fakewindow.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace gauss {
namespace {

using testing::FakeWindow;

// Cells row after row, n rows of n + 1.
struct System {
    std::int32_t n = 0;
    std::vector<std::string> cells;
};

// Gives a double in hexadecimal floating form and as its raw 64 bits, so two values that differ
// only in the last bit still read differently in a failure message.
std::string bitsText(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%a (0x%016llx)", x, (unsigned long long)std::bit_cast<std::uint64_t>(x));
    return text;
}

// Compares the representations, not the numbers: 0.0 and -0.0 count as different here, and a NaN
// equals another with the same bits, the reverse of what == would say.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Records the events that say what the pass did to rows.
struct Recorder : StepListener {
    // Row pairs counted from 1, pivot row first: {1, 2} means row 2 was brought up to be the pivot
    // row of column 1.
    std::vector<std::pair<std::int32_t, std::int32_t>> exchanges;
    int eliminations = 0;
    bool hasFailure = false;
    // Means something only once hasFailure is true, since failed() is what fills it.
    FailurePlace place;
    void exchanged(std::int32_t k, std::int32_t i) override { exchanges.emplace_back(k, i); }
    void eliminated(std::int32_t, std::int32_t, long double, std::int32_t) override { ++eliminations; }
    void failed(const Exception &, const FailurePlace &where) override {
        hasFailure = true;
        place = where;
    }
};

// The described pass on the system through the commands: WorkMatrix and Memo1 after both passes.
struct Described {
    std::vector<std::string> memo;
};

// Leaves its matrix in the global WorkMatrix, which expectSameMatrix reads afterwards, so compare
// before another run resets it. The optional listener hears the forward pass only. A failure in
// either pass goes through to the caller.
Described runDescribed(const System &system, StepListener *forwardSteps = nullptr) {
    resetSolverState();
    FakeWindow window;
    window.edit1 = std::to_string(system.n);
    Button2Click(window);
    // The window's cells are keyed column first and count from 0, while system.cells runs row
    // after row. With n = 2, the right-hand side of the second row (c = 2, r = 1) is cell 1 * 3 +
    // 2 = 5.
    for (std::int32_t r = 0; r < system.n; ++r)
        for (std::int32_t c = 0; c <= system.n; ++c)
            window.matr[{c, r}] = system.cells[std::size_t(r) * std::size_t(system.n + 1) + std::size_t(c)];
    if (forwardSteps) Button3Click(window, *forwardSteps);
    else Button3Click(window);
    Button4Click(window);
    return {window.memo};
}

// Compares rows 1 to n, columns 1 to n + 2 (the triangular matrix and x) bit for bit.
void expectSameMatrix(const Matrix &pivoted, std::int32_t n, const std::string &what) {
    // The count covers the whole matrix. After eight reports the inner condition is false for the
    // remaining rows too, which keeps one early difference from flooding the output.
    int mismatches = 0;
    for (std::int32_t r = 1; r <= n; ++r)
        for (std::int32_t c = 1; c <= n + 2 && mismatches < 8; ++c)
            if (!sameBits(pivoted(r, c), WorkMatrix(r, c))) {
                ADD_FAILURE() << what << ": A(" << r << ", " << c << ") is " << bitsText(pivoted(r, c))
                              << ", described " << bitsText(WorkMatrix(r, c));
                ++mismatches;
            }
}

// "±d.ddddddddddddddE<e>": 15 significant digits.
std::string randomNumber(std::mt19937_64 &random, int wholeAtLeast, int exponentSpread) {
    std::string text = (random() & 1) ? "-" : "";
    // The remainder is 0 to 8, so the whole part runs from wholeAtLeast + 1 to wholeAtLeast + 9
    // and is not zero.
    text += std::to_string(wholeAtLeast + int(random() % 9) + 1);
    text += '.';
    // The sum lies between 10000000000000 and 99999999999999, so there are 14 decimals without any
    // padding.
    const std::string digits = std::to_string(10000000000000ull + random() % 90000000000000ull);
    text += digits;
    // A spread of 20 takes a remainder from 0 to 40 and shifts it to -20 to 20. A spread of 0
    // writes no exponent, which lets a caller append its own.
    if (exponentSpread > 0) text += "E" + std::to_string(int(random() % (2 * exponentSpread + 1)) - exponentSpread);
    return text;
}

// Strictly diagonally dominant by column, with room to spare: partial pivoting
// keeps every diagonal element where it is.
System columnDominant(std::mt19937_64 &random, std::int32_t n) {
    System system{n, {}};
    for (std::int32_t r = 0; r < n; ++r)
        for (std::int32_t c = 0; c <= n; ++c) {
            // For n = 40 the whole part is 401 to 409, while the 39 other coefficients of the
            // column add up to less than 39 in magnitude.
            if (c == r) system.cells.push_back(randomNumber(random, 10 * n, 0));        // |value| > 10 n
            else if (c < n) system.cells.push_back(randomNumber(random, 0, 0) + "E-1"); // |value| < 1
            else system.cells.push_back(randomNumber(random, 0, 20));                   // the right-hand side: anything
        }
    return system;
}

// Each call builds a fresh matrix because pivotSolve works in place: the solution is read from the
// same matrix that held the system.
std::unique_ptr<Matrix> loaded(const System &system) {
    auto a = std::make_unique<Matrix>();
    loadSystem(*a, system.n, system.cells);
    return a;
}

TEST(PivotPass, WithoutExchangesGivesTheDescribedPassBitForBit) {
    setFloatingPointMode();
    // The separator is process-wide and the cells are written with a point, so each test sets it
    // and does not rely on what ran before.
    setDecimalSeparator('.');
    std::mt19937_64 random(20250317);
    for (int trial = 0; trial < 120; ++trial) {
        // The 120 trials go through the sizes 1 to 40 three times.
        const std::int32_t n = 1 + trial % 40;
        const System system = columnDominant(random, n);
        // Has to come before both comparisons below, which check against the WorkMatrix this run
        // leaves.
        const Described described = runDescribed(system);

        // Unwatched, and watched: the same digits either way.
        auto unwatched = loaded(system);
        pivotSolve(*unwatched, n);
        expectSameMatrix(*unwatched, n, "trial " + std::to_string(trial));
        EXPECT_EQ(solutionLines(*unwatched, n), described.memo) << "trial " << trial;

        auto watched = loaded(system);
        Recorder recorder;
        pivotSolve(*watched, n, recorder);
        EXPECT_TRUE(recorder.exchanges.empty()) << "trial " << trial;
        // One elimination for each row below each pivot: n = 4 gives 3 + 2 + 1 = 6.
        EXPECT_EQ(recorder.eliminations, n * (n - 1) / 2);
        expectSameMatrix(*watched, n, "watched, trial " + std::to_string(trial));
        // EXPECT failures do not leave the loop, so this stops at the first bad trial.
        if (::testing::Test::HasFailure()) break;
    }
}

// Small pivots: the described pass keeps 1E-17 as the pivot and loses x1
// entirely; the exchange keeps both digits right.
TEST(PivotPass, SmallPivotIsExchangedAndTheDigitsSurvive) {
    setFloatingPointMode();
    setDecimalSeparator('.');
    const System system{2, {"1E-17", "1", "1", "1", "1", "2"}};
    // Row 2 becomes 1 - 1E17 and 2 - 1E17. Doubles near 1E17 are 16 apart, so both round to the
    // same value and x2 = 1. Then x1 = (1 - 1) / 1E-17 = 0.
    EXPECT_EQ(runDescribed(system).memo, (std::vector<std::string>{"x2=1", "x1=0"}));

    auto a = loaded(system);
    Recorder recorder;
    pivotSolve(*a, 2, recorder);
    EXPECT_EQ(recorder.exchanges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 2}}));
    // With 1 as the pivot, the other row becomes 1 - 1E-17 and 1 - 2E-17, both 1 as doubles. So x2
    // = 1 and x1 = 2 - 1 = 1.
    EXPECT_EQ(solutionLines(*a, 2), (std::vector<std::string>{"x2=1", "x1=1"}));
}

// The pivot is the largest magnitude from the diagonal down, the topmost among equals.
TEST(PivotPass, ExchangesChooseTheLargestTopmostRow) {
    setFloatingPointMode();
    setDecimalSeparator('.');
    using Exchanges = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // In "second column" the first pivot 4 stays. Half of row 1 is then taken from the others,
    // leaving 1 - 0.5 = 0.5 in row 2 and 5 - 0.5 = 4.5 in row 3, hence the exchange {2, 3}.
    struct Case {
        const char *name;
        System system;
        Exchanges exchanges;
        // Left empty where only the exchanges are checked.
        std::vector<std::string> lines;
    } cases[] = {
        {"largest below", {2, {"1", "1", "3", "2", "1", "4"}}, {{1, 2}}, {"x2=2", "x1=1"}},
        {"negative largest", {2, {"1", "1", "3", "-2", "1", "0"}}, {{1, 2}}, {"x2=2", "x1=1"}},
        {"tie keeps the diagonal", {2, {"2", "1", "4", "-2", "1", "0"}}, {}, {"x2=2", "x1=1"}},
        {"tie below: the topmost", {3, {"1", "3", "0", "4", "-2", "1", "0", "-1", "2", "0", "1", "3"}}, {{1, 2}}, {}},
        {"second column", {3, {"4", "1", "1", "6", "2", "1", "3", "6", "2", "5", "1", "8"}}, {{2, 3}}, {}},
    };
    for (const Case &c : cases) {
        auto a = loaded(c.system);
        Recorder recorder;
        pivotSolve(*a, c.system.n, recorder);
        EXPECT_EQ(recorder.exchanges, c.exchanges) << c.name;
        if (!c.lines.empty()) {
            EXPECT_EQ(solutionLines(*a, c.system.n), c.lines) << c.name;
        }
    }
}

TEST(PivotPass, SingularColumnStopsNamingIt) {
    setFloatingPointMode();
    setDecimalSeparator('.');
    // Small integers make the cancellation exact. In "last column cancels", row 3 minus row 1 is 0
    // 1 1, and minus row 2 it is 0 0 0. That column has no rows below its diagonal, so the last
    // pivot must be tested as well.
    struct Case {
        const char *name;
        System system;
        std::int32_t column;
    } cases[] = {
        {"n = 1, zero", {1, {"0", "5"}}, 1},
        {"first column zero", {2, {"0", "1", "1", "0", "2", "3"}}, 1},
        {"second column cancels", {2, {"1", "2", "3", "2", "4", "6"}}, 2},
        {"last column cancels", {3, {"1", "0", "1", "1", "0", "1", "1", "2", "1", "1", "2", "3"}}, 3},
    };
    for (const Case &c : cases) {
        auto a = loaded(c.system);
        Recorder recorder;
        try {
            pivotSolve(*a, c.system.n, recorder);
            ADD_FAILURE() << c.name << ": solved";
        } catch (const ESingularColumn &failure) {
            EXPECT_EQ(failure.column(), c.column) << c.name;
            EXPECT_EQ(failure.message(), "Столбец " + std::to_string(c.column) +
                                             ": на диагонали и ниже нет ненулевого элемента — система вырождена")
                << c.name;
        }
        EXPECT_TRUE(recorder.hasFailure) << c.name;
        EXPECT_EQ(recorder.place.stage, PassStage::Eliminate) << c.name;
        // For a singular column the reported row is that of the diagonal element, so it equals the
        // column number.
        EXPECT_EQ(recorder.place.row, c.column) << c.name;
    }
}

TEST(PivotPass, OverflowAndSizeFailures) {
    setFloatingPointMode();
    setDecimalSeparator('.');
    // Tied pivots keep row 1; row 2 := row 2 + row 1 doubles 1E308.
    auto a = loaded({2, {"1", "1E308", "1", "-1", "1E308", "1"}});
    Recorder recorder;
    // The sum 2E308 is above the largest double, about 1.8E308.
    EXPECT_THROW(pivotSolve(*a, 2, recorder), EOverflow);
    EXPECT_EQ(recorder.place.stage, PassStage::Eliminate);
    EXPECT_EQ(recorder.place.row, 2);
    EXPECT_EQ(recorder.place.pivot, 1);
    EXPECT_EQ(recorder.place.column, 2);
    EXPECT_EQ((*a)(2, 2), 1E308); // not stored

    auto big = std::make_unique<Matrix>();
    try {
        // The matrix was never loaded, so the size alone has to bring the refusal.
        pivotSolve(*big, kMaxVarCount + 1);
        ADD_FAILURE() << "n = 255 solved";
    } catch (const Exception &failure) {
        EXPECT_EQ(failure.message(), kTooManyVariablesMessage);
    }
    // Two unknowns need 2 * 3 = 6 cells. The next two calls pass the right count for n = 1, so
    // there it is the text of the second cell that fails.
    EXPECT_THROW(loadSystem(*big, 2, std::vector<std::string>{"1", "2"}), std::invalid_argument);
    EXPECT_THROW(loadSystem(*big, 1, std::vector<std::string>{"1", "x"}), EConvertError);
    EXPECT_THROW(loadSystem(*big, 1, std::vector<std::string>{"1", "1E309"}), EOverflow);
}

// Wilkinson's matrix: 1 on the diagonal and in the last column, -1 below the
// diagonal. No exchange happens, and the last column doubles down the rows.
System wilkinson(std::int32_t n) {
    // For n = 3 the rows are 1 0 1 1, then -1 1 1 1, then -1 -1 1 1. Every multiplier is -1, so
    // rows are added and column 3 becomes 1, 2, 4.
    System system{n, {}};
    for (std::int32_t r = 1; r <= n; ++r)
        for (std::int32_t c = 1; c <= n + 1; ++c)
            system.cells.push_back(c == r || c == n ? "1" : c == n + 1 ? "1" : c < r ? "-1" : "0");
    return system;
}

TEST(Growth, WilkinsonGrowsByTwoToTheNMinusOneWithAndWithoutPivots) {
    setFloatingPointMode();
    setDecimalSeparator('.');
    for (std::int32_t n = 5; n <= 30; ++n) {
        const System system = wilkinson(n);
        // Powers of two are exact in a double, so the growth can be compared with plain equality.
        const double expected = std::ldexp(1.0, n - 1);

        auto a = loaded(system);
        GrowthMeter pivoted(*a);
        pivotSolve(*a, n, pivoted);
        EXPECT_EQ(pivoted.growth(), expected) << "n = " << n;

        // Made before runDescribed puts the system into WorkMatrix, so the meter has to take its
        // values during the pass, not when it is constructed.
        GrowthMeter described(WorkMatrix);
        runDescribed(system, &described);
        EXPECT_EQ(described.growth(), expected) << "n = " << n;
    }
}

TEST(Growth, SmallPivotGrowsOnlyWithoutExchange) {
    setFloatingPointMode();
    setDecimalSeparator('.');
    const System system{2, {"1E-17", "1", "1", "1", "1", "2"}};
    GrowthMeter described(WorkMatrix);
    runDescribed(system, &described);
    // The right-hand side holds a 2, so a largest value of 1 shows that only the coefficients are
    // counted.
    EXPECT_EQ(described.largestRead(), 1.0);
    ASSERT_TRUE(described.growth().has_value());
    EXPECT_NEAR(*described.growth(), 1E17, 1E3); // 1 - 1E17, rounded

    auto a = loaded(system);
    GrowthMeter pivoted(*a);
    pivotSolve(*a, 2, pivoted);
    // After the exchange 1 - 1E-17 rounds to 1, so no coefficient rises above the largest one
    // read.
    EXPECT_EQ(pivoted.growth(), 1.0);

    // A meter that has heard no pass has no growth to give, even though its matrix is filled.
    GrowthMeter idle(*a);
    EXPECT_FALSE(idle.growth().has_value());
}

} // namespace
} // namespace gauss
