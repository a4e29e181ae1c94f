/*
 * Writes a recorded solution as text, LaTeX or HTML by replaying it: steps() hands a Writing to
 * LabSteps::replay, and each event supplies the matrix while the record supplies the title and the
 * kind of step. Event and record are matched by a running count alone, so both must come in the
 * same order. Titles and headings of a markup document go through writer_, matrices straight to
 * out_, and the order of the calls is the order on the page. begin() comes before steps(), and
 * end() last.
 */
#include "documents/labdocument.h"

#include "documents/htmlescape.h"
#include "documents/latexescape.h"
#include "documents/stepwords.h"
#include "numbers/numtext.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace gauss {

namespace {

// A LaTeX matrix comes in parts of at most this many columns and rows, as
// the program's own steps do, so that each part can be read at the page's
// width and no line of the file grows long.
constexpr std::int32_t kPartColumns = kWholeMatricesInDocumentsUpTo + 1;
constexpr std::int32_t kPartRows = 40;
constexpr double kReadableWidth = 637; // points a formula may take for 8 pt at least

// About how wide a number comes out in TeX's math, in digits.
double typesetWidth(std::string_view text) {
    // For -1,5E-7 the sum is 1.56 + 1 + 0.56 + 1 + 1.36 + 1.56 + 1 = 8.04.
    double width = 0;
    for (const char c : text) width += c == '-' ? 1.56 : c == '.' || c == ',' ? 0.56 : c == 'E' ? 1.36 : 1;
    return width;
}

// The rows a step shows: none (first > last), or first … last.
struct Shown {
    // The defaults make an empty range, so a step of a kind that shownRows does not list gets a
    // title and no matrix.
    std::int32_t first = 1, last = 0;
    std::int32_t second = 0; // an exchange of rows alone: the other row, shown after first
};

Shown shownRows(const LabStep &step, std::int32_t n, bool whole) {
    const Shown all{1, n, 0};
    switch (step.kind) {
    case LabStepKind::Read: return all;
    case LabStepKind::Exchange:
        // Exchanged columns change every row.
        if (whole || step.column != step.row) return all;
        // Only the two exchanged rows: an exchange of 2 and 5 gives {2, 2, 5}, row 2 and then row
        // 5, without those between.
        return {step.row, step.row, step.pivot};
    case LabStepKind::Eliminate:
    case LabStepKind::Normalise: return whole ? all : Shown{step.row, step.row, 0};
    default: return {};
    }
}

// Serves a single replay: count_ and back_ only move forward and are never reset. It holds
// references to the stream, the record and the writer, which must outlive it.
class Writing final : public LabListener {
public:
    Writing(std::ostream &out, StepFormat format, const LabSteps &steps, StepWriter &writer, bool whole,
            bool forwardOnly, const std::atomic<bool> *cancel)
        : out_(out), format_(format), steps_(steps), writer_(writer), whole_(whole), forwardOnly_(forwardOnly),
          cancel_(cancel) {}

    void matrixRead(const LabView &v) override { take(v); }
    void zeroDiagonal(std::int32_t, const LabView &v) override { take(v); }
    void exchanged(const LabExchange &, const LabView &v) override { take(v); }
    void eliminated(std::int32_t, std::int32_t, const LabView &v) override { take(v); }
    void normalised(std::int32_t, const LabView &v) override { take(v); }
    // Takes no index: the start of the back pass is no step of the record, and counting it would
    // give each later matrix the title of the step after its own.
    void backStarts(const LabView &) override { back_ = true; }
    void backTerm(std::int32_t, std::int32_t, const LabView &v) override { take(v); }
    void solved(std::int32_t, const LabView &v) override { take(v); }
    void failed(const LabFailure &, const LabView &v) override { take(v); }

private:
    void take(const LabView &v) {
        // Cancelling leaves the replay by an exception, at the next step; what has been written by
        // then stays in out_.
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) throw LabCancelled{};
        // Counted before any return below, so that skipped steps still keep the index level with
        // the record.
        const std::size_t index = count_++;
        // With forwardOnly_ every step told after backStarts is dropped.
        if (forwardOnly_ && back_) return;
        if (index >= steps_.size()) return; // the replay tells what the record told
        const LabStep &step = steps_.step(index);
        const std::string title = labStepTitle(steps_, index);
        const Shown shown = shownRows(step, v.n(), whole_);
        switch (format_) {
        case StepFormat::Text: text(title, shown, v); break;
        case StepFormat::Latex:
        case StepFormat::Html:
            // A failure's words may quote a cell: they stay as the message has them.
            writer_.paragraphs((step.kind == LabStepKind::Failure ? title : printMinus(title)) + '\n');
            if (shown.first <= shown.last) {
                if (format_ == StepFormat::Latex) latex(shown, labMarks(step), v);
                else html(shown, labMarks(step), v);
            }
            break;
        }
    }

