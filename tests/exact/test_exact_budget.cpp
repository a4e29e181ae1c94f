// The check's work is bounded before it starts: each path a system can take
// (the unique solve, the proof of a zero pivot, the combinations, the
// general solution, the contradiction) is estimated, and a system past the
// limit is refused naming its largest integer and why, before any exact
// work; the quiet re-check's smaller budget is told apart.
#include "exact/analysis.h"
#include "exact/decimal.h"
#include "exact/report.h"
#include "numbers/concat.h"
#include "numbers/numerals.h"
#include "tests/support/hostilesystems.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace gauss::testing {
namespace {

exact::SystemTexts textsOf(const std::vector<std::vector<std::string>> &rows) {
    exact::SystemTexts system;
    system.n = int(rows.size());
    for (const auto &row : rows) system.cells.insert(system.cells.end(), row.begin(), row.end());
    return system;
}

// n random rows of `digits`-digit integers, whose leading minor of order
// n - 1 is singular: row n - 1 is the sum of rows 1 and 2 but for its last
// coefficient and its right-hand side. The solution is unique, and the pivot
// of row n - 1 is zero without row exchange.
std::vector<std::vector<std::string>> lateZeroPivot(int n, int digits) {
    std::vector<std::vector<std::string>> rows = dependentRows({n, n, digits, true, 11});
    for (int c = 0; c < n - 1; ++c)
        rows[std::size_t(n - 2)][std::size_t(c)] = decimalSum(rows[0][std::size_t(c)], rows[1][std::size_t(c)]);
    return rows;
}

std::vector<exact::Decimal> decimalsOf(const exact::SystemTexts &system) {
    std::vector<exact::Decimal> out;
    for (const std::string &cell : system.cells) out.push_back(*exact::readDecimal(cell, system.separator));
    return out;
}

enum class Outcome { Admitted, Refused, OverBudget };

TEST(ExactBudget, EveryPathIsEstimatedBeforeItStarts) {
    const struct {
        const char *name;
        exact::SystemTexts system;
        double budget;
        Outcome outcome;
        std::string reason; // what the refusal says after the integer's size
    } cases[] = {
        {"rank 169 of 254, 15 digits: the general solution, about 8·10^7 characters, is admitted",
         textsOf(dependentRows({254, 169, 15, true, 1})), exact::kMaxWork, Outcome::Admitted, ""},
        {"rank 169 of 254, 185 digits: its solve alone is admitted, the general solution is not",
         textsOf(dependentRows({254, 169, 185, true, 2})), exact::kMaxWork, Outcome::Refused,
         " после приведения строки к целым, а ранг матрицы 169 из 254; точная проверка такой системы шла бы слишком "
         "долго: оценка работы больше предела в 14 раз"},
        {"the same without solutions: the combinations alone are too long",
         textsOf(dependentRows({254, 169, 185, false, 2})), exact::kMaxWork, Outcome::Refused,
         " после приведения строки к целым, а ранг матрицы 169 из 254; точная проверка такой системы шла бы слишком "
         "долго: оценка работы больше предела в "},
        {"a unique solution whose zero pivot's proof doubles the work", textsOf(lateZeroPivot(254, 120)),
         exact::kMaxWork, Outcome::Refused,
         " после приведения строки к целым, а метод без перестановки строк останавливается на нулевом элементе в "
         "строке 253; точная проверка такой системы шла бы слишком долго: оценка работы больше предела в 2 раза"},
        {"the same of 100 digits stays admitted", textsOf(lateZeroPivot(254, 100)), exact::kMaxWork, Outcome::Admitted,
         ""},
        {"rank 2 of 6 of 300-digit integers", textsOf(dependentRows({6, 2, 300, true, 3})), exact::kMaxWork,
         Outcome::Admitted, ""},
        {"a quiet re-check does not take 169 of 254", textsOf(dependentRows({254, 169, 15, true, 1})), 6e7,
         Outcome::OverBudget, ""},
        {"nor a solve past its budget it would be refused for", textsOf(dependentRows({254, 169, 185, true, 2})), 6e7,
         Outcome::OverBudget, ""},
        {"but takes a small singular system", textsOf(dependentRows({12, 8, 15, true, 4})), 6e7, Outcome::Admitted, ""},
    };
    for (const auto &c : cases) {
        std::atomic<bool> stop{false};
        // Stopped once any exact work has begun: past the survey and the refusals.
        const exact::Control control(&stop, [&stop](int permille) { stop = stop || permille > 100; });
        std::optional<Outcome> got;
        try {
            (void)exact::analyse(c.system, control, exact::Budget{c.budget});
            got = Outcome::Admitted; // small enough to end before the stop is read
        } catch (const exact::Cancelled &) {
            got = Outcome::Admitted;
        } catch (const exact::OverBudget &) {
            got = Outcome::OverBudget;
        } catch (const exact::Refused &e) {
            got = Outcome::Refused;
            // The cell named is the one with the largest integer, as for a solve too large.
            const exact::WorkEstimate largest = exact::estimateWork(c.system.n, decimalsOf(c.system));
            EXPECT_EQ(e.row(), largest.row) << c.name;
            EXPECT_EQ(e.col(), largest.col) << c.name;
            const std::string integer = "число из " + countOf(largest.digits, {"цифры", "цифр", "цифр"});
            EXPECT_EQ(e.reason().substr(0, integer.size() + c.reason.size()), integer + c.reason) << c.name;
        }
        EXPECT_EQ(got, c.outcome) << c.name;
    }
}

// The estimate of what follows the survey, against what the check then does
// and makes: the characters of the general solution's fractions as printed.
TEST(ExactBudget, TheResultIsEstimatedFromAbove) {
    const exact::SystemTexts system = textsOf(dependentRows({60, 40, 15, true, 5}));
    const exact::Analysis analysis = exact::analyse(system);
    ASSERT_EQ(analysis.solutions, exact::Solutions::Infinite);
    ASSERT_EQ(analysis.rankA, 40);
    const exact::FullEstimate full = exact::estimateFullWork(
        system.n, decimalsOf(system), exact::Survey{analysis.zeroPivotRow, analysis.rankA, analysis.rankAb});
    double chars = 0;
    for (const auto &unknown : analysis.general)
        for (const exact::Rational &term : unknown) chars += double(term.text().size());
    EXPECT_GE(full.resultChars, chars);
    EXPECT_LE(full.resultChars, 3 * chars); // and not so far above that it refuses what it could do
    EXPECT_GT(full.work, exact::estimateFullWork(system.n, decimalsOf(system), exact::Survey{0, 60, 60}).work);
}

TEST(ShortenedLine, KeepsBothEndsAndSaysHowMuchIsLeftOut) {
    const std::string digits = [] {
        std::string text;
        for (int i = 0; i < 30000; ++i) text += char('0' + i % 10);
        return text;
    }();
    const struct {
        const char *name;
        std::string line;
        std::size_t longest;
        std::string skipped; // empty: kept whole
    } cases[] = {
        {"within the bound", digits.substr(0, 10000), 10000, ""},
        {"one character over", digits.substr(0, 10001), 10000, "пропущено 49 знаков"},
        {"a long line", "x1=" + digits, 10000, "пропущено 20051 знак"},
        {"a short bound", digits.substr(0, 300), 100, "пропущено 248 знаков"},
    };
    for (const auto &c : cases) {
        const std::string shown = exact::shortenedLine(c.line, c.longest);
        if (c.skipped.empty()) {
            EXPECT_EQ(shown, c.line) << c.name;
            continue;
        }
        EXPECT_NE(shown.find(" … " + c.skipped + " … "), std::string::npos) << c.name << ": " << shown;
        EXPECT_LE(shown.size(), c.longest + 20) << c.name; // the marker's Cyrillic takes 2 bytes a letter
        const std::size_t head = shown.find(" … ");
        const std::size_t tail = shown.rfind(" … ") + std::string(" … ").size();
        EXPECT_EQ(shown.substr(0, head), c.line.substr(0, head)) << c.name;
        EXPECT_EQ(shown.substr(tail), c.line.substr(c.line.size() - (shown.size() - tail))) << c.name;
        EXPECT_GE(head + 2, shown.size() - tail) << c.name; // the ends kept alike
        EXPECT_LE(head, shown.size() - tail + 2) << c.name;
    }
    // The count agrees with its noun; at least 49 are left out whenever any is.
    const struct {
        std::size_t left;
        const char *noun;
    } counts[] = {{51, "знак"},    {52, "знака"}, {54, "знака"},  {55, "знаков"}, {111, "знаков"},
                  {112, "знаков"}, {121, "знак"}, {122, "знака"}, {1001, "знак"}, {1012, "знаков"}};
    for (const auto &c : counts) {
        const std::string line(952 + c.left, 'a');
        EXPECT_NE(exact::shortenedLine(line, 1000).find(concat({" ", std::to_string(c.left), " ", c.noun, " …"})),
                  std::string::npos)
            << c.left;
    }
    // Cut between the characters of UTF-8, counted as characters.
    std::string cyrillic;
    for (int i = 0; i < 200; ++i) cyrillic += "ж";
    const std::string shown = exact::shortenedLine(cyrillic, 100);
    EXPECT_NE(shown.find("пропущено 148 знаков"), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(0, 52 + 4), cyrillic.substr(0, 52) + " …"); // 26 characters, 2 bytes each
}

} // namespace
} // namespace gauss::testing
