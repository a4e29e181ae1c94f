// The three commands through a fake window: worked examples, every failure
// with the exact state it leaves, bounds, and a command run from inside the
// zero-diagonal box.
#include "solver/commands.h"
#include "numbers/errors.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"
#include "solver/state.h"
#include "tests/solver/fakewindow.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::FakeWindow;
using Rows = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::string>;

// Other: a failure no command should raise; the message tells which.
enum class Failure { None, Convert, InvalidOp, ZeroDivide, Overflow, TooMany, Other };

// Runs a command and returns which failure left it, checking class and
// message together; message receives the text of a conversion, size or other failure.
template <class Command>
Failure run(Command command, std::string *message = nullptr) {
    try {
        command();
        return Failure::None;
    } catch (const EConvertError &e) {
        if (message) *message = e.message();
        return Failure::Convert;
    } catch (const EInvalidOp &e) {
        EXPECT_EQ(e.message(), "Invalid floating point operation");
        return Failure::InvalidOp;
    } catch (const EZeroDivide &e) {
        EXPECT_EQ(e.message(), "Floating point division by zero");
        return Failure::ZeroDivide;
    } catch (const EOverflow &e) {
        EXPECT_EQ(e.message(), "Floating point overflow");
        return Failure::Overflow;
    } catch (const Exception &e) {
        if (message) *message = e.message();
        return e.message() == kTooManyVariablesMessage ? Failure::TooMany : Failure::Other;
    } catch (const std::exception &e) {
        if (message) *message = e.what();
        return Failure::Other;
    }
}

void PrintTo(Failure failure, std::ostream *out) {
    static const char *const names[] = {"None", "Convert", "InvalidOp", "ZeroDivide", "Overflow", "TooMany", "Other"};
    *out << names[int(failure)];
}

// A value no pass computes, different in every element, so that "unchanged" is visible.
double sentinel(int r, int c) { return r * 1000.0 + c + 0.25; }

void fillSentinel() {
    for (int r = 1; r <= kMatrixSize; ++r)
        for (int c = 1; c <= kMatrixSize; ++c) WorkMatrix(r, c) = sentinel(r, c);
}

struct Element {
    int r, c;
    double value;
};

// Returns x as a hex float with its bits, so that doubles a last bit apart show apart.
std::string bitsText(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%a (0x%016llx)", x, (unsigned long long)std::bit_cast<std::uint64_t>(x));
    return text;
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Compares the top-left block of WorkMatrix bit for bit against expected, row by row.
void expectWorkMatrixBlock(const std::vector<std::vector<double>> &expected) {
    for (std::size_t r = 0; r < expected.size(); ++r)
        for (std::size_t c = 0; c < expected[r].size(); ++c) {
            const double actual = WorkMatrix(int(r) + 1, int(c) + 1);
            EXPECT_TRUE(sameBits(actual, expected[r][c]))
                << "A(" << r + 1 << ", " << c + 1 << ") is " << bitsText(actual) << ", expected "
                << bitsText(expected[r][c]);
        }
}

// Returns the top-left rows x cols block of WorkMatrix.
std::vector<std::vector<double>> workMatrixBlock(int rows, int cols) {
    std::vector<std::vector<double>> block(rows, std::vector<double>(cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) block[r][c] = WorkMatrix(r + 1, c + 1);
    return block;
}

// Compares the whole matrix bit for bit against the sentinel with the given elements replaced.
void expectMatrix(const std::vector<Element> &changed) {
    std::vector<double> expected(kMatrixSize * kMatrixSize);
    for (int r = 1; r <= kMatrixSize; ++r)
        for (int c = 1; c <= kMatrixSize; ++c) expected[(r - 1) * kMatrixSize + (c - 1)] = sentinel(r, c);
    for (const Element &e : changed) expected[(e.r - 1) * kMatrixSize + (e.c - 1)] = e.value;
    int mismatches = 0;
    for (int i = 0; i < kMatrixSize * kMatrixSize && mismatches < 8; ++i) {
        const double actual = WorkMatrix.elements()[i];
        if (!sameBits(actual, expected[i])) {
            ADD_FAILURE() << "A(" << i / kMatrixSize + 1 << ", " << i % kMatrixSize + 1 << ") is " << bitsText(actual)
                          << ", expected " << bitsText(expected[i]);
            ++mismatches;
        }
    }
}

// The elements (r, c) for every cell of rows, with values given as doubles.
std::vector<Element> asElements(const std::vector<std::vector<double>> &rows) {
    std::vector<Element> out;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) out.push_back({int(r) + 1, int(c) + 1, rows[r][c]});
    return out;
}

// A fresh start, the size set to the number of rows, and the rows typed into Matr.
FakeWindow freshWindowWith(const Rows &typed) {
    resetSolverState();
    FakeWindow w;
    w.edit1 = std::to_string(typed.size());
    Button2Click(w);
    w.typeRows(typed);
    return w;
}

class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        resetSolverState();
        setDecimalSeparator('.');
        setFloatingPointMode();
    }
    void TearDown() override { resetSolverState(); }

    void setSize(int n) {
        window.edit1 = std::to_string(n);
        ASSERT_EQ(run([&] { Button2Click(window); }), Failure::None);
    }

    FakeWindow window;
};

