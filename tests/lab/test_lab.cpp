// The lab's engine: the default choice against the commands, partial
// pivoting against the pivoting pass, and known answers worked out by hand
// or by tests/lab/check_lab.py's independent implementation.
#include "lab/pass.h"

#include "numbers/concat.h"
#include "tests/solver/fakewindow.h"
#include "solver/commands.h"
#include "numbers/errors.h"
#include "numbers/fpmode.h"
#include "lab/decimal.h"
#include "lab/text.h"
#include "numbers/numtext.h"
#include "solver/pivotpass.h"
#include "solver/state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace gauss {
namespace {

using Cells = std::vector<std::vector<std::string>>;

// Builds the choice through parseLabChoice, so a misspelt name in a test throws instead of quietly
// running another method. With one argument it means no pivoting and the program order.
LabChoice choice(const char *arithmetic, const char *pivot = "none", const char *order = "program") {
    return parseLabChoice(arithmetic, pivot, order);
}

// The blank goes before each text but the first, so the line has no trailing blank, and an empty
// vector gives "", which is what the failed cases compare with.
std::string joined(const std::vector<std::string> &texts) {
    std::string line;
    for (std::size_t i = 0; i < texts.size(); ++i) line += (i ? " " : "") + texts[i];
    return line;
}

// Rows and columns of a LabResult count from 1. A result without rows gives "", the form in which
// kKnown writes the matrix of a singular system.
std::string joinedMatrix(const LabResult &result) {
    std::string line;
    for (std::int32_t r = 1; r <= result.matrix.rows(); ++r) line += (r > 1 ? " | " : "") + joined(result.matrix.row(r));
    return line;
}

// Random systems, some of them with zeros on the way and huge values, so that
// the commands fail in every way too.
Cells randomSystem(std::mt19937 &random, int n) {
    // "1/3", "" and "1E400" are cells the x87 reader refuses; the partial pivoting test below
    // replaces exactly these three. The huge and tiny values are there to overflow during the
    // elimination.
    static const char *const kTexts[] = {"0", "1", "-1", "2.5", "-0.125", "1E300", "-1E300", "1E-300", "7", "0.1",
                                         "1/3", "", "1E400", "-.", "123456789.123"};
    Cells cells(static_cast<std::size_t>(n), std::vector<std::string>(static_cast<std::size_t>(n) + 1));
    // Both ends of a uniform_int_distribution belong to its range, hence the size minus one for
    // pick: 15 texts give the indexes 0 to 14.
    std::uniform_int_distribution<int> kind(0, 9), value(-999, 999), pick(0, std::size(kTexts) - 1);
    for (auto &row : cells)
        for (auto &cell : row) {
            // Of the ten kinds, 0 to 5 make a number with a fraction, 6 and 7 a small integer, 8
            // and 9 a text from the table.
            const int k = kind(random);
            // The mask keeps the fraction between 0 and 127, so a negative draw puts no second
            // minus sign after the point: -5 & 127 is 123.
            if (k < 6) cell = std::to_string(value(random)) + "." + std::to_string(value(random) & 127);
            else if (k < 8) cell = std::to_string(value(random) % 5);
            else cell = kTexts[pick(random)];
        }
    return cells;
}

// What one run through the buttons left behind. An empty failure means that all three clicks went
// through; otherwise grid and memo may be unfilled, and the test compares the message alone.
struct CommandRun {
    std::vector<std::string> grid; // rows joined as the lab's result joins them
    std::vector<std::string> memo;
    std::string failure;
};

// Button2Click, Button3Click and Button4Click on the cells, as the window runs them.
CommandRun runCommands(const Cells &cells) {
    testing::FakeWindow window;
    const int n = int(cells.size());
    // The order and the cells have to be in the window before the first click, as the handlers
    // take nothing but the window.
    window.edit1 = std::to_string(n);
    window.typeRows(cells);
    CommandRun run;
    try {
        Button2Click(window);
        Button3Click(window);
        // The grid is copied before Button4Click, so the matrix compared is the one Button3Click
        // left. gridRow counts rows from 0 here, while the lab's matrix counts from 1.
        for (int r = 0; r < n; ++r) run.grid.push_back(joined(window.gridRow(r, n + 1)));
        Button4Click(window);
        run.memo = window.memo;
    } catch (const Exception &failure) {
        // A failing click skips the clicks after it, as the exception leaves the whole sequence.
        // Anything that is not an Exception passes through and fails the test.
        run.failure = failure.message();
    }
    return run;
}

// x_n first, as Memo1 shows them.
std::vector<std::string> memoLines(const LabResult &result) {
    std::vector<std::string> lines;
    // The test-then-decrement form counts an unsigned index down without wrapping. Three unknowns
    // give the indexes 2, 1, 0 and so "x3=", "x2=", "x1="; an empty x gives no lines.
    for (std::size_t i = result.x.size(); i-- > 0;) lines.push_back(concat({"x", std::to_string(i + 1), "=", result.x[i]}));
    return lines;
}

// The commands take no separator argument and read the one set here, whereas solveLab is handed
// its own. Both must be '.' for the texts of the two sides to be comparable.
class LabDefault : public ::testing::Test {
protected:
    void SetUp() override {
        setFloatingPointMode();
        setDecimalSeparator('.');
    }
};

TEST_F(LabDefault, GivesTheCommandsDigitsAndFailures) {
    // The fixed seed repeats the same systems from run to run. The standard leaves the algorithm
    // of the distributions open, so another library may draw other cells; the counts at the end
    // therefore ask for a minimum, not an exact number.
    std::mt19937 random(7);
    int solved = 0, failed = 0;
    for (int trial = 0; trial < 400; ++trial) {
        // The orders 1 to 6 take turns, so that 400 trials give each of them at least 66 systems.
        const Cells cells = randomSystem(random, 1 + trial % 6);
        const CommandRun commands = runCommands(cells);
        // A default LabChoice is x87 without pivoting in program order, as LabChoiceNames checks;
        // that is the method the buttons are held to.
        const LabResult lab = solveLab(cells, LabChoice{}, '.');
        SCOPED_TRACE(trial);
        // When the commands fail, the lab must fail with the same words and hand out no partial
        // solution. The matrix is left out of this comparison.
        if (!commands.failure.empty()) {
            ++failed;
            ASSERT_TRUE(lab.failure.has_value());
            EXPECT_EQ(lab.failure->message, commands.failure);
            EXPECT_TRUE(lab.x.empty());
            continue;
        }
        ++solved;
        ASSERT_FALSE(lab.failure.has_value()) << lab.failure->message;
        // Asserted rather than expected, because the loop below indexes the commands' grid by the
        // lab's row numbers and would run past its end if the grid were shorter.
        ASSERT_EQ(std::size_t(lab.matrix.rows()), commands.grid.size());
        for (std::int32_t r = 1; r <= lab.matrix.rows(); ++r)
            EXPECT_EQ(joined(lab.matrix.row(r)), commands.grid[std::size_t(r - 1)]);
        EXPECT_EQ(memoLines(lab), commands.memo);
    }
    // Both kinds of run must have been compared.
    EXPECT_GT(solved, 100);
    EXPECT_GT(failed, 50);
}

TEST_F(LabDefault, GivesTheRecordedOutputsOfTheLargeSystems) {
    for (const int n : {40, 120}) {
        const std::string base = GAUSS_REGRESS_DIR "/";
        std::ifstream system(base + "sys" + std::to_string(n) + ".txt"), expected(base + "out" + std::to_string(n) + ".txt");
        // GTEST_SKIP returns from the whole test, so a missing pair for 40 leaves 120 untried as
        // well.
        if (!system || !expected) GTEST_SKIP() << "the recorded systems are not on this machine";
        Cells cells;
        // Cells are split at tabs, which keeps an empty cell between two tabs as a cell of its
        // own; splitting at blanks would swallow it and shift the rest of the row.
        for (std::string line; std::getline(system, line);) {
            std::istringstream fields(line);
            cells.emplace_back();
            for (std::string cell; std::getline(fields, cell, '\t');) cells.back().push_back(cell);
        }
        const LabResult lab = solveLab(cells, LabChoice{}, '.');
        ASSERT_FALSE(lab.failure.has_value());
        std::string line;
        for (std::int32_t r = 1; r <= lab.matrix.rows(); ++r) {
            const std::vector<std::string> row = lab.matrix.row(r);
            // The expected file is read in step with the result: n tab-joined rows, one empty
            // line, then the unknowns from x_n down to x_1. A getline left out or added here would
            // shift all comparisons after it.
            std::getline(expected, line);
            std::string tabbed;
            for (std::size_t c = 0; c < row.size(); ++c) tabbed += (c ? "\t" : "") + row[c];
            EXPECT_EQ(tabbed, line);
        }
        std::getline(expected, line);
        EXPECT_EQ(line, "");
        for (const auto &x : memoLines(lab)) {
            std::getline(expected, line);
            EXPECT_EQ(x, line);
        }
    }
}

TEST_F(LabDefault, PartialPivotingGivesThePivotingPassDigits) {
    std::mt19937 random(11);
    // One Matrix serves all trials, so loadSystem has to run before pivotSolve in each of them;
    // the elements would otherwise be those of an earlier system.
    auto a = std::make_unique<Matrix>();
    int exchanged = 0, singular = 0;
    for (int trial = 0; trial < 300; ++trial) {
        Cells cells = randomSystem(random, 1 + trial % 6);
        // Only readable cells: loadSystem reports no place for a bad one.
        for (auto &row : cells)
            for (auto &cell : row)
                if (cell.empty() || cell == "1/3" || cell == "1E400") cell.assign(1, '0');
        const int n = int(cells.size());
        // loadSystem takes the cells row after row in one vector of n * (n + 1) texts. For n = 2
        // that is six, with the right sides at the indexes 2 and 5.
        std::vector<std::string> flat;
        for (const auto &row : cells) flat.insert(flat.end(), row.begin(), row.end());
        const LabResult lab = solveLab(cells, choice("x87", "column"), '.');
        SCOPED_TRACE(trial);
        try {
            loadSystem(*a, n, flat);
            pivotSolve(*a, n);
        } catch (const ESingularColumn &failure) {
            ++singular;
            ASSERT_TRUE(lab.failure.has_value());
            EXPECT_TRUE(lab.failure->singular);
            EXPECT_EQ(lab.failure->step, failure.column());
            // The lab words a singular system in its own way. The expected text is therefore built
            // from the column number and not taken from the pass's exception, unlike the other
            // failures below.
            EXPECT_EQ(lab.failure->message, labSingularMessage(failure.column()));
            continue;
        } catch (const Exception &failure) {
            ASSERT_TRUE(lab.failure.has_value());
            EXPECT_EQ(lab.failure->message, failure.message());
            continue;
        }
        ASSERT_FALSE(lab.failure.has_value()) << lab.failure->message;
        // Adds one for a system with at least one exchange, however many it had. The count thus
        // tells how many systems really tested the pivoting.
        exchanged += !lab.exchanges.empty();
        // All elements are compared as texts, the right side in column n + 1 included, so a
        // difference has to reach the printed digits to count.
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= n + 1; ++c)
                EXPECT_EQ(lab.matrix(r, c), RealToText((*a)(r, c)).view());
        EXPECT_EQ(memoLines(lab), solutionLines(*a, n));
    }
    // Without these two bounds the test could pass on systems that need no exchange or never turn
    // out singular.
    EXPECT_GT(exchanged, 50);
    EXPECT_GT(singular, 5);
}

