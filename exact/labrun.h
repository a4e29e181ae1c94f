// The lab's chosen run beside the exact answer: the same system eliminated in
// the chosen arithmetic, with the chosen pivots and order, its unknowns
// measured against the exact solution like the program's, and its growth.
#ifndef GAUSS_EXACT_LABRUN_H
#define GAUSS_EXACT_LABRUN_H

#include "exact/accuracy.h"
#include "exact/analysis.h"
#include "exact/report.h"
#include "lab/pass.h"

#include <string>
#include <vector>

namespace gauss::exact {

struct LabRunReport {
    LabChoice choice;
    // x_1 first: printed is the run's text of it in its arithmetic, digits
    // (of the digits that arithmetic's texts hold) and absoluteError against
    // the exact solution. Empty when the run failed.
    std::vector<UnknownReport> unknowns;
    // Largest |element| of the coefficient columns met over the largest read,
    // in the run's own values; a failure stops the measure with the run.
    Growth growth;
    // Why the run stopped (with its full stop); empty when it finished.
    std::string failure;
};

// «арифметика: dec:4, выбор ведущего: column, порядок: program»: the
// choice by the names the options take.
std::string labChoiceText(const LabChoice &choice);

// The significant digits the chosen arithmetic's texts hold: K for dec:K,
// 17 for double, 9 for float, the program's 15 for x87.
int labTextDigits(const LabChoice &choice);

// Runs the choice on system, whose exact analysis is analysis; numbers in
// the report use separator. control's cancel throws Cancelled.
LabRunReport runLabCheck(const SystemTexts &system, const Analysis &analysis, const LabChoice &choice,
                         char separator, const Control &control = {});

// The heading of the chosen run's lines.
inline constexpr const char *kLabRunHeading = "Выбранный ход:";

// "Рост элементов в выбранном ходе: 1,5"; empty when the run failed.
std::string labGrowthLine(const LabRunReport &run, char separator);

// gauss-solve --check's lines of the chosen run, each ending in a newline:
// the heading with the choice, then the run's failure or its unknowns in the
// check's own form, then its growth.
std::string labRunLines(const LabRunReport &run, char separator);

} // namespace gauss::exact

#endif // GAUSS_EXACT_LABRUN_H