    // Cells go out as the view gives them, without the minus of print that the other formats put
    // in.
    void textRow(const LabView &v, std::int32_t r) {
        line_.clear();
        for (std::int32_t c = 1; c <= v.n() + 1; ++c) {
            if (c > 1) line_ += '\t';
            line_ += v.text(r, c);
        }
        line_ += '\n';
        out_.write(line_.data(), std::streamsize(line_.size()));
    }

    void text(const std::string &title, const Shown &shown, const LabView &v) {
        out_ << "# " << title << '\n';
        for (std::int32_t r = shown.first; r <= shown.last; ++r) textRow(v, r);
        // second is 0 when there is no other row, which cannot be mistaken for a row, as they
        // count from 1.
        if (shown.second) textRow(v, shown.second);
        // The empty line ends the step, even one that showed no rows.
        out_ << '\n';
    }

    void html(const Shown &shown, const StepMarks &marks, const LabView &v) {
        out_ << "<table>\n";
        const auto row = [&](std::int32_t r) {
            line_.assign(marks.changed.contains(r) ? "<tr class=\"changed\">"
                         : r == marks.pivot        ? "<tr class=\"pivot\">"
                                                   : "<tr>");
            for (std::int32_t c = 1; c <= v.n() + 1; ++c) line_ += "<td>" + htmlEscaped(printMinus(v.text(r, c))) + "</td>";
            line_ += "</tr>\n";
            out_.write(line_.data(), std::streamsize(line_.size()));
        };
        for (std::int32_t r = shown.first; r <= shown.last; ++r) row(r);
        if (shown.second) row(shown.second);
        out_ << "</table>\n";
    }

    // One part of the matrix: rows `rows`, columns left + 1 … right.
    void latexPart(const std::vector<std::int32_t> &rows, std::int32_t left, std::int32_t right, bool partsOfColumns,
                   const StepMarks &marks, const LabView &v) {
        // left and right count columns from 0 with right excluded, while v.text counts from 1;
        // hence c + 1 below and left + 1 in the label.
        const std::int32_t columns = v.n() + 1;
        std::string tex = "\\begin{center}\\fit{$";
        // The rows are named unless the part holds all of them: at n = 50 a whole matrix comes as
        // rows 1 … 25 and 26 … 50, and both parts are named.
        const bool rowsNamed = rows.size() != std::size_t(v.n()) || rows.front() != 1;
        if (rowsNamed) {
            tex += latexIndex("R", rows.front());
            // Two rows are listed with a comma, not as a range, since exchanged rows need not be
            // neighbours.
            if (rows.size() > 1)
                tex += (rows.size() == 2 ? ",\\ " : "\\ldots ") + latexIndex("R", rows.back());
        }
        if (partsOfColumns)
            tex += std::string(rowsNamed ? "\\," : "A\\,") + "[k = " + IntegerToText(left + 1) + "\\ldots " +
                   IntegerToText(right) + "]";
        if (rowsNamed || partsOfColumns) tex += " = ";
        tex += "\\left(\\begin{array}{";
        // The bar sets off the right-hand side, the last column; a part made of that column alone
        // has nothing to part it from.
        for (std::int32_t c = left; c < right; ++c) tex += c == columns - 1 && c > left ? "|r" : "r";
        tex += "}\n";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::int32_t r = rows[i];
            // Bold the changed row, italic the pivot row, as the program's own documents mark them.
            const char *mark = marks.changed.contains(r) ? "\\mathbf{" : r == marks.pivot ? "\\mathit{" : nullptr;
            for (std::int32_t c = left; c < right; ++c) {
                if (c > left) tex += " & ";
                if (mark) tex += mark;
                appendLatexNumber(tex, v.text(r, c + 1));
                if (mark) tex += '}';
            }
            // Each row of the matrix ends its line of the file, so a line holds at most
            // kPartColumns cells.
            tex += i + 1 < rows.size() ? " \\\\\n" : "\n";
        }
        tex += "\\end{array}\\right)$}\\end{center}\n\n";
        out_ << tex;
    }

    // take calls this only with first <= last, so rows is never empty, which rows.front() in
    // latexPart relies on. The widest number of all the shown rows sets the split, so every group
    // of rows is cut at the same columns.
    void latex(const Shown &shown, const StepMarks &marks, const LabView &v) {
        std::vector<std::int32_t> rows;
        for (std::int32_t r = shown.first; r <= shown.last; ++r) rows.push_back(r);
        if (shown.second) rows.push_back(shown.second);
        const std::int32_t columns = v.n() + 1;
        double widest = 1;
        for (const std::int32_t r : rows)
            for (std::int32_t c = 1; c <= columns; ++c) widest = std::max(widest, typesetWidth(v.text(r, c)));
        // Bold digits of 5.75 pt, 10 pt between columns, room for the part's name.
        const auto fitting = std::int32_t((kReadableWidth - 90) / (widest * 5.75 + 10));
        // For 31 columns and a widest number of 8 digits, 547 / 56 gives 9 columns a part and so 4
        // parts, of 7, 8, 8 and 8. The lower bound keeps one column a part however wide a number
        // is, and so keeps the division below from dividing by zero.
        const std::int32_t partColumns = std::clamp(fitting, std::int32_t(1), kPartColumns);
        const std::int32_t columnParts = (columns + partColumns - 1) / partColumns;
        const auto count = std::int32_t(rows.size());
        const std::int32_t rowParts = (count + kPartRows - 1) / kPartRows;
        // Parts are evened out, not filled up: 90 rows make three parts of 30, not 40, 40 and 10.
        // All column parts of one group of rows come before the next group.
        for (std::int32_t rowPart = 0; rowPart < rowParts; ++rowPart) {
            const std::vector<std::int32_t> part(rows.begin() + count * rowPart / rowParts,
                                                 rows.begin() + count * (rowPart + 1) / rowParts);
            for (std::int32_t columnPart = 0; columnPart < columnParts; ++columnPart)
                latexPart(part, columns * columnPart / columnParts, columns * (columnPart + 1) / columnParts,
                          columnParts > 1, marks, v);
        }
    }

    std::ostream &out_;
    StepFormat format_;
    const LabSteps &steps_;
    StepWriter &writer_;
    bool whole_, forwardOnly_;
    const std::atomic<bool> *cancel_;
    std::size_t count_ = 0;
    bool back_ = false;
    std::string line_;
};

} // namespace