// Known answers: the textbook exercises, worked by hand, and the rest from
// tests/lab/check_lab.py (an implementation of its own).
struct KnownCase {
    const char *name;
    Cells cells;
    const char *arithmetic, *pivot, *order;
    // A null pointer leaves the matrix unchecked, as in the x87 and 18-digit cases, whereas ""
    // demands a result without rows.
    const char *matrix; // "" for none
    // The unknowns stand in the order of the typed columns even where columns were exchanged; ""
    // goes with a failure.
    const char *x;
    const char *exchanges;
    const char *failure;
};

// Writes each exchange as "step:row:column", where row and column tell where the chosen pivot
// stood. "1:2:1" means that step 1 took its pivot from row 2, column 1.
std::string exchangeText(const LabResult &result) {
    std::string text;
    for (const auto &e : result.exchanges)
        text += concat({text.empty() ? "" : " ", std::to_string(e.step), ":", std::to_string(e.row), ":",
                        std::to_string(e.column)});
    return text;
}

// Without an exchange, four digits give m = 5.291 / 0.003 = 1764 and the second row -104300,
// -104400. So x2 = 1.001 and x1 = (59.17 - 59.20) / 0.003 = -10.00, where the exchanged system
// gives 10.00.
const Cells kTextbook = {{"0.003000", "59.14", "59.17"}, {"5.291", "-6.130", "46.78"}};
// The first row of kTextbook times 10000. By size alone 30.00 beats 5.291, so partial pivoting
// exchanges nothing; measured against the largest coefficient of its row, 30 / 591400 is far below
// 5.291 / 6.130, and scaled pivoting takes row 2.
const Cells kScaledExample = {{"30.00", "591400", "591700"}, {"5.291", "-6.130", "46.78"}};
// With three digits m = 10000 and both 1 - 10000 and 2 - 10000 round to -10000. Then x2 = 1 and x1
// = (1 - 1) / 0.0001 = 0, though the true x1 is close to 1.
const Cells kSmallPivot = {{"0.0001", "1", "1"}, {"1", "1", "2"}};
const Cells kColumnThree = {{"1", "2", "10", "35"}, {"2", "1", "1", "7"}, {"3", "1", "2", "11"}};
// Row 2 is twice row 1. A method that can exchange rows gets past step 2 and meets the zero at
// step 3; row pivoting looks along row 2 alone, finds zeros there and stops at step 2.
const Cells kSingular = {{"1", "2", "3", "6"}, {"2", "4", "6", "12"}, {"1", "1", "1", "3"}};
// Each right side is the sum of its row, for example 1 + 1/2 + 1/3 = 11/6, so the exact solution
// is 1, 1, 1 and any other digit is rounding error. The x87 arithmetic refuses fractions, so it
// has no case with this system.
const Cells kHilbert = {{"1", "1/2", "1/3", "11/6"}, {"1/2", "1/3", "1/4", "13/12"}, {"1/3", "1/4", "1/5", "47/60"}};
// The two arithmetics differ in more than the number of digits shown: x1 in double, cut to 15
// digits by rounding, ends in 087, and x87 gives 086.
const Cells kDiffersFromX87 = {{"94.27", "53.35", "24.98", "50.20"}, {"98.9", "18.79", "80.56", "17.16"},
                               {"1.0", "27.99", "28.21", "22.37"}};

