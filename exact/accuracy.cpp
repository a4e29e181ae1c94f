/*
 * Measures how far the elimination loses digits and puts the cause into Russian sentences.
 * measureAccuracy reads the cells into one matrix, estimates its condition, runs the elimination
 * without exchange on a copy and then the pivoting solve on the matrix itself, gathering the
 * results in one Accuracy. lossExplanation weighs those results against each other, so it runs
 * last. The line functions only format a filled Accuracy. A reading failure ends the measuring; a
 * failed elimination leaves its message in its Growth and the rest goes on.
 */
#include "exact/accuracy.h"

#include "numbers/concat.h"
#include "numbers/errors.h"
#include "solver/forwardpass.h"
#include "solver/growth.h"
#include "numbers/numerals.h"
#include "numbers/numtext.h"
#include "solver/pivotpass.h"
#include "solver/state.h"

#include <algorithm>
#include <memory>

namespace gauss::exact {

namespace {

// Losses within this many digits of log10 κ are what κ predicts.
constexpr int kExplainedSpread = 2;
// Growth beyond this costs digits of its own.
constexpr double kNotableGrowth = 100.0;

// The forward pass's elimination, row by row without exchange, on a copy.
Growth describedGrowth(const Matrix &read, std::int32_t n) {
    auto a = std::make_unique<Matrix>(read);
    GrowthMeter meter(*a);
    Growth growth;
    try {
        // The meter is told of the start by hand here, since eliminate is called directly;
        // measureAccuracy makes no such call before pivotSolve.
        meter.reductionStarts(n);
        detail::eliminate(*a, n, static_cast<StepListener &>(meter));
        // Reached only when the elimination ran to its end, so a Growth never holds both a factor
        // and a failure.
        growth.factor = meter.growth();
    } catch (const Exception &failure) {
        growth.failure = messageWithFullStop(failure.message());
    }
    return growth;
}

// Genitive forms, as «из» and «около» require, which is why the second and third coincide in both
// lists.
constexpr NounForms kUnknownsOf{"неизвестной", "неизвестных", "неизвестных"}; // «из 1 неизвестной»
constexpr NounForms kDigitsAbout{"цифры", "цифр", "цифр"};                    // «около 1 цифры»

// «в 2 раза», «в 5 раз», «в 21 раз», and a fraction «в 1,5 раза».
std::string timesText(const std::string &number, char separator) {
    if (number.find('E') != std::string::npos) return number + " раз"; // a whole number, thousands and more
    if (number.find(separator) != std::string::npos) return number + " раза";
    // With exponent and separator ruled out above, the text is a whole number that stoll reads to
    // its end.
    return number + " " + std::string(agree(std::stoll(number), {"раз", "раза", "раз"}));
}

// What pivoting keeps that the described pass loses, after a colon.
std::string gainText(const PivotingGain &gain) {
    std::string text = "с выбором главного элемента верных цифр больше на " + std::to_string(kNotableGain) +
                       " и более у " + std::to_string(gain.gaining) + " из " + countOf(gain.measured, kUnknownsOf);
    // methodLosesDigits can hold through the share of gaining unknowns alone; this clause is added
    // only when the minimum itself rises enough, as from 3 to 8 but not from 3 to 4.
    if (gain.fewestPivoting - gain.fewestDescribed >= kNotableGain)
        text += "; наименьшее число верных цифр — " + std::to_string(gain.fewestPivoting) + " вместо " +
                std::to_string(gain.fewestDescribed);
    return text;
}

} // namespace

// Doubling avoids a rounded half: 2 gaining of 3 gives 4 >= 3, 1 of 3 gives 2 < 3. Without the
// test of measured, an empty comparison would pass as 0 >= 0.
bool methodLosesDigits(const PivotingGain &gain) {
    return gain.measured > 0 &&
           (2 * gain.gaining >= gain.measured || gain.fewestPivoting - gain.fewestDescribed >= kNotableGain);
}

std::string lossExplanation(const Accuracy &accuracy, char separator) {
    if (!accuracy.predictedLoss || !accuracy.measuredLoss) return {};
    // No more than the printed digits can be lost, whatever κ says.
    const int predicted = std::min(*accuracy.predictedLoss, kPrintedDigits);
    const int measured = *accuracy.measuredLoss;
    // The spread is inclusive: with 3 predicted, a measured loss of 5 still goes to the matrix,
    // and 6 enters this branch.
    if (measured > predicted + kExplainedSpread) {
        // Either factor may be missing after a failed pass; the blame then falls to the method
        // below. With grown 5000, a pivoted growth of 600 gives 6000 >= 5000 and blames the
        // elimination itself, while 400 gives 4000 and does not.
        const std::optional<double> &grown = accuracy.described.factor;
        const std::optional<double> &pivoted = accuracy.pivoting.factor;
        // Growth the pivots do not hold back (within a factor of 10) is the
        // elimination's own, whatever the choice of rows.
        if (grown && pivoted && *grown > kNotableGrowth && *pivoted * 10 >= *grown)
            return "Потеряно больше цифр, чем объясняет обусловленность: дело не в матрице, а в росте элементов при "
                   "исключении (в " +
                   timesText(significantText(*grown, separator), separator) +
                   "), которого и выбор главного элемента не уменьшает.";
        std::string growth;
        if (grown) growth = " (элементы выросли в " + timesText(significantText(*grown, separator), separator) + ")";
        return "Потеряно больше цифр, чем объясняет обусловленность: дело не в матрице, а в методе без перестановки "
               "строк" +
               growth + ".";
    }
    // Within or below what κ predicts the matrix explains the loss, unless
    // pivoting keeps digits the described pass loses: then the method shares it.
    const bool methodToo = accuracy.gain && methodLosesDigits(*accuracy.gain);
    // Starts with a comma or is the bare full stop, so a sentence that appends it ends properly
    // either way.
    const std::string share =
        methodToo ? ", но часть потерь — от метода без перестановки строк: " + gainText(*accuracy.gain) + "." : ".";
    // With 10 predicted, 7 lost is fewer than 8 and lands here; 8 lost goes on to the cases below,
    // which look at predicted alone.
    if (measured < predicted - kExplainedSpread)
        return methodToo ? "Потеряно меньше цифр, чем допускает обусловленность" + share
                         : "Потеряно меньше цифр, чем допускает обусловленность: число обусловленности предсказывает "
                           "худший случай.";
    if (predicted >= kPrintedDigits)
        return "Матрица так плохо обусловлена, что при любом методе могут быть потеряны все цифры" + share;
    if (predicted > kExplainedSpread)
        return "Матрица плохо обусловлена: около " + countOf(predicted, kDigitsAbout) + " теряется при любом методе" +
               (methodToo ? share : ", дело не в методе.");
    return methodToo ? "Матрица обусловлена хорошо" + share
                     : "Матрица обусловлена хорошо: цифр потеряно не больше, чем она допускает.";
}

namespace {

// Compares the two passes' correct digits, unknown by unknown.
std::optional<PivotingGain> gainOf(const std::vector<UnknownReport> &described,
                                   const std::vector<UnknownReport> &pivoting) {
    PivotingGain gain;
    // Both minima start from the full count, so the first measured pair can only lower them.
    gain.fewestDescribed = gain.fewestPivoting = kPrintedDigits;
    for (std::size_t i = 0; i < described.size() && i < pivoting.size(); ++i) {
        // An unknown missing from either pass is left out of both minima, which keeps them
        // comparable. Digits 3 and 9 against 8 and 10 give 2 measured, 1 gaining, and minima 3 and
        // 8.
        if (!described[i].digits || !pivoting[i].digits) continue;
        ++gain.measured;
        if (*pivoting[i].digits - *described[i].digits >= kNotableGain) ++gain.gaining;
        gain.fewestDescribed = std::min(gain.fewestDescribed, *described[i].digits);
        gain.fewestPivoting = std::min(gain.fewestPivoting, *pivoting[i].digits);
    }
    // Otherwise the starting minima would look like measured ones.
    if (gain.measured == 0) return std::nullopt;
    return gain;
}

} // namespace

Accuracy measureAccuracy(const SystemTexts &system, const Analysis &analysis, const ProgramResult &program,
                         const Report &described, char separator, const Control &control) {
    Accuracy accuracy;
    const std::int32_t n = system.n;
    auto read = std::make_unique<Matrix>();
    try {
        loadSystem(*read, n, system.cells);
    } catch (const Exception &failure) {
        accuracy.readFailure = messageWithFullStop(failure.message());
        return accuracy;
    }
    // The checks stand outside the try blocks, so a cancel reaches the caller instead of being
    // recorded as a failure of the pass.
    control.check();
    accuracy.condition = estimateCondition(*read, n);
    accuracy.predictedLoss = lostDigits(accuracy.condition);

    // Other provenances, or a system without a unique solution, leave measuredLoss empty, and with
    // it gain and explanation.
    const bool trusted = program.provenance == Provenance::Fresh || program.provenance == Provenance::BackFailed;
    if (trusted && analysis.solutions == Solutions::Unique) {
        std::optional<int> fewest;
        for (const UnknownReport &unknown : described.unknowns)
            if (unknown.digits) fewest = std::min(fewest.value_or(kPrintedDigits), *unknown.digits);
        // The worst unknown sets the loss: digits 12, 4 and 9 give kPrintedDigits - 4.
        if (fewest) accuracy.measuredLoss = kPrintedDigits - *fewest;
    }

    control.check();
    // Must come before pivotSolve, which works on read itself and leaves there what solutionLines
    // prints.
    accuracy.described = describedGrowth(*read, n);

    control.check();
    GrowthMeter meter(*read);
    try {
        pivotSolve(*read, n, meter);
        accuracy.pivoting.factor = meter.growth();
    } catch (const Exception &failure) {
        accuracy.pivoting.failure = messageWithFullStop(failure.message());
    }
    if (accuracy.pivoting.failure.empty()) {
        // The pivoting solution is dressed as a fresh program result so that compare measures it
        // by the same rules as the program's unknowns.
        ProgramResult pivoted;
        pivoted.provenance = Provenance::Fresh;
        pivoted.forwardN = n;
        pivoted.separator = decimalSeparator();
        pivoted.printed.resize(std::size_t(n));
        // solutionLines writes "x<i>=<value>", x_n first.
        for (const std::string &line : solutionLines(*read, n)) {
            // For "x12=0.5" equals is 3, the index text is "12" and the value goes to slot 11,
            // which turns the reversed lines into x_1 first.
            const std::size_t equals = line.find('=');
            const int index = std::stoi(line.substr(1, equals - 1));
            pivoted.printed[std::size_t(index - 1)] = line.substr(equals + 1);
        }
        accuracy.pivotUnknowns = compare(analysis, pivoted, separator, control).unknowns;
    }
    // After a failed pivoting pass pivotUnknowns is empty, so gainOf measures nothing and returns
    // no gain.
    if (accuracy.measuredLoss) accuracy.gain = gainOf(described.unknowns, accuracy.pivotUnknowns);
    accuracy.explanation = lossExplanation(accuracy, separator);
    return accuracy;
}

std::string conditionLine(const Accuracy &accuracy, char separator) {
    if (!accuracy.readFailure.empty()) return "Число обусловленности не оценено: " + accuracy.readFailure;
    return conditionText(accuracy.condition, separator);
}

std::string lossLine(const Accuracy &accuracy, std::string_view between) {
    // Without a prediction, as for a singular matrix, the measured loss is not shown either.
    if (!accuracy.readFailure.empty() || !accuracy.predictedLoss) return {};
    std::string line = lostDigitsText(accuracy.condition);
    if (accuracy.measuredLoss) {
        line += between;
        line += "потеряно: " + std::to_string(*accuracy.measuredLoss);
    }
    return line;
}

namespace {

std::string growthLine(const char *lead, const Growth &growth, const Accuracy &accuracy, char separator) {
    // After a failed reading growth was never filled, and the last line would wrongly report a
    // zero matrix.
    if (!accuracy.readFailure.empty()) return {};
    std::string line = std::string("Рост элементов ") + lead + ": ";
    if (growth.factor) return line + significantText(*growth.factor, separator);
    if (!growth.failure.empty()) return line + "не измерен: " + growth.failure;
    return line + "не измерен: все элементы нулевые";
}

} // namespace

std::string describedGrowthLine(const Accuracy &accuracy, char separator) {
    return growthLine("без перестановки строк", accuracy.described, accuracy, separator);
}

std::string pivotingGrowthLine(const Accuracy &accuracy, char separator) {
    // A failed pivoting pass has its message in place of its unknowns.
    if (!accuracy.pivoting.failure.empty()) return {};
    return growthLine("с выбором главного элемента", accuracy.pivoting, accuracy, separator);
}

std::string accuracyLines(const Accuracy &accuracy, char separator) {
    std::string out;
    const auto line = [&out](const std::string &text) {
        // Texts that say nothing are skipped, so they leave no blank lines.
        if (!text.empty()) out += text + '\n';
    };
    line(conditionLine(accuracy, separator));
    line(lossLine(accuracy, "\t"));
    line(accuracy.explanation);
    line(describedGrowthLine(accuracy, separator));
    if (!accuracy.readFailure.empty()) return out;
    line(kPivotingHeading);
    // The message stands alone under the heading, since the unknowns and the growth line are then
    // empty.
    if (!accuracy.pivoting.failure.empty()) line(accuracy.pivoting.failure);
    for (const UnknownReport &unknown : accuracy.pivotUnknowns) line(unknownLine(unknown, unknown.printed.value_or("")));
    line(pivotingGrowthLine(accuracy, separator));
    return out;
}

} // namespace gauss::exact
