#include "exact/report.h"

#include "exact/decimal.h"

#include <cstdint>

namespace gauss::exact {

namespace {

// |q| truncated to 16 significant digits: |q| = 0.t × 10^exponent, t of 16
// digits; enough to round to any count up to 15, since a half-up rounding
// to k digits looks at digit k + 1 alone.
struct Leading {
    bool zero = true;
    bool negative = false;
    std::uint64_t digits = 0;
    std::int64_t exponent = 0;
};

Leading leadingDigits(const Rational &q) {
    Leading out;
    if (fmpq_is_zero(q.get())) return out;
    out.zero = false;
    out.negative = fmpq_sgn(q.get()) < 0;
    Integer a, b, power, t;
    fmpz_abs(a.get(), fmpq_numref(q.get()));
    fmpz_set(b.get(), fmpq_denref(q.get()));
    const std::int64_t e = decimalExponent(a.get(), b.get());
    const std::int64_t shift = 16 - e;
    tenToThe(power.get(), ulong(shift >= 0 ? shift : -shift));
    if (shift >= 0) fmpz_mul(a.get(), a.get(), power.get());
    else fmpz_mul(b.get(), b.get(), power.get());
    fmpz_fdiv_q(t.get(), a.get(), b.get());
    out.digits = fmpz_get_ui(t.get());
    out.exponent = e;
    return out;
}

struct RoundedK {
    bool negative;
    std::uint64_t mantissa;
    std::int64_t exponent;
    bool operator==(const RoundedK &) const = default;
};

RoundedK roundTo(const Leading &v, int k) {
    if (v.zero) return {false, 0, 0};
    std::uint64_t scale = 1;
    for (int i = k; i < 16; ++i) scale *= 10;
    std::uint64_t m = v.digits / scale;
    const std::uint64_t next = (v.digits / (scale / 10)) % 10;
    if (next >= 5) ++m;
    std::int64_t e = v.exponent;
    std::uint64_t limit = 1;
    for (int i = 0; i < k; ++i) limit *= 10;
    if (m == limit) {
        m /= 10;
        ++e;
    }
    return {v.negative, m, e};
}

int correctDigits(const Leading &printed, const Leading &exact) {
    for (int k = kPrintedDigits; k >= 1; --k)
        if (roundTo(printed, k) == roundTo(exact, k)) return k;
    return 0;
}

std::string digitsPhrase(int index, int digits) {
    const std::string x = "x" + std::to_string(index) + ": ";
    const std::string of = " из " + std::to_string(kPrintedDigits) + " значащих цифр";
    if (digits == 0) return x + "ни одна" + of + " не верна";
    if (digits == 1) return x + "верна 1" + of;
    return x + "верны " + std::to_string(digits) + of;
}

std::string provenanceNote(const ProgramResult &program, bool anyPrinted) {
    switch (program.provenance) {
    case Provenance::Fresh:
    case Provenance::NoBackPass:
        return {};
    case Provenance::ForwardFailed:
        return anyPrinted ? "Обратный ход работал с матрицей прямого хода, завершившегося ошибкой: выведенные числа не "
                            "решение системы"
                          : std::string();
    case Provenance::BackFailed:
        return "Обратный ход завершился ошибкой: выведены не все неизвестные";
    case Provenance::NoForwardPass:
        return "Обратный ход выполнен без прямого хода: выведенные числа не решение системы";
    case Provenance::ForwardUnfinished:
        return "Обратный ход выполнен до конца прямого хода: выведенные числа не решение системы";
    case Provenance::OtherSize:
        return "Обратный ход работал с матрицей прямого хода для " + std::to_string(program.forwardN) +
               " неизвестных: выведенные числа не решение этой системы";
    case Provenance::MatrChanged:
        return "Система изменена после прямого хода (ячейки, размер или разделитель): выведенные числа относятся к прежней системе";
    }
    return {};
}

std::string swapsPhrase(const std::vector<std::pair<int, int>> &swaps) {
    std::string text = "переставьте уравнения ";
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        if (i) text += ", затем ";
        text += std::to_string(swaps[i].first) + " и " + std::to_string(swaps[i].second);
    }
    return text;
}

void append(std::string &verdict, const std::string &sentence) {
    if (sentence.empty()) return;
    if (!verdict.empty()) verdict += ". ";
    verdict += sentence;
}

} // namespace

int correctDigits(const Rational &printed, const Rational &exact) {
    return correctDigits(leadingDigits(printed), leadingDigits(exact));
}

