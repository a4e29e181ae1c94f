/*
 * Eliminates the system in the chosen arithmetic, sets each unknown it yields against the exact
 * solution and renders the outcome as text. A listener passed to the solver watches the magnitudes
 * during the run, so growth is known as soon as the solver returns. A failed run carries its
 * message in both the report and its growth and has no unknowns, which the text functions rely on
 * to decide what to print.
 */
#include "exact/labrun.h"

#include "condition/condition.h"
#include "lab/text.h"
#include "numbers/errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace gauss::exact {

namespace {

// The growth of the chosen run, read off its texts as it goes: the whole
// matrix as read, then the row each elimination changed. Only the
// coefficient columns count, as for the program's own passes.
class LabGrowth final : public LabListener {
public:
    LabGrowth(char separator, const Control &control) : separator_(separator), control_(control) {}

    // Starting met_ at read_ keeps the ratio at 1 or above: a matrix read with largest element 4
    // that later meets 6 gives 1.5, and one that only shrinks gives 1.
    void matrixRead(const LabView &view) override {
        for (std::int32_t r = 1; r <= view.n(); ++r) read_ = std::max(read_, largestOfRow(view, r));
        met_ = read_;
        started_ = true;
    }
    // Only row i is scanned again, since the other rows are already counted in met_. The check
    // here lets a cancel stop the run between eliminations.
    void eliminated(std::int32_t i, std::int32_t, const LabView &view) override {
        control_.check();
        met_ = std::max(met_, largestOfRow(view, i));
    }

    std::optional<double> growth() const {
        // An all-zero matrix has no ratio, and dividing would give 0/0.
        if (!started_ || !(read_ > 0) || !measurable()) return std::nullopt;
        return met_ / read_;
    }
    // A K-digit value may pass a double's range: no ratio of such is measured.
    bool measurable() const { return std::isfinite(read_) && std::isfinite(met_); }

private:
    double largestOfRow(const LabView &view, std::int32_t r) const {
        double largest = 0;
        for (std::int32_t c = 1; c <= view.n(); ++c) {
            double value;
            try {
                value = std::fabs(lab::readDouble(view.text(r, c), separator_));
            } catch (const Exception &) {
                // A K-digit value beyond a double's range is larger than any that is not.
                value = std::numeric_limits<double>::infinity();
            }
            // An infinity survives this maximum and those of the callers, so a single cell out of
            // range is enough to make measurable() false.
            largest = std::max(largest, value);
        }
        return largest;
    }

    char separator_;
    const Control &control_;
    double read_ = 0, met_ = 0;
    bool started_ = false;
};

} // namespace

std::string labChoiceText(const LabChoice &choice) {
    return "арифметика: " + labArithmeticName(choice) + ", выбор ведущего: " + std::string(labPivotName(choice.pivot)) +
           ", порядок: " + std::string(labOrderName(choice.order));
}

int labTextDigits(const LabChoice &choice) {
    switch (choice.arithmetic) {
    case LabArithmetic::Double: return std::numeric_limits<double>::max_digits10;
    case LabArithmetic::Float: return std::numeric_limits<float>::max_digits10;
    case LabArithmetic::Decimal: return choice.digits;
    case LabArithmetic::X87: break;
    }
    return kPrintedDigits;
}

LabRunReport runLabCheck(const SystemTexts &system, const Analysis &analysis, const LabChoice &choice,
                         char separator, const Control &control) {
    LabRunReport run;
    run.choice = choice;
    const std::int32_t n = system.n;
    // A negative n is clamped before the cast, which would otherwise turn it into a huge size.
    // Each row gets n + 1 texts, the last being the right-hand side.
    std::vector<std::vector<std::string>> cells(std::size_t(std::max<std::int32_t>(n, 0)));
    for (std::int32_t r = 0; r < n; ++r)
        for (std::int32_t c = 0; c <= n; ++c) cells[std::size_t(r)].push_back(system.cell(r, c));
    // The run's texts are read with the system's own separator; the separator parameter only
    // shapes the numbers of the report.
    LabGrowth meter(system.separator, control);
    LabResult result;
    try {
        result = solveLab(cells, choice, system.separator, meter);
    } catch (const std::invalid_argument &failure) {
        run.failure = failure.what();
        run.growth.failure = run.failure;
        return run;
    }
    if (result.failure) {
        run.failure = messageWithFullStop(result.failure->message);
        run.growth.failure = run.failure;
        return run;
    }
    run.growth.factor = meter.growth();
    // The factor is also missing for an all-zero matrix, but only the range case sets a message
    // here; labGrowthLine tells the two apart by that. run.failure stays empty, so the unknowns
    // are still reported.
    if (!meter.measurable()) run.growth.failure = "элементы больше наибольшего числа double";
    // The size test guards the indexing of analysis.x below. Without a unique solution the exact
    // fields stay unset and measurePrinted gets a null pointer.
    const bool unique = analysis.solutions == Solutions::Unique && std::int32_t(analysis.x.size()) == n;
    for (std::int32_t i = 0; i < n; ++i) {
        control.check();
        UnknownReport unknown;
        unknown.index = i + 1;
        unknown.of = labTextDigits(choice);
        if (unique) {
            unknown.exact = analysis.x[std::size_t(i)].text();
            unknown.approximate = formatSignificant(analysis.x[std::size_t(i)], 20, separator);
        }
        // The run may give fewer than n unknowns; the rest keep printed unset, and labRunLines
        // passes an empty text for them.
        if (std::size_t(i) < result.x.size()) unknown.printed = result.x[std::size_t(i)];
        (void)measurePrinted(unknown, unique ? &analysis.x[std::size_t(i)] : nullptr, system.separator, separator);
        run.unknowns.push_back(std::move(unknown));
    }
    return run;
}

std::string labGrowthLine(const LabRunReport &run, char separator) {
    if (!run.failure.empty()) return {};
    std::string line = "Рост элементов в выбранном ходе: ";
    if (run.growth.factor) return line + significantText(*run.growth.factor, separator);
    if (!run.growth.failure.empty()) return line + "не измерен: " + run.growth.failure;
    return line + "не измерен: все элементы нулевые";
}

std::string labRunLines(const LabRunReport &run, char separator) {
    std::string out = std::string(kLabRunHeading) + " " + labChoiceText(run.choice) + '\n';
    if (!run.failure.empty()) out += run.failure + '\n';
    for (const UnknownReport &unknown : run.unknowns) out += unknownLine(unknown, unknown.printed.value_or("")) + '\n';
    // The growth line is empty after a failure, so the message already written above is not
    // repeated.
    if (const std::string growth = labGrowthLine(run, separator); !growth.empty()) out += growth + '\n';
    return out;
}

} // namespace gauss::exact