// Program order divides each row by its pivot after the elimination, so the diagonal shows 1;
// textbook order keeps the pivots. Program order also shows what rounding leaves below the
// diagonal: in row pivoting with dec:4, 2.800 - 1.474 * 1.900 gives -0.001, and divided by the
// pivot -0.579 that is the 0.001727 in the expected text.
const KnownCase kKnown[] = {
    {"four digits, no exchange", kTextbook, "dec:4", "none", "textbook", "0.003000 59.14 59.17 | 0 -104300 -104400",
     "-10.00 1.001", "", ""},
    {"four digits, partial pivoting", kTextbook, "dec:4", "column", "textbook", "5.291 -6.130 46.78 | 0 59.14 59.14",
     "10.00 1.000", "1:2:1", ""},
    {"partial pivoting fooled by scale", kScaledExample, "dec:4", "column", "textbook",
     "30.00 591400 591700 | 0 -104300 -104400", "-10.00 1.001", "", ""},
    {"scaled partial pivoting", kScaledExample, "dec:4", "scaled", "textbook", "5.291 -6.130 46.78 | 0 591400 591400",
     "10.00 1.000", "1:2:1", ""},
    {"three digits, small pivot", kSmallPivot, "dec:3", "none", "textbook", "0.000100 1.00 1.00 | 0 -10000 -10000",
     "0 1.00", "", ""},
    {"three digits, small pivot exchanged", kSmallPivot, "dec:3", "column", "textbook",
     "1.00 1.00 2.00 | 0 1.00 1.00", "1.00 1.00", "1:2:1", ""},
    {"rounding", {{"3", "2"}}, "dec:3", "none", "program", "1.00 0.667", "0.667", "", ""},
    {"chopping", {{"3", "2"}}, "dec:3:chop", "none", "program", "1.00 0.666", "0.666", "", ""},
    {"rounding in the back pass", {{"7", "1", "2"}, {"3", "9", "4"}}, "dec:3", "none", "textbook",
     "7.00 1.00 2.00 | 0 8.57 3.14", "0.233 0.366", "", ""},
    {"chopping in the back pass", {{"7", "1", "2"}, {"3", "9", "4"}}, "dec:3:chop", "none", "textbook",
     "7.00 1.00 2.00 | 0 8.57 3.14", "0.232 0.366", "", ""},
    {"double, digits the extended format does not give", kDiffersFromX87, "double", "none", "program",
     "1 0.5659276546091015 0.26498355786570493 0.5325129945900074 | 0 1 -1.4618818694545535 0.9549569973503712 | "
     "0 0 1 -0.0639563973318658",
     "0.06193618138050866 0.861460299655285 -0.0639563973318658", "", ""},
    {"the same in x87", kDiffersFromX87, "x87", "none", "program", nullptr,
     "0.0619361813805086 0.861460299655285 -0.0639563973318659", "", ""},
    {"double, textbook", kTextbook, "double", "none", "textbook",
     "0.003 59.14 59.17 | 0 -104309.37666666668 -104309.37666666668", "10.000000000000378 1", "", ""},
    {"float, textbook", kTextbook, "float", "none", "textbook", "0.003 59.14 59.17 | 0 -104309.375 -104309.37",
     "10.000865 0.99999994", "", ""},
    {"row pivoting", kColumnThree, "double", "row", "textbook",
     "10 1 2 35 | 0 1.9 0.8 3.5 | 0 0 -0.5789473684210525 -1.1578947368421053",
     "0.9999999999999998 2.0000000000000004 3", "1:1:3 2:2:3", ""},
    {"row pivoting, program order", kColumnThree, "dec:4", "row", "program",
     "1.000 0.1000 0.2000 3.500 | 0 1.000 0.4211 1.842 | 0 0.001727 1.000 2.002", "0.9990 2.002 3.000", "1:1:3 2:2:3",
     ""},
    {"complete pivoting", kColumnThree, "dec:4", "complete", "textbook",
     "10.00 1.000 2.000 35.00 | 0 2.800 0.6000 4.000 | 0 0 0.3928 0.7860", "0.9996 2.001 3.000", "1:1:3 2:3:3", ""},
    {"complete pivoting, program order", kColumnThree, "double", "complete", "program",
     "1 0.1 0.2 3.5 | 0 1 0.2142857142857143 1.4285714285714286 | 0 0 1 1.9999999999999993",
     "1.0000000000000002 1.9999999999999993 3", "1:1:3 2:3:3", ""},
    {"first non-zero, exchanged", {{"0", "1", "2"}, {"3", "4", "11"}}, "double", "first", "textbook", "3 4 11 | 0 1 2",
     "1 2", "1:2:1", ""},
    {"first non-zero, kept", {{"1", "1", "3"}, {"5", "1", "7"}}, "double", "first", "textbook", "1 1 3 | 0 -4 -8",
     "1 2", "", ""},
    {"partial pivoting exchanges where first does not", {{"1", "1", "3"}, {"5", "1", "7"}}, "double", "column",
     "textbook", "5 1 7 | 0 0.8 1.5999999999999999", "1 1.9999999999999998", "1:2:1", ""},
    {"singular, first", kSingular, "double", "first", "program", "", "", "2:3:2",
     "Шаг 3: ведущий элемент равен нулю — система вырождена"},
    {"singular, column", kSingular, "double", "column", "program", "", "", "1:2:1 2:3:2",
     "Шаг 3: ведущий элемент равен нулю — система вырождена"},
    {"singular, scaled", kSingular, "dec:4", "scaled", "textbook", "", "", "1:3:1",
     "Шаг 3: ведущий элемент равен нулю — система вырождена"},
    {"singular, row", kSingular, "double", "row", "program", "", "", "1:1:3",
     "Шаг 2: ведущий элемент равен нулю — система вырождена"},
    {"singular without exchange", kSingular, "double", "none", "textbook", "", "", "",
     "Floating point division by zero"},
    {"Hilbert in double", kHilbert, "double", "none", "program",
     "1 0.5 0.3333333333333333 1.8333333333333333 | 0 1 1.0000000000000004 2 | "
     "0 -2.4980018054066172E-15 1 1.0000000000000075",
     "1.0000000000000013 0.999999999999992 1.0000000000000075", "", ""},
    {"Hilbert in float", kHilbert, "float", "none", "textbook",
     "1 0.5 0.33333334 1.8333334 | 0 0.08333334 0.08333333 0.16666669 | 0 0 0.00555557 0.0055555403",
     "0.99999905 1.0000055 0.99999464", "", ""},
    {"Hilbert in 18 digits", kHilbert, "dec:18", "none", "textbook", nullptr,
     "1.00000000000000009 0.999999999999999448 1.00000000000000054", "", ""},
};

