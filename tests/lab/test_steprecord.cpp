// The lab's steps as the window keeps them: the matrix made again for a
// step is the one the pass had at that step, for every kind of step, and a
// run given up stops.
#include "lab/steprecord.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace gauss {
namespace {

using Cells = std::vector<std::vector<std::string>>;

// The pass's view at every step, kept whole: what the record's replays must give back.
class EveryMatrix final : public LabListener {
public:
    // One step's matrix as text. The cells run row by row, n + 1 to a row with the right-hand side
    // last, so a 2 × 3 matrix gives six. x stays empty until back substitution starts.
    struct Seen {
        std::vector<std::string> cells;
        // Which unknown each column stands for. Complete pivoting can exchange columns: in the
        // third case below the first pivot is the 9 in column 2.
        std::vector<std::int32_t> unknowns;
        std::vector<std::string> x;
    };
    // Entry i has to be step i of the record, so each callback that counts as a step adds exactly
    // one entry.
    std::vector<Seen> seen;

    void matrixRead(const LabView &v) override { keep(v); }
    void zeroDiagonal(std::int32_t, const LabView &v) override { keep(v); }
    void exchanged(const LabExchange &, const LabView &v) override { keep(v); }
    void eliminated(std::int32_t, std::int32_t, const LabView &v) override { keep(v); }
    void normalised(std::int32_t, const LabView &v) override { keep(v); }
    // The start of back substitution is no step of the record: it adds no entry and only makes
    // keep() copy x from then on.
    void backStarts(const LabView &) override { back_ = true; }
    void backTerm(std::int32_t, std::int32_t, const LabView &v) override { keep(v); }
    void solved(std::int32_t, const LabView &v) override { keep(v); }
    void failed(const LabFailure &f, const LabView &v) override {
        // A failed reading, as with the cell 1/0, has no matrix to copy but is still a step; the
        // empty entry keeps the two counts equal.
        if (f.place.stage == PassStage::Read) seen.emplace_back();
        else keep(v);
    }

private:
    void keep(const LabView &v) {
        Seen s;
        for (std::int32_t r = 1; r <= v.n(); ++r)
            for (std::int32_t c = 1; c <= v.n() + 1; ++c) s.cells.push_back(v.text(r, c));
        for (std::int32_t c = 1; c <= v.n(); ++c) s.unknowns.push_back(v.unknownOfColumn(c));
        for (std::int32_t r = 1; back_ && r <= v.n(); ++r) s.x.push_back(v.solutionText(r));
        seen.push_back(std::move(s));
    }
    bool back_ = false;
};

TEST(LabStepRecord, EveryStepsMatrixIsThePasssOwn) {
    const struct {
        const char *name;
        Cells cells;
        LabChoice choice;
    } cases[] = {
        {"four digits, none",
         {{"0.003000", "59.14", "59.17"}, {"5.291", "-6.130", "46.78"}},
         parseLabChoice("dec:4", "none", "program")},
        {"zero diagonal, first",
         {{"0", "1", "2", "3"}, {"1", "1", "1", "3"}, {"2", "1", "3", "6"}},
         parseLabChoice("double", "first", "program")},
        {"complete, textbook",
         {{"1", "5", "2", "8"}, {"7", "1", "3", "11"}, {"2", "9", "4", "15"}},
         parseLabChoice("float", "complete", "textbook")},
        {"row, chopping", {{"1", "3", "5"}, {"2", "1", "4"}}, parseLabChoice("dec:3:chop", "row", "program")},
        {"scaled, x87 textbook",
         {{"30.00", "591400", "591700"}, {"5.291", "-6.130", "46.78"}},
         parseLabChoice("x87", "scaled", "textbook")},
        {"singular", {{"1", "2", "3"}, {"2", "4", "6"}}, parseLabChoice("dec:4", "column", "program")},
        {"zero pivot, none", {{"0", "1", "1"}, {"1", "1", "2"}}, parseLabChoice("double", "none", "program")},
        {"a cell unread", {{"1", "1/0", "1"}, {"1", "1", "2"}}, parseLabChoice("dec:4", "none", "program")},
    };
    for (const auto &c : cases) {
        EveryMatrix every;
        solveLab(c.cells, c.choice, '.', every);
        const LabSteps steps = LabSteps::record(c.cells, c.choice, '.');
        // Fatal, because the loop below indexes every.seen by the record's step numbers.
        ASSERT_EQ(steps.size(), every.seen.size()) << c.name;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Made anew for each step, so that a replay cannot lean on what the one before it left
            // behind.
            LabMatrix made;
            steps.matrixAfter(i, made);
            std::vector<std::string> cells;
            for (std::int32_t r = 1; r <= made.rows(); ++r)
                for (std::int32_t col = 1; col <= made.cells.columns(); ++col) cells.emplace_back(made.cells(r, col));
            EXPECT_EQ(cells, every.seen[i].cells) << c.name << ", step " << i;
            // After a failed reading the matrix has no rows, and its unknowns are not compared.
            if (made.rows() > 0) {
                EXPECT_EQ(made.unknowns, every.seen[i].unknowns) << c.name << ", step " << i;
            }
            EXPECT_EQ(made.x, every.seen[i].x) << c.name << ", step " << i;
        }
        EXPECT_EQ(steps.failureStep().has_value(), steps.failure().has_value()) << c.name;
        if (steps.failureStep()) {
            // A failure ends the pass, so nothing may be recorded after it.
            EXPECT_EQ(*steps.failureStep(), steps.size() - 1) << c.name;
            EXPECT_EQ(steps.step(steps.size() - 1).kind, LabStepKind::Failure) << c.name;
        }
    }
}