// ---- the size command ----

TEST_F(Commands, SizeCommandSetsCountAndGridShapes) {
    struct Row {
        const char *text;
        std::int32_t varCount, cols, rows;
    } rows[] = {
        {"3", 3, 4, 3},
        {"  3", 3, 4, 3},
        {"$3", 3, 4, 3},
        {"0x3", 3, 4, 3},
        {"1", 1, 2, 1},
        {"254", 254, 255, 254},
        {"0", 0, 1, 1},   // column count 1, row count 0 taken as 1
        {"-5", -5, 1, 1}, // both counts below 1
        {"-2147483648", INT32_MIN, 1, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        FakeWindow w;
        w.edit1 = row.text;
        ASSERT_EQ(run([&] { Button2Click(w); }), Failure::None);
        EXPECT_EQ(VarCount, row.varCount);
        EXPECT_EQ(w.matrCols, row.cols);
        EXPECT_EQ(w.matrRows, row.rows);
        EXPECT_EQ(w.gridCols, row.cols);
        EXPECT_EQ(w.gridRows, row.rows);
    }
}

TEST_F(Commands, SizeCommandFailuresChangeNothing) {
    struct Row {
        const char *text;
        Failure failure;
        const char *message;
    } rows[] = {
        {"", Failure::Convert, "'' is not a valid integer value"},
        {"3 ", Failure::Convert, "'3 ' is not a valid integer value"},
        {" 12 ", Failure::Convert, "' 12 ' is not a valid integer value"},
        {"2.5", Failure::Convert, "'2.5' is not a valid integer value"},
        {"abc", Failure::Convert, "'abc' is not a valid integer value"},
        {"2147483648", Failure::Convert, "'2147483648' is not a valid integer value"},
        {"255", Failure::TooMany, kTooManyVariablesMessage},
        {"2147483647", Failure::TooMany, kTooManyVariablesMessage},
        {"$7FFFFFFF", Failure::TooMany, kTooManyVariablesMessage},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        resetSolverState();
        setSize(2);
        fillSentinel();
        window.edit1 = row.text;
        std::string message;
        EXPECT_EQ(run([&] { Button2Click(window); }, &message), row.failure);
        EXPECT_EQ(message, row.message);
        EXPECT_EQ(VarCount, 2);
        EXPECT_EQ(window.matrCols, 3);
        EXPECT_EQ(window.gridRows, 2);
        expectMatrix({});
    }
}

// ---- the forward and back passes on good systems ----

TEST_F(Commands, WorkedExamples) {
    struct Row {
        const char *name;
        Rows typed;
        int boxes;
        Rows shown;
        Lines lines;
    } rows[] = {
        {"two unknowns", {{"1", "1", "3"}, {"1", "2", "5"}}, 0, {{"1", "1", "3"}, {"0", "1", "2"}}, {"x2=2", "x1=1"}},
        {"three unknowns",
         {{"1", "1", "1", "6"}, {"1", "2", "2", "11"}, {"1", "2", "3", "14"}},
         0,
         {{"1", "1", "1", "6"}, {"0", "1", "1", "5"}, {"0", "0", "1", "3"}},
         {"x3=3", "x2=2", "x1=1"}},
        // A zero typed on the diagonal only warns; the pass completes.
        {"zero on the diagonal as typed", {{"1", "1", "3"}, {"1", "0", "1"}}, 1, {{"1", "1", "3"}, {"0", "1", "2"}},
         {"x2=2", "x1=1"}},
        {"one unknown", {{"2", "5"}}, 0, {{"1", "2.5"}}, {"x1=2.5"}},
        {"texts in every accepted form",
         {{" 2.0 ", "+1", "1E1"}, {"4e0", ".3E1", "  23.  "}},
         0,
         {{"1", "0.5", "5"}, {"0", "1", "3"}},
         {"x2=3", "x1=3.5"}},
        // Not exact in binary: the numbers must be those of the extended arithmetic.
        {"thirds",
         {{"3", "1", "1"}, {"1", "3", "1"}},
         0,
         {{"1", "0.333333333333333", "0.333333333333333"}, {"0", "1", "0.25"}},
         {"x2=0.25", "x1=0.25"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        FakeWindow w = freshWindowWith(row.typed);
        ASSERT_EQ(run([&] { Button3Click(w); }), Failure::None);
        EXPECT_EQ(w.boxes, row.boxes);
        for (std::size_t r = 0; r < row.shown.size(); ++r)
            EXPECT_EQ(w.gridRow(int(r), int(row.shown[r].size())), row.shown[r]) << "row " << r;
        ASSERT_EQ(run([&] { Button4Click(w); }), Failure::None);
        EXPECT_EQ(w.memo, row.lines);
    }
}

TEST_F(Commands, ForwardPassTouchesOnlyItsArea) {
    setSize(2);
    window.typeRows({{"1", "1", "3", "99"}, {"1", "2", "5", "99"}, {"99", "99", "99"}});
    fillSentinel();
    ASSERT_EQ(run([&] { Button3Click(window); }), Failure::None);
    EXPECT_EQ(window.cellReads, 6);
    expectMatrix(asElements({{1, 1, 3}, {0, 1, 2}}));
    // Running it again on the unchanged cells gives the same matrix and texts.
    auto grid = window.grid;
    ASSERT_EQ(run([&] { Button3Click(window); }), Failure::None);
    expectMatrix(asElements({{1, 1, 3}, {0, 1, 2}}));
    EXPECT_EQ(window.grid, grid);
}

TEST_F(Commands, BackPassWritesOnlyTheSolutionColumnAndRepeats) {
    setSize(3);
    window.typeRows({{"1", "1", "1", "6"}, {"1", "2", "2", "11"}, {"1", "2", "3", "14"}});
    ASSERT_EQ(run([&] { Button3Click(window); }), Failure::None);
    window.matr.clear(); // the back pass reads only the matrix
    window.memo = {"typed by the user"};
    for (int run_ = 0; run_ < 2; ++run_) ASSERT_EQ(run([&] { Button4Click(window); }), Failure::None);
    EXPECT_EQ(window.memo, (Lines{"typed by the user", "x3=3", "x2=2", "x1=1", "x3=3", "x2=2", "x1=1"}));
    EXPECT_EQ(WorkMatrix(1, 4), 6.0); // column n + 1 as the forward pass left it
    EXPECT_EQ(WorkMatrix(1, 5), 1.0);
    EXPECT_EQ(WorkMatrix(2, 5), 2.0);
    EXPECT_EQ(WorkMatrix(3, 5), 3.0);
}

TEST_F(Commands, BackPassRightAfterStartShowsZeros) {
    setSize(2);
    ASSERT_EQ(run([&] { Button4Click(window); }), Failure::None);
    EXPECT_EQ(window.memo, (Lines{"x2=0", "x1=0"}));
}

// The size command leaves the matrix alone: a back pass after it uses what
// the last forward pass left, here for another n.
TEST_F(Commands, SizeCommandKeepsTheMatrix) {
    setSize(2);
    window.typeRows({{"1", "1", "3"}, {"1", "2", "5"}});
    ASSERT_EQ(run([&] { Button3Click(window); }), Failure::None);
    setSize(1);
    ASSERT_EQ(run([&] { Button4Click(window); }), Failure::None);
    EXPECT_EQ(window.memo, (Lines{"x1=1"})); // A(1, 2) copied to A(1, 3)
    EXPECT_EQ(WorkMatrix(1, 3), 1.0);
}

// ---- failures and the state they leave ----

struct FailureRow {
    const char *name;
    Rows typed;
    Failure failure;
    int boxes;
    // The whole of WorkMatrix after the failure: these elements, sentinels elsewhere.
    std::vector<Element> state;
    const char *convertMessage = nullptr;
};

long double ld(double x) { return x; }

// The double that a typed text gives, for texts whose double is not a plain literal.
double typed(const char *text) { return double(TextToReal(text)); }

std::vector<FailureRow> failureRows() {
    const double m157 = double(ld(2) - (ld(15) / 7) * 1); // 2 - m, m = 15/7 kept extended
    const double residue = double(ld(15) - (ld(15) / 7) * 7);
    return {
        {"empty cell", {{"1", "1", "3"}, {"1", ""}}, Failure::Convert, 0,
         {{1, 1, 1}, {1, 2, 1}, {1, 3, 3}, {2, 1, 1}}, "'' is not a valid floating point value"},
        {"not a number", {{"1", "x", "3"}, {"1", "2", "3"}}, Failure::Convert, 0, {{1, 1, 1}},
         "'x' is not a valid floating point value"},
        {"comma under a point separator", {{"2,5", "1", "3"}, {"1", "2", "3"}}, Failure::Convert, 0, {},
         "'2,5' is not a valid floating point value"},
        {"above the largest double", {{"1", "1E400", "3"}, {"1", "2", "3"}}, Failure::Overflow, 0, {{1, 1, 1}}},
        {"rounds beyond the largest double", {{"-1.797693134862315808e308", "1", "3"}, {"1", "2", "3"}},
         Failure::Overflow, 0, {}},
        {"zero pivot over zero: invalid", {{"0", "1", "2"}, {"0", "1", "3"}}, Failure::InvalidOp, 1,
         asElements({{0, 1, 2}, {0, 1, 3}})},
        {"zero pivot over non-zero: division by zero", {{"0", "1", "2"}, {"1", "1", "3"}}, Failure::ZeroDivide, 1,
         asElements({{0, 1, 2}, {1, 1, 3}})},
        // Row 2's pivot becomes zero only through elimination: no box; row 3 has
        // been reduced by row 1 when pivot 2 fails.
        {"pivot zeroed by elimination", {{"1", "1", "1", "6"}, {"1", "1", "2", "9"}, {"1", "2", "3", "14"}},
         Failure::ZeroDivide, 0, asElements({{1, 1, 1, 6}, {0, 0, 1, 3}, {0, 1, 2, 8}})},
        {"pivot zeroed by elimination over zero", {{"1", "1", "1", "6"}, {"1", "1", "2", "9"}, {"1", "1", "3", "14"}},
         Failure::InvalidOp, 0, asElements({{1, 1, 1, 6}, {0, 0, 1, 3}, {0, 0, 2, 8}})},
        // Column 1 of row 2 is reduced, then column 2 overflows and keeps its value.
        {"difference overflows", {{"1", "1E308", "0"}, {"-1", "1E308", "5"}}, Failure::Overflow, 0,
         asElements({{1, typed("1E308"), 0}, {0, typed("1E308"), 5}})},
        {"singular: zero row in step 4", {{"1", "2", "3"}, {"2", "4", "6"}}, Failure::InvalidOp, 0,
         asElements({{1, 2, 3}, {0, 0, 0}})},
        {"inconsistent: zero diagonal in step 4", {{"1", "2", "3"}, {"2", "4", "7"}}, Failure::InvalidOp, 0,
         asElements({{1, 2, 3}, {0, 0, 1}})},
        // A residue left of the diagonal turns step 4's zero divisor into a division by zero.
        {"residue before a zero divisor", {{"7", "0", "1"}, {"15", "0", "2"}}, Failure::ZeroDivide, 1,
         asElements({{1, 0, double(ld(1) / 7)}, {residue, 0, m157}})},
        {"one unknown, zero", {{"0", "5"}}, Failure::InvalidOp, 1, asElements({{0, 5}})},
        {"quotient overflows", {{"1e-300", "1e10"}}, Failure::Overflow, 0, asElements({{1, 1e10}})},
        {"two zeros on the diagonal",
         {{"0", "1", "1", "1"}, {"1", "1", "1", "1"}, {"1", "1", "0", "1"}},
         Failure::ZeroDivide, 2, asElements({{0, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 1}})},
        {"too small for a double: stored as zero", {{"1e-400", "1"}}, Failure::InvalidOp, 1, asElements({{0, 1}})},
    };
}

TEST_F(Commands, ForwardPassFailuresLeaveTheDescribedState) {
    for (const FailureRow &row : failureRows()) {
        SCOPED_TRACE(row.name);
        FakeWindow w = freshWindowWith(row.typed);
        w.grid[{0, 0}] = "earlier";
        fillSentinel();
        std::string message;
        EXPECT_EQ(run([&] { Button3Click(w); }, &message), row.failure);
        if (row.convertMessage) {
            EXPECT_EQ(message, row.convertMessage);
        }
        EXPECT_EQ(w.boxes, row.boxes);
        expectMatrix(row.state);
        EXPECT_EQ(w.grid.size(), 1u) << "StringGrid1 must keep what it showed";
        EXPECT_EQ(w.grid[std::make_pair(0, 0)], "earlier");
        EXPECT_TRUE(floatingPointModeIsSet());
    }
}

// The window learns which cell stopped the reading, and only for reading failures.
TEST_F(Commands, ReadingFailuresNameTheirCell) {
    const struct {
        const char *name;
        Rows typed;
        std::pair<int, int> cell; // (col, row), or (-1, -1): none named
    } rows[] = {
        {"first cell", {{"x", "1", "3"}, {"1", "2", "3"}}, {0, 0}},
        {"empty cell in the last row", {{"1", "1", "3"}, {"1", "2", ""}}, {2, 1}},
        {"overflow in the middle", {{"1", "1", "3"}, {"1", "1E400", "3"}}, {1, 1}},
        {"failure after reading", {{"0", "1", "2"}, {"1", "1", "3"}}, {-1, -1}},
        {"no failure", {{"1", "1", "3"}, {"1", "2", "5"}}, {-1, -1}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        FakeWindow w = freshWindowWith(row.typed);
        run([&] { Button3Click(w); });
        EXPECT_EQ(w.failedCell, row.cell);
    }
}

TEST_F(Commands, LargestDoubleIsReadWithoutOverflow) {
    setSize(1);
    window.typeRows({{"1.7976931348623158e308", "-1.7976931348623158e308"}});
    ASSERT_EQ(run([&] { Button3Click(window); }), Failure::None);
    EXPECT_EQ(window.gridRow(0, 2), (Lines{"1", "-1"}));
}

// Cells are rounded to doubles without the FPU; every rounding edge must land
// where the FPU's store puts it. A row of them ends in a bad cell, so the pass
// stops with the values read and nothing else done to them.
TEST_F(Commands, CellsAreStoredAsTheFpuRoundsThem) {
    const std::vector<std::string> texts = {
        "0", "-0", "-.", "1", "-2.5", "0.1", "175.6543329", // the double-rounding case stays as the FPU has it
        "9007199254740993",                                 // 2^53 + 1: a tie, to even
        "9007199254740995",                                 // 2^53 + 3: a tie, up to even
        "18446744073709551615",                             // 2^64 - 1: carries into 2^64
        "1.7976931348623157e308", "1.7976931348623158e308", // the largest double
        "1.797693134862315807e308",                         // just below the halfway point to 2^1024
        "2.2250738585072014e-308",                          // the smallest normal
        "2.2250738585072011e-308", "2.225073858507201e-308", // the largest subnormal, rounded up to normal or not
        "4.9406564584124654e-324",                          // the smallest subnormal
        "2.4703282292062328e-324",                          // just above half of it: up
        "2.4703282292062327e-324",                          // just below half of it: to zero
        "-7.4109846876186982e-324",                         // one and a half of it: a tie, to even
        "1e-320", "-1e-310", "1e-400", "-1e-4000",          // subnormal, subnormal, zero, extended denormal
        "12345678901234567890123", "0.333333333333333333333333",
    };
    setSize(int(texts.size()));
    std::vector<std::string> row = texts;
    row.push_back("x");
    window.typeRows({row});
    fillSentinel();
    ASSERT_EQ(run([&] { Button3Click(window); }), Failure::Convert);
    std::vector<Element> expected;
    for (std::size_t c = 0; c < texts.size(); ++c) {
        SCOPED_TRACE(texts[c]);
        const double fpu = static_cast<double>(TextToReal(texts[c]));
        expected.push_back({1, int(c) + 1, fpu});
    }
    expectMatrix(expected);
    // Just above the halfway point the store overflows, leaving the element as it was.
    window.typeRows({{"1.797693134862315808e308", "1"}});
    setSize(1);
    fillSentinel();
    EXPECT_EQ(run([&] { Button3Click(window); }), Failure::Overflow);
    expectMatrix({});
}

// Magnitudes near the top of the double range take the element-by-element
// tests; the numbers must be the same as plain extended arithmetic gives.
TEST_F(Commands, LargeMagnitudesWithoutOverflow) {
    const std::vector<std::vector<std::vector<double>>> systems = {
        {{1, 1e-300, 1}, {1e308, 2, 3}}, // multiplier 1e308 in the elimination
        {{1e-10, 9e297}},                // quotient near 1e308 in the normalisation
    };
    for (const auto &typed : systems) {
        const int n = int(typed.size());
        resetSolverState();
        setSize(n);
        std::vector<std::vector<double>> a(n + 1, std::vector<double>(n + 2));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c <= n; ++c) {
                window.matr[{c, r}] = RealToText(typed[r][c]);
                a[r + 1][c + 1] = double(TextToReal(window.matr[{c, r}]));
            }
        ASSERT_EQ(run([&] { Button3Click(window); }), Failure::None);
        for (int i = 2; i <= n; ++i)
            for (int k = 1; k < i; ++k) {
                const long double m = ld(a[i][k]) / a[k][k];
                for (int c = 1; c <= n + 1; ++c) a[i][c] = double(a[i][c] - m * ld(a[k][c]));
            }
        for (int k = 1; k <= n; ++k) {
            const double d = a[k][k];
            for (int c = 1; c <= n + 1; ++c) a[k][c] = double(ld(a[k][c]) / d);
        }
        SCOPED_TRACE(n);
        std::vector<std::vector<double>> expected;
        for (int r = 1; r <= n; ++r) expected.emplace_back(a[r].begin() + 1, a[r].end());
        expectWorkMatrixBlock(expected);
    }
}

TEST_F(Commands, BackPassOverflowKeepsEarlierLines) {
    setSize(3);
    fillSentinel();
    // A unit upper-triangular system whose x1 overflows at its second term.
    const double rows[3][4] = {{1, 1, -1e300, 1}, {0, 1, 0, 0}, {0, 0, 1, 1e300}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) WorkMatrix(r + 1, c + 1) = rows[r][c];
    EXPECT_EQ(run([&] { Button4Click(window); }), Failure::Overflow);
    EXPECT_EQ(window.memo, (Lines{"x3=1E300", "x2=0"}));
    std::vector<Element> state;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) state.push_back({r + 1, c + 1, rows[r][c]});
    // x1's first term (k = 3) overflows, so it keeps the copy of its right-hand side.
    state.push_back({1, 5, 1});
    state.push_back({2, 5, 0});
    state.push_back({3, 5, 1e300});
    expectMatrix(state);
}

TEST_F(Commands, EveryPassStaysInsideTheMatrix) {
    struct Row {
        std::int32_t varCount;
        Failure failure;
    } rows[] = {
        {0, Failure::None}, {-1, Failure::None}, {INT32_MIN, Failure::None},
        {255, Failure::TooMany}, {256, Failure::TooMany}, {INT32_MAX, Failure::TooMany},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.varCount);
        FakeWindow w;
        w.typeRows({{"1", "2"}});
        fillSentinel();
        VarCount = row.varCount;
        EXPECT_EQ(run([&] { Button3Click(w); }), row.failure);
        EXPECT_EQ(run([&] { Button4Click(w); }), row.failure);
        EXPECT_EQ(w.cellReads, 0);
        EXPECT_EQ(w.boxes, 0);
        EXPECT_TRUE(w.grid.empty());
        EXPECT_TRUE(w.memo.empty()); // no line for n < 1
        expectMatrix({});
    }
}

TEST_F(Commands, LargestSystemUsesColumn256) {
    setSize(kMaxVarCount);
    const int n = kMaxVarCount;
    // Identity with right-hand side i: the solution is x_i = i.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= n; ++c) window.matr[{c, r}] = c == n ? std::to_string(r + 1) : (c == r ? "1" : "0");
    ASSERT_EQ(run([&] { Button3Click(window); }), Failure::None);
    ASSERT_EQ(run([&] { Button4Click(window); }), Failure::None);
    ASSERT_EQ(window.memo.size(), std::size_t(n));
    EXPECT_EQ(window.memo.front(), "x254=254");
    EXPECT_EQ(window.memo.back(), "x1=1");
    EXPECT_EQ(WorkMatrix(n, kMatrixSize), double(n));
}

// The box lets the user run other commands; afterwards the outer pass goes
// on with VarCount and WorkMatrix as they left them.
TEST_F(Commands, CommandsRunFromInsideTheZeroDiagonalBox) {
    setSize(2);
    window.typeRows({{"0", "1", "2"}, {"1", "1", "3"}});
    int nested = 0;
    window.onBox = [&] {
        if (nested++) return;
        // The user mends the first cell and runs the forward pass again inside the box.
        window.matr[{0, 0}] = "2";
        EXPECT_EQ(run([&] { Button3Click(window); }), Failure::None);
        EXPECT_EQ(window.gridRow(1, 3), (Lines{"0", "1", "4"}));
        window.grid.clear();
    };
    ASSERT_EQ(run([&] { Button3Click(window); }), Failure::None);
    EXPECT_EQ(window.boxes, 1); // the nested pass read a non-zero diagonal
    // The outer pass reduced the matrix the nested one had left, which changes nothing.
    EXPECT_EQ(window.gridRow(0, 3), (Lines{"1", "0.5", "1"}));
    EXPECT_EQ(window.gridRow(1, 3), (Lines{"0", "1", "4"}));

    // A smaller size set inside the box: steps 3 to 5 take the new n.
    resetSolverState();
    FakeWindow w;
    w.edit1 = "2";
    Button2Click(w);
    w.typeRows({{"0", "1", "2"}, {"1", "1", "3"}});
    w.onBox = [&] {
        w.edit1 = "1";
        Button2Click(w);
    };
    EXPECT_EQ(run([&] { Button3Click(w); }), Failure::InvalidOp); // step 4 for n = 1: 0 / 0
    EXPECT_EQ(w.boxes, 1);
    EXPECT_TRUE(w.grid.empty());
}

TEST_F(Commands, CommasFollowTheSeparator) {
    setDecimalSeparator(',');
    setSize(1);
    window.typeRows({{"2", "5"}});
    ASSERT_EQ(run([&] { Button3Click(window); }), Failure::None);
    ASSERT_EQ(run([&] { Button4Click(window); }), Failure::None);
    EXPECT_EQ(window.gridRow(0, 2), (Lines{"1", "2,5"}));
    EXPECT_EQ(window.memo, (Lines{"x1=2,5"}));
    window.typeRows({{"2.5", "5"}});
    std::string message;
    EXPECT_EQ(run([&] { Button3Click(window); }, &message), Failure::Convert);
    EXPECT_EQ(message, "'2.5' is not a valid floating point value");
    setDecimalSeparator('.');
}

// Each command starts in the program's floating-point mode, whatever changed it.
TEST_F(Commands, CommandsRestoreTheFloatingPointMode) {
    setSize(2);
    window.typeRows({{"3", "1", "1"}, {"1", "3", "1"}});
    ASSERT_EQ(run([&] { Button3Click(window); }), Failure::None);
    const auto expected = window.grid;
    for (std::uint16_t word : {std::uint16_t(0x0C7F) /* toward zero */, std::uint16_t(0x027F) /* 53 bits */,
                               std::uint16_t(0x007F) /* 24 bits */}) {
        setX87ControlWord(word);
        window.grid.clear();
        ASSERT_EQ(run([&] { Button3Click(window); }), Failure::None);
        EXPECT_EQ(window.grid, expected);
        EXPECT_TRUE(floatingPointModeIsSet());
    }
}

} // namespace
} // namespace gauss