TEST(LabKnown, GivesTheWorkedAnswers) {
    // These tests do not use the LabDefault fixture, so the floating point mode and the separator
    // are set here again.
    setFloatingPointMode();
    setDecimalSeparator('.');
    for (const KnownCase &known : kKnown) {
        SCOPED_TRACE(known.name);
        const LabResult result = solveLab(known.cells, choice(known.arithmetic, known.pivot, known.order), '.');
        if (known.matrix) {
            EXPECT_EQ(joinedMatrix(result), known.matrix);
        }
        EXPECT_EQ(joined(result.x), known.x);
        // Compared for failed systems too: the exchanges made before the failing step stay in the
        // result, although its matrix and x are empty.
        EXPECT_EQ(exchangeText(result), known.exchanges);
        EXPECT_EQ(result.failure ? result.failure->message : std::string(), known.failure);
    }
}

TEST(LabKnown, NumbersUnknownsAsTypedAfterColumnExchanges) {
    // x = (1, 2, 3); row and complete pivoting both bring x3's column first.
    for (const char *pivot : {"row", "complete"}) {
        const LabResult result = solveLab(kColumnThree, choice("dec:4", pivot, "textbook"), ',');
        ASSERT_FALSE(result.failure.has_value());
        // columns holds, for each position in the exchanged matrix, the number of the column as
        // typed.
        EXPECT_EQ(result.columns.front(), 3) << pivot;
        // x is indexed by the typed number, so x[2] is x3 although its column now stands first.
        // The matrix below keeps the exchanged order, with the 10 in its corner.
        EXPECT_EQ(result.x[2], "3,000") << pivot;
        EXPECT_EQ(result.matrix(1, 1), "10,00") << pivot;
    }
}

