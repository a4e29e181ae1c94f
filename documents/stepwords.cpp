/*
 * Words a step as a line of Russian text. titleOf() serves both the window and documents: its
 * document flag changes only the minus signs inside numbers, while the operators between terms are
 * in print form either way. The public functions set the flag or fetch a step's row and message
 * from the history, and the rest word folded steps and matrices shown in part.
 */
#include "documents/stepwords.h"

#include "numbers/errors.h"
#include "solver/failurewords.h"
#include "numbers/numerals.h"
#include "numbers/numtext.h"

namespace gauss {

namespace {

std::string number(long double value) { return std::string(RealToText(value).view()); }
std::string number(double value) { return std::string(RealToText(value).view()); }

// A number for a title: the window's list shows the computed text, a
// document the same digits with a minus sign.
std::string number(long double value, bool document) {
    return document ? printMinus(RealToText(value).view()) : number(value);
}
std::string number(double value, bool document) {
    return document ? printMinus(RealToText(value).view()) : number(value);
}

// " − 0,5 × " or, for a negative factor, " + 0,5 × ": no "− -0,5".
std::string subtracted(long double factor, bool document) {
    // The sign goes into the operator and the number is printed without it: a factor of −0.5 gives
    // "+" and then 0.5.
    std::string text(" ");
    text += factor < 0 ? "+" : kMinus;
    text += ' ';
    text += number(factor < 0 ? -factor : factor, document);
    text += ' ';
    text += kTimes;
    text += ' ';
    return text;
}

std::string x(std::int32_t i) { return "x" + IntegerToText(i); }

std::string failureTitle(const Step &step, std::string_view message) {
    // The pivoting pass found no pivot in the column: its message says all.
    if (step.stage == PassStage::Eliminate && step.row == step.pivot) return messageWithFullStop(message);
    return failurePlaceWords(step.stage, step.row, step.pivot, step.column, step.row, step.pivot) + ": " +
           messageWithFullStop(message);
}

// The step in words; a document's with its numbers' minus signs as in print.
std::string titleOf(const Step &step, std::int32_t n, const double *row, std::string_view message, bool document) {
    const std::string r = IntegerToText(step.row);
    // Only BackTerm and Solved read row and n; the other kinds leave the pointer untouched.
    switch (step.kind) {
    case StepKind::Read:
        // A Read step holds the system's size in row, and the right-hand side adds a column: size
        // 3 reads as 3 × 4.
        return "Исходная матрица, " + r + " " + std::string(kTimes) + " " + IntegerToText(step.row + 1);
    case StepKind::ZeroDiagonal: return "Неверно заданна матрица: на диагонали нуль, строка " + r;
    case StepKind::Eliminate:
        return "Строка " + r + " := строка " + r + subtracted(step.value, document) + "строка " + IntegerToText(step.pivot);
    case StepKind::Exchange: return "Строки " + r + " и " + IntegerToText(step.pivot) + " переставлены";
    case StepKind::Normalise: {
        const std::string d = number(step.value, document);
        // Brackets keep a negative divisor's sign from following the colon.
        return "Строка " + r + " := строка " + r + " : " + (step.value < 0 ? "(" + d + ")" : d);
    }
    case StepKind::BackTerm:
        // Columns count from 1 and the array from 0: A(row, pivot) is row[pivot − 1], and x_row in
        // column n + 2 is row[n + 1].
        return x(step.row) + " := " + x(step.row) + subtracted(row[step.pivot - 1], document) + x(step.pivot) + " = " +
               number(row[n + 1], document);
    case StepKind::Solved: {
        std::string text = x(step.row) + " = ";
        // The last unknown has no terms to subtract and gets its value alone.
        if (step.row < n) {
            text += number(row[n], document);
            // Terms go from x_n down to x_(row + 1). For n = 3, row 2 and values {0, 1, 0.5, 4, 3}
            // the title says x2 = 4 − 0.5 × x3 = 3. No divisor is written, so the equality needs a
            // diagonal of 1.
            for (std::int32_t k = n; k > step.row; --k) text += subtracted(row[k - 1], document) + x(k);
            text += " = ";
        }
        return text + number(row[n + 1], document);
    }
    case StepKind::Failure: return failureTitle(step, message);
    }
    return {};
}


} // namespace

// A number's text with its minus signs (the number's, the exponent's) as
// print has them, for documents.
std::string printMinus(std::string_view text) {
    // Replaces every hyphen-minus, so only a number's text belongs here, not words.
    std::string out;
    for (const char c : text) {
        if (c == '-') out += kMinus;
        else out += c;
    }
    return out;
}

std::string stepTitle(const Step &step, std::int32_t n, const double *row, std::string_view message) {
    return titleOf(step, n, row, message, false);
}

std::string stepTitle(const StepHistory &history, std::size_t index) {
    std::vector<double> row;
    history.stepRow(index, row);
    const Step step = history.step(index);
    // For a Read step its row, the system's size, is passed as n, though the title does not use n
    // for that kind.
    return stepTitle(step, step.kind == StepKind::Read ? step.row : history.n(), row.data(),
                     history.failureMessage(index));
}

std::string documentStepTitle(const Step &step, std::int32_t n, const double *row, std::string_view message) {
    return titleOf(step, n, row, message, true);
}

std::string rowList(const std::vector<std::int32_t> &rows) {
    std::string text;
    // Each turn takes one run of consecutive numbers, from i to j. A run of two is listed and a
    // longer one becomes a range: {1, 2, 4, 5, 6} gives "1, 2, 4–6". Runs are found only where the
    // rows ascend.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += IntegerToText(rows[i]);
        if (j > i) text += (j == i + 1 ? ", " : "–") + IntegerToText(rows[j]);
        i = j + 1;
    }
    return text;
}

// The line for a run of eliminations that subtract 0 × a row: nothing changes.
std::string unchangedTitle(const std::vector<std::int32_t> &rows, const std::vector<std::int32_t> &pivots) {
    // With several rows the pivots are left out, since MarkupWriter gathers them only while the
    // run has one row.
    if (rows.size() > 1) return "Строки " + rowList(rows) + " не меняются: множители равны 0";
    if (pivots.size() == 1)
        return "Строка " + rowList(rows) + " не меняется: множитель при строке " + rowList(pivots) + " равен 0";
    return "Строка " + rowList(rows) + " не меняется: множители при строках " + rowList(pivots) + " равны 0";
}

std::string changedRowsNote(std::int32_t n) {
    // The noun's form follows the number; the last two forms are the same word here.
    return "В системе " + IntegerToText(n) + " " + std::string(agree(n, {"неизвестная", "неизвестных", "неизвестных"})) +
           ": матрица целиком не поместилась бы на страницу, поэтому после каждого шага показаны "
           "только строки, которые он изменил.";
}

std::string matrixPartsNote(std::int32_t columns, std::int32_t rows) {
    return "Строки показаны частями, не больше чем по " + countOf(columns, {"столбцу", "столбца", "столбцов"}) +
           " — сколько их помещается на странице, а матрицы — не больше чем по " +
           countOf(rows, {"строке", "строки", "строк"}) + "; в квадратных скобках — номера k столбцов части.";
}

} // namespace gauss
