// The comparison with the printed unknowns: the digit count, the verdict's
// sentences, and the record's account of where the printed numbers came from.
#include "exact/check.h"
#include "exact/decimal.h"
#include "exact/program.h"
#include "exact/report.h"
#include "solver/commands.h"
#include "numbers/errors.h"
#include "numbers/numtext.h"
#include "solver/state.h"
#include "tests/exact/systems.h"
#include "tests/solver/fakewindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gauss::testing {
namespace {

using exact::Provenance;

// Gives the text's own value as an exact fraction, so a table row can put a tie or a sixteenth
// digit precisely where it wants it: 0.1451 is 1451/10000, not the double nearest to it. A point
// is the separator whatever the program's setting.
exact::Rational decimal(const char *text) {
    const auto d = exact::readDecimal(text, '.');
    EXPECT_TRUE(d) << text;
    return exact::valueOf(*d);
}

// fmpq_set_si takes a signed numerator and an unsigned denominator, so the sign has to be in num
// and den must be positive: -1/3 is fraction(-1, 3). A negative den would turn into a huge
// positive one in the cast.
exact::Rational fraction(long num, long den) {
    exact::Rational q;
    fmpq_set_si(q.get(), num, ulong(den));
    return q;
}

// The count is the largest number of significant digits at which both values, each rounded, are
// the same; fewer digits need not agree too. 0.1449 and 0.1451 both round to 0.145 at three
// digits, but to 0.14 and 0.15 at two, and the answer is 3.
TEST(CorrectDigits, RoundBothAndCompare) {
    struct Case {
        const char *printed;
        exact::Rational exact;
        int digits;
    };
    // Edges held here: a carry counts as agreement (1.04 and 0.96 are both 1 at one digit),
    // opposite signs share nothing, and zero agrees with zero alone. A tie goes away from zero:
    // 1000000000000005 becomes 1.00000000000001E15 at 15 digits, while 1000000000000004.9 becomes
    // 1E15 and agrees to 14 only.
    const Case cases[] = {
        {"0.999999999999999", fraction(1, 1), 14},
        {"1", fraction(1, 1), 15},
        {"2", fraction(2, 1), 15},
        {"0.333333333333333", fraction(1, 3), 15},
        {"0.666666666666667", fraction(2, 3), 15},
        {"0.666666666666666", fraction(2, 3), 14},
        {"-0.333333333333333", fraction(-1, 3), 15},
        {"0.333333333333333", fraction(-1, 3), 0},
        // RealToText's 15th digit of the double nearest 111/121 is one too high.
        {"0.917355371900827", fraction(111, 121), 14},
        {"0", fraction(0, 1), 15},
        {"1E-17", fraction(0, 1), 0},
        {"0", fraction(1, 1000), 0},
        {"0.1449", decimal("0.1451"), 3},
        {"1.04", decimal("0.96"), 1},
        {"1.4", decimal("1.6"), 0},
        {"1.00000000000001E15", decimal("1000000000000005"), 15},
        {"1.00000000000001E15", decimal("1000000000000004.9"), 14},
        {"123456789012346", decimal("123456789012345.5"), 15},
        {"1E-300", decimal("1.0000000000000001E-300"), 15},
        {"9.99999999999999E-5", decimal("0.0001"), 14},
    };
    // Without a third argument the count stops at 15, so equal values such as 2 and 2/1 give 15
    // although the printed text has one digit.
    for (const Case &c : cases) EXPECT_EQ(exact::correctDigits(decimal(c.printed), c.exact), c.digits) << c.printed;
    // Texts of other lengths than the program's: a double's shortest digits, four decimal digits.
    EXPECT_EQ(exact::correctDigits(decimal("0.30000000000000004"), fraction(3, 10), 17), 16);
    // Shows that the text's decimal value is measured, not a double made from it: the double
    // nearest 0.1 is 0.10000000000000001 at 17 digits and would have agreed to 16.
    EXPECT_EQ(exact::correctDigits(decimal("0.1"), fraction(1, 10), 17), 17);
    // At four digits 1.001 differs from 1.000; at three both are 1.00.
    EXPECT_EQ(exact::correctDigits(decimal("1.001"), fraction(1, 1), 4), 3);
    // The exact value has one more digit before the point. At four digits 9.999 differs from
    // 10.00; at three the carry makes both 10.0.
    EXPECT_EQ(exact::correctDigits(decimal("9.999"), fraction(10, 1), 4), 3);
    // Equal magnitudes do not help when the signs differ.
    EXPECT_EQ(exact::correctDigits(decimal("-10.00"), fraction(10, 1), 4), 0);
}

TEST(FormatSignificant, LaysOutAsTheProgramWritesNumbers) {
    struct Case {
        exact::Rational q;
        int digits;
        char separator;
        const char *text;
    };
    // Rounding comes first and the layout follows from the rounded value: 0.999 at two digits
    // carries to 1.0, and the trailing zero is dropped. Places lost before the point are filled
    // with zeros (123456 becomes 123000), while 0.00001 and 1E20 take an exponent. The separator
    // changes the point alone.
    const Case cases[] = {
        {fraction(4, 3), 3, '.', "1.33"},
        {fraction(-4, 3), 3, ',', "-1,33"},
        {fraction(1, 1000), 3, '.', "0.001"},
        {fraction(1, 100000), 3, '.', "1E-5"},
        {fraction(0, 1), 3, '.', "0"},
        {fraction(999, 1000), 2, '.', "1"},
        {decimal("1E20"), 3, '.', "1E20"},
        {decimal("123456"), 3, '.', "123000"},
        {decimal("3.335E-15"), 3, '.', "3.34E-15"},
    };
    for (const Case &c : cases) EXPECT_EQ(exact::formatSignificant(c.q, c.digits, c.separator), c.text) << c.text;
}

// Stands in for a recorded run: one text per unknown, in order, with nullopt for an unknown the
// back pass did not reach, and an empty list when nothing was printed. forwardN keeps its default,
// so a test of another size sets it afterwards.
exact::ProgramResult printed(Provenance provenance, std::vector<std::optional<std::string>> texts) {
    exact::ProgramResult p;
    p.provenance = provenance;
    p.printed = std::move(texts);
    return p;
}

// Each verdict is compared whole, so the order of its sentences is fixed too: first what is wrong
// with the origin of the printed numbers, then what the system itself is. Digits are judged only
// where the numbers belong to this system and its solution is unique.
TEST(Verdict, SaysWhatTheCheckFound) {
    const exact::Analysis textbook = exact::analyse(systemOf("-2 -3 -6 16 / 8 -6 -4 28 / -2 -1 -5 10"));
    const exact::Analysis zeroPivot = exact::analyse(systemOf("0 1 1 / 1 1 2"));
    const exact::Analysis none = exact::analyse(systemOf("1 2 3 / 2 4 7"));
    const exact::Analysis many = exact::analyse(systemOf("1 2 3 / 2 4 6"));
    // The analysis is held by reference, so the four above are named locals that outlive the
    // table; a temporary in a row would dangle.
    struct Case {
        const char *name;
        const exact::Analysis &analysis;
        exact::ProgramResult program;
        std::string verdict;
    };
    // The stale row prints 1, -2, -2, which is the true solution, and still gets no praise for its
    // digits: the origin decides before the values do. In the row with several errors, -2.1
    // against -2 agrees at one digit and 3 against -2 at none.
    const Case cases[] = {
        {"all right", textbook, printed(Provenance::Fresh, {"1", "-2", "-2"}), "Все 15 значащих цифр верны"},
        {"14 of 15", textbook, printed(Provenance::Fresh, {"0.999999999999999", "-2", "-2"}),
         "x1: верны 14 из 15 значащих цифр"},
        {"several", textbook, printed(Provenance::Fresh, {"0.999999999999999", "-2.1", "3"}),
         "x1: верны 14 из 15 значащих цифр; x2: верна 1 из 15 значащих цифр; x3: ни одна из 15 значащих цифр не верна"},
        {"nothing printed", textbook, printed(Provenance::NoBackPass, {}), "Решение единственное"},
        {"zero pivot", zeroPivot, printed(Provenance::ForwardFailed, {}),
         "Решение единственное, но метод без перестановки строк останавливается на нулевом элементе в строке 1; "
         "переставьте уравнения 1 и 2"},
        {"none", none, printed(Provenance::ForwardFailed, {}),
         "Система вырождена: решений нет (ранг матрицы 1, расширенной матрицы 2); метод без перестановки строк "
         "останавливается на нулевом элементе в строке 2"},
        {"back pass on a failed forward pass", none, printed(Provenance::ForwardFailed, {"3", "-1"}),
         "Обратный ход работал с матрицей прямого хода, завершившегося ошибкой: выведенные числа не решение системы. "
         "Система вырождена: решений нет (ранг матрицы 1, расширенной матрицы 2); метод без перестановки строк "
         "останавливается на нулевом элементе в строке 2"},
        {"infinitely many", many, printed(Provenance::Fresh, {"1", "1"}),
         "Система вырождена: решений бесконечно много (ранг матрицы 1, расширенной матрицы 1); метод без перестановки "
         "строк останавливается на нулевом элементе в строке 2"},
        {"stale", textbook, printed(Provenance::MatrChanged, {"1", "-2", "-2"}),
         "Система изменена после прямого хода (ячейки, размер или разделитель): выведенные числа относятся к прежней "
         "системе. Решение единственное"},
        {"no forward pass", textbook, printed(Provenance::NoForwardPass, {"0", "0", "0"}),
         "Обратный ход выполнен без прямого хода: выведенные числа не решение системы. Решение единственное"},
        {"back pass inside the box", textbook, printed(Provenance::ForwardUnfinished, {"0", "0", "0"}),
         "Обратный ход выполнен до конца прямого хода: выведенные числа не решение системы. Решение единственное"},
        {"partial back pass", textbook, printed(Provenance::BackFailed, {std::nullopt, std::nullopt, "-2"}),
         "Обратный ход завершился ошибкой: выведены не все неизвестные. Все 15 значащих цифр выведенных неизвестных "
         "верны"},
    };
    for (const Case &c : cases) EXPECT_EQ(exact::compare(c.analysis, c.program, '.').verdict, c.verdict) << c.name;
}

// The counts in the verdict agree with their nouns: five unknowns are named,
// the rest counted («и ещё у 1 неизвестной»), and a back pass on another
// size names that size («для 21 неизвестной»).
TEST(Verdict, CountsAgreeWithTheirNouns) {
    // After these prepositions Russian has two forms: the singular for counts ending in 1 except
    // 11, the plural for the rest. So 1 and 21 are set against 11, which a test of the last digit
    // alone would get wrong.
    const struct {
        int count;
        const char *unknowns;
    } cases[] = {{1, "1 неизвестной"}, {2, "2 неизвестных"}, {5, "5 неизвестных"}, {11, "11 неизвестных"},
                 {21, "21 неизвестной"}};
    for (const auto &c : cases) {
        // x_i = 1 for each, all printed wrong.
        const int n = 5 + c.count;
        // Builds the identity matrix with ones on the right, in the notation systemOf reads: for
        // two unknowns, "1 0 1 / 0 1 1". The separator goes before every row but the first.
        std::string text;
        for (int i = 0; i < n; ++i) {
            if (i) text += " / ";
            for (int j = 0; j < n; ++j) text += j == i ? "1 " : "0 ";
            text += "1";
        }
        const exact::Analysis diagonal = exact::analyse(systemOf(text));
        // A 2 against an exact 1 has no correct digit, so all n unknowns are wrong; with five
        // named, exactly c.count are left to be counted.
        const std::vector<std::optional<std::string>> wrong(std::size_t(n), std::string("2"));
        const std::string verdict = exact::compare(diagonal, printed(Provenance::Fresh, wrong), '.').verdict;
        // Only the end is checked, because x1 to x4 come before it in the same words. Starting at
        // x5 also proves that the naming stops at the fifth.
        EXPECT_TRUE(verdict.ends_with(std::string("x5: ни одна из 15 значащих цифр не верна; и ещё у ") + c.unknowns +
                                      " не все цифры верны"))
            << verdict;

        exact::ProgramResult other = printed(Provenance::OtherSize, {"1"});
        // The size named must be that of the forward pass, not of the system checked: with a count
        // of 21 the system has 26 unknowns and the sentence says 21. The two sizes differ by five,
        // so they cannot be confused.
        other.forwardN = c.count;
        EXPECT_TRUE(exact::compare(diagonal, other, '.').verdict.starts_with(
            std::string("Обратный ход работал с матрицей прямого хода для ") + c.unknowns +
            ": выведенные числа не решение этой системы"))
            << c.count;
    }
}

TEST(Verdict, MeasuresEachPrintedUnknownAndTheResidual) {
    const exact::Analysis a = exact::analyse(systemOf("3 0 4 / 0 3 -4"));
    // The texts carry a point while the report is asked for a comma, which shows in the errors it
    // writes. 4/3 - 1.33333333333333 is 3.33E-15; the residual is taken on the equations, 4 - 3 ·
    // 1.33333333333333 = 1E-14.
    const exact::Report r =
        exact::compare(a, printed(Provenance::Fresh, {"1.33333333333333", "-1.33333333333333"}), ',');
    ASSERT_EQ(r.unknowns.size(), 2u);
    EXPECT_EQ(r.unknowns[0].exact, "4/3");
    EXPECT_EQ(r.unknowns[1].exact, "-4/3");
    EXPECT_EQ(r.unknowns[0].digits, 15);
    EXPECT_EQ(r.unknowns[0].absoluteError, "3,33E-15");
    EXPECT_EQ(r.residual, "1E-14");
    // Another size prints nothing to compare.
    const exact::Report other = exact::compare(a, printed(Provenance::OtherSize, {"1", "2", "3"}), '.');
    // The exact unknowns are still listed, but the three texts are not matched to the two
    // unknowns, and with no values to put in there is no residual.
    EXPECT_FALSE(other.unknowns[0].printed);
    EXPECT_TRUE(other.residual.empty());
}

// The window's handlers on a fake window, recording their passes.
struct Desk {
    FakeWindow window;
    PassRecord record;
    // Stands for the version of the cells' texts. Raising it makes the system count as edited
    // without typing anything, so the printed lines can stay as they were.
    std::uint64_t texts = 1;

