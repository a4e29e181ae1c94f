// The exact solver: known answers, singular systems, zero pivots, the
// pass's conversion failures, the digit limit, cancellation, and random
// systems checked by multiplying back.
#include "exact/analysis.h"
#include "exact/decimal.h"
#include "numbers/concat.h"
#include "numbers/errors.h"
#include "numbers/numtext.h"
#include "tests/exact/systems.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

namespace gauss::testing {
namespace {

using exact::Analysis;
using exact::Solutions;

// The solution as texts, so that a test compares whole fractions in lowest terms, such as "4/3",
// and a mismatch prints readably. Gives an empty list when the analysis found no unique solution.
std::vector<std::string> textsOf(const Analysis &a) {
    std::vector<std::string> out;
    for (const auto &x : a.x) out.push_back(x.text());
    return out;
}

// One solvable system and all that is expected of it. Rows count from 1: zeroPivotRow is the first
// row whose pivot is zero without exchanges, 0 when there is none, and swaps lists the pairs of
// rows exchanged, in the order they are made.
struct Known {
    const char *rows;
    char separator;
    std::vector<std::string> x;
    int zeroPivotRow;
    std::vector<std::pair<int, int>> swaps;
};

class ExactKnown : public ::testing::TestWithParam<Known> {};

// A unique solution means full rank, so the rank is compared with n and not stored in each case.
TEST_P(ExactKnown, SolvesToTheFractions) {
    const Known &k = GetParam();
    const Analysis a = exact::analyse(systemOf(k.rows, k.separator));
    EXPECT_EQ(a.solutions, Solutions::Unique);
    EXPECT_EQ(a.rankA, a.n);
    EXPECT_EQ(textsOf(a), k.x);
    EXPECT_EQ(a.zeroPivotRow, k.zeroPivotRow);
    EXPECT_EQ(a.swaps, k.swaps);
}

// The texts matter as much as the values. In "+,5 , 1 / 1 1 3" a lone comma reads as zero, so
// 0.5·x1 = 1 gives x1 = 2 and then x2 = 1. 1E-400 is below what a double can hold, yet its row
// must still give exactly 3. In "1 1 1 3 / 1 1 2 4 / 1 2 1 4" taking row 1 from the others leaves
// 0 0 1 and 0 1 0, so rows 2 and 3 are exchanged.
INSTANTIATE_TEST_SUITE_P(
    Systems, ExactKnown,
    ::testing::Values(
        Known{"1 1 1 6 / 1 2 2 11 / 1 2 3 14", '.', {"1", "2", "3"}, 0, {}},
        Known{"3 0 4 / 0 3 -4", '.', {"4/3", "-4/3"}, 0, {}},
        Known{"0.1 0 0.3 / 0 2.5E-3 1", '.', {"3", "400"}, 0, {}},
        Known{"0,1 0 0,3 / 0 2,5E-3 1", ',', {"3", "400"}, 0, {}},
        Known{"1E3 0 1 / 0 1e-3 1 ", '.', {"1/1000", "1000"}, 0, {}},
        Known{"+,5 , 1 / 1 1 3", ',', {"2", "1"}, 0, {}},
        Known{"2 5", '.', {"5/2"}, 0, {}},
        Known{"3 1", '.', {"1/3"}, 0, {}},
        Known{"1E-400 0 3E-400 / 0 2E300 4E300", '.', {"3", "2"}, 0, {}},
        // Solvable, but the first pivot is zero: one exchange avoids it.
        Known{"0 1 1 / 1 1 2", '.', {"1", "1"}, 1, {{1, 2}}},
        // The second pivot becomes zero only through elimination.
        Known{"1 1 1 3 / 1 1 2 4 / 1 2 1 4", '.', {"1", "1", "1"}, 2, {{2, 3}}},
        // Two zero pivots need two exchanges.
        Known{"0 0 1 1 / 0 1 0 2 / 1 0 0 3", '.', {"3", "2", "1"}, 1, {{1, 3}}},
        Known{"0 1 0 0 2 / 1 0 0 0 1 / 0 0 0 1 4 / 0 0 1 0 3", '.', {"1", "2", "3", "4"}, 1, {{1, 2}, {3, 4}}}));

// There is no solution when the right-hand side raises the rank, and infinitely many when both
// ranks agree below n. Both outcomes must leave x empty, so that nobody reads a partial solution.
TEST(ExactSingular, RanksSayNoneOrInfinitelyMany) {
    struct Case {
        const char *rows;
        Solutions solutions;
        long rankA, rankAb;
        int zeroPivotRow;
    };
    // In the first case row 2 minus twice row 1 leaves 0 0 1: rank 1 for the matrix, 2 with the
    // right-hand side, and a zero pivot in row 2. The last case needs 0.1, 0.2 and 0.3 read as
    // exact tenths; rounded to binary fractions first, its rows would no longer be multiples of
    // each other.
    for (const Case &c : {
             Case{"1 2 3 / 2 4 7", Solutions::None, 1, 2, 2},
             Case{"1 2 3 / 2 4 6", Solutions::Infinite, 1, 1, 2},
             Case{"0 0 0 / 0 0 0", Solutions::Infinite, 0, 0, 1},
             Case{"0 0 1 / 0 0 0", Solutions::None, 0, 1, 1},
             Case{"0 5", Solutions::None, 0, 1, 1},
             Case{"1 2 3 6 / 4 5 6 15 / 7 8 9 24", Solutions::Infinite, 2, 2, 3},
             Case{"1 2 3 6 / 4 5 6 15 / 7 8 9 25", Solutions::None, 2, 3, 3},
             Case{"0.1 0.2 0.3 / 1 2 3", Solutions::Infinite, 1, 1, 2},
         }) {
        SCOPED_TRACE(c.rows);
        const Analysis a = exact::analyse(systemOf(c.rows));
        EXPECT_EQ(a.solutions, c.solutions);
        EXPECT_EQ(a.rankA, c.rankA);
        EXPECT_EQ(a.rankAb, c.rankAb);
        EXPECT_EQ(a.zeroPivotRow, c.zeroPivotRow);
        EXPECT_TRUE(a.x.empty());
    }
}

// Cells are judged row by row from the left, and the first bad one gives the message. The first
// two cases hold an empty cell and "abc" in opposite orders to pin this down; systemOf turns ''
// into the empty cell.
TEST(ExactReading, FailsAsThePassWouldForTheFirstBadCell) {
    struct Case {
        const char *rows;
        char separator;
        const char *message;
    };
    // The other separator is refused, not converted. So is a number that is too large: 1E4999
    // fails here, while 1E4900 is read in a later test.
    for (const Case &c : {
             Case{"1 2 3 / abc 1 ''", '.', "'abc' is not a valid floating point value"},
             Case{"1 '' 3 / abc 1 2", '.', "'' is not a valid floating point value"},
             Case{"1 2,5 3 / 1 1 2", '.', "'2,5' is not a valid floating point value"},
             Case{"1 2.5 3 / 1 1 2", ',', "'2.5' is not a valid floating point value"},
             Case{"1 1E4999 3 / 1 1 2", '.', "'1E4999' is not a valid floating point value"},
             Case{"1 1E5000 3 / 1 1 2", '.', "'1E5000' is not a valid floating point value"},
             Case{"1 INF 3 / 1 1 2", '.', "'INF' is not a valid floating point value"},
         }) {
        SCOPED_TRACE(c.rows);
        try {
            (void)exact::analyse(systemOf(c.rows, c.separator));
            // Reached when nothing is thrown. An exception of another type is not caught below and
            // fails the test by itself.
            ADD_FAILURE() << "no failure";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// The lab's other arithmetics read p/q as typed; the passes' syntax never does.
TEST(ExactReading, FractionsOnlyWhereTheLabReadsThem) {
    using exact::CellSyntax;
    struct Case {
        const char *rows;
        char separator;
        std::vector<std::string> x; // from Python's fractions
        // Whether the analysis reports that fractions were typed. The slash alone does not decide
        // it: 00/7 is zero and leaves this false, while -10/4 sets it although it equals -2.5.
        bool fractions;
    };
    // Signs and leading zeros are allowed in a fraction: +100/0030 is 10/3, and 10 divided by it
    // is 3. Cells must stay unspaced around the slash, since systemOf takes a slash standing alone
    // for the end of a row.
    for (const Case &c : {
             Case{"1/3 1", '.', {"3"}, true},
             Case{"-10/4 5", '.', {"-2"}, true},
             Case{"1/2 1/3 1 / 1/3 1/4 0", '.', {"18", "-24"}, true},
             // Decimals and fractions in one row, a fraction not in lowest terms.
             Case{"0,5 1/4 1 / -3/6 2 0,25", ',', {"31/18", "5/9"}, true},
             Case{"00/7 1 2 / 1 0 3", '.', {"3", "2"}, false},
             Case{"0.1 0 0.3 / 0 2.5E-3 1", '.', {"3", "400"}, false},
             Case{" +100/0030 10", '.', {"3"}, true},
         }) {
        SCOPED_TRACE(c.rows);
        const Analysis a = exact::analyse(systemOf(c.rows, c.separator), {}, {}, CellSyntax::Fractions);
        EXPECT_EQ(textsOf(a), c.x);
        EXPECT_EQ(a.fractions, c.fractions);
    }
    // A zero denominator, a missing part, a second slash and a decimal in either part are all
    // conversion failures, not refusals.
    for (const char *rows : {"1/0 1", "1/ 1", "/2 1", "1/2/3 1", "1.5/2 1", "1/2.5 1"}) {
        SCOPED_TRACE(rows);
        EXPECT_THROW((void)exact::analyse(systemOf(rows), {}, {}, CellSyntax::Fractions), EConvertError);
    }
    EXPECT_THROW((void)exact::analyse(systemOf("1/3 1")), EConvertError);
    // The digits of both parts count toward the limit.
    const std::string half(exact::kMaxDigits / 2, '7');
    // 2500 digits above the slash and 2501 below make 5001, one over the limit, though each part
    // alone is well within it.
    EXPECT_THROW((void)exact::analyse(systemOf(half + "/" + half + "7 1"), {}, {}, CellSyntax::Fractions),
                 exact::Refused);
}

TEST(ExactReading, ReadsUnderItsOwnSeparatorWhateverTheProcessHas) {
    // The separator is shared by the whole process, so it is kept here and put back at the end for
    // the tests that run after this one.
    const char saved = decimalSeparator();
    setDecimalSeparator('.');
    EXPECT_EQ(textsOf(exact::analyse(systemOf("2,5 5", ','))), std::vector<std::string>{"2"});
    setDecimalSeparator(',');
    EXPECT_EQ(textsOf(exact::analyse(systemOf("2.5 5", '.'))), std::vector<std::string>{"2"});
    // The process has a comma at this point and the system a point, so "5,0" must fail: the
    // process's setting may not be accepted as a second choice.
    EXPECT_THROW((void)exact::analyse(systemOf("2.5 5,0", '.')), EConvertError);
    setDecimalSeparator(saved);
}

TEST(ExactReading, TakesUpTo5000DigitsPerCellAndRefusesMore) {
    exact::SystemTexts system = systemOf("1 2");
    // Leading zeros count as digits and the exponent's do not: 4998 zeros and the 2 and 5 are
    // exactly 5000. The value is .25E1 = 2.5, so the answer is 5/2.
    system.cells[1] = std::string(4998, '0') + ".25E1"; // 5000 digits
    EXPECT_EQ(textsOf(exact::analyse(system)), std::vector<std::string>{"5/2"});
    // The zero before the point counts too: 1 + 4999 + 1 = 5001.
    system.cells[1] = "0." + std::string(4999, '0') + "7"; // 5001 digits
    try {
        (void)exact::analyse(system);
        ADD_FAILURE() << "no refusal";
    } catch (const exact::Refused &e) {
        EXPECT_EQ(e.message(),
                  "В ячейке (строка 1, столбец 2) 5001 цифра, а точная проверка читает не больше 5000 цифр в числе");
    }
    // The noun follows the last digit except after 11: 5021 takes «цифра» like 5001, while 5011
    // takes «цифр».
    for (const auto &[digits, count] : {std::pair{5002, "5002 цифры"}, std::pair{5005, "5005 цифр"},
                                        std::pair{5011, "5011 цифр"}, std::pair{5021, "5021 цифра"}})
        EXPECT_EQ(exact::tooManyDigitsReason(std::size_t(digits)),
                  std::string(count) + ", а точная проверка читает не больше 5000 цифр в числе");
    // A bad text before it still gets the pass's own failure.
    system = systemOf("1 2 3 / 4 x 6");
    // The overlong cell stands in row 1 and the unreadable "x" in row 2, yet the conversion
    // failure wins. Refusing at the first long cell, before the rest are read, would break this.
    system.cells[0] = std::string(6000, '1');
    EXPECT_THROW((void)exact::analyse(system), EConvertError);
}

// The work is bounded by the integers the rows become, not the texts: each
// row is refused before any of it is solved, naming its largest integer;
// systems of the sizes people check stay admitted.
TEST(ExactReading, RefusesSystemsWhoseIntegersMakeTheWorkTooLarge) {
    // Builds n equations with one text on the diagonal, one elsewhere and one as every right-hand
    // side, so each row scales to integers of the same sizes.
    const auto square = [](int n, const std::string &diagonal, const std::string &other, const std::string &b) {
        exact::SystemTexts system;
        system.n = n;
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) system.cells.push_back(c == r ? diagonal : other);
            system.cells.push_back(b);
        }
        return system;
    };
    // Scaling a row to integers can make them far longer than the texts. To clear 1E-4999 the
    // first row is multiplied by 10^4999, and its 9.99999999999999E293, 294 digits long, grows to
    // 5293. In the second, 2.5E-4000 needs 10^4001, so 7E900 becomes the longest at 4902 digits
    // and column 61, the right-hand side, is named. The last case has even longer integers, but
    // four rows keep the work small enough.
    const struct {
        const char *name;
        exact::SystemTexts system;
        int row, col; // the cell named; 0 when admitted
        std::string reason;
    } cases[] = {
        {"a tiny right-hand side makes 5293-digit rows", square(80, "9.99999999999999E293", "1", "1E-4999"), 1, 1,
         "число из 5293 цифр после приведения строки к целым; точная проверка такой системы шла бы слишком долго: "
         "оценка работы больше предела в "},
        {"the largest integer is named, not the first", square(60, "1", "2.5E-4000", "7E900"), 1, 61,
         "число из 4902 цифр"},
        {"254 equations of 4000-digit numbers", square(254, "1." + std::string(3999, '7'), "3", "1"), 1, 1,
         "число из 4000 цифр"},
        {"254 equations of 15-digit numbers", square(254, "1.23456789012345", "9.87654321098765E-3", "1"), 0, 0, ""},
        {"a few rows of the largest integers", square(4, "1E4900", "1E-4900", "1"), 0, 0, ""},
    };
    for (const auto &c : cases) {
        // Each system gets a flag of its own; one left set by an earlier case would cancel the
        // next before its estimate is made.
        std::atomic<bool> stop{false};
        // Stopped once the matrix is made: only the estimate is asked for here.
        const exact::Control control(&stop, [&stop](int permille) { stop = stop || permille >= 100; });
        // Three ways out: Cancelled means the estimate let the system through, which is right when
        // no cell is expected; Refused must name the expected cell; a normal return is a failure,
        // because the progress callback should have stopped the work.
        try {
            (void)exact::analyse(c.system, control);
            ADD_FAILURE() << c.name << ": ran to the end";
        } catch (const exact::Cancelled &) {
            EXPECT_EQ(c.row, 0) << c.name << ": admitted";
        } catch (const exact::Refused &e) {
            EXPECT_EQ(e.row(), c.row) << c.name;
            EXPECT_EQ(e.col(), c.col) << c.name;
            // Compares just the beginning, as the reason goes on with figures of the estimate that
            // the table does not fix.
            EXPECT_EQ(e.reason().substr(0, c.reason.size()), c.reason) << c.name;
            EXPECT_EQ(e.message(), "В ячейке (строка " + std::to_string(c.row) + ", столбец " + std::to_string(c.col) +
                                       ") " + e.reason());
        }
    }
}

// One system is analysed twice: first to the end, to record the progress reports, then with a
// cancel from inside the callback. The seed is fixed, so both the system and the count of reports
// to compare with come from known input.
TEST(ExactControl, CancelStopsTheWorkAndProgressClimbsToTheEnd) {
    std::mt19937_64 random(7);
    exact::SystemTexts system;
    system.n = 60;
    for (int i = 0; i < 60 * 61; ++i) system.cells.push_back(std::to_string(random() % 2000000001) + "e-9");
    std::vector<int> seen;
    std::atomic<bool> cancel{false};
    const exact::Analysis a = exact::analyse(system, exact::Control(&cancel, [&](int p) { seen.push_back(p); }));
    EXPECT_EQ(a.x.size(), 60u);
    ASSERT_FALSE(seen.empty());
    // Progress is in thousandths: it may repeat a value but not fall, and it must end at 1000.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1000);
    EXPECT_GT(seen.size(), 20u);

    int calls = 0;
    // The flag is set by the callback itself once progress passes 300, and the analysis has to
    // notice it and throw Cancelled. Fewer calls than in the full run show that it stopped early
    // instead of throwing at the end.
    EXPECT_THROW((void)exact::analyse(system, exact::Control(&cancel, [&](int p) {
                     if (p > 300) cancel = true;
                     ++calls;
                 })),
                 exact::Cancelled);
    EXPECT_LT(calls, int(seen.size()));
}

// Random systems of 15-digit decimals with either separator: every unique
// solution satisfies A·x = b exactly and equals FLINT's own solver's.
TEST(ExactRandom, SolutionsMultiplyBackAndMatchFlint) {
    std::mt19937_64 random(20);
    // Exponents up to ±40 make integers too wide for the 128-bit product.
    for (int n = 1; n <= 30; n += (n < 8 ? 1 : 7)) {
        // Spread is the number of different exponents: 11 gives -5 to 5, and 81 gives -40 to 40.
        for (const auto &[separator, spread] : {std::pair{'.', 11}, std::pair{',', 11}, std::pair{'.', 81}}) {
            SCOPED_TRACE(n);
            exact::SystemTexts system;
            system.n = n;
            system.separator = separator;
            for (int i = 0; i < n * (n + 1); ++i) {
                const long long digits = static_cast<long long>(random() % 1000000000000000ull);
                const int exponent = int(random() % unsigned(spread)) - spread / 2;
                const char *sign = random() & 1 ? "-" : "";
                // Puts the separator before the last five digits. Adding 100000 and dropping the
                // first character keeps their leading zeros: 1200034 splits into 12 and 100034,
                // which gives "12.00034".
                std::string text = concat({sign, std::to_string(digits / 100000), std::string_view(&separator, 1),
                                           std::to_string(100000 + digits % 100000).substr(1), "E", std::to_string(exponent)});
                system.cells.push_back(text);
            }
            const Analysis a = exact::analyse(system);
            ASSERT_EQ(a.solutions, Solutions::Unique);
            // FLINT's matrices are C structures without destructors: each is initialised here with
            // its size and cleared by hand at the end of the pass through the loop.
            fmpq_mat_t A, b, x, product, flint;
            fmpq_mat_init(A, n, n);
            fmpq_mat_init(b, n, 1);
            fmpq_mat_init(x, n, 1);
            fmpq_mat_init(product, n, 1);
            fmpq_mat_init(flint, n, 1);
            for (int r = 0; r < n; ++r) {
                // A and b are filled from the cells the analysis itself read, column n being the
                // right-hand side. Multiplying back therefore proves the solving, not the reading,
                // which is why a cell is compared with its typed text further down.
                for (int c = 0; c < n; ++c) fmpq_set(fmpq_mat_entry(A, r, c), a.cell(r, c).get());
                fmpq_set(fmpq_mat_entry(b, r, 0), a.cell(r, n).get());
                fmpq_set(fmpq_mat_entry(x, r, 0), a.x[std::size_t(r)].get());
            }
            fmpq_mat_mul(product, A, x);
            EXPECT_TRUE(fmpq_mat_equal(product, b));
            // The solver returns zero for a singular matrix, and its result would then mean
            // nothing, so this has to hold before the comparison.
            ASSERT_TRUE(fmpq_mat_solve_dixon(flint, A, b));
            EXPECT_TRUE(fmpq_mat_equal(flint, x));
            // The cells are the decimals typed.
            const auto typed = exact::readDecimal(system.cells[0], separator);
            ASSERT_TRUE(typed);
            EXPECT_EQ(exact::valueOf(*typed), a.cell(0, 0));
            for (auto *m : {A, b, x, product, flint}) fmpq_mat_clear(m);
        }
    }
}

} // namespace
} // namespace gauss::testing

namespace gauss::testing {
namespace {

// Random singular systems (rows made from fewer rows, right-hand sides with
// or without a solution) and systems with zero leading minors: ranks and the
// first zero pivot agree with FLINT's own rank and determinants.
TEST(ExactRandom, RanksAndZeroPivotsMatchFlint) {
    std::mt19937_64 random(31);
    for (int trial = 0; trial < 24; ++trial) {
        const int n = 2 + int(random() % 14);
        // Ranges from 0 to n. With 0 the coefficients are all zero and a row can differ only in
        // its right-hand side; with n no row is made from others, though the matrix may still be
        // singular by chance.
        const int basis = int(random() % unsigned(n + 1));
        std::vector<std::vector<long>> rows(std::size_t(n), std::vector<long>(std::size_t(n + 1)));
        for (int r = 0; r < n; ++r) {
            if (r < basis) {
                for (auto &v : rows[std::size_t(r)]) v = long(random() % 19) - 9;
            } else {
                // A combination of the basis rows, sometimes with a changed right-hand side.
                for (int b = 0; b < basis; ++b) {
                    // Factors from -2 to 2 keep the entries small, and zero is among them, so a
                    // row may use only part of the basis.
                    const long f = long(random() % 5) - 2;
                    for (int c = 0; c <= n; ++c)
                        rows[std::size_t(r)][std::size_t(c)] += f * rows[std::size_t(b)][std::size_t(c)];
                }
                // Adding 1 to the right-hand side of about one dependent row in four is what can
                // make a system have no solution.
                if (random() % 4 == 0) rows[std::size_t(r)][std::size_t(n)] += 1;
            }
        }
        // Shuffled, so the dependent rows are not always last.
        for (int r = n - 1; r > 0; --r) std::swap(rows[std::size_t(r)], rows[random() % unsigned(r + 1)]);
        exact::SystemTexts system;
        system.n = n;
        // Appending "0E-1" multiplies by ten and divides by ten again: 7 becomes "70E-1" and -3
        // becomes "-30E-1". The values stay the same while the texts need scaling to integers.
        for (const auto &row : rows)
            for (long v : row) system.cells.push_back(std::to_string(v) + (random() % 3 == 0 ? "0E-1" : ""));
        SCOPED_TRACE(trial);
        std::vector<int> progress;
        // No cancel flag is given, just the progress callback. Singular systems must report the
        // end at 1000 as well, although they are not solved.
        const Analysis a = exact::analyse(system, exact::Control(nullptr, [&](int p) { progress.push_back(p); }));
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.back(), 1000);

        fmpz_mat_t A, Ab;
        fmpz_mat_init(A, n, n);
        fmpz_mat_init(Ab, n, n + 1);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c <= n; ++c) {
                fmpz_set_si(fmpz_mat_entry(Ab, r, c), rows[std::size_t(r)][std::size_t(c)]);
                if (c < n) fmpz_set_si(fmpz_mat_entry(A, r, c), rows[std::size_t(r)][std::size_t(c)]);
            }
        const long rankA = fmpz_mat_rank(A), rankAb = fmpz_mat_rank(Ab);
        EXPECT_EQ(a.rankA, rankA);
        EXPECT_EQ(a.rankAb, rankAb);
        EXPECT_EQ(a.solutions, rankA == n ? Solutions::Unique : rankAb > rankA ? Solutions::None : Solutions::Infinite);
        // Without exchanges, pivot k is the k-th leading minor divided by the one before it. The
        // first zero pivot is thus the smallest k whose k by k corner has determinant zero, and 0
        // stays when there is none.
        int firstZero = 0;
        fmpz_t det;
        fmpz_init(det);
        for (int k = 1; k <= n && firstZero == 0; ++k) {
            fmpz_mat_t leading;
            // The window is a view of A's own entries, not a copy, so it is released before A is
            // cleared.
            fmpz_mat_window_init(leading, A, 0, 0, k, k);
            fmpz_mat_det(det, leading);
            fmpz_mat_window_clear(leading);
            if (fmpz_is_zero(det)) firstZero = k;
        }
        fmpz_clear(det);
        EXPECT_EQ(a.zeroPivotRow, firstZero);
        fmpz_mat_clear(A);
        fmpz_mat_clear(Ab);
    }
}

// Solvable systems whose pivots meet zeros: the exchanges are those of
// elimination in fractions that takes, for each zero pivot, the first row
// below with a non-zero entry in its column. Sizes up to 48 reach the
// blocked elimination a larger matrix gets.
TEST(ExactRandom, ExchangesTakeTheFirstRowBelowWithANonZeroEntry) {
    std::mt19937_64 random(7);
    int checked = 0;
    for (int trial = 0; checked < 12 && trial < 200; ++trial) {
        // The first eight systems checked have 3 to 12 equations, the remaining four 30 to 48.
        const int n = checked < 8 ? 3 + int(random() % 10) : 30 + int(random() % 19);
        // Mostly zeros, so that pivots meet zeros often.
        exact::RationalMatrix m(n, n);
        exact::SystemTexts system;
        system.n = n;
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c <= n; ++c) {
                // Two cells in three are zero outright; the others run from -3 to 3 and may be
                // zero as well. The right-hand side goes into the system but not into m, since it
                // has no say in the exchanges.
                const long v = random() % 3 == 0 ? long(random() % 7) - 3 : 0;
                if (c < n) fmpq_set_si(m.at(r, c), v, 1);
                system.cells.push_back(std::to_string(v));
            }
        }
        std::vector<std::pair<int, int>> expected;
        bool singular = false;
        exact::Rational factor;
        for (int k = 0; k < n && !singular; ++k) {
            if (fmpq_is_zero(m.at(k, k))) {
                // Takes the nearest row below, not the one with the largest entry. If the column
                // is zero all the way down, the matrix is singular and the trial is dropped.
                int j = k + 1;
                while (j < n && fmpq_is_zero(m.at(j, k))) ++j;
                if (j == n) {
                    singular = true;
                    break;
                }
                for (int c = 0; c < n; ++c) fmpq_swap(m.at(k, c), m.at(j, c));
                expected.emplace_back(k + 1, j + 1);
            }
            // The arithmetic is in fractions, so an entry that cancels is exactly zero and the
            // test of the next pivot needs no tolerance.
            for (int i = k + 1; i < n; ++i) {
                fmpq_div(factor.get(), m.at(i, k), m.at(k, k));
                for (int c = k; c < n; ++c) fmpq_submul(m.at(i, c), factor.get(), m.at(k, c));
            }
        }
        // Singular systems have no solution to expect, and those without an exchange would test
        // nothing here; neither counts towards the twelve.
        if (singular || expected.empty()) continue;
        ++checked;
        SCOPED_TRACE(trial);
        const Analysis a = exact::analyse(system);
        EXPECT_EQ(a.solutions, Solutions::Unique);
        EXPECT_NE(a.zeroPivotRow, 0);
        EXPECT_EQ(a.swaps, expected);
    }
    // Makes sure the 200 trials did yield twelve usable systems; otherwise the test could pass
    // having compared few or none.
    EXPECT_EQ(checked, 12);
}

} // namespace
} // namespace gauss::testing
