// gauss-solve's command line read in the process: the limit's numbers at
// their edges, and each option's refusal, one parse after another.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace gauss::cli {
namespace {

using Verdict = CheckLimit::Verdict;

// The rows walk both ends of the accepted range. The upper bound is inclusive: 31536000 is taken,
// while 31536000.000001, still a distinct double, is too long. A negative value is refused as not
// seconds whatever its size, so -1e-400 does not count as a tiny wait, and trailing characters,
// even the space in "5 ", refuse the whole text.
TEST(CheckLimitValue, SecondsAboveZeroUpToAYearOrInfinity) {
    // About 4.9e-324, the smallest positive double. Text such as 1e-400 would round to 0, and 0
    // with Taken means no limit at all, so the shortest wait must come back instead. 4e-320 could
    // be held as a subnormal yet is expected to give the same value, while 1e-300, a normal
    // double, is kept as typed.
    const double shortest = std::numeric_limits<double>::denorm_min();
    const struct {
        const char *text;
        Verdict verdict;
        // Zero both for a refused text and for infinity, so only the verdict tells "no limit" from
        // "no usable number".
        double seconds;
    } cases[] = {
        {"2.5", Verdict::Taken, 2.5},
        {"1e3", Verdict::Taken, 1000},
        {"0x10", Verdict::Taken, 16},
        {"+7", Verdict::Taken, 7},
        {"31536000", Verdict::Taken, 31536000},
        {"inf", Verdict::Taken, 0},
        {"Infinity", Verdict::Taken, 0},
        // Too short for any clock: the shortest wait, not zero.
        {"1e-400", Verdict::Taken, shortest},
        {"4e-320", Verdict::Taken, shortest},
        {"1e-300", Verdict::Taken, 1e-300},
        {"31536000.000001", Verdict::TooLong, 0},
        {"9e9", Verdict::TooLong, 0},
        {"1e10", Verdict::TooLong, 0},
        {"1e12", Verdict::TooLong, 0},
        {"1e100", Verdict::TooLong, 0},
        {"1e400", Verdict::TooLong, 0},
        {"18446744073709551616", Verdict::TooLong, 0},
        {"99999999999999999999999999999999999999999", Verdict::TooLong, 0},
        {"0", Verdict::NotSeconds, 0},
        {"0.0", Verdict::NotSeconds, 0},
        {"-0", Verdict::NotSeconds, 0},
        {"-1", Verdict::NotSeconds, 0},
        {"-1e-400", Verdict::NotSeconds, 0},
        {"-inf", Verdict::NotSeconds, 0},
        {"nan", Verdict::NotSeconds, 0},
        {"-nan", Verdict::NotSeconds, 0},
        {"", Verdict::NotSeconds, 0},
        {"1s", Verdict::NotSeconds, 0},
        {"2,5", Verdict::NotSeconds, 0},
        {"5 ", Verdict::NotSeconds, 0},
        {"x", Verdict::NotSeconds, 0},
    };
    for (const auto &c : cases) {
        const CheckLimit limit = parseCheckLimit(c.text);
        EXPECT_EQ(int(limit.verdict), int(c.verdict)) << c.text;
        // Exact equality is meant: the expected literals are the very doubles the texts denote, as
        // 0x10 is 16.
        EXPECT_EQ(limit.seconds, c.seconds) << c.text;
        // Every limit taken is a wait the clock holds.
        if (limit.verdict == Verdict::Taken) {
            // Compared in seconds as doubles, because turning an oversized double into the clock's
            // integer ticks would overflow before the check could notice. With 64-bit nanosecond
            // ticks the clock ends near 9.2e9 seconds, far above the year's 3.2e7.
            EXPECT_LT(std::chrono::duration<double>(limit.seconds),
                      std::chrono::duration<double>(std::chrono::steady_clock::duration::max()))
                << c.text;
        }
    }
}

// Takes the arguments by value: argv needs writable characters, and its pointers lead into this
// copy, which lives until the function returns.
Arguments parse(std::vector<std::string> args) {
    // The program's name must go in before any pointer is collected, since inserting moves the
    // strings and would leave earlier pointers dangling.
    args.insert(args.begin(), "gauss-solve");
    std::vector<char *> argv;
    for (std::string &arg : args) argv.push_back(arg.data());
    // main receives a null after its last argument, so the array ends the same way; the count
    // passed comes from args and leaves the null out.
    argv.push_back(nullptr);
    return parseArguments(int(args.size()), argv.data());
}

// Messages are compared whole, with the offending value quoted as typed. A value may follow as the
// next argument even when it begins with a dash: "--check-limit", "-1" complains of the number -1,
// not of an unknown option.
TEST(CommandLine, RefusalsNameTheOptionAndWhy) {
    const struct {
        std::vector<std::string> args;
        const char *refusal;
    } cases[] = {
        {{"--check-limit=1e10"},
         "предел проверки «1e10» не годится: нужно не больше 31536000 секунд (года); без предела — inf"},
        {{"--check-limit", "-1"}, "предел проверки «-1» не годится: нужно число секунд больше нуля"},
        {{"--check-limit"}, "ключу «--check-limit» нужно значение: число секунд"},
        {{"--separator=;"}, "десятичный разделитель «;» не годится: нужна «.» или «,»"},
        {{"--separator"}, "ключу «--separator» нужно значение: «.» или «,»"},
        {{"--steps=pdf"}, "вид хода решения «pdf» не годится: нужен text, full, latex, latex-full или html"},
        {{"--check=5"}, "вид проверки «5» не годится: нужен full"},
        {{"--values=1"}, "ключ «--values» не принимает значения"},
        {{"-x"}, "неизвестный ключ «-x»"},
        {{"--frobnicate"}, "неизвестный ключ «--frobnicate»"},
        {{"--triangular", "--only-triangular"}, "ключи --triangular и --only-triangular несовместимы"},
        {{"--values", "--only-triangular"}, "ключи --only-triangular и --values несовместимы"},
        {{"--arith=quad"},
         "Неизвестная арифметика «quad»: допустимы x87, double, float, dec:K и dec:K:chop (K от 1 до 18)"},
        {{"--arith=dec:0"}, "В арифметике «dec:0» число значащих цифр K должно быть от 1 до 18"},
        {{"--arith=dec:19:chop"}, "В арифметике «dec:19:chop» число значащих цифр K должно быть от 1 до 18"},
        {{"--arith=dec:4:cut"},
         "Неизвестная арифметика «dec:4:cut»: допустимы x87, double, float, dec:K и dec:K:chop (K от 1 до 18)"},
        {{"--arith"}, "ключу «--arith» нужно значение: x87, double, float, dec:K или dec:K:chop (K от 1 до 18)"},
        {{"--pivot=partial"},
         "Неизвестный выбор ведущего элемента «partial»: допустимы none, first, column, scaled, row и complete"},
        {{"--pivot="}, "Неизвестный выбор ведущего элемента «»: допустимы none, first, column, scaled, row и complete"},
        {{"--order=random"}, "Неизвестный порядок действий «random»: допустимы program и textbook"},
        {{"--order"}, "ключу «--order» нужно значение: program или textbook"},
    };
    for (const auto &c : cases) {
        const Arguments arguments = parse(c.args);
        EXPECT_EQ(int(arguments.action), int(Arguments::Action::Refused)) << c.refusal;
        EXPECT_EQ(arguments.refusal, c.refusal);
    }
}

// The two choices the program's own passes make run those passes; any other
// goes to the lab's engine, the last name of each kind given winning.
TEST(CommandLine, LabChoicesOutsideTheProgramsTwoGoToTheEngine) {
    const struct {
        std::vector<std::string> args;
        // Set only when the program's own passes do the pivoting. With --arith=dec:4 --pivot it
        // stays false and the choice travels as LabPivot::Column instead.
        bool pivot;
        // Empty means the program's own passes. Otherwise kinds not named keep x87, none and
        // program: --order=textbook alone gives X87 with 0 digits and LabPivot::None.
        std::optional<LabChoice> lab;
    } cases[] = {
        {{}, false, std::nullopt},
        {{"--arith=x87", "--pivot=none", "--order=program"}, false, std::nullopt},
        {{"--pivot"}, true, std::nullopt},
        {{"--pivot=column", "--arith=x87"}, true, std::nullopt},
        {{"--pivot", "--pivot=none"}, false, std::nullopt},
        {{"--arith=dec:4"}, false, LabChoice{LabArithmetic::Decimal, 4, false, LabPivot::None, LabOrder::Program}},
        {{"--arith=dec:4", "--pivot"}, false,
         LabChoice{LabArithmetic::Decimal, 4, false, LabPivot::Column, LabOrder::Program}},
        {{"--arith=dec:18:chop", "--pivot=complete", "--order=textbook"}, false,
         LabChoice{LabArithmetic::Decimal, 18, true, LabPivot::Complete, LabOrder::Textbook}},
        {{"--order=textbook"}, false, LabChoice{LabArithmetic::X87, 0, false, LabPivot::None, LabOrder::Textbook}},
        {{"--pivot=first"}, false, LabChoice{LabArithmetic::X87, 0, false, LabPivot::First, LabOrder::Program}},
        {{"--arith=float", "--arith=double", "--pivot=scaled"}, false,
         LabChoice{LabArithmetic::Double, 0, false, LabPivot::Scaled, LabOrder::Program}},
        // The text steps are the lab's too.
        {{"--arith=dec:1", "--steps", "--triangular"}, false,
         LabChoice{LabArithmetic::Decimal, 1, false, LabPivot::None, LabOrder::Program}},
    };
    for (const auto &c : cases) {
        const Arguments arguments = parse(c.args);
        std::string shown;
        for (const std::string &arg : c.args) shown += arg + " ";
        // ASSERT rather than EXPECT, since the options of a refused parse say nothing worth
        // comparing; the refusal is printed to explain the failure.
        ASSERT_EQ(int(arguments.action), int(Arguments::Action::Solve)) << shown << arguments.refusal;
        EXPECT_EQ(arguments.options.pivot, c.pivot) << shown;
        // Two optionals are equal when both are empty or both hold equal choices, so a lab choice
        // made needlessly fails here too.
        EXPECT_EQ(arguments.options.lab, c.lab) << shown;
    }
}

// Files and options are mixed on purpose. After "--" everything is a file name, so the final
// --help must not ask for help.
TEST(CommandLine, OptionsAndFilesInAnyOrder) {
    // Each parse starts afresh, after the refusals above or in any order.
    const Arguments arguments = parse({"a.txt", "--check-limit=inf", "--check", "--separator=,", "-", "--pivot",
                                       "--values", "--steps=full", "--check-limit=2.5", "--", "--help"});
    ASSERT_EQ(int(arguments.action), int(Arguments::Action::Solve)) << arguments.refusal;
    EXPECT_TRUE(arguments.check);
    EXPECT_EQ(arguments.checkLimit, 2.5); // the last one given
    EXPECT_EQ(arguments.separator, ',');
    EXPECT_TRUE(arguments.options.pivot);
    EXPECT_TRUE(arguments.options.values);
    EXPECT_TRUE(arguments.options.steps.on);
    EXPECT_TRUE(arguments.options.steps.wholeMatrices);
    // Files keep their typed order; "-" counts as one of them, and the "--" itself is dropped.
    EXPECT_EQ(arguments.files, (std::vector<std::string>{"a.txt", "-", "--help"}));

    const Arguments none = parse({});
    EXPECT_EQ(int(none.action), int(Arguments::Action::Solve));
    // With no file given the list is not empty but holds "-", just as if it had been typed.
    EXPECT_EQ(none.files, std::vector<std::string>{"-"});
    EXPECT_EQ(none.checkLimit, 0);
    // Zero stands for no separator given, distinct from both '.' and ','.
    EXPECT_EQ(none.separator, 0);

    // Arguments are read left to right and the first deciding one wins: --help ahead of a bad
    // limit gives help, while the reverse order is refused.
    EXPECT_EQ(int(parse({"--help", "--check-limit=0"}).action), int(Arguments::Action::Help));
    EXPECT_EQ(int(parse({"--check-limit=0", "--help"}).action), int(Arguments::Action::Refused));
    EXPECT_EQ(int(parse({"x", "--version"}).action), int(Arguments::Action::Version));
}

} // namespace
} // namespace gauss::cli
