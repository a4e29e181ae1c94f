#include "exact/estimate.h"

#include "numbers/numerals.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace gauss::exact {

namespace {

// «число из 185 цифр»
std::string integerOf(std::int64_t digits) { return "число из " + countOf(digits, {"цифры", "цифр", "цифр"}); }

// «больше предела в 3 раза»
std::string timesTheLimit(double work) {
    const double ratio = std::ceil(work / kMaxWork);
    // An estimate past the double range is inf (or NaN from inf − inf): no exponent to convert.
    if (!std::isfinite(ratio)) return "больше предела более чем в 10^308 раз";
    if (!(ratio < 1e15)) return "больше предела в 10^" + std::to_string(int(std::log10(ratio))) + " раз";
    return "больше предела в " + countOf(std::int64_t(ratio), {"раз", "раза", "раз"});
}

constexpr double kBitsPerDigit = 3.3219280948873623;

// Characters of a fraction the solve of SolveCost makes, at most: numerator
// and denominator within 2·N·D, 61 bits a step.
double fractionChars(const SolveCost &cost) { return cost.steps * 61 / kBitsPerDigit + 2; }

// Units a character of text costs to make, measured: about 4 ns at 5000-digit
// fractions, 6 ns at 15000.
constexpr double kTextWork = 2;

} // namespace

std::string tooLargeReason(const WorkEstimate &estimate) {
    return integerOf(estimate.digits) +
           " после приведения строки к целым; точная проверка такой системы шла бы слишком долго: оценка работы " +
           timesTheLimit(estimate.work);
}

std::string tooLargeReason(const WorkEstimate &largest, std::int32_t n, const Survey &survey,
                           const FullEstimate &full) {
    std::string what = integerOf(largest.digits) + " после приведения строки к целым, а ";
    if (survey.rankA < n) what += "ранг матрицы " + std::to_string(survey.rankA) + " из " + std::to_string(n);
    else
        what += "метод без перестановки строк останавливается на нулевом элементе в строке " +
                std::to_string(survey.zeroPivotRow);
    return what + "; точная проверка такой системы шла бы слишком долго: оценка работы " + timesTheLimit(full.work);
}

Profile profileOf(std::int32_t n, const std::vector<Decimal> &decimals, const std::vector<std::int64_t> *extra) {
    Profile out;
    const std::size_t width = std::size_t(n) + 1;
    for (std::int32_t r = 0; r < n; ++r) {
        std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
        for (std::size_t c = 0; c < width; ++c) {
            const Decimal &d = decimals[std::size_t(r) * width + c];
            if (!d.digits.empty()) lowest = std::min(lowest, d.power);
        }
        double rowBits = 0;
        for (std::size_t c = 0; c < width; ++c) {
            const Decimal &d = decimals[std::size_t(r) * width + c];
            if (d.digits.empty()) continue;
            // The integer this cell becomes: its digits, then the zeros its row's scale adds.
            const std::int64_t digits = std::int64_t(d.digits.size()) + (d.power - lowest) +
                                        (extra ? (*extra)[std::size_t(r) * width + c] : 0);
            if (digits > out.largest.digits) out.largest = {0, r + 1, int(c + 1), digits};
            const double bits = double(digits) * kBitsPerDigit;
            if (c + 1 < width) rowBits = std::max(rowBits, bits);
            else out.largestB = std::max(out.largestB, bits);
        }
        out.largestA = std::max(out.largestA, rowBits);
        out.rowBits.push_back(rowBits);
    }
    std::sort(out.rowBits.begin(), out.rowBits.end(), std::greater<>());
    return out;
}

SolveCost solveCost(const Profile &profile, double order, double columns, double rhsBits) {
    SolveCost out;
    if (order < 1 || columns < 1) return out;
    const double halfLog = 0.5 * std::log2(order);
    double hadamard = 0;
    for (std::size_t i = 0; i < std::size_t(order) && i < profile.rowBits.size(); ++i)
        hadamard += profile.rowBits[i] + halfLog;
    out.steps = (2 * hadamard + rhsBits + halfLog + 2) / 61 + 1;
    const double words = std::ceil((profile.largestA + 1) / 64);
    out.work = out.steps * order * order * ((words + 24) + (columns - 1) * (words + 3) / 2) +
               order * (columns - 1) * 5 * std::pow(out.steps, 1.5);
    return out;
}

WorkEstimate estimateWork(std::int32_t n, const std::vector<Decimal> &decimals) {
    if (n <= 0) return {};
    const Profile profile = profileOf(n, decimals);
    WorkEstimate out = profile.largest;
    out.work = solveCost(profile, n, 1, profile.largestB).work;
    return out;
}

FullEstimate fullEstimate(const Profile &profile, std::int32_t n, const Survey &survey) {
    FullEstimate out;
    const double r = double(survey.rankA), rest = double(n) - r, rhs = std::max(profile.largestA, profile.largestB);
    // The zero pivot of row k, shown exactly: a solve of order k - 1.
    if (survey.zeroPivotRow > 1) out.work += solveCost(profile, survey.zeroPivotRow - 1, 1, profile.largestA).work;
    if (survey.rankA >= n) {
        const SolveCost unique = solveCost(profile, n, 1, profile.largestB);
        out.resultChars = double(n) * fractionChars(unique);
        out.work += unique.work + kTextWork * out.resultChars;
        return out;
    }
    // The rows outside a basis as its combinations: a solve with a column per
    // such row, then each combination checked on every column of [A | b].
    const SolveCost made = solveCost(profile, r, rest, profile.largestA);
    const double words = std::ceil((profile.largestA + 1) / 64);
    out.work += made.work + rest * double(n + 1) * r * (made.steps * words / 8 + 1);
    if (survey.rankAb > survey.rankA) {
        // The contradiction: a solution of the rows above it and a combination of them.
        out.work += 2 * solveCost(profile, r, 1, rhs).work;
        out.resultChars = 0;
        return out;
    }
    // The general solution: a column per parameter and one for b, every
    // fraction turned into text.
    const SolveCost general = solveCost(profile, r, rest + 1, rhs);
    out.resultChars = r * (rest + 1) * fractionChars(general);
    out.work += general.work + kTextWork * out.resultChars;
    return out;
}

FullEstimate estimateFullWork(std::int32_t n, const std::vector<Decimal> &decimals, const Survey &survey) {
    if (n <= 0) return {};
    return fullEstimate(profileOf(n, decimals), n, survey);
}

} // namespace gauss::exact
