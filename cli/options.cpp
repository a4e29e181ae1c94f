/*
 * Turns argv into one Arguments value that says what to do, with which settings and on which
 * files. A getopt_long loop takes the options one by one and returns at once on help, version or a
 * refusal; the lab names and the clash of --values with --only-triangular are judged after it,
 * when the order of the options no longer matters. A bad option comes back as a Refused action
 * carrying its text, and nothing is printed here. getopt keeps its state in process-wide globals,
 * so two parses must not run at the same time.
 */
#include "cli/options.h"

#include "cli/stepsoption.h"
#include "numbers/errors.h"
#include "lab/pass.h"
#include "numbers/numerals.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include <getopt.h>
#include <locale.h>

namespace gauss::cli {

namespace {

// The long options, each with its own code above any character getopt
// could give.
enum Option : int {
    // Must stay the lowest code: the refusal branch of parseArguments takes any optopt from here
    // up for a known long option.
    kTriangular = 1000,
    kOnlyTriangular,
    kSeparator,
    kCheck,
    kCheckLimit,
    kHelp,
    kVersion,
    kValues,
    kSteps,
    kPivot,
    kArith,
    kOrder,
};

// An optional value counts only when joined by "=": in "--check full" the word full is left as a
// file name. The all-zero entry ends the table for getopt_long.
constexpr option kLongOptions[] = {
    {"triangular", no_argument, nullptr, kTriangular},
    {"only-triangular", no_argument, nullptr, kOnlyTriangular},
    {"separator", required_argument, nullptr, kSeparator},
    {"check", optional_argument, nullptr, kCheck},
    {"check-limit", required_argument, nullptr, kCheckLimit},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"values", no_argument, nullptr, kValues},
    {"steps", optional_argument, nullptr, kSteps},
    {"pivot", optional_argument, nullptr, kPivot},
    {"arith", required_argument, nullptr, kArith},
    {"order", required_argument, nullptr, kOrder},
    {nullptr, 0, nullptr, 0},
};

// Starts from fresh Arguments, so nothing set by earlier options survives a refusal.
Arguments refused(std::string why) {
    Arguments arguments;
    arguments.action = Arguments::Action::Refused;
    arguments.refusal = std::move(why);
    return arguments;
}

} // namespace

CheckLimit parseCheckLimit(const char *text) {
    using Verdict = CheckLimit::Verdict;
    // The number's syntax is the C locale's whatever the user's is.
    static const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    if (!c) throw std::bad_alloc();
    char *end = nullptr;
    // strtod sets errno only on an error and never clears it, so a stale ERANGE would pass for its
    // own.
    errno = 0;
    const double seconds = ::strtod_l(text, &end, c);
    const bool range = errno == ERANGE;
    // The sign bit also catches "-0", which compares equal to zero. A zero with ERANGE, as from
    // "1e-999", goes on, since the number typed was above zero.
    if (end == text || *end != '\0' || std::isnan(seconds) || std::signbit(seconds) || (seconds == 0 && !range))
        return {Verdict::NotSeconds, 0};
    // strtod says ERANGE with an infinity for a number too large, and with
    // zero or a subnormal for one too small: the shortest wait there is.
    if (range) return seconds < 1 ? CheckLimit{Verdict::Taken, std::numeric_limits<double>::denorm_min()}
                                  : CheckLimit{Verdict::TooLong, 0};
    // Only a typed "inf" gets here, because "1e999" also gives infinity but with ERANGE and has
    // left as TooLong. The 0 returned means no limit, which is why a typed 0 is refused above.
    if (std::isinf(seconds)) return {Verdict::Taken, 0};
    if (seconds > double(kLongestCheckLimit)) return {Verdict::TooLong, 0};
    return {Verdict::Taken, seconds};
}

