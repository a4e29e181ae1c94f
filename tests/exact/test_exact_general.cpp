// Singular systems explained: the general solution of a consistent one, and
// the first equation that contradicts those above it in one without a
// solution. Checked against known texts, by substituting random parameters
// back into the system, and against FLINT's own echelon form and ranks.
#include "exact/analysis.h"
#include "exact/report.h"
#include "tests/exact/systems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <vector>

namespace gauss::testing {
namespace {

using exact::Analysis;
using exact::Solutions;

// Each system is small enough to solve by hand, so the expected lines pin the exact text: terms in
// parameter order, a coefficient of 1 left unwritten, zero terms dropped and fractions reduced.
TEST(GeneralSolution, OneLinePerUnknownWithTheFreeOnesAsParameters) {
    struct Case {
        const char *name;
        // Equations are separated by "/", and the last number of each is its right-hand side, so
        // "1 2 3" means x1 + 2*x2 = 3.
        const char *rows;
        std::vector<std::string> lines;
    };
    // In the first case the columns of x2 and x4 get no pivot, so those unknowns become t1 and t2.
    // The row 2 4 0 -1 6 then gives x1 = (6 - 4*t1 + t2)/2 = 3 - 2*t1 + 1/2*t2, and 4*x3 + x4 = 0
    // gives x3 = -1/4*t2.
    const Case cases[] = {
        {"two parameters, fractions",
         "2 4 0 -1 6 / 0 0 4 1 0 / 2 4 4 0 6 / 0 0 0 0 0",
         {"x1=3-2*t1+1/2*t2", "x2=t1", "x3=-1/4*t2", "x4=t2"}},
        {"rank n-1", "1 2 3 / 2 4 6", {"x1=3-2*t1", "x2=t1"}},
        {"decimals", "0.1 0.2 0.3 / 1 2 3", {"x1=3-2*t1", "x2=t1"}},
        {"coefficient 1 and a fractional constant", "2 2 1 / 4 4 2", {"x1=1/2-t1", "x2=t1"}},
        {"no constant", "1 -1 0 / -3 3 0", {"x1=t1", "x2=t1"}},
        {"negative constant", "1 -3 -2 / 2 -6 -4", {"x1=-2+3*t1", "x2=t1"}},
        {"zero column first", "0 1 2 / 0 2 4", {"x1=t1", "x2=2"}},
        {"zero column, the others fixed", "0 1 1 2 / 0 2 3 5 / 0 4 6 10", {"x1=t1", "x2=1", "x3=1"}},
        {"rank n-2 with zero rows, x=0", "1 0 0 0 / 0 0 0 0 / 0 0 0 0", {"x1=0", "x2=t1", "x3=t2"}},
        {"zero row in the middle", "1 1 1 3 / 0 0 0 0 / 2 2 2 6", {"x1=3-t1-t2", "x2=t1", "x3=t2"}},
        {"all zero", "0 0 0 / 0 0 0", {"x1=t1", "x2=t2"}},
        {"1x1 zero", "0 0", {"x1=t1"}},
        {"later columns pivot when the first depend", "1 2 1 1 / 2 4 3 5 / 3 6 4 6", {"x1=-2-2*t1", "x2=t1", "x3=3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Analysis a = exact::analyse(systemOf(c.rows));
        // The lines exist only for this outcome, so a wrong classification ends the test here
        // instead of adding confusing mismatches below.
        ASSERT_EQ(a.solutions, Solutions::Infinite);
        EXPECT_EQ(exact::generalSolutionLines(a), c.lines);
        // Equations are numbered from 1, which leaves 0 to mean that no equation contradicts the
        // others.
        EXPECT_EQ(a.contradiction, 0);
    }
    // Not for a unique solution or none.
    EXPECT_TRUE(exact::generalSolutionLines(exact::analyse(systemOf("1 0 1 / 0 1 2"))).empty());
    EXPECT_TRUE(exact::generalSolutionLines(exact::analyse(systemOf("1 2 3 / 2 4 7"))).empty());
}

// The number reported is the end of the shortest run of leading equations that has no solution, so
// the order of the rows matters as well as their content.
TEST(Contradiction, NamesTheFirstEquationTheOnesAboveCannotMeet) {
    struct Case {
        const char *name;
        const char *rows;
        // Expected number of the contradicting equation, counted from 1.
        int k;
        std::string sentence;
    };
    // The sentence names the whole range above equation k, even when one of those equations is
    // enough for the conflict: in "against the first only" x1=1 clashes with x1=2, yet the text
    // says 1–2. An equation with zero coefficients and a nonzero right-hand side gets its own
    // wording, since it fails without help from the others. In "the last", the first three
    // equations add up to 1 2 1 2 with 3 on the right, against the 4 of the fourth.
    const Case cases[] = {
        {"second against the first", "1 2 3 / 2 4 7", 2, "Уравнение 2 противоречит уравнению 1"},
        {"third against the first two", "1 2 3 6 / 4 5 6 15 / 7 8 9 25", 3, "Уравнение 3 противоречит уравнениям 1–2"},
        {"against the first only", "1 0 0 1 / 0 1 0 1 / 1 0 0 2", 3, "Уравнение 3 противоречит уравнениям 1–2"},
        {"rows below do not matter", "1 1 0 0 1 / 1 1 0 0 2 / 0 0 1 1 1 / 0 0 1 1 5", 2,
         "Уравнение 2 противоречит уравнению 1"},
        {"the last", "1 1 0 0 1 / 0 0 1 1 1 / 0 1 0 1 1 / 1 2 1 2 4", 4, "Уравнение 4 противоречит уравнениям 1–3"},
        {"a zero equation alone", "0 5", 1, "В уравнении 1 все коэффициенты равны нулю, а правая часть нет"},
        {"a zero equation first", "0 0 1 / 0 0 0", 1, "В уравнении 1 все коэффициенты равны нулю, а правая часть нет"},
        {"a zero equation below", "1 1 1 1 / 0 0 0 0 / 0 0 0 3", 3,
         "В уравнении 3 все коэффициенты равны нулю, а правая часть нет"},
        {"after a zero equation", "0 0 0 0 / 1 1 1 1 / 2 2 2 3", 3, "Уравнение 3 противоречит уравнениям 1–2"},
        {"decimals", "0.1 0.2 0.3 / 1 2 3.0000000000001", 2, "Уравнение 2 противоречит уравнению 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Analysis a = exact::analyse(systemOf(c.rows));
        ASSERT_EQ(a.solutions, Solutions::None);
        EXPECT_EQ(a.contradiction, c.k);
        EXPECT_EQ(exact::contradictionSentence(a), c.sentence);
        // An inconsistent system must not carry a half-built general solution along with its
        // contradiction.
        EXPECT_TRUE(a.general.empty());
    }
    // A consistent singular system yields an empty sentence, so a caller can test for emptiness
    // instead of checking the kind of solution first.
    EXPECT_EQ(exact::contradictionSentence(exact::analyse(systemOf("1 2 3 / 2 4 6"))), "");
}

TEST(SingularReport, AddsTheLinesAndKeepsTheVerdict) {
    exact::ProgramResult nothing;
    // Without a back pass there are no printed numbers to judge, so the verdict consists of the
    // statement about the system alone.
    nothing.provenance = exact::Provenance::NoBackPass;
    const exact::Report many = exact::compare(exact::analyse(systemOf("1 2 3 / 2 4 6")), nothing, '.');
    // Both systems stop at the same place, because subtracting twice the first row leaves 4 - 2*2
    // = 0 on the diagonal of row 2. Only the rank of the extended matrix, 1 here and 2 below,
    // separates the two verdicts.
    EXPECT_EQ(many.verdict, "Система вырождена: решений бесконечно много (ранг матрицы 1, расширенной матрицы 1); "
                            "метод без перестановки строк останавливается на нулевом элементе в строке 2");
    EXPECT_EQ(many.general, (std::vector<std::string>{"x1=3-2*t1", "x2=t1"}));
    EXPECT_EQ(many.contradiction, "");
    const exact::Report none = exact::compare(exact::analyse(systemOf("1 2 3 / 2 4 7")), nothing, '.');
    EXPECT_EQ(none.verdict, "Система вырождена: решений нет (ранг матрицы 1, расширенной матрицы 2); метод без "
                            "перестановки строк останавливается на нулевом элементе в строке 2");
    EXPECT_TRUE(none.general.empty());
    EXPECT_EQ(none.contradiction, "Уравнение 2 противоречит уравнению 1");
}

// Random rows: the first `basis` drawn, the others combinations of them
// (one with a changed right-hand side when it is not to be consistent),
// some columns zero, shuffled.
// Entries of up to 15 digits, so that the integers go past the lifting's
// 128-bit products once combined and scaled.
struct RandomSystem {
    int n = 0;
    // The exact integers, n + 1 to a row with the right-hand side last. The tests hand these to
    // FLINT, while the code under test gets only the texts.
    std::vector<std::vector<exact::Integer>> rows;
    // The same numbers in the same row order, written out as decimal text.
    exact::SystemTexts texts;
};
// The caller must pass basis < n: this leaves at least one dependent row, which keeps the system
// singular and gives an inconsistent one a row to change. The limit below can only lower basis, so
// the condition survives it.
RandomSystem randomSingular(std::mt19937_64 &random, int n, bool consistent, int basis, bool wide) {
    RandomSystem s;
    s.n = n;
    std::vector<bool> zeroColumn(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) zeroColumn[std::size_t(c)] = random() % 6 == 0;
    // More drawn rows than columns left would make even the consistent ones contradict.
    basis = std::min(basis, int(std::count(zeroColumn.begin(), zeroColumn.end(), false)));
    // The rows are sized up front, so the reference taken in the loop stays valid and the drawn
    // rows can be read while later ones are built.
    s.rows.resize(std::size_t(n));
    for (int r = 0; r < n; ++r) {
        auto &row = s.rows[std::size_t(r)];
        row.resize(std::size_t(n + 1));
        if (r < basis) {
            for (int c = 0; c <= n; ++c) {
                // The c < n test keeps the right-hand side out of the zeroing; a skipped
                // coefficient simply stays 0.
                if (c < n && zeroColumn[std::size_t(c)]) continue;
                // Wide entries run from -500000000000000 to 499999999999999, the others from -9 to
                // 9.
                const long v = wide ? long(random() % 1000000000000000ull) - 500000000000000l : long(random() % 19) - 9;
                fmpz_set_si(row[std::size_t(c)].get(), v);
            }
        } else {
            for (int b = 0; b < basis; ++b) {
                // Factors run from -2 to 2 and apply to the right-hand side too, which is what
                // keeps the combined rows consistent. With basis 0 the loop does nothing and the
                // rows stay zero.
                const long f = long(random() % 5) - 2;
                for (int c = 0; c <= n; ++c)
                    fmpz_addmul_si(row[std::size_t(c)].get(), s.rows[std::size_t(b)][std::size_t(c)].get(), f);
            }
        }
    }
    if (!consistent) {
        // Only a dependent row, index basis or above, may be changed. Its coefficients are still a
        // combination of the drawn rows, so adding 1 to 7 on the right leaves 0 = d with d
        // nonzero. Changing a drawn row might merely give another solvable system.
        fmpz *changed = s.rows[std::size_t(basis + int(random() % unsigned(n - basis)))][std::size_t(n)].get();
        fmpz_add_ui(changed, changed, 1 + random() % 7);
    }
    // After this shuffle the changed row can stand anywhere, so the equation that first
    // contradicts those above it need not be the changed one; a drawn row below it may be.
    for (int r = n - 1; r > 0; --r) std::swap(s.rows[std::size_t(r)], s.rows[random() % unsigned(r + 1)]);
    s.texts.n = n;
    for (const auto &row : s.rows) {
        for (const auto &v : row) {
            char *digits = fmpz_get_str(nullptr, 10, v.get());
            // Appending "0E-1" multiplies by ten and divides by ten again, so 12 becomes 120E-1
            // with the same value. It mixes exponents into the input while s.rows still holds the
            // right integers.
            s.texts.cells.push_back(std::string(digits) + (random() % 3 == 0 ? "0E-1" : ""));
            // FLINT allocated the string because it was given a null buffer, so FLINT's own
            // function has to release it.
            flint_free(digits);
        }
    }
    return s;
}

// Every choice of the parameters solves the system, and the lines are the
// reduced row echelon form FLINT makes of [A | b].
TEST(GeneralSolution, EveryChoiceOfParametersSolvesAndTheFormIsTheEchelonOne) {
    std::mt19937_64 random(41);
    for (int trial = 0; trial < 30; ++trial) {
        // The first 24 trials use sizes 1 to 12, where edge cases such as a zero matrix turn up
        // often; the last six use 30 to 49.
        const int n = trial < 24 ? 1 + int(random() % 12) : 30 + int(random() % 20);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", n " + std::to_string(n));
        const RandomSystem s = randomSingular(random, n, true, int(random() % unsigned(n)), random() % 2 == 0);
        const Analysis a = exact::analyse(s.texts);
        ASSERT_EQ(a.solutions, Solutions::Infinite);
        const std::size_t parameters = a.parameters.size();
        // One parameter per column without a pivot, hence n minus the rank.
        ASSERT_EQ(long(parameters), n - a.rankA);
        ASSERT_EQ(a.general.size(), std::size_t(n));

        exact::RationalMatrix A(n, n), b(n, 1), x(n, 1), product(n, 1);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c)
                fmpq_set_fmpz_frac(A.at(r, c), s.rows[std::size_t(r)][std::size_t(c)].get(), exact::Integer(1).get());
            fmpq_set_fmpz_frac(b.at(r, 0), s.rows[std::size_t(r)][std::size_t(n)].get(), exact::Integer(1).get());
        }
        for (int draw = 0; draw < 3; ++draw) {
            std::vector<exact::Rational> t(parameters);
            // Denominators start at 1, so a zero denominator cannot be drawn.
            for (auto &v : t) fmpq_set_si(v.get(), long(random() % 2001) - 1000, ulong(1 + random() % 97));
            exact::Rational term;
            for (int i = 0; i < n; ++i) {
                const auto &unknown = a.general[std::size_t(i)];
                ASSERT_EQ(unknown.size(), parameters + 1);
                // Entry 0 is the constant and entry j + 1 the coefficient of parameter j, so x =
                // constant + sum of coefficient * t.
                fmpq_set(x.at(i, 0), unknown[0].get());
                for (std::size_t j = 0; j < parameters; ++j) {
                    fmpq_mul(term.get(), unknown[j + 1].get(), t[j].get());
                    fmpq_add(x.at(i, 0), x.at(i, 0), term.get());
                }
            }
            fmpq_mat_mul(product.get(), A.get(), x.get());
            // The arithmetic is rational throughout, so equality is exact and needs no tolerance.
            EXPECT_TRUE(fmpq_mat_equal(product.get(), b.get()));
        }

        // Substitution alone would also accept another choice of parameters. The reduced echelon
        // form is unique, so comparing with it fixes which unknowns are free and what the
        // coefficients are.
        exact::RationalMatrix rref(n, n + 1);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c <= n; ++c)
                fmpq_set_fmpz_frac(rref.at(r, c), s.rows[std::size_t(r)][std::size_t(c)].get(),
                                   exact::Integer(1).get());
        const slong rank = fmpq_mat_rref(rref.get(), rref.get());
        ASSERT_EQ(rank, a.rankA);
        std::vector<int> free;
        std::vector<int> pivot(static_cast<std::size_t>(rank));
        // In echelon form row r is zero to the left of its pivot, so the first nonzero entry met
        // in that row marks a pivot column and moves on to the next row. Columns passed over are
        // free. Once r reaches the rank, the remaining columns are free as well, and the r < rank
        // test keeps the write inside pivot.
        for (slong r = 0, c = 0; c < n; ++c) {
            if (r < rank && !fmpq_is_zero(rref.at(r, c))) pivot[std::size_t(r++)] = c;
            else free.push_back(c);
        }
        EXPECT_EQ(a.parameters, free);
        for (std::size_t j = 0; j < free.size(); ++j) {
            const auto &unknown = a.general[std::size_t(free[j])];
            // A free unknown is its own parameter, so the 1 belongs at index j + 1, past the
            // constant.
            for (std::size_t k = 0; k <= parameters; ++k) EXPECT_EQ(fmpq_is_one(unknown[k].get()) != 0, k == j + 1);
        }
        exact::Rational negated;
        for (slong r = 0; r < rank; ++r) {
            const auto &unknown = a.general[std::size_t(pivot[std::size_t(r)])];
            EXPECT_TRUE(fmpq_equal(unknown[0].get(), rref.at(r, n)));
            for (std::size_t j = 0; j < free.size(); ++j) {
                // Moving the free terms to the right-hand side flips their signs: the row 1 2 0
                // -1/2 | 3 reads x1 = 3 - 2*t1 + 1/2*t2.
                fmpq_neg(negated.get(), rref.at(r, free[j]));
                EXPECT_TRUE(fmpq_equal(unknown[j + 1].get(), negated.get()));
            }
        }
    }
}

// The contradicting equation is the first k at which the ranks of the first
// k rows of A and of [A | b] part, as FLINT counts them.
TEST(Contradiction, IsWhereThePrefixRanksFirstPart) {
    std::mt19937_64 random(43);
    for (int trial = 0; trial < 30; ++trial) {
        const int n = trial < 24 ? 1 + int(random() % 12) : 30 + int(random() % 20);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", n " + std::to_string(n));
        const RandomSystem s = randomSingular(random, n, false, int(random() % unsigned(n)), random() % 2 == 0);
        const Analysis a = exact::analyse(s.texts);
        ASSERT_EQ(a.solutions, Solutions::None);
        int expected = 0;
        for (int k = 1; k <= n && expected == 0; ++k) {
            // Both matrices are rebuilt for each prefix of k rows; the last column goes into Ab
            // only.
            exact::IntegerMatrix A(k, n), Ab(k, n + 1);
            for (int r = 0; r < k; ++r)
                for (int c = 0; c <= n; ++c) {
                    fmpz_set(Ab.at(r, c), s.rows[std::size_t(r)][std::size_t(c)].get());
                    if (c < n) fmpz_set(A.at(r, c), s.rows[std::size_t(r)][std::size_t(c)].get());
                }
            // A prefix has a solution exactly when the extra column does not raise the rank, so
            // the first k where it does is the answer, and the loop ends there.
            if (fmpz_mat_rank(Ab.get()) > fmpz_mat_rank(A.get())) expected = k;
        }
        EXPECT_EQ(a.contradiction, expected);
    }
}

