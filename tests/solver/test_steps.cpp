// The steps the passes report, and the matrices a replay of them gives,
// against WorkMatrix as the commands leave it at every step.
#include "solver/commands.h"
#include "numbers/errors.h"
#include "numbers/extended.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"
#include "solver/pivotpass.h"
#include "solver/state.h"
#include "solver/stephistory.h"
#include "solver/steps.h"
#include "documents/steptext.h"
#include "tests/solver/fakewindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <array>
#include <random>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::FakeWindow;

std::vector<double> block(std::int32_t rows, std::int32_t columns) {
    std::vector<double> values;
    for (std::int32_t r = 1; r <= rows; ++r)
        values.insert(values.end(), WorkMatrix.row(r), WorkMatrix.row(r) + columns);
    return values;
}

bool sameBits(const std::vector<double> &a, const std::vector<double> &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Keeps WorkMatrix as every step leaves it, beside what the window keeps.
class Watcher : public StepListener {
public:
    PassCapture capture;
    struct Seen {
        StepKind kind;
        std::vector<double> values;
        long double value = 0; // the multiplier or divisor
    };
    std::vector<Seen> seen;
    std::int32_t size = 0;

    void matrixRead(std::int32_t n) override {
        capture.matrixRead(n);
        size = n;
        keep(StepKind::Read, n + 1);
    }
    void zeroDiagonal(std::int32_t k) override {
        capture.zeroDiagonal(k);
        keep(StepKind::ZeroDiagonal, size + 1);
    }
    void reductionStarts(std::int32_t n) override {
        capture.reductionStarts(n);
        size = n;
    }
    void eliminated(std::int32_t i, std::int32_t k, long double m, std::int32_t columns) override {
        capture.eliminated(i, k, m, columns);
        keep(StepKind::Eliminate, size + 1);
        seen.back().value = m;
    }
    void exchanged(std::int32_t, std::int32_t) override { keep(StepKind::Exchange, size + 1); }
    void eliminationEnds(std::int32_t n) override { capture.eliminationEnds(n); }
    void normalised(std::int32_t, double d, std::int32_t) override {
        keep(StepKind::Normalise, size + 1);
        seen.back().value = d;
    }
    void backTerm(std::int32_t, std::int32_t) override { keep(StepKind::BackTerm, size + 2); }
    void solved(std::int32_t) override { keep(StepKind::Solved, size + 2); }
    void failed(const Exception &failure, const FailurePlace &place) override {
        capture.failed(failure, place);
        keep(StepKind::Failure, place.stage == PassStage::Back ? size + 2 : size + 1);
        stage = place.stage;
    }
    PassStage stage = PassStage::Size;

private:
    void keep(StepKind kind, std::int32_t columns) { seen.push_back({kind, block(size, columns)}); }
};

// Random systems up to 20 unknowns: small integers with zeros (failures in
// every stage), decimals, and magnitudes near the largest double (overflow).
std::string randomCell(std::mt19937 &random, int flavour) {
    switch (flavour) {
    case 0: return std::to_string(int(random() % 7) - 3);
    case 1: return std::to_string(int(random() % 2001) - 1000) + "." + std::to_string(random() % 1000);
    default: {
        const int exponent = int(random() % 40) + (random() % 4 == 0 ? 280 : 0);
        return std::to_string(int(random() % 19) - 9) + "e" + std::to_string(exponent);
    }
    }
}

TEST(Steps, ReplayGivesEveryStepsMatrixBitForBit) {
    setFloatingPointMode();
    setDecimalSeparator('.');
    std::mt19937 random(20240519);
    int failures = 0, solved = 0;
    std::set<std::pair<PassStage, bool>> endings; // stage, whether a row was half changed
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 1 + trial % 20;
        const int flavour = trial % 3;
        FakeWindow window;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c <= n; ++c) window.matr[{c, r}] = randomCell(random, flavour);
        if (trial % 17 == 5) window.matr[{int(random() % (n + 1)), int(random() % n)}] = "x"; // a reading failure
        window.edit1 = std::to_string(n);

        // The commands as the buttons run them, unwatched.
        resetSolverState();
        Button2Click(window);
        bool forwardFailed = false;
        try {
            Button3Click(window);
        } catch (const Exception &) {
            forwardFailed = true;
        }
        const std::vector<double> unwatched = block(n, n + 1);

        resetSolverState();
        Button2Click(window);
        Watcher watcher;
        try {
            Button3Click(window, watcher);
            EXPECT_FALSE(forwardFailed);
        } catch (const Exception &) {
            EXPECT_TRUE(forwardFailed);
            ++failures;
        }
        ASSERT_TRUE(sameBits(block(n, n + 1), unwatched)) << "trial " << trial;
        const std::int32_t back = watcher.capture.reduced() ? n : -1;
        if (watcher.capture.reduced()) {
            try {
                Button4Click(window, watcher);
                ++solved;
            } catch (const Exception &) {
            }
        }

        const StepHistory history(watcher.capture, back);
        std::string kinds;
        for (const Step &step : history.steps()) kinds += char('0' + int(step.kind));
        kinds += '/';
        for (const auto &seen : watcher.seen) kinds += char('0' + int(seen.kind));
        ASSERT_EQ(history.steps().size(), watcher.seen.size()) << "trial " << trial << " " << kinds;
        StepMatrix matrix;
        for (std::size_t j = 0; j < watcher.seen.size(); ++j) {
            const Step step = history.step(j);
            ASSERT_EQ(step.kind, watcher.seen[j].kind) << "trial " << trial << " step " << j;
            // The multiplier worked out again is the one the pass used, to the last bit.
            ASSERT_EQ(bitsOf(step.value), bitsOf(watcher.seen[j].value)) << "trial " << trial << " step " << j;
            if (step.kind == StepKind::Failure) endings.insert({step.stage, step.column > 1});
            history.matrixAfter(j, matrix);
            // A failure in reading leaves no matrix worth showing.
            if (step.kind == StepKind::Failure && step.stage == PassStage::Read) {
                EXPECT_EQ(matrix.rows, 0);
                continue;
            }
            ASSERT_TRUE(sameBits(matrix.values, watcher.seen[j].values)) << "trial " << trial << " step " << j;
            // The words from the step's row alone read as from the whole matrix.
            const double *row = step.kind == StepKind::Read || matrix.rows == 0 ? nullptr : matrix.row(step.row);
            if (row && step.row >= 1 && step.row <= matrix.rows) {
                EXPECT_EQ(stepTitle(history, j), stepTitle(step, history.n(), row, history.failureMessage(j)))
                    << trial << " " << j;
            }
        }
    }
    // The table reaches every kind of ending.
    EXPECT_GT(failures, 20);
    EXPECT_GT(solved, 20);
    for (const auto stage : {PassStage::Read, PassStage::Eliminate, PassStage::Normalise})
        EXPECT_TRUE(endings.count({stage, false}) || endings.count({stage, true})) << int(stage);
    EXPECT_TRUE(endings.count({PassStage::Eliminate, true})); // overflow inside a row
}

