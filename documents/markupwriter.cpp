/*
 * Drives the hooks of the markup writers and holds back what cannot be written yet. Eliminations
 * by 0 gather until a different step, a text or the end flushes them, and solved values gather
 * until the steps are finished. A heading, a check table or the end first goes through
 * finishSteps(), which keeps the output in order.
 */
#include "documents/markupwriter.h"

#include "documents/documentlines.h"

namespace gauss {

void MarkupWriter::begin() {
    if (inSet_) writeSection();
    else writeHead();
}

void MarkupWriter::step(const Step &step, std::int32_t rows, const StepRowSource &rowOf, std::string_view message) {
    // Subtracting 0 × a row changes nothing: a run of such steps is one line.
    if (step.kind == StepKind::Eliminate && step.value == 0) {
        // Pivots are gathered only while the run has one row. Row 3 with pivots 1 and 2, then row
        // 4 with pivot 2, leaves rows {3, 4} and pivots {1, 2}.
        if (unchanged_.empty() || unchanged_.back() != step.row) unchanged_.push_back(step.row);
        if (unchanged_.size() == 1) unchangedPivots_.push_back(step.pivot);
        return;
    }
    flushUnchanged();
    const StepLayout layout = stepLayout(step, rows, rowOf, whole_);
    // own + n + 1 is column n + 2 of the step's row, where x_row stands.
    if (step.kind == StepKind::Solved && layout.own)
        answer_.emplace_back(step.row, std::string(rowTexts(layout.own + layout.n + 1, 1)[0]));
    // A document quotes a long cell cut, as standard error does.
    writeStep(step, layout, rows, rowOf, shortQuoted(message));
}

void MarkupWriter::textLines(std::string_view heading, std::string_view lines) {
    finishSteps();
    writeHeading(heading);
    writeParagraphs(lines);
}

void MarkupWriter::checkTable(std::string_view heading, const CheckDocument &check) {
    if (check.rows.empty()) {
        textLines(heading, check.lines);
        return;
    }
    finishSteps();
    writeCheckTable(heading, check);
    writeParagraphs(check.lines);
}

void MarkupWriter::paragraphs(std::string_view lines) {
    flushUnchanged();
    writeParagraphs(lines);
}

void MarkupWriter::end() {
    finishSteps();
    if (!inSet_) writeEnd();
}

void MarkupWriter::flushUnchanged() {
    if (unchanged_.empty()) return;
    writeUnchanged(unchanged_, unchangedPivots_);
    unchanged_.clear();
    unchangedPivots_.clear();
}

void MarkupWriter::finishSteps() {
    flushUnchanged();
    // Several calls may end the steps, but the answer is written once.
    if (stepsFinished_) return;
    stepsFinished_ = true;
    if (answer_.empty()) return;
    writeAnswer(answer_);
    answer_.clear();
}

} // namespace gauss
