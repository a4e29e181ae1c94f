// The exact analysis: the cells read as the pass reads them, brought to
// integers, then each question answered by its own algorithm (one a file
// beside this one): the first zero pivot, the ranks, and the unique
// solution, the general one or the contradiction.
#include "exact/analysis.h"

#include "exact/basis.h"
#include "exact/contradiction.h"
#include "exact/decimal.h"
#include "exact/general.h"
#include "exact/lifting.h"
#include "exact/prime.h"
#include "exact/zeropivot.h"
#include "lab/text.h"
#include "numbers/numerals.h"
#include "numbers/numtext.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace gauss::exact {

namespace {

// Reads one cell as the pass would, through TextToReal, whose separator is
// the process's: the text goes in with its own separator swapped for that
// one, which asks TextToReal exactly what it would answer under ours.
Decimal readCell(const std::string &text, char separator) {
    const std::optional<Decimal> decimal = readDecimal(text, separator);
    if (!decimal) throwConvertError(text, "floating point value");
    const char current = decimalSeparator();
    try {
        if (current == separator) {
            (void)TextToReal(text);
        } else {
            std::string asked = text;
            std::replace(asked.begin(), asked.end(), separator, current);
            // Our separator appears at most once; theirs, not at all in a valid text.
            if (std::count(text.begin(), text.end(), current) != 0) throwConvertError(text, "floating point value");
            (void)TextToReal(asked);
        }
    } catch (const EConvertError &) {
        throwConvertError(text, "floating point value");
    }
    return *decimal;
}

std::string_view withoutLeadingZeros(std::string_view digits) {
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

// Reads one cell as the lab's other arithmetics do: a decimal by the same
// syntax, whatever its size, or a fraction p/q, whose denominator (digits
// without leading zeros) goes apart; a decimal leaves it empty.
Decimal readLabCell(const std::string &text, char separator, std::string &denominator) {
    denominator.clear();
    if (std::optional<Decimal> decimal = readDecimal(text, separator)) return std::move(*decimal);
    lab::FractionSyntax fraction;
    if (!lab::parseFractionSyntax(text, fraction)) throwConvertError(text, "floating point value");
    const std::string_view q = withoutLeadingZeros(fraction.denominator);
    if (q.empty()) throwConvertError(text, "floating point value");
    Decimal out;
    out.negative = fraction.negative;
    out.typedDigits = fraction.numerator.size() + fraction.denominator.size();
    std::string_view p = withoutLeadingZeros(fraction.numerator);
    while (!p.empty() && p.back() == '0') {
        p.remove_suffix(1);
        ++out.power;
    }
    out.digits = p;
    if (p.empty()) out.power = 0;
    else denominator = q;
    return out;
}

} // namespace

void releaseThreadCaches() { flint_cleanup(); }

Refused::Refused(int row, int col, std::string reason)
    : Exception("В ячейке (строка " + std::to_string(row) + ", столбец " + std::to_string(col) + ") " + reason),
      row_(row), col_(col), reason_(std::move(reason)) {}

std::string tooManyDigitsReason(std::size_t digits) {
    // «5001 цифра, … не больше 5000 цифр».
    return countOf(static_cast<long long>(digits), {"цифра", "цифры", "цифр"}) +
           ", а точная проверка читает не больше " + countOf(kMaxDigits, {"цифры", "цифр", "цифр"}) + " в числе";
}

Analysis analyse(const SystemTexts &system, const Control &control, const Budget &budget, CellSyntax syntax) {
    Analysis out;
    const std::int32_t n = std::max<std::int32_t>(system.n, 0);
    out.n = n;
    if (n == 0) return out;
    const std::size_t width = std::size_t(n) + 1;

    // Reading, in the pass's order: the first text that does not convert
    // gives the pass's own failure, before any refusal of ours.
    std::vector<Decimal> decimals(std::size_t(n) * width);
    // With fractions: each cell's denominator (empty for 1), and the digits
    // its integer may gain from the others' denominators in its row.
    const bool fractions = syntax == CellSyntax::Fractions;
    std::vector<std::string> denominators(fractions ? decimals.size() : 0);
    std::optional<Refused> refusal;
    for (std::int32_t r = 0; r < n; ++r) {
        control.progress(int(100 * std::int64_t(r) / n));
        for (std::size_t c = 0; c < width; ++c) {
            Decimal decimal = fractions ? readLabCell(system.cell(r, int(c)), system.separator,
                                                      denominators[std::size_t(r) * width + c])
                                        : readCell(system.cell(r, int(c)), system.separator);
            if (decimal.typedDigits > kMaxDigits) {
                if (!refusal) refusal.emplace(r + 1, int(c + 1), tooManyDigitsReason(decimal.typedDigits));
                continue;
            }
            decimals[std::size_t(r) * width + c] = std::move(decimal);
        }
    }
    if (refusal) throw *refusal;
    std::vector<std::int64_t> extra;
    if (fractions) {
        // The row's common denominator divides the product of its cells'
        // denominators: a cell's integer gains at most the others' digits.
        extra.assign(decimals.size(), 0);
        for (std::int32_t r = 0; r < n; ++r) {
            std::int64_t all = 0;
            for (std::size_t c = 0; c < width; ++c) all += std::int64_t(denominators[std::size_t(r) * width + c].size());
            if (all == 0) continue;
            out.fractions = true;
            for (std::size_t c = 0; c < width; ++c)
                extra[std::size_t(r) * width + c] = all - std::int64_t(denominators[std::size_t(r) * width + c].size()) + 1;
        }
    }
    // Before any integer is made: a refused system costs no more than its reading.
    const Profile profile = profileOf(n, decimals, out.fractions ? &extra : nullptr);
    WorkEstimate estimate = profile.largest;
    estimate.work = solveCost(profile, n, 1, profile.largestB).work;
    const auto overBudget = [&budget](double work) {
        if (work <= budget.work) return false;
        if (budget.work < kMaxWork) throw OverBudget();
        return true;
    };
    if (overBudget(estimate.work)) throw Refused(estimate.row, estimate.col, tooLargeReason(estimate));

    // Each row times the power of ten that makes its smallest term whole:
    // integers, with the same solutions, ranks and zero pivots.
    out.cells.resize(decimals.size());
    IntegerMatrix augmented(n, slong(width));
    Integer scale, common, denominator;
    for (std::int32_t r = 0; r < n; ++r) {
        std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
        for (std::size_t c = 0; c < width; ++c) {
            const Decimal &d = decimals[std::size_t(r) * width + c];
            if (!d.digits.empty()) lowest = std::min(lowest, d.power);
        }
        // Fractions: the row times its denominators' least common multiple too.
        bool anyFraction = false;
        if (out.fractions) {
            fmpz_one(common.get());
            for (std::size_t c = 0; c < width; ++c) {
                const std::string &q = denominators[std::size_t(r) * width + c];
                if (q.empty()) continue;
                anyFraction = true;
                fmpz_set_str(denominator.get(), q.c_str(), 10);
                fmpz_lcm(common.get(), common.get(), denominator.get());
            }
        }
        for (std::size_t c = 0; c < width; ++c) {
            const Decimal &d = decimals[std::size_t(r) * width + c];
            Rational &value = out.cells[std::size_t(r) * width + c];
            value = valueOf(d);
            if (d.digits.empty()) continue;
            fmpz *entry = augmented.at(r, slong(c));
            fmpz_set_str(entry, d.digits.c_str(), 10);
            tenToThe(scale.get(), ulong(d.power - lowest));
            fmpz_mul(entry, entry, scale.get());
            if (d.negative) fmpz_neg(entry, entry);
            if (!anyFraction) continue;
            const std::string &q = denominators[std::size_t(r) * width + c];
            if (q.empty()) {
                fmpz_mul(entry, entry, common.get());
            } else {
                fmpz_set_str(denominator.get(), q.c_str(), 10);
                fmpq_div_fmpz(value.get(), value.get(), denominator.get());
                fmpz_divexact(scale.get(), common.get(), denominator.get());
                fmpz_mul(entry, entry, scale.get());
            }
        }
    }
    denominators.clear();
    denominators.shrink_to_fit();
    decimals.clear();
    decimals.shrink_to_fit();
    control.progress(100);

    const IntegerMatrixWindow aWindow(augmented.get(), 0, 0, n, n), bWindow(augmented.get(), 0, n, n, 1);
    const fmpz_mat_struct *a = aWindow.get(), *b = bWindow.get();

    // The first zero pivot without row exchange. A pivot that is not zero
    // modulo p is not zero; one that is, is checked exactly, and a prime that
    // divides a minor by chance is replaced by another.
    bool surveyed = false;
    for (;;) {
        const mp_limb_t p = randomPrime();
        ModMatrix reduced(n, n, p);
        fmpz_mat_get_nmod_mat(reduced.get(), a);
        const int k = firstZeroPivotModP(reduced.get(), control);
        if (k == 0) break;
        if (!surveyed) {
            // All that follows a zero pivot, estimated from the ranks modulo
            // another prime (the exact ones are never smaller, almost always
            // the same) before any of it starts.
            surveyed = true;
            const mp_limb_t q = randomPrime();
            ModMatrix aModQ(n, n, q), augmentedModQ(n, slong(width), q);
            fmpz_mat_get_nmod_mat(aModQ.get(), a);
            control.check();
            fmpz_mat_get_nmod_mat(augmentedModQ.get(), augmented.get());
            const Survey survey{k, long(nmod_mat_rank(aModQ.get())), long(nmod_mat_rank(augmentedModQ.get()))};
            control.check();
            const FullEstimate full = fullEstimate(profile, n, survey);
            if (overBudget(full.work))
                throw Refused(estimate.row, estimate.col, tooLargeReason(estimate, n, survey, full));
        }
        if (pivotIsZero(a, k, control, 100, 200)) {
            out.zeroPivotRow = k;
            break;
        }
    }
    control.progress(200);

    // Exact ranks. Modulo p the rank can only be smaller; the rows outside a
    // basis found modulo p are then shown to be combinations of it, exactly,
    // or the next prime is tried.
    out.rankA = out.rankAb = n;
    if (out.zeroPivotRow != 0) {
        std::vector<slong> rows, cols;
        for (;;) {
            const mp_limb_t q = randomPrime();
            basisModP(a, q, rows, cols, control);
            if (slong(rows.size()) == n) break;
            const Combination made = combinations(augmented.get(), n, rows, cols, control, 200, 600);
            if (!made.allOfA) continue;
            out.rankA = long(rows.size());
            out.rankAb = out.rankA + (made.allOfB ? 0 : 1);
            break;
        }
    }
    const int solved = out.zeroPivotRow != 0 ? 600 : 200; // where the bar stands now
    control.progress(solved);

    if (out.rankA < n) {
        out.solutions = out.rankAb > out.rankA ? Solutions::None : Solutions::Infinite;
        if (out.solutions == Solutions::Infinite) {
            GeneralSolution general;
            generalSolution(augmented.get(), n, out.rankA, control, general);
            out.parameters = std::move(general.parameters);
            out.general = std::move(general.general);
        } else {
            out.contradiction = firstContradiction(augmented.get(), control);
        }
        control.progress(1000);
        return out;
    }

    RationalMatrix x(n, 1);
    solveNonsingular(x.get(), a, b, control, solved, 980);
    out.x.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) fmpq_swap(out.x[std::size_t(i)].get(), x.at(i, 0));

    if (out.zeroPivotRow != 0) {
        // Exchanges found modulo a prime where A is not singular: every pivot
        // they leave is non-zero modulo p, hence non-zero.
        for (;;) {
            const mp_limb_t p = randomPrime();
            ModMatrix reduced(n, n, p);
            fmpz_mat_get_nmod_mat(reduced.get(), a);
            if (exchangesModP(reduced.get(), out.swaps, control)) break;
        }
    }
    control.progress(1000);
    return out;
}

} // namespace gauss::exact
