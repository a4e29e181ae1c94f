// What the program printed for the check to measure, and where it came from:
// read off the record of the passes. Free of FLINT, so that gauss-solve
// makes it without loading the check module.
#ifndef GAUSS_EXACT_PROGRAM_H
#define GAUSS_EXACT_PROGRAM_H

#include "solver/passrecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gauss::exact {

// Where the printed unknowns came from.
enum class Provenance {
    Fresh,             // a back pass after a completed forward pass of this system
    NoBackPass,        // nothing was printed
    ForwardFailed,     // the forward pass failed (anything printed came from its half-reduced matrix)
    BackFailed,        // the back pass stopped before printing every unknown
    NoForwardPass,     // the back pass ran without any forward pass before it
    ForwardUnfinished, // the back pass ran while the forward pass waited at its zero-diagonal box
    OtherSize,         // the forward pass was for another number of unknowns
    MatrChanged,       // the cells or the separator changed after the forward pass
};

struct ProgramResult {
    Provenance provenance = Provenance::NoBackPass;
    // printed[i] is the text printed for x_(i+1), if it was printed; its size
    // is the back pass's n.
    std::vector<std::optional<std::string>> printed;
    char separator = '.';      // of the printed texts
    std::int32_t forwardN = 0; // for OtherSize
};

// The last back pass's unknowns as the record holds them, and where they came
// from for the system that now has the stamp now. With no back pass after a
// forward pass that failed, ForwardFailed: the check says why nothing was printed.
ProgramResult programResult(const PassRecord &record, const SystemStamp &now);

} // namespace gauss::exact

#endif // GAUSS_EXACT_PROGRAM_H
