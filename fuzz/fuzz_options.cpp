// gauss-solve's command line. The input is the arguments, parted by NUL
// bytes. Checks: each argument read as --check-limit's value is taken
// exactly when strtold finds a number of seconds above zero up to a year
// (or an infinity), and a limit taken is a wait the clock holds (the
// undefined-behaviour sanitizer watches the conversion); the whole command
// line parses the same twice, a refusal says why, and what it asks for
// keeps within what the options allow: a lab choice only where the
// program's own passes do not make it, and its digits within 1 to 18.
#include "cli/options.h"
#include "fuzz/reference.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace gauss;
using namespace gauss::cli;
using fuzzref::fail;

namespace {

Arguments parse(const std::vector<std::string> &given) {
    std::vector<std::string> args{"gauss-solve"};
    args.insert(args.end(), given.begin(), given.end());
    std::vector<char *> argv;
    for (std::string &arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return parseArguments(int(args.size()), argv.data());
}

void checkLimit(const std::string &text) {
    const CheckLimit limit = parseCheckLimit(text.c_str());
    // The reference: long double, in the same C locale; a number too small
    // for it still counts as above zero.
    char *end = nullptr;
    errno = 0;
    const long double value = std::strtold(text.c_str(), &end);
    const bool number = end != text.c_str() && *end == '\0' && !std::isnan(value);
    const bool range = errno == ERANGE;
    const bool aboveZero = number && !std::signbit(value) && (value > 0 || range);
    // "inf" as written; a number too large for long double is one too.
    const bool infinity = aboveZero && std::isinf(value) && !range;
    const long double year = kLongestCheckLimit;
    // Rounding to double may move a number across the year's edge.
    const bool edge = number && std::fabs(value - year) <= year * 1e-12L;
    const bool longer = aboveZero && !infinity && value > year;
    switch (limit.verdict) {
    case CheckLimit::Verdict::Taken: {
        if (!aboveZero) fail("a limit taken from no number above zero", text);
        if (longer && !edge) fail("a limit above a year taken", text);
        if (!(limit.seconds == 0 || (limit.seconds > 0 && limit.seconds <= double(kLongestCheckLimit))))
            fail("a limit taken outside (0, a year]", text);
        if ((limit.seconds == 0) != infinity) fail("no limit but for an infinity", text);
        // What the wait makes of it: the steady clock's nanoseconds.
        const auto wait = std::chrono::ceil<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
            limit.seconds == 0 ? double(kLongestCheckLimit) : limit.seconds));
        if (wait.count() <= 0) fail("a limit that waits for nothing", text);
        break;
    }
    case CheckLimit::Verdict::TooLong:
        if (!longer && !edge) fail("refused as too long", text);
        break;
    case CheckLimit::Verdict::NotSeconds:
        if (aboveZero) fail("seconds above zero refused as none", text);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            args.back() += char(data[i]);
        } else if (args.size() < 32) {
            args.emplace_back();
        }
    }
    for (const std::string &arg : args) {
        checkLimit(arg);
        const CheckLimit limit = parseCheckLimit(arg.c_str());
        const Arguments alone = parse({"--check-limit=" + arg});
        if ((alone.action == Arguments::Action::Solve) != (limit.verdict == CheckLimit::Verdict::Taken))
            fail("--check-limit=VALUE disagrees with its reading", arg);
        if (alone.action == Arguments::Action::Solve && alone.checkLimit != limit.seconds)
            fail("--check-limit=VALUE holds another limit", arg);
    }

    const Arguments first = parse(args);
    const Arguments again = parse(args);
    if (first.action != again.action || first.refusal != again.refusal || first.checkLimit != again.checkLimit ||
        first.files != again.files || first.options.lab != again.options.lab || first.options.pivot != again.options.pivot)
        fail("the same command line parsed otherwise the second time", "");
    switch (first.action) {
    case Arguments::Action::Refused:
        if (first.refusal.empty()) fail("a refusal without a reason", "");
        break;
    case Arguments::Action::Solve: {
        if (first.checkLimit < 0 || first.checkLimit > double(kLongestCheckLimit) || std::isnan(first.checkLimit))
            fail("a limit outside (0, a year]", "");
        if (first.separator != 0 && first.separator != '.' && first.separator != ',') fail("a separator", "");
        if (first.files.empty()) fail("no file, not even standard input", "");
        if (first.options.values && first.options.output == Output::OnlyTriangular)
            fail("--values with --only-triangular", "");
        for (const std::string &file : first.files)
            if (file != "-" && std::find(args.begin(), args.end(), file) == args.end())
                fail("a file that was not given", file);
        if (const auto &lab = first.options.lab) {
            if (first.options.pivot) fail("both the program's pivoting pass and the lab's engine", "");
            const LabChoice pivoting{LabArithmetic::X87, 0, false, LabPivot::Column, LabOrder::Program};
            if (*lab == LabChoice{} || *lab == pivoting) fail("the lab's engine for a choice of the program's", "");
            if ((lab->arithmetic == LabArithmetic::Decimal) != (lab->digits >= 1 && lab->digits <= 18))
                fail("digits outside 1 to 18", "");
            if (lab->arithmetic != LabArithmetic::Decimal && lab->chop) fail("a cut binary arithmetic", "");
        }
        break;
    }
    case Arguments::Action::Help:
    case Arguments::Action::Version: break;
    }
    return 0;
}
