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
// residual of the printed unknowns, and the verdict. The passes are run once
// more on a fresh solver state to learn how they end; their warnings are not
// repeated. Appends nothing for a file that is not a whole system.
void appendCheck(const SystemReader &reader, const SolveOptions &options, std::string &out);

} // namespace gauss::cli

#endif // GAUSS_CLI_CHECK_H