TEST(LabText, ReadsTheDescribedSyntaxInEveryArithmetic) {
    // Stays '.' for all cases while solveLab is given each case's own separator. The "-2,5" case
    // can pass only if the lab goes by its argument.
    setDecimalSeparator('.');
    struct Case {
        const char *text;
        char separator;
        // The text of x in each arithmetic, or null where the cell must be refused.
        const char *x87, *dbl, *flt, *dec4;
    };
    const char *const bad = nullptr;
    // The columns show where the arithmetics part. 1E499 is too large for the three binary ones
    // but fits dec:4. In float, 123456789 needs just the digits 12345679 and is filled up with a
    // zero. Fractions need whole numbers on both sides and are refused in x87.
    const Case cases[] = {
        {"2.5", '.', "2.5", "2.5", "2.5", "2.500"},
        {"  -2,5  ", ',', "-2,5", "-2,5", "-2,5", "-2,500"},
        {"2,5", '.', bad, bad, bad, bad},
        {".", '.', "0", "0", "0", "0"},
        {"5E", '.', "5", "5", "5", "5.000"},
        {"0.1", '.', "0.1", "0.1", "0.1", "0.1000"},
        {"1E-5", '.', "1E-5", "1E-5", "1E-5", "1.000E-5"},
        {"123456789", '.', "123456789", "123456789", "123456790", "123500000"},
        {"1.23455", '.', "1.23455", "1.23455", "1.23455", "1.235"},
        {"1E499", '.', bad, bad, bad, "1.000E499"},
        {"1E5000", '.', bad, bad, bad, bad},
        {"1E-400", '.', "0", "0", "0", "1.000E-400"},
        {"1/3", '.', bad, "0.3333333333333333", "0.33333334", "0.3333"},
        {" -2/3 ", '.', bad, "-0.6666666666666666", "-0.6666667", "-0.6667"},
        {"1/0", '.', bad, bad, bad, bad},
        {"1/", '.', bad, bad, bad, bad},
        {"1.5/3", '.', bad, bad, bad, bad},
        {"INF", '.', bad, bad, bad, bad},
        {"", '.', bad, bad, bad, bad},
        {"12345678901234567890123", '.', "1.23456789012346E22", "1.2345678901234568E22", "1.2345679E22", "1.235E22"},
    };
    // In the same order as expected below, since one index runs through both.
    const char *const kArithmetics[] = {"x87", "double", "float", "dec:4"};
    for (const Case &c : cases) {
        const char *const expected[] = {c.x87, c.dbl, c.flt, c.dec4};
        for (int a = 0; a < 4; ++a) {
            SCOPED_TRACE(std::string(c.text) + " in " + kArithmetics[a]);
            // The system 1 * x = c.text hands the cell through to x, so one comparison covers both
            // the reading and the printing of the value.
            const LabResult result = solveLab({{"1", c.text}}, choice(kArithmetics[a]), c.separator);
            if (expected[a]) {
                ASSERT_FALSE(result.failure.has_value()) << result.failure->message;
                EXPECT_EQ(result.x[0], expected[a]);
            } else {
                ASSERT_TRUE(result.failure.has_value());
                // The overflow of a value too large for the format, else the conversion failure.
                if (result.failure->message != kOverflowMessage) {
                    // The message quotes the cell as typed, with its outer blanks, as in ' -2/3 '
                    // for x87.
                    EXPECT_EQ(result.failure->message, "'" + std::string(c.text) + "' is not a valid floating point value");
                }
                EXPECT_EQ(result.failure->place.stage, PassStage::Read);
                // Places count from 1, so the right side of a system of one equation is column 2.
                EXPECT_EQ(result.failure->place.column, 2);
            }
        }
    }
}

TEST(LabText, FailsPastEachFormatsLargestValue) {
    struct Case {
        const char *arithmetic, *fits, *overflows;
    };
    // The x87 limit is that of double, although the extended format itself reaches much further.
    // In the elimination below m = 1 / 1E-30 = 1E30, which takes the product with the fitting
    // value far past each limit.
    const Case cases[] = {
        {"x87", "1.7976931348623157E308", "1.8E308"},
        {"double", "1.7976931348623157E308", "1.8E308"},
        {"float", "3.4028234E38", "3.5E38"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arithmetic);
        EXPECT_FALSE(solveLab({{"1", c.fits}}, choice(c.arithmetic), '.').failure.has_value());
        const LabResult read = solveLab({{"1", c.overflows}}, choice(c.arithmetic), '.');
        ASSERT_TRUE(read.failure.has_value());
        EXPECT_EQ(read.failure->message, kOverflowMessage);
        // A product past the largest value stops the elimination before it is stored.
        const LabResult product = solveLab({{"1E-30", c.fits, "1"}, {"1", "1", "1"}}, choice(c.arithmetic), '.');
        ASSERT_TRUE(product.failure.has_value());
        EXPECT_EQ(product.failure->message, kOverflowMessage);
        EXPECT_EQ(product.failure->place.stage, PassStage::Eliminate);
    }
}