// The step lists written from a history (copy, save) read as the ones
// written while the passes ran (gauss-solve --steps), in every format.
TEST(Steps, WrittenAfterwardsAsWhileRunning) {
    setFloatingPointMode();
    setDecimalSeparator(',');
    std::mt19937 random(7);
    for (int trial = 0; trial < 90; ++trial) {
        const int n = 1 + trial % 24;
        const auto format = std::array{StepFormat::Text, StepFormat::Latex, StepFormat::Html}[std::size_t(trial % 3)];
        FakeWindow window;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c <= n; ++c) window.matr[{c, r}] = randomCell(random, trial % 3 == 1 ? 1 : 0);
        window.edit1 = std::to_string(n);
        resetSolverState();
        Button2Click(window);
        std::ostringstream live;
        StepStream stream(live, format, wholeMatricesByDefault(format, n), WorkMatrix);
        PassCapture capture;
        TeeListener tee(stream, capture);
        stream.begin();
        bool back = false;
        try {
            Button3Click(window, tee);
            back = true;
            Button4Click(window, stream);
        } catch (const Exception &) {
        }
        stream.end();
        std::ostringstream after;
        writeSteps(after, StepHistory(capture, back ? n : -1), format);
        ASSERT_EQ(after.str(), live.str()) << "trial " << trial;
    }
    setDecimalSeparator('.');
}

// A command run inside the zero-diagonal box changes what the reduction
// starts from; the replay starts where the pass did.
TEST(Steps, ReplayStartsWhereTheReductionDid) {
    setFloatingPointMode();
    setDecimalSeparator('.');
    resetSolverState();
    FakeWindow window;
    window.edit1 = "3";
    Button2Click(window);
    window.typeRows({{"0", "1", "2", "1"}, {"1", "1", "3", "2"}, {"4", "1", "1", "5"}});
    window.onBox = [&] {
        window.edit1 = "2";
        Button2Click(window);
        WorkMatrix(1, 1) = 2;
    };
    PassCapture capture;
    Button3Click(window, capture);
    ASSERT_EQ(capture.n(), 2);
    const StepHistory history(capture, -1);
    StepMatrix matrix;
    history.matrixAfter(0, matrix); // as read: 3 x 4
    EXPECT_EQ(matrix.rows, 3);
    history.matrixAfter(history.steps().size() - 1, matrix);
    EXPECT_TRUE(sameBits(matrix.values, block(2, 3)));
}