std::string systemSentence(const Analysis &analysis) {
    if (analysis.n == 0) return "Уравнений нет: проверять нечего";
    const std::string stop = analysis.zeroPivotRow != 0
                                 ? "метод без перестановки строк останавливается на нулевом элементе в строке " +
                                       std::to_string(analysis.zeroPivotRow)
                                 : std::string();
    const std::string ranks = " (ранг матрицы " + std::to_string(analysis.rankA) + ", расширенной матрицы " +
                              std::to_string(analysis.rankAb) + ")";
    switch (analysis.solutions) {
    case Solutions::None:
        return "Система вырождена: решений нет" + ranks + (stop.empty() ? "" : "; " + stop);
    case Solutions::Infinite:
        return "Система вырождена: решений бесконечно много" + ranks + (stop.empty() ? "" : "; " + stop);
    case Solutions::Unique:
        if (stop.empty()) return "Решение единственное";
        return "Решение единственное, но " + stop + "; " + swapsPhrase(analysis.swaps);
    }
    return {};
}

Report compare(const Analysis &analysis, const ProgramResult &program, char separator, const Control &control) {
    Report report;
    const std::int32_t n = analysis.n;
    const bool unique = n > 0 && analysis.solutions == Solutions::Unique;
    const bool sameSize = std::int32_t(program.printed.size()) == n;
    bool anyPrinted = false, allPrinted = sameSize && n > 0;
    for (const auto &text : program.printed) {
        anyPrinted = anyPrinted || text.has_value();
        allPrinted = allPrinted && text.has_value();
    }

    std::vector<std::optional<Rational>> printedValues(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        control.check();
        UnknownReport unknown;
        unknown.index = i + 1;
        if (unique) {
            unknown.exact = analysis.x[std::size_t(i)].text();
            unknown.approximate = formatSignificant(analysis.x[std::size_t(i)], 20, separator);
        }
        if (sameSize && program.printed[std::size_t(i)]) {
            unknown.printed = program.printed[std::size_t(i)];
            if (const auto decimal = readDecimal(*unknown.printed, program.separator)) {
                Rational value = valueOf(*decimal);
                if (unique) {
                    const Rational &exact = analysis.x[std::size_t(i)];
                    unknown.digits = correctDigits(value, exact);
                    Rational difference;
                    fmpq_sub(difference.get(), value.get(), exact.get());
                    fmpq_abs(difference.get(), difference.get());
                    unknown.absoluteError = formatSignificant(difference, 3, separator);
                }
                printedValues[std::size_t(i)] = std::move(value);
            } else {
                allPrinted = false;
            }
        }
        report.unknowns.push_back(std::move(unknown));
    }

    if (allPrinted) {
        // b - A·x for the printed x, exactly; its largest magnitude.
        Rational largest, sum, term;
        for (std::int32_t r = 0; r < n; ++r) {
            control.check();
            fmpq_set(sum.get(), analysis.cell(r, n).get());
            for (std::int32_t c = 0; c < n; ++c)
                fmpq_submul(sum.get(), analysis.cell(r, c).get(), printedValues[std::size_t(c)]->get());
            fmpq_abs(sum.get(), sum.get());
            if (fmpq_cmp(sum.get(), largest.get()) > 0) fmpq_set(largest.get(), sum.get());
        }
        report.residual = formatSignificant(largest, 3, separator);
    }

    std::string verdict;
    append(verdict, provenanceNote(program, anyPrinted));
    const bool trusted = program.provenance == Provenance::Fresh || program.provenance == Provenance::BackFailed;
    if (unique && analysis.zeroPivotRow == 0 && trusted && anyPrinted) {
        std::string digits;
        int listed = 0, more = 0;
        for (const UnknownReport &unknown : report.unknowns) {
            if (!unknown.digits || *unknown.digits == kPrintedDigits) continue;
            if (listed == 5) {
                ++more;
                continue;
            }
            if (listed++) digits += "; ";
            digits += digitsPhrase(unknown.index, *unknown.digits);
        }
        if (more) digits += "; и ещё у " + std::to_string(more) + " неизвестных не все цифры верны";
        if (digits.empty()) digits = allPrinted ? "Все 15 значащих цифр верны" : "Все 15 значащих цифр выведенных неизвестных верны";
        append(verdict, digits);
    } else if (unique && analysis.zeroPivotRow == 0 && program.provenance == Provenance::ForwardFailed && !anyPrinted) {
        append(verdict, "Решение единственное, но прямой ход завершился ошибкой: точный метод без перестановки строк "
                        "нулевых элементов не встречает, программу остановило округление или переполнение");
    } else {
        append(verdict, systemSentence(analysis));
    }
    report.verdict = verdict;
    return report;
}

} // namespace gauss::exact
