// gauss-solve --check in a module of its own. FLINT and the libraries under
// it cost every process about 2 ms to load, more than reading and solving a
// small system; only --check loads them, through this one entry.
#ifndef GAUSS_CLI_CHECKMODULE_H
#define GAUSS_CLI_CHECKMODULE_H

#include "cli/solve.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gauss::cli {

// What the program hands to the module. The module keeps its own copy of the
// number texts' state, so the separator travels with the request.
struct CheckRequest {
    std::int32_t n = 0;
    char separator = '.';
    std::vector<std::string> cells; // n rows of n + 1 texts, as the forward pass read them
    PassOutcome passes;
};

// Appends the check's lines to out (see appendCheck in check.h).
using CheckEntry = void (*)(const CheckRequest &request, std::string &out);

// The module's file name, and its entry's name in it.
inline constexpr const char *kCheckModuleFile = "gauss-check.so";
inline constexpr const char *kCheckEntry = "gauss_check_append";

} // namespace gauss::cli

#endif // GAUSS_CLI_CHECKMODULE_H
