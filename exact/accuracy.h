// Why digits were lost: the condition number of the matrix and what it
// predicts, beside the digits the program's unknowns lost; the growth of the
// elements during the elimination without row exchange; and the same system
// solved with partial pivoting, its unknowns measured like the program's.
// Shared by gauss-solve --check and the window's «Проверка» page.
#ifndef GAUSS_EXACT_ACCURACY_H
#define GAUSS_EXACT_ACCURACY_H

#include "condition/condition.h"
#include "exact/analysis.h"
#include "exact/program.h"
#include "exact/report.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gauss::exact {

// One elimination's growth factor (largest |element| met / largest read), or
// the message of the failure that stopped the pass, with its full stop.
struct Growth {
    std::optional<double> factor;
    std::string failure;
};

// What partial pivoting gains over the described pass, unknown by unknown,
// among the unknowns whose correct digits both passes have.
struct PivotingGain {
    int measured = 0; // unknowns measured in both passes
    int gaining = 0;  // of them, those with kNotableGain or more correct digits more with pivoting
    int fewestDescribed = 0, fewestPivoting = 0; // the fewest correct digits of each pass
};

// Correct digits pivoting must add for the method to share the blame.
inline constexpr int kNotableGain = 2;

// Whether the described pass loses digits that pivoting keeps: at least half
// of the unknowns gain kNotableGain digits or more, or the fewest correct
// digits, the measure of the loss, rise by that much.
bool methodLosesDigits(const PivotingGain &gain);

struct Accuracy {
    // Why the matrix could not be read as the passes read it (the message,
    // with its full stop); when set, nothing below was measured.
    std::string readFailure;
    ConditionEstimate condition;
    // About log10 κ; none for a singular matrix.
    std::optional<int> predictedLoss;
    // 15 minus the fewest correct digits of the program's printed unknowns;
    // none when none was measured, or the printed values are not of this system.
    std::optional<int> measuredLoss;
    // One sentence on what the loss comes from; empty when there is nothing to explain.
    std::string explanation;
    Growth described; // the forward pass's own elimination, without row exchange
    Growth pivoting;  // with partial pivoting
    // The pivoting pass's unknowns, x_1 first: printed is its text as
    // solutionLines writes it, digits and absoluteError against the exact
    // solution. Empty when the pass failed (pivoting.failure says why).
    std::vector<UnknownReport> pivotUnknowns;
    // Set with measuredLoss when the pivoting pass printed its unknowns.
    std::optional<PivotingGain> gain;
};

// Measures system, whose exact analysis and comparison with the program's
// unknowns are analysis and described. The cells are read with the process's
// decimal separator, as the forward pass reads them; the numbers in the texts
// use separator. control's cancel throws Cancelled.
Accuracy measureAccuracy(const SystemTexts &system, const Analysis &analysis, const ProgramResult &program,
                         const Report &described, char separator, const Control &control = {});

// The sentence on what the loss comes from (Accuracy::explanation), from
// the predicted and measured loss, the growth and the pivoting gain.
std::string lossExplanation(const Accuracy &accuracy, char separator);

// The texts of the check, in its order; each empty when it says nothing.
std::string conditionLine(const Accuracy &accuracy, char separator);
// "Может быть потеряно цифр: ≈ 11", then between and "потеряно: 12" when
// the loss was measured: a tab for the terminal, "; " for the window.
std::string lossLine(const Accuracy &accuracy, std::string_view between);
// "Рост элементов без перестановки строк: 1,5"
std::string describedGrowthLine(const Accuracy &accuracy, char separator);
// "Рост элементов с выбором главного элемента: 1"; empty when the pass failed.
std::string pivotingGrowthLine(const Accuracy &accuracy, char separator);

// The heading of the pivoting pass's unknowns.
inline constexpr const char *kPivotingHeading = "С выбором главного элемента:";

// gauss-solve --check's lines for accuracy, each ending in a newline: the
// condition, the loss, the explanation, the growth without exchange, then
// the heading and the pivoting pass's unknowns in the check's own form
// ("x1=<text>\tверных цифр: 15 из 15\tпогрешность: 0") and its growth.
std::string accuracyLines(const Accuracy &accuracy, char separator);

} // namespace gauss::exact

#endif // GAUSS_EXACT_ACCURACY_H