// Both pieces of work read the cancel flag: a cancel once the ranks are
// known (the bar past 600) stops them.
TEST(SingularControl, CancelStopsTheGeneralSolutionAndTheContradiction) {
    std::mt19937_64 random(47);
    for (const bool consistent : {true, false}) {
        SCOPED_TRACE(consistent);
        // With 57 drawn rows out of 60 the system is singular yet large, so the work after the
        // ranks lasts long enough to report progress more than once.
        const RandomSystem s = randomSingular(random, 60, consistent, 57, true);
        std::vector<int> seen;
        const Analysis a = exact::analyse(s.texts, exact::Control(nullptr, [&](int p) { seen.push_back(p); }));
        EXPECT_EQ(a.solutions, consistent ? Solutions::Infinite : Solutions::None);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        // More than one report strictly between 600 and 1000 shows that this stage reports as it
        // goes, which gives the cancelled run below a point to stop at.
        EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](int p) { return p > 600 && p < 1000; }), 1);
        std::atomic<bool> cancel{false};
        EXPECT_THROW((void)exact::analyse(s.texts, exact::Control(&cancel,
                                                                  [&](int p) {
                                                                      // The flag is raised from inside the progress
                                                                      // callback, so the cancel falls in the later stage
                                                                      // without depending on timing.
                                                                      if (p > 600) cancel = true;
                                                                  })),
                     exact::Cancelled);
    }
}

} // namespace
} // namespace gauss::testing
