// The check as both front ends run it: the system solved exactly, the
// program's unknowns measured against it, why digits were lost, all in one
// structured result; and the texts made from it, each built here once. The
// window lays the result out in its widgets, gauss-solve prints checkText().
#ifndef GAUSS_EXACT_CHECK_H
#define GAUSS_EXACT_CHECK_H

#include "exact/accuracy.h"
#include "exact/analysis.h"
#include "exact/labrun.h"
#include "exact/program.h"
#include "exact/report.h"
#include "exact/verdict.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gauss::exact {

struct CheckResult {
    enum class Status {
        Done,       // report and accuracy hold the check
        Refused,    // a cell or the system's size the exact work does not take: row, col, reason
        Failed,     // a text the pass would not read, or another failure: failure
        Cancelled,  // control's cancel
        OverBudget, // past a Budget below kMaxWork
        NoMemory,   // memory ran out: failure holds the library's word for it
    };
    Status status = Status::Cancelled;
    Solutions solutions = Solutions::Unique;
    Report report;
    Accuracy accuracy;
    char separator = '.'; // of the numbers in report and accuracy
    // Refused: the cell (from 1) and why, without its place.
    int row = 0, col = 0;
    std::string reason;
    // Refused and Failed: the message, with its full stop; a refusal's names
    // the cell by row and column.
    std::string failure;
    // With a lab choice: its run beside the program's result.
    std::optional<LabRunReport> lab;
    // Done with fractions p/q in the cells, which the program's own passes do
    // not read: the line that says so; report then holds the exact answer
    // alone and accuracy nothing.
    std::string programUnread;
};

// The line of a check whose cells hold fractions.
inline constexpr const char *kFractionsUnread =
    "Программа сама дробей p/q не читает: её собственный результат не проверен";

// Checks system against what the program printed and, with a lab choice,
// against that choice's run, whose arithmetic (unless x87) reads fractions
// p/q as typed. Every failure comes back
// as a status, none as an exception; numbers in the texts use the system's
// separator. The caller frees FLINT's caches of its thread
// (releaseThreadCaches) when it is done with the exact work there.
CheckResult check(const SystemTexts &system, const ProgramResult &program, const Control &control = {},
                  const Budget &budget = {}, const std::optional<LabChoice> &choice = std::nullopt);

// A finished check as gauss-solve prints it, each line ending in a newline:
// the unknowns' lines (for a unique solution), then notes: the residual,
// the verdict, the general solution (its long lines by their ends unless
// fullLines) or the contradiction, then the lines on accuracy, then those
// of the chosen run. With fractions, the line that says the program's own
// result was not checked stands before the verdict. notesOffset
// gets where the notes begin.
std::string checkText(const CheckResult &result, bool fullLines, std::size_t &notesOffset);

} // namespace gauss::exact

#endif // GAUSS_EXACT_CHECK_H
