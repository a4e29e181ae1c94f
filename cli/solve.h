// One system from a file, through the three commands, to the texts the
// window would show; and the exit statuses of the program.
#ifndef GAUSS_CLI_SOLVE_H
#define GAUSS_CLI_SOLVE_H

#include "cli/stepsoption.h"
#include "lab/pass.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace gauss {
class PassRecord;
}

namespace gauss::cli {

class SystemReader;

// Exit statuses; a run of several files ends with the worst one seen.
enum ExitStatus : int {
    kSolved = 0,        // every system solved (warnings allowed)
    kCommandFailed = 1, // a command failed: the error box's message was written
    kBadInput = 2,      // bad options, or a file that is not a system
    kUnreadable = 3,    // a file could not be read, or the output not written
    kCheckStopped = 4,  // a check ran past --check-limit and was stopped
};

enum class Output {
    Lines,          // Memo1's lines
    Triangular,     // StringGrid1's rows, a blank line, Memo1's lines
    OnlyTriangular, // the forward pass only: StringGrid1's rows
};

struct SolveOptions {
    Output output = Output::Lines;
    // The file's name in messages about its lines ("-" for standard input).
    std::string name = "-";
    // Whether every message names the file (when several are solved).
    bool nameEveryMessage = false;
    // The result as values alone, x1 first, one a line, instead of Memo1's lines.
    bool values = false;
    // --pivot: the forward pass eliminates with row exchanges (pivotForwardPass).
    bool pivot = false;
    // --arith, --pivot=…, --order: a choice other than the two above runs the lab's engine.
    std::optional<LabChoice> lab;
    // --steps: the passes' steps go to stepsOut as they happen, before out.
    // In LaTeX or HTML they make the whole output.
    StepsOptions steps;
    std::ostream *stepsOut = nullptr;
    // Called with the steps' writer once the passes are done, before a
    // document's end: what it writes goes inside the document.
    std::function<void(StepWriter &)> beforeStepsEnd;
    // A document's steps as a section of a problem set under this heading
    // (the file's name), not a document of their own; empty: a document.
    std::string stepsSection;
    // When set, the passes are recorded in it (--check reads the record).
    PassRecord *record = nullptr;
};

using MessageSink = std::function<void(const std::string &message)>;

// Solves the system that reader has collected (its input finished) with a
// fresh solver state: the size command with Edit1 = n, then the forward and
// back passes. Returns the exit status; out receives only what completed
// passes show, whole; each message for standard error goes to message as it
// arises, without the program's name, with every text from the file in it
// escaped and cut for a terminal (messagetext.h). Memory running out is a
// message "<name>: недостаточно памяти" and kUnreadable, nothing in out.
int solveSystem(const SystemReader &reader, const SolveOptions &options, std::string &out, const MessageSink &message);

// The message for a file that could not be read: its name, then the
// system's text of error, or "недостаточно памяти" for ENOMEM.
std::string readFailureText(const std::string &name, int error);

// Returns "1 число", "2 числа", "5 чисел": count with the noun agreeing.
std::string numbersText(std::size_t count);
// Returns "1 ячейка", "2 ячейки", "5 ячеек".
std::string cellsText(std::size_t count);

// The error box's text of a failure, for a terminal: a quoted text escaped
// and cut, the full stop added by the box's rule.
std::string boxText(std::string_view message);

} // namespace gauss::cli

#endif // GAUSS_CLI_SOLVE_H
