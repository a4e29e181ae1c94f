/*
 * Measures the printed unknowns against the exact solution and words the outcome in Russian.
 * compare drives the work: it reads and measures each printed text through measurePrinted, forms
 * the residual from the values read, and builds the verdict from the provenance note followed by
 * digit phrases or a sentence on the system. Arithmetic stays in exact rationals; rounding enters
 * when leading digits are compared or a number is formatted. The functions share no mutable state,
 * and helpers return an empty string when there is nothing to say.
 */
#include "exact/report.h"

#include "exact/decimal.h"
#include "numbers/concat.h"
#include "numbers/numerals.h"
#include "numbers/numlayout.h"

#include <cstdint>

namespace gauss::exact {

namespace {

// The digits kept to round to any count up to kPrintedDigits: a half-up
// rounding to k digits looks at digit k + 1 alone.
constexpr int kLeading = kPrintedDigits + 1;

// v, cut to `kept` digits, rounded to k.
Leading roundTo(Leading v, int k, int kept = kLeading) {
    // Zero has no leading digit to round, so it passes through unchanged and equals no non-zero
    // value at any k.
    if (v.digits == 0) return v;
    const RoundedDigits<unsigned __int128> r = roundDigits<unsigned __int128>(v.digits, kept, k);
    v.digits = r.digits;
    // Rounding 9,99 to two digits gives 10: the carry moves into the exponent, so the result
    // compares equal to a number that began as 10.
    v.exponent += r.carried;
    return v;
}

// Both arguments must have been cut to most + 1 digits, the count handed to roundTo as kept.
int correctDigits(const Leading &printed, const Leading &exact, int most = kPrintedDigits) {
    // The search runs downwards because agreement is not monotone in k. 0,1449 and 0,1451 both
    // round to 0,145 at three digits but to 0,14 and 0,15 at two, so counting up and stopping at
    // the first mismatch would give 1 instead of 3.
    for (int k = most; k >= 1; --k)
        if (roundTo(printed, k, most + 1) == roundTo(exact, k, most + 1)) return k;
    return 0;
}

// «1 из 15 значащих цифр», «из 21 значащей цифры»: genitive after «из».
constexpr NounForms kSignificantOf{"значащей цифры", "значащих цифр", "значащих цифр"};
// «у 1 неизвестной», «для 2 неизвестных».
constexpr NounForms kUnknownsOf{"неизвестной", "неизвестных", "неизвестных"};

// The total is kPrintedDigits and not the unknown's own `of`; this matches compare, which leaves
// `of` at its default.
std::string digitsPhrase(int index, int digits) {
    const std::string x = concat({"x", std::to_string(index), ": "});
    const std::string of = " из " + countOf(kPrintedDigits, kSignificantOf);
    if (digits == 0) return x + "ни одна" + of + " не верна";
    // «верна 1», «верны 2», «верны 14».
    return x + std::string(agree(digits, {"верна", "верны", "верны"})) + " " + std::to_string(digits) + of;
}

// Returns the caveat that opens the verdict, or an empty string when none is due. anyPrinted
// matters for a failed forward pass alone: with nothing printed there are no numbers to warn
// about, and compare explains the failure itself.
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
        return "Обратный ход работал с матрицей прямого хода для " + countOf(program.forwardN, kUnknownsOf) +
               ": выведенные числа не решение этой системы";
    case Provenance::MatrChanged:
        return "Система изменена после прямого хода (ячейки, размер или разделитель): выведенные числа относятся к "
               "прежней системе";
    }
    // Every enumerator returns above; this covers a value outside the enumeration.
    return {};
}

// The order is part of the advice: each pair names positions after the earlier exchanges. For
// (1,2), (2,3) the second step moves the equation that was first at the start.
std::string swapsPhrase(const std::vector<std::pair<int, int>> &swaps) {
    std::string text = "переставьте уравнения ";
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        if (i) text += ", затем ";
        text += std::to_string(swaps[i].first) + " и " + std::to_string(swaps[i].second);
    }
    return text;
}

// Puts the separator between sentences only, so the verdict has no closing full stop, and skips
// empty ones so that callers need not test for them.
void append(std::string &verdict, const std::string &sentence) {
    if (sentence.empty()) return;
    if (!verdict.empty()) verdict += ". ";
    verdict += sentence;
}

} // namespace

std::string digitsText(int digits, int of) { return std::to_string(digits) + " из " + std::to_string(of); }

