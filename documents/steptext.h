// The steps of the passes as texts: in words for people (the window's list,
// gauss-solve --steps), and whole step lists as plain text, LaTeX or HTML,
// written one step at a time so that nothing grows with the list.
#ifndef GAUSS_DOCUMENTS_STEPTEXT_H
#define GAUSS_DOCUMENTS_STEPTEXT_H

#include "documents/documentwriter.h"
#include "documents/stepwords.h"
#include "solver/stephistory.h"
#include "solver/steps.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gauss {

class Matrix;

// The writer of a format, chosen once: its calls as DocumentWriter's.
class StepWriter {
public:
    // wholeMatrices: every row of a changed matrix, not only the changed ones.
    StepWriter(std::ostream &out, StepFormat format, bool wholeMatrices);
    // A section of a problem set (DocumentOptions::section).
    StepWriter(std::ostream &out, StepFormat format, bool wholeMatrices, std::string section);
    StepWriter(std::ostream &out, StepFormat format, DocumentOptions options);

    void setTypedCells(std::vector<std::string> cells) { writer_->setTypedCells(std::move(cells)); }
    void begin() { writer_->begin(); }
    void step(const Step &step, std::int32_t rows, const StepRowSource &rowOf, std::string_view message) {
        writer_->step(step, rows, rowOf, message);
    }
    void textLines(std::string_view heading, std::string_view lines) { writer_->textLines(heading, lines); }
    void checkTable(std::string_view heading, const CheckDocument &check) { writer_->checkTable(heading, check); }
    void paragraphs(std::string_view lines) { writer_->paragraphs(lines); }
    void end() { writer_->end(); }

private:
    std::unique_ptr<DocumentWriter> writer_;
};

// Writes each step of the passes it listens to as it happens, reading the
// matrix after it from source (WorkMatrix for the commands themselves).
class StepStream : public StepEvents {
public:
    StepStream(std::ostream &out, StepFormat format, bool wholeMatrices, const Matrix &source);
    // A section of a problem set (StepWriter's).
    StepStream(std::ostream &out, StepFormat format, bool wholeMatrices, const Matrix &source, std::string section);

    void begin() { writer_.begin(); }
    void end() { writer_.end(); }
    StepWriter &writer() { return writer_; }

protected:
    void take(const Step &step, std::int32_t rows, std::string_view message) override;

private:
    StepWriter writer_;
    const Matrix &source_;
    const StepRowSource rowOf_;
};

// The whole history in one format, for copying and saving.
void writeSteps(std::ostream &out, const StepHistory &history, StepFormat format);

// A document of lines of text alone (the check's) under heading, in format.
void writeTextLines(std::ostream &out, std::string_view heading, std::string_view lines, StepFormat format);

// The whole history with the system at the top as typed (typed: its cells,
// or empty) and, when check is given, the check after the steps.
void writeSteps(std::ostream &out, const StepHistory &history, StepFormat format,
                const std::vector<std::string> &typed, const CheckDocument *check);

} // namespace gauss

#endif // GAUSS_DOCUMENTS_STEPTEXT_H
