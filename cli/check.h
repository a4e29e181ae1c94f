// gauss-solve --check: the system of a file solved exactly, set beside what
// the passes printed for it.
#ifndef GAUSS_CLI_CHECK_H
#define GAUSS_CLI_CHECK_H

#include "cli/solve.h"
#include "documents/steptext.h"

#include <optional>
#include <string>

namespace gauss::cli {

class SystemReader;

// Appends the check of the system reader holds to out: one line per unknown
// with its exact value (and, when the passes printed it, its correct
// significant digits and error), the largest residual of the printed
// unknowns, and the verdict; or one line "Проверка не выполнена: …" naming,
// for a cell the check refuses, the file (options.name), its line and the
// cell's place in it. record holds solveSystem's passes of it
// (SolveOptions::record). Appends nothing for a file that is not a whole
// system. A check that runs past options.limitSeconds (0: no limit) is
// stopped; the general solution's lines longer than exact::kLongestLine are
// shortened unless options.full.
// Returns the exit status: kSolved, else kCheckStopped or kUnreadable (the
// module not loaded, memory run out) with the message given to message.
// The exact solve lives in a module loaded on first use, only from where
// the build or the install put it beside this program's own file.
struct CheckOptions {
    double limitSeconds = 0;
    bool full = false;
    // The lines for a document, whose writer escapes them for its markup;
    // else the file's name and a quoted cell are escaped for a terminal.
    bool raw = false;
    // --arith, --pivot=…, --order: the chosen run is checked beside the
    // program's own passes, which run here for it.
    std::optional<LabChoice> lab;
};
int appendCheck(const SystemReader &reader, const PassRecord &record, const std::string &name,
                const CheckOptions &options, std::string &out, const MessageSink &message);
// The same for a document: the unknowns in table's rows, the lines after
// them (or the line of a check not done) in table's lines.
int appendCheck(const SystemReader &reader, const PassRecord &record, const std::string &name,
                const CheckOptions &options, CheckDocument &table, const MessageSink &message);

} // namespace gauss::cli

#endif // GAUSS_CLI_CHECK_H
