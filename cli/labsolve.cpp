/*
 * Runs the lab's engine on the cells of a window and turns the run into steps, output text and an
 * exit status. The engine reports each event to a LabRun, which passes the zero-diagonal warning
 * on and hands the event to a text printer if there is one. A document takes another path: its
 * steps are recorded and written in full first, and the engine's run after it supplies the
 * warnings, the failure and the status. The matrix and the unknowns go to the output string only
 * when no document was written.
 */
#include "cli/labsolve.h"

#include "documents/messagetext.h"
#include "numbers/concat.h"
#include "solver/commands.h"
#include "numbers/errors.h"
#include "numbers/numtext.h"
#include "documents/steptext.h"

#include <stdexcept>
#include <vector>

namespace gauss::cli {

namespace {

constexpr std::string_view kMinus = "\xE2\x88\x92"; // U+2212
constexpr std::string_view kTimes = "\xC3\x97";     // U+00D7

// " − 0,5 × " or, for a negative factor, " + 0,5 × ".
std::string subtracted(const std::string &factor) {
    // Subtracting a negative factor is written as adding its absolute value, so the sign is cut
    // off and "+" takes the place of the minus. The empty test keeps front() off an empty string.
    const bool negative = !factor.empty() && factor.front() == '-';
    return std::string(" ") + std::string(negative ? std::string_view("+") : kMinus) + " " +
           (negative ? factor.substr(1) : factor) + " " + std::string(kTimes) + " ";
}

// Once columns have been exchanged, a column's number is no longer the number of its unknown, so
// step texts take the name from the view.
std::string unknown(const LabView &view, std::int32_t column) {
    return concat({"x", IntegerToText(view.unknownOfColumn(column))});
}

// Forwards to the printer when there is one; the zero diagonal's warning goes out in any case.
class LabRun final : public LabListener {
public:
    // printer may be null. zeroDiagonal is held by reference, so the function must outlive the
    // run.
    LabRun(LabStepPrinter *printer, const std::function<void(std::int32_t)> &zeroDiagonal, bool forwardOnly)
        : printer_(printer), zeroDiagonal_(zeroDiagonal), forwardOnly_(forwardOnly) {}
    // --only-triangular shows the forward pass's steps alone.
    void backStarts(const LabView &) override {
        // Dropping the printer silences every later event, a failure in the back pass included,
        // while the engine goes on computing.
        if (forwardOnly_) printer_ = nullptr;
    }
    void matrixRead(const LabView &v) override {
        if (printer_) printer_->matrixRead(v);
    }
    void zeroDiagonal(std::int32_t k, const LabView &v) override {
        zeroDiagonal_(k);
        if (printer_) printer_->zeroDiagonal(k, v);
    }
    void exchanged(const LabExchange &e, const LabView &v) override {
        if (printer_) printer_->exchanged(e, v);
    }
    void eliminated(std::int32_t i, std::int32_t k, const LabView &v) override {
        if (printer_) printer_->eliminated(i, k, v);
    }
    void eliminationEnds(const LabView &v) override {
        if (printer_) printer_->eliminationEnds(v);
    }
    void normalised(std::int32_t k, const LabView &v) override {
        if (printer_) printer_->normalised(k, v);
    }
    void backTerm(std::int32_t i, std::int32_t k, const LabView &v) override {
        if (printer_) printer_->backTerm(i, k, v);
    }
    void solved(std::int32_t i, const LabView &v) override {
        if (printer_) printer_->solved(i, v);
    }
    void failed(const LabFailure &f, const LabView &v) override {
        if (printer_) printer_->failed(f, v);
    }

private:
    LabStepPrinter *printer_;
    const std::function<void(std::int32_t)> &zeroDiagonal_;
    bool forwardOnly_;
};

} // namespace

LabStepPrinter::LabStepPrinter(std::ostream &out, bool wholeMatrices, std::int32_t n)
    : out_(out), whole_(wholeMatrices || n <= kWholeMatricesUpTo) {}

void LabStepPrinter::begin(const LabChoice &choice) {
    title(labChoiceText(choice));
    end();
}

void LabStepPrinter::title(const std::string &words) { out_ << "# " << words << '\n'; }

void LabStepPrinter::end() { out_ << '\n'; }

void LabStepPrinter::row(const LabView &view, std::int32_t r) {
    const std::int32_t columns = view.n() + 1;
    for (std::int32_t c = 1; c <= columns; ++c) {
        if (c > 1) out_ << '\t';
        out_ << view.text(r, c);
    }
    out_ << '\n';
}

void LabStepPrinter::rows(const LabView &view, std::int32_t first, std::int32_t last) {
    // When whole matrices are shown, the caller's range is widened to all rows; both assignments
    // belong to the if. Callers can therefore name just the rows their step changed.
    if (whole_) first = 1, last = view.n();
    for (std::int32_t r = first; r <= last; ++r) row(view, r);
}

void LabStepPrinter::matrixRead(const LabView &view) {
    const std::int32_t n = view.n();
    title("Исходная матрица, " + IntegerToText(n) + " " + std::string(kTimes) + " " + IntegerToText(n + 1));
    // All rows are printed here whatever whole_ says: later steps may show only changed rows,
    // which make sense only against the full starting matrix.
    for (std::int32_t r = 1; r <= n; ++r) row(view, r);
    end();
}

void LabStepPrinter::zeroDiagonal(std::int32_t k, const LabView &) {
    title(std::string(kZeroDiagonalText) + ", строка " + IntegerToText(k));
    end();
}

void LabStepPrinter::exchanged(const LabExchange &exchange, const LabView &view) {
    const std::string k = IntegerToText(exchange.step);
    // A row or column equal to the step's own number means that nothing moved in that direction.
    // Step 2 with row 5 and column 2 names rows 2 and 5 and says nothing of columns.
    const bool rowsMoved = exchange.row != exchange.step, columnsMoved = exchange.column != exchange.step;
    std::string words = rowsMoved ? "Строки " + k + " и " + IntegerToText(exchange.row) + " переставлены" : "";
    if (columnsMoved)
        words += std::string(rowsMoved ? ", столбцы " : "Столбцы ") + k + " и " + IntegerToText(exchange.column) +
                 " переставлены (" + unknown(view, exchange.column) + " и " + unknown(view, exchange.step) + ")";
    title(words);
    // Exchanged columns change every row.
    if (whole_ || columnsMoved) rows(view, 1, view.n());
    else {
        row(view, exchange.step);
        row(view, exchange.row);
    }
    end();
}

void LabStepPrinter::eliminated(std::int32_t i, std::int32_t k, const LabView &view) {
    const std::string r = IntegerToText(i);
    // For i = 3, k = 1 and a multiplier of 0,5 this reads "Строка 3 := строка 3 − 0,5 × строка 1".
    title("Строка " + r + " := строка " + r + subtracted(view.multiplierText()) + "строка " + IntegerToText(k));
    rows(view, i, i);
    end();
}

void LabStepPrinter::eliminationEnds(const LabView &view) {
    // The divisors are saved now because normalised() is called with the divided row in the view,
    // where the old diagonal can no longer be read. Slot 0 stays empty so that k indexes directly
    // from 1.
    diagonal_.assign(std::size_t(view.n()) + 1, std::string());
    for (std::int32_t k = 1; k <= view.n(); ++k) diagonal_[std::size_t(k)] = view.text(k, k);
}

void LabStepPrinter::normalised(std::int32_t k, const LabView &view) {
    const std::string r = IntegerToText(k);
    const std::string d = std::size_t(k) < diagonal_.size() ? diagonal_[std::size_t(k)] : std::string();
    // A negative divisor goes in brackets, so that -2 gives ": (-2)" and the sign does not run
    // into the division mark.
    title("Строка " + r + " := строка " + r + " : " + (!d.empty() && d.front() == '-' ? "(" + d + ")" : d));
    rows(view, k, k);
    end();
}

void LabStepPrinter::backTerm(std::int32_t i, std::int32_t k, const LabView &view) {
    const std::string x = unknown(view, i);
    // The factor is the coefficient in row i, column k, while both names come from unknown(), so
    // the line stays right after column exchanges. No matrix follows, as this step changes only
    // the unknown.
    title(x + " := " + x + subtracted(view.text(i, k)) + unknown(view, k));
    end();
}

void LabStepPrinter::solved(std::int32_t i, const LabView &view) {
    title(unknown(view, i) + " = " + view.solutionText(i));
    end();
}

void LabStepPrinter::failed(const LabFailure &failure, const LabView &) {
    std::string words = boxText(failure.message);
    // Only a failure while reading has a cell to blame; failures of the later stages print their
    // message alone.
    if (failure.place.stage == PassStage::Read)
        words = "Ошибка в ячейке исходной матрицы: строка " + IntegerToText(failure.place.row) + ", столбец " +
                IntegerToText(failure.place.column) + ": " + words;
    title(words);
    end();
}

int solveLabSystem(const ConsoleWindow &window, std::int32_t n, const SolveOptions &options, std::string &out,
                   const std::function<void(std::int32_t row, std::int32_t column, const std::string &what)> &cellMessage,
                   const std::function<void(const std::string &)> &message,
                   const std::function<void(std::int32_t k)> &zeroDiagonal) {
    // options.lab must be set: it is dereferenced without a test.
    const LabChoice choice = *options.lab;
    // The cells as the window's forward pass would read them.
    std::vector<std::vector<std::string>> cells{std::size_t(n)};
    // matrRow pads a short row with empty texts, so the engine gets n + 1 texts in every row.
    for (std::int32_t r = 0; r < n; ++r) window.matrRow(int(r), int(n + 1), cells[std::size_t(r)]);

    // A document is written from the run's record: its steps, then the
    // answer and whatever goes before its end.
    const bool document = options.stepsOut && options.steps.format != StepFormat::Text;
    if (document) {
        const LabSteps steps = LabSteps::record(cells, choice, decimalSeparator());
        LabDocument document(*options.stepsOut, options.steps.format, steps,
                             {options.steps.wholeMatrices, options.stepsSection,
                              options.output == Output::OnlyTriangular});
        document.begin();
        document.steps();
        // The caller's addition must go in between the steps and end(), while the document is
        // still open.
        if (options.beforeStepsEnd) options.beforeStepsEnd(document.writer());
        document.end();
    }
    std::optional<LabStepPrinter> printer;
    if (options.stepsOut && options.steps.format == StepFormat::Text) {
        printer.emplace(*options.stepsOut, options.steps.wholeMatrices, n);
        printer->begin(choice);
    }
    // With a document, or with no steps asked for, the printer is null and the run still delivers
    // the zero-diagonal warnings.
    LabRun run(printer ? &*printer : nullptr, zeroDiagonal, options.output == Output::OnlyTriangular);
    const LabResult result = solveLab(cells, choice, decimalSeparator(), run);
    // Appends the n rows of n + 1 cells, tab-separated. It is called from two places: after a
    // failed back pass and after a full solution.
    const auto matrixText = [&] {
        for (std::int32_t r = 1; r <= n; ++r) {
            for (std::int32_t c = 1; c <= n + 1; ++c) {
                if (c > 1) out += '\t';
                out += result.matrix(r, c);
            }
            out += '\n';
        }
    };
    if (result.failure) {
        const LabFailure &failure = *result.failure;
        // The elimination is done when the back pass fails: its matrix shows,
        // and the forward pass alone has succeeded.
        if (failure.place.stage == PassStage::Back && options.output != Output::Lines) {
            if (!document) matrixText();
            // With only the forward pass wanted, a failure in the back pass is not reported and
            // the status is success. Output::Triangular goes on to the message and the failed
            // status, with the matrix already in out.
            if (options.output == Output::OnlyTriangular) return kSolved;
        }
        if (failure.place.stage == PassStage::Read)
            cellMessage(failure.place.row, failure.place.column, boxText(failure.message));
        else message(boxText(failure.message));
        return kCommandFailed;
    }
    // A document (LaTeX, HTML) is the whole output: nothing follows it.
    if (document) return kSolved;
    if (options.output != Output::Lines) matrixText();
    if (options.output == Output::OnlyTriangular) return kSolved;
    if (options.output == Output::Triangular) out += '\n';
    if (options.values) {
        for (const std::string &x : result.x) out += x + '\n';
    } else {
        // Lines run from xn down to x1, as in the window's memo, while the values alone above
        // start at x1. For n = 3 the first line is x3, taken from result.x[2].
        for (std::int32_t i = n; i >= 1; --i) out += concat({"x", IntegerToText(i), "=", result.x[std::size_t(i - 1)], "\n"});
    }
    return kSolved;
}

} // namespace gauss::cli