// The decimal exponent range lies beyond any text (the exponent's digits stop
// at 500): only arithmetic reaches its ends.
TEST(LabDecimal, RoundsEveryExactResult) {
    using lab::Dec;
    // round1 keeps a single digit, which makes an exact half easy to build: 2 + 0.5 has to become
    // 3.
    const lab::DecFormat round4(4, false), chop4(4, true), round1(1, false);
    // The value is significand * 10^exponent, and a non-zero significand has as many digits as the
    // format keeps: 1.235 in four digits is d(1235, -3).
    const auto d = [](std::uint64_t significand, std::int32_t exponent, bool negative = false) {
        return Dec{significand, exponent, negative};
    };
    struct Case {
        const char *name;
        Dec got, expected;
    };
    // Results must be as if computed exactly and then rounded once. 1000 less 1E-37 rounds back to
    // 1000 but is chopped to 999.9, so a far smaller operand may not simply be dropped. 9.999 +
    // 0.0005 is the exact half 9.9995 and becomes 10.00, held as 1000 * 10^-2.
    const Case cases[] = {
        {"half away from zero", round1.add(d(2, 0), d(5, -1)), d(3, 0)},
        {"half away from zero, negative", round1.add(d(2, 0, true), d(5, -1, true)), d(3, 0, true)},
        {"below half", round4.add(d(1000, -3), d(4999, -8)), d(1000, -3)},
        {"carry to the next decade", round4.add(d(9999, -3), d(5000, -7)), d(1000, -2)},
        {"chop a carry away", chop4.add(d(9999, -3), d(9999, -7)), d(9999, -3)},
        {"far apart, rounded back", round4.subtract(d(1000, 0), d(1000, -40)), d(1000, 0)},
        {"far apart, chopped below", chop4.subtract(d(1000, 0), d(1000, -40)), d(9999, -1)},
        {"far apart, added and chopped", chop4.add(d(1000, 0), d(1000, -40)), d(1000, 0)},
        {"cancellation is exact", round4.subtract(d(1235, -3), d(1234, -3)), d(1000, -6)},
        {"cancellation to zero", round4.subtract(d(1234, -3), d(1234, -3)), Dec{}},
        {"product", round4.multiply(d(1764, 0), d(5914, -2)), d(1043, 2)},
        {"quotient", round4.divide(d(5291, -3), d(3000, -6)), d(1764, 0)},
        {"quotient chopped", chop4.divide(d(2000, -3), d(3000, -3)), d(6666, -4)},
        {"quotient, remainder past half", round4.divide(d(1000, -3), d(3000, -3)), d(3333, -4)},
        {"underflow to zero", round4.multiply(d(1000, -600000000), d(1000, -600000000)), Dec{}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fields are compared one by one, so a zero must also have the exponent and sign of
        // Dec{}; a result with a zero significand and anything else left over would fail.
        EXPECT_EQ(c.got.significand, c.expected.significand);
        EXPECT_EQ(c.got.exponent, c.expected.exponent);
        EXPECT_EQ(c.got.negative, c.expected.negative);
    }
    // The first product is 1000 * 10^999999995 and is accepted, the second 1000 * 10^1000000003
    // and overflows. At the other end, the last case above goes to zero without an exception.
    EXPECT_NO_THROW(round4.multiply(d(1000, 499999996), d(1000, 499999996)));
    EXPECT_THROW(round4.multiply(d(1000, 500000000), d(1000, 500000000)), EOverflow);
    // Trailing zeros are printed because they are digits of the format: -10 in four digits is
    // -10,00.
    EXPECT_EQ(round4.text(d(1000, -2, true), ','), "-10,00");
    EXPECT_EQ(round4.text(d(1000, -3), '.'), "1.000");
    EXPECT_EQ(round4.text(d(1043, 2), '.'), "104300");
    EXPECT_EQ(round4.text(d(1234, 20), '.'), "1.234E23");
}

// The elimination's inner loop, written for each K apart, against the
// format's own operations, over operands near and far apart, zeros included;
// significands of few digits, whose products and sums end in exact halves and
// carry into the next decade; and targets next to the product, whose
// differences cancel to one digit or to zero (the residues the elimination
// leaves left of each pivot).
TEST(LabDecimal, TheRowLoopRoundsAsTheOperationsDo) {
    // The raw output of the engine is used through remainders, not through a distribution, so the
    // operands do not depend on how a library writes its distributions.
    std::mt19937_64 random(3);
    enum class Kind { Random, FewDigits, NextToProduct };
    for (int k = 1; k <= lab::kMaxDecDigits; ++k) {
        for (const bool chop : {false, true}) {
            const lab::DecFormat format(k, chop);
            // K-digit significands run from low to top - 1, for K = 4 from 1000 to 9999. All
            // operands made below must stay within these bounds.
            const std::uint64_t low = lab::detail::kDecPowers[std::size_t(k - 1)];
            const std::uint64_t top = 10 * low;
            const auto significand = [&](Kind kind) -> std::uint64_t {
                if (kind != Kind::FewDigits) return low + random() % (9 * low);
                // A leading digit, maybe a 5 or a 9 further down, maybe all nines.
                switch (random() % 4) {
                // All nines or one less, so that a small addition carries through all the digits.
                case 0: return top - 1 - random() % 2;
                case 1: return low * (1 + random() % 9);
                default: { // a 5 or a 9 below the leading digit
                    const std::uint64_t lead = low * (1 + random() % 9);
                    // With one digit there is no lower place to fill, and the remainder by k - 1
                    // below would divide by zero.
                    if (k == 1) return lead;
                    // Any place from the last digit up to the one below the leading digit. For K =
                    // 4, a lead of 3000 and the place 10 give 3050 or 3090.
                    const std::uint64_t place = lab::detail::kDecPowers[std::size_t(random() % std::uint64_t(k - 1))];
                    return lead + (random() % 2 == 0 ? 5 : 9) * place;
                }
                }
            };
            const auto value = [&](Kind kind, int spread) {
                // About one operand in sixteen is zero, which has no K-digit significand and so
                // needs its own path in the loop.
                if (random() % 16 == 0) return lab::Dec{};
                // Gives exponents from -spread - k to spread - k. Taking off k keeps the values
                // around 1 for each K: with K = 4 and a spread of 2 they run from -6 to -2.
                const auto exponent = std::int32_t(int(random() % std::uint64_t(2 * spread + 1)) - spread - k);
                return lab::Dec{significand(kind), exponent, random() % 2 == 0};
            };
            for (const Kind kind : {Kind::Random, Kind::FewDigits, Kind::NextToProduct}) {
                for (int trial = 0; trial < 200; ++trial) {
                    // The trials alternate between operands close together, operands about K
                    // digits apart, where the smaller one just reaches the last digit, and
                    // operands mostly too far apart to overlap.
                    const int spread = trial % 3 == 0 ? 2 : trial % 3 == 1 ? k + 4 : 40;
                    std::vector<lab::Dec> target(32), source(32), expected(32);
                    // NextToProduct shapes the targets alone; the multiplier and the source row
                    // are drawn as for Random.
                    const lab::Dec m = value(kind == Kind::NextToProduct ? Kind::Random : kind, spread);
                    for (auto &v : source) v = value(kind == Kind::NextToProduct ? Kind::Random : kind, spread);
                    for (std::size_t c = 0; c < target.size(); ++c) {
                        if (kind != Kind::NextToProduct) {
                            target[c] = value(kind, spread);
                            continue;
                        }
                        // The product itself, a unit off, or a tenth of it.
                        lab::Dec p = format.multiply(m, source[c]);
                        // The target stays zero as well. A unit added to a zero significand would
                        // give a number of too few digits for the format.
                        if (p.significand == 0) continue;
                        switch (random() % 4) {
                        case 0: break;
                        // Moves by one unit without leaving the K digits: 9999 goes down to 9998,
                        // as 10000 would have a digit too many. The next case turns 1000 into 1001
                        // for the same reason.
                        case 1: p.significand = p.significand + 1 < top ? p.significand + 1 : p.significand - 1; break;
                        case 2: p.significand = p.significand > low ? p.significand - 1 : p.significand + 1; break;
                        default: p.exponent += random() % 2 == 0 ? 1 : -1; break;
                        }
                        target[c] = p;
                    }
                    // Worked out before the call below, which overwrites target in place.
                    for (std::size_t c = 0; c < target.size(); ++c)
                        expected[c] = format.subtract(target[c], format.multiply(m, source[c]));
                    // The returned column equals the end of the range, which shows that the loop
                    // went through the whole row.
                    ASSERT_EQ(lab::decSubtractRow(k, chop)(target.data(), source.data(), m, 0, 32), 32);
                    for (std::size_t c = 0; c < target.size(); ++c) {
                        SCOPED_TRACE("K " + std::to_string(k) + (chop ? " chopped" : "") + ", kind " +
                                     std::to_string(int(kind)) + ", column " + std::to_string(c));
                        ASSERT_EQ(target[c], expected[c]);
                    }
                }
            }
        }
    }
}

TEST(LabText, ZeroPivotsFailAsTheArithmeticDoes) {
    for (const char *arithmetic : {"x87", "double", "float", "dec:2"}) {
        for (const char *order : {"program", "textbook"}) {
            SCOPED_TRACE(std::string(arithmetic) + " " + order);
            // The multiplier of row 2 is 1 / 0 here, a division by zero, and 0 / 0 in the second
            // system, an invalid operation. The decimal arithmetic has to tell the two apart just
            // as the floating point ones do.
            const LabResult divide = solveLab({{"0", "1", "2"}, {"1", "1", "3"}}, choice(arithmetic, "none", order), '.');
            ASSERT_TRUE(divide.failure.has_value());
            EXPECT_EQ(divide.failure->message, kZeroDivideMessage);
            EXPECT_EQ(divide.failure->step, 1);
            const LabResult invalid = solveLab({{"0", "1", "2"}, {"0", "1", "3"}}, choice(arithmetic, "none", order), '.');
            ASSERT_TRUE(invalid.failure.has_value());
            EXPECT_EQ(invalid.failure->message, kInvalidOpMessage);
        }
    }
}

TEST(LabChoiceNames, ReadsTheNamesAndRefusesOthers) {
    // Ties the default LabChoice to its three names; LabDefault relies on this when it passes
    // LabChoice{}.
    EXPECT_EQ(parseLabChoice("x87", "none", "program"), LabChoice{});
    const LabChoice chop = parseLabChoice("dec:18:chop", "complete", "textbook");
    EXPECT_EQ(chop.arithmetic, LabArithmetic::Decimal);
    EXPECT_EQ(chop.digits, 18);
    EXPECT_TRUE(chop.chop);
    EXPECT_EQ(chop.pivot, LabPivot::Complete);
    EXPECT_EQ(chop.order, LabOrder::Textbook);
    // The name is built back from the parsed fields and must equal the text that was read, digits
    // and chopping included.
    EXPECT_EQ(labArithmeticName(chop), "dec:18:chop");
    struct Refusal {
        const char *arithmetic, *pivot, *order, *message;
    };
    // A whole number out of range is told apart from a name that cannot be read. "dec:99999999999"
    // still gets the message about K, although it is too long for a 32-bit integer, while "dec:"
    // and "dec:+4" count as unknown names.
    const Refusal refusals[] = {
        {"dec:0", "none", "program", "В арифметике «dec:0» число значащих цифр K должно быть от 1 до 18"},
        {"dec:19", "none", "program", "В арифметике «dec:19» число значащих цифр K должно быть от 1 до 18"},
        {"dec:99999999999", "none", "program",
         "В арифметике «dec:99999999999» число значащих цифр K должно быть от 1 до 18"},
        {"dec:", "none", "program",
         "Неизвестная арифметика «dec:»: допустимы x87, double, float, dec:K и dec:K:chop (K от 1 до 18)"},
        {"dec:+4", "none", "program",
         "Неизвестная арифметика «dec:+4»: допустимы x87, double, float, dec:K и dec:K:chop (K от 1 до 18)"},
        {"dec:4:round", "none", "program",
         "Неизвестная арифметика «dec:4:round»: допустимы x87, double, float, dec:K и dec:K:chop (K от 1 до 18)"},
        {"long double", "none", "program",
         "Неизвестная арифметика «long double»: допустимы x87, double, float, dec:K и dec:K:chop (K от 1 до 18)"},
        {"x87", "partial", "program",
         "Неизвестный выбор ведущего элемента «partial»: допустимы none, first, column, scaled, row и complete"},
        {"x87", "none", "rows", "Неизвестный порядок действий «rows»: допустимы program и textbook"},
    };
    for (const Refusal &r : refusals) {
        try {
            parseLabChoice(r.arithmetic, r.pivot, r.order);
            // Reached only when nothing was thrown; without it an accepted bad name would pass
            // unnoticed.
            ADD_FAILURE() << r.arithmetic << " accepted";
        } catch (const Exception &failure) {
            EXPECT_EQ(failure.message(), r.message);
        }
    }
}

// Records the events with the matrix each one left.
class Recorder : public LabListener {
public:
    // Texts are copied out during each event, since the pass goes on changing the matrix behind
    // the view.
    std::vector<std::string> events;
    void matrixRead(const LabView &view) override { events.push_back("read " + row(view, 1)); }
    void zeroDiagonal(std::int32_t k, const LabView &) override { events.push_back("zero " + std::to_string(k)); }
    void exchanged(const LabExchange &e, const LabView &view) override {
        events.push_back("exchange " + std::to_string(e.row) + " " + std::to_string(e.column) + ": " + row(view, 1));
    }
    void eliminated(std::int32_t i, std::int32_t k, const LabView &view) override {
        events.push_back("eliminate " + std::to_string(i) + " " + std::to_string(k) + " m=" + view.multiplierText() +
                         ": " + row(view, i));
    }
    void eliminationEnds(const LabView &) override { events.push_back("ends"); }
    void normalised(std::int32_t k, const LabView &view) override {
        events.push_back("normalise " + std::to_string(k) + ": " + row(view, k));
    }
    void backStarts(const LabView &) override { events.push_back("back"); }
    void backTerm(std::int32_t i, std::int32_t k, const LabView &) override {
        events.push_back("term " + std::to_string(i) + " " + std::to_string(k));
    }
    void solved(std::int32_t i, const LabView &view) override {
        // The event gives the position of the column, and unknownOfColumn turns it into the typed
        // number. After a column exchange the two differ.
        events.push_back("x" + std::to_string(view.unknownOfColumn(i)) + "=" + view.solutionText(i));
    }
    void failed(const LabFailure &failure, const LabView &) override { events.push_back("failed " + failure.message); }

private:
    static std::string row(const LabView &view, std::int32_t r) {
        std::string text;
        for (std::int32_t c = 1; c <= view.n() + 1; ++c) text.append(c > 1 ? " " : "").append(view.text(r, c));
        return text;
    }
};

TEST(LabSteps, TellEachStepWithTheMatrixItLeft) {
    Recorder program;
    solveLab({{"0", "1", "2"}, {"2", "4", "10"}}, choice("dec:3", "column", "program"), '.', program);
    // The zero in the corner brings up row 2, so m = 0 / 2 = 0 and the other row stays as it is.
    // Dividing 2 4 10 by 2 gives 1 2 5, then x2 = 2 and x1 = 5 - 2 * 2 = 1. The divisions come
    // after the elimination has ended.
    const std::vector<std::string> expected = {
        "read 0 1.00 2.00",         "exchange 2 1: 2.00 4.00 10.0", "eliminate 2 1 m=0: 0 1.00 2.00",
        "ends",                     "normalise 1: 1.00 2.00 5.00",  "normalise 2: 0 1.00 2.00",
        "back",                     "x2=2.00",                      "term 1 2",
        "x1=1.00",
    };
    EXPECT_EQ(program.events, expected);

    Recorder textbook;
    solveLab({{"0", "1", "2"}, {"2", "4", "10"}}, choice("double", "none", "textbook"), '.', textbook);
    // The zero on the diagonal is told before the division that fails on it, and the end of the
    // elimination is not told at all.
    const std::vector<std::string> failing = {"read 0 1 2", "zero 1", "failed Floating point division by zero"};
    EXPECT_EQ(textbook.events, failing);

    Recorder columns;
    solveLab({{"1", "3", "7"}, {"1", "1", "3"}}, choice("float", "row", "textbook"), ',', columns);
    // The 3 brings the second column to the front, so x1 stands last and is solved first, with m =
    // 1 / 3 in float. The comma reaches the event texts too.
    const std::vector<std::string> renumbered = {
        "read 1 3 7", "exchange 1 2: 3 1 7", "eliminate 2 1 m=0,33333334: 0 0,6666666 0,6666665", "ends", "back",
        "x1=0,9999998", "x2=2"};
    EXPECT_EQ(columns.events, renumbered);
}

// An overflow stops the row where it stands: the faulty element and those
// after it keep their values.
TEST(LabSteps, AFailureLeavesTheFaultyElementAsItWas) {
    // Reads the matrix through the view in the failed event, since a failed LabResult comes back
    // without one.
    class Last : public LabListener {
    public:
        std::string rest;
        FailurePlace place;
        void failed(const LabFailure &failure, const LabView &view) override {
            place = failure.place;
            rest = view.text(2, 2) + " " + view.text(2, 3);
        }
    };
    struct Case {
        const char *arithmetic, *small, *big;
    };
    // In x87 and double m = 1 / 1E-300 = 1E300 and m * 1E300 = 1E600, past the largest value;
    // float gets there with 1E60. The first element the product spoils is row 2, column 2.
    for (const Case &c : {Case{"x87", "1E-300", "1E300"}, Case{"double", "1E-300", "1E300"},
                          Case{"float", "1E-30", "1E30"}, Case{"dec:3", "1E-300", "1E300"}}) {
        SCOPED_TRACE(c.arithmetic);
        Last last;
        const LabResult result =
            solveLab({{c.small, c.big, "1"}, {"1", c.big, "1"}}, choice(c.arithmetic, "none", "textbook"), '.', last);
        if (std::string(c.arithmetic) == "dec:3") {
            // A decimal exponent goes far beyond: no failure at all.
            EXPECT_FALSE(result.failure.has_value());
            // Leaves before the place is looked at, as no failed event has filled it in.
            continue;
        }
        ASSERT_TRUE(result.failure.has_value());
        EXPECT_EQ(result.failure->message, kOverflowMessage);
        EXPECT_EQ(last.place.stage, PassStage::Eliminate);
        EXPECT_EQ(last.place.row, 2);
        EXPECT_EQ(last.place.column, 2);
        // Column 3 must still show the typed 1: its own difference could have been computed, but
        // the row stops at column 2.
        EXPECT_EQ(last.rest, std::string(c.big) + " 1");
    }
}

// A pass started from a listener while another runs, as a nested event loop
// could start one, disturbs neither.
TEST(LabSteps, PassesInsideAnEventKeepTheirOwnMatrices) {
    class Nesting : public LabListener {
    public:
        LabResult inner;
        void eliminated(std::int32_t, std::int32_t, const LabView &) override {
            // The empty x marks that the inner system has not run yet, so it is solved once
            // however many rows are eliminated. It is 2 * x = 4 in another number of digits than
            // the outer pass.
            if (inner.x.empty()) inner = solveLab({{"2", "4"}}, choice("dec:3"), '.');
        }
    } nesting;
    // Must give the same digits as the first case of kKnown, which runs without a pass inside it.
    const LabResult outer = solveLab(kTextbook, choice("dec:4", "none", "textbook"), '.', nesting);
    EXPECT_EQ(joined(outer.x), "-10.00 1.001");
    EXPECT_EQ(joined(nesting.inner.x), "2.00");
    // And the next pass has the storage again.
    EXPECT_EQ(joined(solveLab(kTextbook, choice("dec:4", "column", "textbook"), '.').x), "10.00 1.000");
}

TEST(LabSteps, RefusesMisshapenSystems) {
    // A system of n rows needs n + 1 cells in each and at least one row. A wrong shape is thrown
    // as std::invalid_argument, unlike an unreadable cell, which comes back in the result's
    // failure.
    EXPECT_THROW(solveLab({}, LabChoice{}, '.'), std::invalid_argument);
    EXPECT_THROW(solveLab({{"1"}}, LabChoice{}, '.'), std::invalid_argument);
    EXPECT_THROW(solveLab({{"1", "2"}, {"1", "2"}}, LabChoice{}, '.'), std::invalid_argument);
}

} // namespace
} // namespace gauss