    // VarCount is the solver's global, read at the moment of the call: a stamp taken before a new
    // size and one taken after it differ.
    SystemStamp now() const { return SystemStamp{texts, VarCount, '.'}; }
    // Turns the way a handler ends into the flag the record wants: true when it returned, false
    // when it threw an Exception. Other exception types pass through and fail the test.
    template <class Command>
    static bool run(Command command) {
        try {
            command();
            return true;
        } catch (const Exception &) {
            return false;
        }
    }
    void size(const char *n) {
        // The record hears of the new size before the handler runs, in the same order as for the
        // passes below.
        record.sizeStarts();
        window.edit1 = n;
        run([&] { Button2Click(window); });
    }
    void forward() {
        // The stamp is taken before the handler runs, so it describes the system the pass read.
        // The handler fills the capture, and the record is closed only after run returns, even
        // when the pass threw; whatever happens meanwhile falls inside an unfinished forward pass.
        PassCapture &capture = record.forwardStarts(now());
        record.forwardEnds(run([&] { Button3Click(window, capture); }));
    }
    void back() {
        // The listener gets the unknowns as the handler produces them, so a pass that throws
        // halfway leaves those already found on record.
        StepListener &listener = record.backStarts(VarCount, '.');
        record.backEnds(run([&] { Button4Click(window, listener); }));
    }
};

// Whatever stops a check comes back as its status, with the words each front
// end names it by: a refusal its cell apart from why, a failure the pass's
// own message with its full stop.
TEST(Check, EveryEndComesBackAsAStatus) {
    using Status = exact::CheckResult::Status;
    const std::size_t digits = exact::kMaxDigits + 1;
    // One digit over the limit: the zero before the point, digits - 2 zeros after it and the final
    // 7 make digits in all.
    const std::string longCell = "0." + std::string(digits - 2, '0') + "7"; // the leading zero counts
    // The expected message is taken from the analysis itself rather than written out, so the table
    // checks that check() hands it on with its full stop, not how it is worded.
    std::string convertFailure;
    try {
        (void)exact::analyse(systemOf("1 2 3 / 1 1x 2"));
    } catch (const Exception &failure) {
        convertFailure = messageWithFullStop(failure.message());
    }
    // Had the analysis accepted 1x, the expected failure would be empty and the row below would
    // compare with nothing.
    ASSERT_FALSE(convertFailure.empty());
    // Set before any check starts, so the cancelled row does not depend on timing. Control keeps
    // the address, so the flag must outlive the table.
    const std::atomic<bool> cancelled{true};
    struct Case {
        const char *name;
        exact::SystemTexts system;
        exact::Control control;
        exact::Budget budget;
        Status status;
        int row, col;
        std::string reason, failure;
    };
    // Rows and columns count from 1, and 0 means no cell is named. Only the refusal fills in both
    // a reason and a failure: the reason stands without the cell, the failure puts the cell in
    // front and ends with a full stop.
    const Case cases[] = {
        {"done", systemOf("2 1"), {}, {}, Status::Done, 0, 0, "", ""},
        {"not a number", systemOf("1 2 3 / 1 1x 2"), {}, {}, Status::Failed, 0, 0, "", convertFailure},
        {"too many digits", systemOf("1 2 3 / 3 " + longCell + " 1"), {}, {}, Status::Refused, 2, 2,
         exact::tooManyDigitsReason(digits), "В ячейке (строка 2, столбец 2) " + exact::tooManyDigitsReason(digits) + "."},
        {"cancelled", systemOf("2 1"), exact::Control(&cancelled, {}), {}, Status::Cancelled, 0, 0, "", ""},
        {"past a small budget", systemOf("2 1"), {}, exact::Budget{1}, Status::OverBudget, 0, 0, "", ""},
    };
    for (const Case &c : cases) {
        const exact::CheckResult got = exact::check(c.system, printed(Provenance::NoBackPass, {}), c.control, c.budget);
        EXPECT_EQ(got.status, c.status) << c.name;
        EXPECT_EQ(got.row, c.row) << c.name;
        EXPECT_EQ(got.col, c.col) << c.name;
        EXPECT_EQ(got.reason, c.reason) << c.name;
        EXPECT_EQ(got.failure, c.failure) << c.name;
        // A verdict exists exactly when the check was done; a caller that got another status has
        // no report to show.
        EXPECT_EQ(got.report.verdict.empty(), c.status != Status::Done) << c.name;
    }
}

// The text gauss-solve prints: the unknowns' lines, exact and measured, then
// the notes from the residual on; the pivoting pass's unknowns in the same form.
TEST(Check, TextPutsTheUnknownsBeforeTheNotes) {
    const exact::CheckResult got =
        exact::check(systemOf("3 0 1 / 0 2 1"), printed(Provenance::Fresh, {"0.333333333333333", "0.5"}));
    ASSERT_EQ(got.status, exact::CheckResult::Status::Done);
    // Set by checkText to the offset where the notes begin, which lets a front end put something
    // between the two parts. Here the first part is the two unknowns' lines, and the second opens
    // with the residual, 1 - 3 · 0.333333333333333 = 1E-15.
    std::size_t notes = 0;
    const std::string text = exact::checkText(got, false, notes);
    EXPECT_EQ(text.substr(0, notes), "x1=1/3\tверных цифр: 15 из 15\tпогрешность: 3.33E-16\n"
                                     "x2=1/2\tверных цифр: 15 из 15\tпогрешность: 0\n");
    EXPECT_EQ(text.substr(notes, text.find('\n', notes) + 1 - notes), "Невязка max|b - A·x|: 1E-15\n");
    EXPECT_NE(text.find("\nВсе 15 значащих цифр верны\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nС выбором главного элемента:\nx1=0.333333333333333\tверных цифр: 15 из 15\t"),
              std::string::npos)
        << text;
}

// A lab choice adds its run and leaves the program's own check as it was;
// fractions leave the program's own result unmeasured, and x87 refuses them.
TEST(Check, ALabChoiceAddsItsRunBesideTheProgramsResult) {
    using Status = exact::CheckResult::Status;
    const exact::SystemTexts textbook = systemOf("0.003000 59.14 59.17 / 5.291 -6.130 46.78");
    const exact::ProgramResult program = printed(Provenance::Fresh, {"10", "1"});
    // Four digits without exchange ruin this system, whose solution is 10 and 1. The second row
    // becomes -1.043E5 and -1.044E5, so x2 = 1.001; then 59.14 · 1.001 rounds to 59.20, and x1 =
    // (59.17 - 59.20) / 0.003000 = -10.00.
    const LabChoice four{LabArithmetic::Decimal, 4, false, LabPivot::None, LabOrder::Program};
    const exact::CheckResult plain = exact::check(textbook, program);
    const exact::CheckResult got = exact::check(textbook, program, {}, {}, four);
    ASSERT_EQ(got.status, Status::Done);
    EXPECT_FALSE(plain.lab);
    std::size_t plainNotes = 0, notes = 0;
    const std::string plainText = exact::checkText(plain, false, plainNotes), text = exact::checkText(got, false, notes);
    // The plain text must be an unbroken beginning of the longer one, with the notes at the same
    // offset: the chosen run may only be appended.
    EXPECT_EQ(text.substr(0, plainText.size()), plainText);
    EXPECT_EQ(notes, plainNotes);
    ASSERT_TRUE(got.lab);
    EXPECT_EQ(got.lab->choice, four);
    ASSERT_EQ(got.lab->unknowns.size(), 2u);
    EXPECT_EQ(got.lab->unknowns[0].printed, "-10.00");
    EXPECT_EQ(got.lab->unknowns[0].digits, 0);
    EXPECT_EQ(got.lab->unknowns[0].of, 4);
    EXPECT_EQ(got.lab->unknowns[0].exact, "10");
    EXPECT_EQ(got.lab->unknowns[1].printed, "1.001");
    EXPECT_EQ(got.lab->unknowns[1].digits, 3);
    // m = 5.291 / 0.003000 = 1764 in four digits; 59.14 grows to -6.130 - 1764 * 59.14 = -1.043E5.
    ASSERT_TRUE(got.lab->growth.factor);
    // The divisor is the largest coefficient at the start. The right-hand side's 59.17 is larger
    // and does not count.
    EXPECT_DOUBLE_EQ(*got.lab->growth.factor, 104300.0 / 59.14);
    EXPECT_TRUE(got.lab->failure.empty());

    const exact::CheckResult third =
        exact::check(systemOf("1/3 1"), printed(Provenance::ForwardFailed, {}), {}, {},
                     LabChoice{LabArithmetic::Double, 0, false, LabPivot::None, LabOrder::Program});
    ASSERT_EQ(third.status, Status::Done);
    // The program's numbers are set aside with a reason, yet the check is still done: the exact
    // value is reported without a printed one beside it, and the double run is measured on its own
    // scale of 17 digits.
    EXPECT_EQ(third.programUnread, exact::kFractionsUnread);
    EXPECT_FALSE(third.report.unknowns[0].printed);
    EXPECT_EQ(third.report.unknowns[0].exact, "3");
    ASSERT_TRUE(third.lab);
    // 1 / 0.333…33 (the double nearest 1/3) rounds back to 3.
    EXPECT_EQ(third.lab->unknowns[0].printed, "3");
    EXPECT_EQ(third.lab->unknowns[0].digits, 17);
    EXPECT_EQ(exact::checkText(third, false, notes),
              "x1=3\n" + std::string(exact::kFractionsUnread) + "\nРешение единственное\n"
              "Выбранный ход: арифметика: double, выбор ведущего: none, порядок: program\n"
              "x1=3\tверных цифр: 17 из 17\tпогрешность: 0\nРост элементов в выбранном ходе: 1\n");

    // The second row is twice the first, so elimination is exact even in floats: 4 - 2 · 2 or 2 -
    // 0.5 · 4, a true zero in step 2 whichever row leads. The failure belongs to the run; no
    // unknowns and no growth come with it.
    const exact::CheckResult singular = exact::check(
        systemOf("1 2 3 / 2 4 6"), printed(Provenance::ForwardFailed, {}), {}, {},
        LabChoice{LabArithmetic::Float, 0, false, LabPivot::Column, LabOrder::Textbook});
    ASSERT_TRUE(singular.lab);
    EXPECT_EQ(singular.lab->failure, labSingularMessage(2) + ".");
    EXPECT_TRUE(singular.lab->unknowns.empty());
    EXPECT_FALSE(singular.lab->growth.factor);

    // Six digits hold 1E400; a double does not, so no ratio of the run's elements is measured.
    const exact::CheckResult large = exact::check(
        systemOf("1E400 0 1E400 / 0 1 2"), printed(Provenance::ForwardFailed, {}), {}, {},
        LabChoice{LabArithmetic::Decimal, 6, false, LabPivot::None, LabOrder::Program});
    ASSERT_TRUE(large.lab);
    // A decimal run prints all its digits, trailing zeros included, as with -10.00 above;
    // formatSignificant would drop them.
    EXPECT_EQ(large.lab->unknowns[0].printed, "1.00000");
    EXPECT_FALSE(large.lab->growth.factor);
    EXPECT_EQ(exact::labGrowthLine(*large.lab, '.'),
              "Рост элементов в выбранном ходе: не измерен: элементы больше наибольшего числа double");

    // Here the unreadable cell ends the whole check as Failed, unlike the singular run above,
    // whose message stays in the lab part.
    const exact::CheckResult x87 = exact::check(systemOf("1/3 1"), printed(Provenance::ForwardFailed, {}), {}, {},
                                                LabChoice{LabArithmetic::X87, 0, false, LabPivot::Row, LabOrder::Program});
    EXPECT_EQ(x87.status, Status::Failed);
    EXPECT_EQ(x87.failure, "'1/3' is not a valid floating point value.");
}

TEST(ProgramResult, TellsWhereThePrintedUnknownsCameFrom) {
    using Printed = std::vector<std::optional<std::string>>;
    // The rows typed before each case are 2 1 5 and 1 3 10, so a full solve prints 1 and 3: 2 + 3
    // = 5 and 1 + 9 = 10.
    const auto solve = [](Desk &d) { d.size("2"), d.forward(), d.back(); };
    struct Case {
        const char *name;
        std::function<void(Desk &)> act;
        Provenance provenance;
        Printed printed;
        // Stays 0 except where the back pass met a matrix of another size; the loop compares it in
        // every case.
        std::int32_t forwardN = 0;
    };
    const Case cases[] = {
        {"nothing ran", [](Desk &) {}, Provenance::NoBackPass, {}},
        {"solved", solve, Provenance::Fresh, {"1", "3"}},
        // The same lines, now those of another system.
        {"edited after", [&](Desk &d) { solve(d), ++d.texts; }, Provenance::MatrChanged, {"1", "3"}},
        {"forward failed, no back pass",
         [](Desk &d) {
             // The x does not convert, so the handler throws and the record closes the forward
             // pass as failed. With no back pass there is nothing printed.
             d.window.typeRows({{"2", "x", "5"}, {"1", "3", "10"}}), d.size("2"), d.forward();
         },
         Provenance::ForwardFailed,
         {}},
        // A later forward pass that fails leaves the printed lines as they were, stale.
        {"failed forward after a solve",
         [&](Desk &d) { solve(d), ++d.texts, d.forward(); },
         Provenance::MatrChanged,
         {"1", "3"}},
        {"back without forward", [](Desk &d) { d.size("2"), d.back(); }, Provenance::NoForwardPass, {"0", "0"}},
        {"back for another n",
         [](Desk &d) { d.size("2"), d.forward(), d.size("1"), d.back(); },
         Provenance::OtherSize,
         {"0.5"},
         2},
        // x2 = 1E300, then x1 = 0 - 1E300 * x2 overflows.
        {"back failed",
         [](Desk &d) {
             // x2 is found first, so its text is kept in second place and the missing x1 leaves a
             // nullopt before it, not a shorter list.
             d.window.typeRows({{"1", "1E300", "0"}, {"0", "1", "1E300"}}), d.size("2"), d.forward(), d.back();
         },
         Provenance::BackFailed,
         {std::nullopt, "1E300"}},
        {"back inside the box",
         [](Desk &d) {
             d.size("2");
             d.window.typeRows({{"0", "1", "1"}, {"1", "1", "2"}});
             d.window.onBox = [&d] { d.window.onBox = nullptr, d.back(); };
             // The zero in the first pivot's place brings up the box within this call. The back
             // pass started from it runs after forwardStarts and before forwardEnds, which is what
             // makes the forward pass unfinished.
             d.forward();
         },
         Provenance::ForwardUnfinished,
         {"-1", "2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The size and the matrix live in globals that outlast a Desk. Without this a back pass
        // with no forward pass would work on the previous case's matrix instead of printing zeros.
        resetSolverState();
        setDecimalSeparator('.');
        Desk desk;
        desk.window.typeRows({{"2", "1", "5"}, {"1", "3", "10"}});
        c.act(desk);
        // The stamp of the system as it is now is set against the one recorded when the forward
        // pass started; a difference in texts is what turns a solved system into a changed one.
        const exact::ProgramResult r = exact::programResult(desk.record, desk.now());
        EXPECT_EQ(r.provenance, c.provenance);
        EXPECT_EQ(r.printed, c.printed);
        EXPECT_EQ(r.forwardN, c.forwardN);
    }
    // Leaves the globals clean for whichever test runs next in the same process.
    resetSolverState();
}

} // namespace
} // namespace gauss::testing