std::string unknownLine(const UnknownReport &unknown, std::string_view value) {
    std::string line = "x" + std::to_string(unknown.index) + "=";
    line += value;
    // measurePrinted sets digits and absoluteError together, so this one test covers both.
    if (unknown.digits)
        line += "\tверных цифр: " + digitsText(*unknown.digits, unknown.of) + "\tпогрешность: " + unknown.absoluteError;
    return line;
}

// One digit beyond most is taken because rounding to k digits looks at digit k + 1. At the limit
// of 36 that makes 37 digits, which still fit in 128 bits.
int correctDigits(const Rational &printed, const Rational &exact, int most) {
    return correctDigits(leadingDigits(printed, most + 1), leadingDigits(exact, most + 1), most);
}

std::optional<Rational> measurePrinted(UnknownReport &unknown, const Rational *exact, char textSeparator,
                                       char separator) {
    // Both early returns leave digits and absoluteError untouched, which marks the unknown as
    // unmeasured.
    if (!unknown.printed) return std::nullopt;
    const std::optional<Decimal> decimal = readDecimal(*unknown.printed, textSeparator);
    if (!decimal) return std::nullopt;
    Rational value = valueOf(*decimal);
    // Without an exact value the number is still returned, since compare needs it for the residual
    // of a singular system too.
    if (exact) {
        unknown.digits = correctDigits(value, *exact, unknown.of);
        Rational difference;
        fmpq_sub(difference.get(), value.get(), exact->get());
        fmpq_abs(difference.get(), difference.get());
        unknown.absoluteError = formatSignificant(difference, 3, separator);
    }
    return value;
}

