// gauss-solve's command line: its options and files, read without leaving
// the process, so that tests and the fuzzer read them as main does.
#ifndef GAUSS_CLI_OPTIONS_H
#define GAUSS_CLI_OPTIONS_H

#include "cli/solve.h"

#include <string>
#include <vector>

namespace gauss::cli {

// The longest --check-limit, in seconds: a year. The clock a wait runs on
// counts nanoseconds in 64 bits, about 292 years; a longer limit is none.
inline constexpr long kLongestCheckLimit = 365L * 24 * 60 * 60;

// The value of --check-limit, read.
struct CheckLimit {
    enum class Verdict {
        Taken,      // seconds holds the limit; 0 for none
        NotSeconds, // no number, or none above zero
        TooLong,    // a number above kLongestCheckLimit
    };
    Verdict verdict = Verdict::NotSeconds;
    double seconds = 0;
};

// Reads the value of --check-limit: a number of seconds as strtod reads it
// in the C locale ("2.5", "1e3", "0x10"), above zero and at most
// kLongestCheckLimit; one too small to tell from zero is the shortest wait.
// "inf" (or "infinity") is no limit.
CheckLimit parseCheckLimit(const char *text);

// What the command line asks for.
struct Arguments {
    enum class Action {
        Solve,   // solve the files
        Help,    // print the usage text
        Version, // print the version
        Refused, // bad options: refusal says why
    };
    Action action = Action::Solve;
    std::string refusal; // without the program's name; it may quote an argument
    bool check = false;
    bool checkFull = false; // --check=full: the general solution's lines whole
    double checkLimit = 0; // seconds; 0 for none
    char separator = 0;    // --separator's mark; 0 when not given
    // Output, values, pivot and steps; the file names and streams are main's.
    SolveOptions options;
    std::vector<std::string> files; // "-" when none was given
};

// Reads argv[1] to argv[argc - 1] with getopt_long, from the start whatever
// came before (its permutation of argv included). Changes nothing else.
Arguments parseArguments(int argc, char **argv);

} // namespace gauss::cli

#endif // GAUSS_CLI_OPTIONS_H