std::string labChoiceText(const LabChoice &choice) {
    return "арифметика: " + labArithmeticName(choice) + ", выбор ведущего: " +
           std::string(labPivotName(choice.pivot)) + ", порядок: " + std::string(labOrderName(choice.order));
}

// The section is read from options_, as the parameter has been moved from, so options_ must be
// declared before writer_. The writer's own wholeMatrices stays false because the matrices are
// drawn by Writing, which is told separately.
LabDocument::LabDocument(std::ostream &out, StepFormat format, const LabSteps &steps, LabDocumentOptions options)
    : out_(out), format_(format), steps_(steps), options_(std::move(options)),
      writer_(out, format, DocumentOptions{false, options_.section, realRowText}) {}

void LabDocument::begin() {
    writer_.begin();
    if (format_ == StepFormat::Text) out_ << "# " << labChoiceText(steps_.choice()) << "\n\n";
    else writer_.paragraphs(labChoiceText(steps_.choice()) + '\n');
}

void LabDocument::steps(const std::atomic<bool> *cancel) {
    const std::int32_t n = steps_.n();
    // The option can only add rows: when it is false, a system of up to 20 unknowns in text, or 12
    // in a document, is still shown whole.
    const bool whole = options_.wholeMatrices || wholeMatricesByDefault(format_, n);
    if (format_ != StepFormat::Text) {
        // Empty lines leave the heading alone; the steps follow under it.
        writer_.textLines("Ход решения", "");
        if (!whole) writer_.paragraphs(changedRowsNote(n) + '\n');
    }
    Writing writing(out_, format_, steps_, writer_, whole, options_.forwardOnly, cancel);
    steps_.replay(writing);
    // Text ends with its steps, a forward pass alone has no unknowns to give, and an empty x()
    // would leave a heading with nothing under it.
    if (format_ == StepFormat::Text || options_.forwardOnly || steps_.x().empty()) return;
    // The unknowns numbered as typed, whatever columns were exchanged.
    writer_.textLines("Ответ", "");
    const std::vector<std::string> &x = steps_.x();
    if (format_ == StepFormat::Latex) {
        // The empty line after each formula makes every unknown a paragraph of its own; j counts
        // from 0, the printed index from 1.
        for (std::size_t j = 0; j < x.size(); ++j)
            out_ << '$' << latexIndex("x", std::int32_t(j + 1)) << " = " << latexNumber(x[j]) << "$\n\n";
    } else {
        out_ << "<p class=\"answer\">";
        for (std::size_t j = 0; j < x.size(); ++j)
            out_ << (j ? "<br>\n" : "") << "x<sub>" << IntegerToText(std::int32_t(j + 1))
                 << "</sub> = " << htmlEscaped(printMinus(x[j]));
        out_ << "</p>\n";
    }
}

void writeLabDocument(std::ostream &out, StepFormat format, const LabSteps &steps, LabDocumentOptions options,
                      const std::atomic<bool> *cancel) {
    LabDocument document(out, format, steps, std::move(options));
    document.begin();
    document.steps(cancel);
    document.end();
}

} // namespace gauss