TEST(LabStepRecord, WordsOfTheTextbookExample) {
    const Cells cells = {{"0,003000", "59,14", "59,17"}, {"5,291", "-6,130", "46,78"}};
    const LabSteps steps = LabSteps::record(cells, parseLabChoice("dec:4", "none", "textbook"), ',');
    std::vector<std::string> words;
    for (std::size_t i = 0; i < steps.size(); ++i) words.push_back(labStepTitle(steps, i));
    // m = 5,291 / 0,003000 = 1763,67 rounds to 1764.
    EXPECT_EQ(words, (std::vector<std::string>{"Исходная матрица, 2 × 3", "Строка 2 := строка 2 − 1764 × строка 1",
                                               "x2 = 1,001", "x1 = -10,00"}));
    // x is ordered by unknown, though x2 is found first. In four digits row 2 becomes -104300 and
    // -104400, so x2 = 1,00096 rounds to 1,001; then 59,14 × 1,001 rounds to 59,20, and (59,17 −
    // 59,20) / 0,003 = -10,00.
    EXPECT_EQ(steps.x(), (std::vector<std::string>{"-10,00", "1,001"}));
}

TEST(LabStepRecord, GivenUpRunStops) {
    const Cells cells = {{"2", "1", "3"}, {"1", "3", "4"}};
    const LabChoice choice = parseLabChoice("dec:4", "column", "program");
    // Set before the run begins, so record() has to throw and not return the steps made so far.
    std::atomic<bool> cancel{true};
    EXPECT_THROW(LabSteps::record(cells, choice, '.', &cancel), LabCancelled);
    // Recorded without the flag, so the replay below has a full record and only the flag can stop
    // it.
    const LabSteps steps = LabSteps::record(cells, choice, '.');
    LabMatrix matrix;
    EXPECT_THROW(steps.matrixAfter(steps.size() - 1, matrix, &cancel), LabCancelled);
    // One past the last step, asked without the flag, so the exception comes from the index alone.
    EXPECT_THROW(steps.matrixAfter(steps.size(), matrix), std::out_of_range);
}

} // namespace
} // namespace gauss