namespace gauss {
namespace {

// Other code runs while the zero-diagonal box waits and may leave another
// floating-point mode behind; the pass goes on in its own.
TEST_F(Commands, ForwardPassSetsItsModeAgainAfterTheZeroDiagonalBox) {
    const Rows typed = {{"3", "1", "1", "1"}, {"1", "0", "1", "1"}, {"1", "1", "7", "1"}};
    FakeWindow reference = freshWindowWith(typed);
    ASSERT_EQ(run([&] { Button3Click(reference); }), Failure::None);
    ASSERT_EQ(reference.boxes, 1);
    const auto expected = workMatrixBlock(3, 4);

    const struct {
        const char *name;
        std::uint16_t word;
    } cases[] = {
        {"toward zero", 0x0C7F},
        {"upward", 0x087F},
        {"53-bit significand", 0x027F},
        {"24-bit significand", 0x007F},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow w = freshWindowWith(typed);
        w.onBox = [&] { setX87ControlWord(c.word); };
        ASSERT_EQ(run([&] { Button3Click(w); }), Failure::None);
        EXPECT_EQ(w.boxes, 1);
        expectWorkMatrixBlock(expected);
        EXPECT_EQ(w.grid, reference.grid);
        EXPECT_TRUE(floatingPointModeIsSet());
        setFloatingPointMode();
    }
}

} // namespace
} // namespace gauss