Arguments parseArguments(int argc, char **argv) {
    Arguments arguments;
    SolveOptions &options = arguments.options;
    // Tells an output asked for from the default one: repeating the same key passes, while the two
    // different keys clash in either order.
    bool outputChosen = false;
    // The lab's names as given; read together once all options are in.
    std::string arith = "x87", pivot = "none", order = "program";
    // Keeps getopt from writing its own messages to stderr; the default branch below words them
    // instead.
    opterr = 0;
    optind = 0; // glibc: start afresh, whatever an earlier parse left
    while (true) {
        // With no short options listed, a lone "-" is still a plain argument, but "-x" is refused.
        const int choice = getopt_long(argc, argv, "", kLongOptions, nullptr);
        if (choice == -1) break;
        switch (choice) {
        case kTriangular:
        case kOnlyTriangular: {
            const Output wanted = choice == kTriangular ? Output::Triangular : Output::OnlyTriangular;
            if (outputChosen && options.output != wanted)
                return refused("ключи --triangular и --only-triangular несовместимы");
            options.output = wanted;
            outputChosen = true;
            break;
        }
        case kSeparator:
            if (std::strcmp(optarg, ".") != 0 && std::strcmp(optarg, ",") != 0)
                return refused(std::string("десятичный разделитель «") + optarg + "» не годится: нужна «.» или «,»");
            arguments.separator = optarg[0];
            break;
        case kValues:
            options.values = true;
            break;
        case kPivot:
            pivot = optarg ? optarg : "column";
            break;
        case kArith:
            arith = optarg;
            break;
        case kOrder:
            order = optarg;
            break;
        case kSteps:
            if (!parseStepsOption(optarg, options.steps))
                return refused(std::string("вид хода решения «") + optarg +
                               "» не годится: нужен text, full, latex, latex-full или html");
            break;
        case kCheck:
            if (optarg && std::strcmp(optarg, "full") != 0)
                return refused(std::string("вид проверки «") + optarg + "» не годится: нужен full");
            arguments.check = true;
            // Once full, it stays full: "--check=full --check" still asks for the whole check.
            arguments.checkFull = arguments.checkFull || optarg != nullptr;
            break;
        case kCheckLimit: {
            const CheckLimit limit = parseCheckLimit(optarg);
            if (limit.verdict != CheckLimit::Verdict::Taken)
                return refused(std::string("предел проверки «") + optarg + "» не годится: " +
                               (limit.verdict == CheckLimit::Verdict::TooLong
                                    ? "нужно не больше " + countOf(kLongestCheckLimit, {"секунды", "секунд", "секунд"}) +
                                          " (года); без предела — inf"
                                    : std::string("нужно число секунд больше нуля")));
            arguments.checkLimit = limit.seconds;
            break;
        }
        case kHelp:
            // Later arguments are not looked at, so a bad option after --help goes unnoticed,
            // while one before it has already been refused.
            arguments.action = Arguments::Action::Help;
            return arguments;
        case kVersion:
            arguments.action = Arguments::Action::Version;
            return arguments;
        default: {
            // getopt has stepped past the element it refused.
            const char *given = optind > 0 && optind <= argc ? argv[optind - 1] : "";
            // optopt holds the option's code when a required value is missing. These four tests
            // must precede the one against kTriangular, which would otherwise say that the option
            // takes no value.
            if (optopt == kSeparator) return refused("ключу «--separator» нужно значение: «.» или «,»");
            if (optopt == kCheckLimit) return refused("ключу «--check-limit» нужно значение: число секунд");
            if (optopt == kArith)
                return refused("ключу «--arith» нужно значение: x87, double, float, dec:K или dec:K:chop (K от 1 до 18)");
            if (optopt == kOrder) return refused("ключу «--order» нужно значение: program или textbook");
            if (optopt >= kTriangular) {
                // Cuts the value off: "--help=x" is named as "--help".
                const std::string name(given, std::strcspn(given, "="));
                return refused("ключ «" + name + "» не принимает значения");
            }
            if (optopt != 0 && !(given[0] == '-' && given[1] == '-'))
                return refused(std::string("неизвестный ключ «-") + char(optopt) + "»");
            // For an unknown long option glibc leaves optopt at 0, so the argument is quoted as
            // typed, any "=value" included.
            return refused(std::string("неизвестный ключ «") + given + "»");
        }
        }
    }

    if (options.values && options.output == Output::OnlyTriangular)
        return refused("ключи --only-triangular и --values несовместимы");

    LabChoice choice;
    try {
        // Names left at their defaults are parsed too, so "--arith=x87" gives the same choice as
        // no --arith.
        choice = parseLabChoice(arith, pivot, order);
    } catch (const Exception &failure) {
        return refused(failure.message());
    }
    // The program's own passes, unchanged, for the two choices they make.
    const LabChoice pivoting{LabArithmetic::X87, 0, false, LabPivot::Column, LabOrder::Program};
    // With options.lab unset, solveRead runs its ordinary passes and pivot picks the elimination;
    // once it is set, solveLabSystem takes over and pivot is not consulted.
    if (choice == LabChoice{}) options.pivot = false;
    else if (choice == pivoting) options.pivot = true;
    else options.lab = choice;

    // getopt_long has by now moved the plain arguments behind the options, so the files start at
    // optind.
    arguments.files.assign(argv + optind, argv + argc);
    if (arguments.files.empty()) arguments.files.emplace_back("-");
    // A document of several files is a problem set, a section for each.
    return arguments;
}

} // namespace gauss::cli
