/*
 * Joins the events of the passes to a document writer. makeDocumentWriter() picks the writer,
 * StepStream hands it each step with a way to read the matrix's rows, and writeSteps() makes the
 * same stream from a stored history by replaying it. The matrix is read during take(), so it must
 * already hold the step's result.
 */
#include "documents/steptext.h"

#include "solver/state.h"

#include <memory>
#include <ostream>
#include <utility>

namespace gauss {

StepWriter::StepWriter(std::ostream &out, StepFormat format, bool wholeMatrices)
    : StepWriter(out, format, DocumentOptions{wholeMatrices, {}, realRowText}) {}

StepWriter::StepWriter(std::ostream &out, StepFormat format, bool wholeMatrices, std::string section)
    : StepWriter(out, format, DocumentOptions{wholeMatrices, std::move(section), realRowText}) {}

StepWriter::StepWriter(std::ostream &out, StepFormat format, DocumentOptions options)
    : writer_(makeDocumentWriter(out, format, std::move(options))) {}

StepStream::StepStream(std::ostream &out, StepFormat format, bool wholeMatrices, const Matrix &source)
    : StepStream(out, format, wholeMatrices, source, std::string()) {}

// Only a reference to source is kept, so the matrix must outlive the stream.
StepStream::StepStream(std::ostream &out, StepFormat format, bool wholeMatrices, const Matrix &source,
                       std::string section)
    : writer_(out, format, wholeMatrices, std::move(section)), source_(source),
      rowOf_([this](std::int32_t r) { return source_.row(r); }) {}

void StepStream::take(const Step &step, std::int32_t rows, std::string_view message) {
    writer_.step(step, rows, rowOf_, message);
}

void writeSteps(std::ostream &out, const StepHistory &history, StepFormat format) {
    writeSteps(out, history, format, {}, nullptr);
}

void writeSteps(std::ostream &out, const StepHistory &history, StepFormat format,
                const std::vector<std::string> &typed, const CheckDocument *check) {
    // The steps again, in order, on a matrix of their own: every matrix in
    // turn, in time of the order of one pass.
    auto scratch = std::make_unique<Matrix>();
    // The stream is bound to scratch before the replay fills it: rows are looked up only as steps
    // arrive.
    StepStream stream(out, format, wholeMatricesByDefault(format, history.n()), *scratch);
    stream.writer().setTypedCells(typed);
    stream.begin();
    history.replay(stream, *scratch);
    // Comes after the last step, so that a markup writer puts the answer before the check.
    if (check) stream.writer().checkTable("Проверка", *check);
    stream.end();
}

void writeTextLines(std::ostream &out, std::string_view heading, std::string_view lines, StepFormat format) {
    // No step is written here, so there is no matrix for the false to affect.
    StepWriter writer(out, format, false);
    writer.begin();
    writer.textLines(heading, lines);
    writer.end();
}

} // namespace gauss