std::string systemSentence(const Analysis &analysis) {
    if (analysis.n == 0) return "Уравнений нет: проверять нечего";
    // zeroPivotRow counts from 1; 0 means elimination without exchanges met no zero pivot, and the
    // clause is then left out.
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

std::vector<std::string> generalSolutionLines(const Analysis &analysis) {
    std::vector<std::string> lines;
    if (analysis.solutions != Solutions::Infinite) return lines;
    Rational magnitude;
    for (std::size_t i = 0; i < analysis.general.size(); ++i) {
        const std::vector<Rational> &unknown = analysis.general[i];
        std::string terms;
        // Element 0 is the constant and element t the coefficient of parameter t. {0, 1, -1/2}
        // gives the terms "+t1-1/2*t2", and the line becomes "x1=t1-1/2*t2".
        for (std::size_t t = 1; t < unknown.size(); ++t) {
            const fmpq *c = unknown[t].get();
            if (fmpq_is_zero(c)) continue;
            terms += fmpq_sgn(c) < 0 ? '-' : '+';
            fmpq_abs(magnitude.get(), c);
            if (!fmpq_is_one(magnitude.get())) terms += magnitude.text() + '*';
            terms += 't' + std::to_string(t);
        }
        std::string line = concat({"x", std::to_string(i + 1), "="});
        // The constant is written when it is non-zero or nothing follows it. Otherwise terms is
        // not empty, so terms[0] exists, and a leading plus is dropped while a minus stays.
        if (!fmpq_is_zero(unknown[0].get()) || terms.empty()) line += unknown[0].text();
        else if (terms[0] == '+') terms.erase(0, 1);
        lines.push_back(line + terms);
    }
    return lines;
}

std::string shortenedLine(std::string_view line, std::size_t longest) {
    // UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts characters.
    const auto isLead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    std::size_t chars = 0;
    for (const char c : line) chars += isLead(c);
    if (chars <= longest) return std::string(line);
    // The marker's own length is at most this many characters.
    constexpr std::size_t kMarker = 48;
    // For a limit of 10000 and a line of 20000 characters, 9952 are kept, 4976 at each end, and
    // 10048 are reported as skipped.
    const std::size_t keep = longest > kMarker ? longest - kMarker : 0;
    const std::size_t headChars = keep / 2, tailChars = keep - headChars;
    // Byte offsets of the head's end and the tail's start, on character boundaries.
    std::size_t head = 0;
    // Stops on the first byte of the character after the head, so head is a boundary. With
    // headChars 2 and two-byte letters it stops at byte 4.
    for (std::size_t seen = 0; head < line.size(); ++head) {
        if (isLead(line[head]) && seen++ == headChars) break;
    }
    std::size_t tail = line.size();
    // Steps back until tailChars first bytes are passed, so tail also lands on a character's
    // start; the bound by head keeps the two ends from overlapping.
    for (std::size_t seen = 0; tail > head && seen < tailChars;) {
        --tail;
        if (isLead(line[tail])) ++seen;
    }
    const long long skipped = static_cast<long long>(chars - headChars - tailChars);
    return std::string(line.substr(0, head)) + " … пропущено " + std::to_string(skipped) + ' ' +
           std::string(agree(skipped, {"знак", "знака", "знаков"})) + " … " + std::string(line.substr(tail));
}

std::string contradictionSentence(const Analysis &analysis) {
    const int k = analysis.contradiction;
    if (analysis.solutions != Solutions::None || k < 1) return {};
    // Only the coefficients are tested. An equation 0 = 0 contradicts nothing, so an all-zero row
    // named here has a non-zero right side. Equation 1 can contradict only in this way, hence the
    // range below never reads "1–0".
    bool alone = true;
    for (std::int32_t c = 0; c < analysis.n && alone; ++c) alone = fmpq_is_zero(analysis.cell(k - 1, c).get());
    const std::string equation = std::to_string(k);
    if (alone) return "В уравнении " + equation + " все коэффициенты равны нулю, а правая часть нет";
    if (k == 2) return "Уравнение 2 противоречит уравнению 1";
    return "Уравнение " + equation + " противоречит уравнениям 1–" + std::to_string(k - 1);
}

Report compare(const Analysis &analysis, const ProgramResult &program, char separator, const Control &control) {
    Report report;
    const std::int32_t n = analysis.n;
    const bool unique = n > 0 && analysis.solutions == Solutions::Unique;
    const bool sameSize = std::int32_t(program.printed.size()) == n;
    // The n > 0 term matters because the loop below would leave an empty system marked as fully
    // printed.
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
        // analyse fills x for a unique solution only, so x must not be indexed otherwise.
        if (unique) {
            unknown.exact = analysis.x[std::size_t(i)].text();
            unknown.approximate = formatSignificant(analysis.x[std::size_t(i)], 20, separator);
        }
        // sameSize is tested first: texts from a run of another size may be fewer than n and do
        // not belong to these unknowns. They still count in anyPrinted.
        if (sameSize && program.printed[std::size_t(i)]) {
            unknown.printed = program.printed[std::size_t(i)];
            if (std::optional<Rational> value = measurePrinted(
                    unknown, unique ? &analysis.x[std::size_t(i)] : nullptr, program.separator, separator))
                printedValues[std::size_t(i)] = std::move(*value);
            else allPrinted = false;
        }
        report.unknowns.push_back(std::move(unknown));
    }

    // allPrinted now also means that every text was read as a number, so each optional
    // dereferenced below holds a value. For 3x = 1 and a printed 0,333 the residual is 0,001.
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
    // In these two cases the printed numbers come from a completed forward pass of this very
    // system, so counting their correct digits says something about the program's accuracy.
    const bool trusted = program.provenance == Provenance::Fresh || program.provenance == Provenance::BackFailed;
    if (unique && analysis.zeroPivotRow == 0 && trusted && anyPrinted) {
        std::string digits;
        int listed = 0, more = 0;
        for (const UnknownReport &unknown : report.unknowns) {
            if (!unknown.digits || *unknown.digits == kPrintedDigits) continue;
            // Five unknowns are spelled out and the rest counted: with seven short of full
            // accuracy, the text ends with a remark on 2 more.
            if (listed == 5) {
                ++more;
                continue;
            }
            if (listed++) digits += "; ";
            digits += digitsPhrase(unknown.index, *unknown.digits);
        }
        if (more) digits += "; и ещё у " + countOf(more, kUnknownsOf) + " не все цифры верны";
        // «Все 15 значащих цифр», «все 21 значащая цифра»: nominative.
        if (digits.empty())
            digits = "Все " + countOf(kPrintedDigits, {"значащая цифра", "значащие цифры", "значащих цифр"}) +
                     (allPrinted ? " верны" : " выведенных неизвестных верны");
        append(verdict, digits);
    } else if (unique && analysis.zeroPivotRow == 0 && program.provenance == Provenance::ForwardFailed && !anyPrinted) {
        // With zeroPivotRow 0 and a unique solution, exact elimination would have gone through, so
        // the failure is put down to the program's arithmetic and not to the system.
        append(verdict, "Решение единственное, но прямой ход завершился ошибкой: точный метод без перестановки строк "
                        "нулевых элементов не встречает, программу остановило округление или переполнение");
    } else {
        // Takes the remaining cases, such as a singular system, a zero pivot, nothing printed, or
        // numbers from another system, where digit counts would mislead.
        append(verdict, systemSentence(analysis));
    }
    report.verdict = verdict;
    // Each of these two returns nothing unless the system is of its kind, so at most one is
    // filled.
    report.general = generalSolutionLines(analysis);
    report.contradiction = contradictionSentence(analysis);
    return report;
}

} // namespace gauss::exact