// The pivoting pass's history, worked out from the cells alone, against
// WorkMatrix as gauss-solve --pivot's commands leave it at every step; and
// its lists as they are written while those commands run.
TEST(Steps, PivotingHistoryGivesEveryStepsMatrixBitForBit) {
    setFloatingPointMode();
    setDecimalSeparator('.');
    std::mt19937 random(20251216);
    std::set<StepKind> kinds;
    std::set<PassStage> failures;
    for (int trial = 0; trial < 240; ++trial) {
        const int n = 1 + trial % 20;
        const int flavour = trial % 3;
        FakeWindow window;
        std::vector<std::string> cells;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c <= n; ++c) window.matr[{c, r}] = randomCell(random, flavour);
        if (trial % 17 == 5) window.matr[{int(random() % (n + 1)), int(random() % n)}] = "x";
        // Singular now and then: a row twice.
        if (trial % 11 == 3 && n > 1)
            for (int c = 0; c <= n; ++c) window.matr[{c, n - 1}] = window.matr[{c, 0}];
        // Overflow in the normalisation (n = 1), in the back pass (n = 3).
        if (trial == 40) window.typeRows({{"1e-300", "1e10"}});
        if (trial == 42) window.typeRows({{"1", "1", "-1e300", "1"}, {"0", "1", "0", "0"}, {"0", "0", "1", "1e300"}});
        for (int r = 0; r < n; ++r)
            for (int c = 0; c <= n; ++c) cells.push_back(window.matr[{c, r}]);
        window.edit1 = std::to_string(n);

        resetSolverState();
        Button2Click(window);
        const auto format = std::array{StepFormat::Text, StepFormat::Latex, StepFormat::Html}[std::size_t(trial % 3)];
        std::ostringstream live;
        StepStream stream(live, format, wholeMatricesByDefault(format, n), WorkMatrix);
        Watcher watcher;
        TeeListener tee(watcher, stream);
        stream.begin();
        try {
            pivotForwardPass(window, tee);
            Button4Click(window, tee);
        } catch (const Exception &) {
        }
        stream.end();

        const StepHistory history = StepHistory::pivoting(n, cells);
        ASSERT_TRUE(history.isPivoting());
        ASSERT_EQ(history.steps().size(), watcher.seen.size()) << "trial " << trial;
        StepMatrix matrix;
        for (std::size_t j = 0; j < watcher.seen.size(); ++j) {
            const Step step = history.step(j);
            ASSERT_EQ(step.kind, watcher.seen[j].kind) << "trial " << trial << " step " << j;
            ASSERT_EQ(bitsOf(step.value), bitsOf(watcher.seen[j].value)) << "trial " << trial << " step " << j;
            kinds.insert(step.kind);
            if (step.kind == StepKind::Failure) failures.insert(step.stage);
            history.matrixAfter(j, matrix);
            if (step.kind == StepKind::Failure && step.stage == PassStage::Read) {
                EXPECT_EQ(matrix.rows, 0);
                continue;
            }
            ASSERT_TRUE(sameBits(matrix.values, watcher.seen[j].values)) << "trial " << trial << " step " << j;
        }
        std::ostringstream after;
        writeSteps(after, history, format);
        ASSERT_EQ(after.str(), live.str()) << "trial " << trial;
    }
    for (const StepKind kind : {StepKind::Exchange, StepKind::Eliminate, StepKind::Normalise, StepKind::BackTerm,
                                StepKind::Solved, StepKind::Failure})
        EXPECT_TRUE(kinds.count(kind)) << int(kind);
    for (const PassStage stage : {PassStage::Read, PassStage::Eliminate, PassStage::Normalise, PassStage::Back})
        EXPECT_TRUE(failures.count(stage)) << int(stage);
}

// An exchange marks both its rows as changed, and a list of changed rows
// prints the rows from one to the other.
TEST(Steps, ExchangeMarksBothRows) {
    const StepMarks marked = marks(Step::exchange(2, 5));
    for (std::int32_t r = 1; r <= 6; ++r) EXPECT_EQ(marked.changed.contains(r), r == 2 || r == 5) << r;
    EXPECT_EQ(marked.pivot, 0);
    EXPECT_EQ(marked.listed.first, 2);
    EXPECT_EQ(marked.listed.last, 5);
    EXPECT_EQ(stepTitle(Step::exchange(2, 5), 6, nullptr, {}), "Строки 2 и 5 переставлены");
}

} // namespace
} // namespace gauss
