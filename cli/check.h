// gauss-solve --check: the system of a file solved exactly, set beside what
// the passes printed for it.
#ifndef GAUSS_CLI_CHECK_H
#define GAUSS_CLI_CHECK_H

#include "cli/solve.h"

#include <string>

namespace gauss::cli {

class SystemReader;

// Appends the check of the system reader holds to out: a blank line when out
// is not empty, one line per unknown with its exact value (and, when the
// passes printed it, its correct significant digits and error), the largest
// residual of the printed unknowns, and the verdict. passes is how
// solveSystem's passes ended for it (SolveOptions::outcome). Appends nothing
// for a file that is not a whole system. The exact solve lives in a module
// loaded on first use; returns false with why set when it cannot be loaded.
bool appendCheck(const SystemReader &reader, const PassOutcome &passes, std::string &out, std::string &why);

} // namespace gauss::cli

#endif // GAUSS_CLI_CHECK_H
