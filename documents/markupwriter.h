// What the LaTeX and HTML writers do alike: a document's head or a section's
// heading first, a run of eliminations by a multiplier of 0 folded into one
// line, the answer after the last step, the check's table and lines under
// a heading of their own. Each writes its own markup.
#ifndef GAUSS_DOCUMENTS_MARKUPWRITER_H
#define GAUSS_DOCUMENTS_MARKUPWRITER_H

#include "documents/documentwriter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gauss {

class MarkupWriter : public DocumentWriter {
public:
    void begin() final;
    void step(const Step &step, std::int32_t rows, const StepRowSource &rowOf, std::string_view message) final;
    void textLines(std::string_view heading, std::string_view lines) final;
    void checkTable(std::string_view heading, const CheckDocument &check) final;
    void paragraphs(std::string_view lines) final;
    void end() final;

protected:
    using DocumentWriter::DocumentWriter;

    using Answer = std::vector<std::pair<std::int32_t, std::string>>;

    virtual void writeHead() = 0;
    virtual void writeSection() = 0; // the heading of a problem set's section
    virtual void writeEnd() = 0;
    // A step that is no elimination by 0, its quoted cell cut in message.
    virtual void writeStep(const Step &step, const StepLayout &layout, std::int32_t rows,
                           const StepRowSource &rowOf, std::string_view message) = 0;
    // A run of eliminations by 0: its rows, and while it has one row, the pivot rows.
    virtual void writeUnchanged(const std::vector<std::int32_t> &rows, const std::vector<std::int32_t> &pivots) = 0;
    // x_i as the back pass printed them.
    virtual void writeAnswer(const Answer &answer) = 0;
    virtual void writeHeading(std::string_view title) = 0;
    // The check's heading and table (it has rows).
    virtual void writeCheckTable(std::string_view heading, const CheckDocument &check) = 0;
    // Each line a paragraph.
    virtual void writeParagraphs(std::string_view lines) = 0;

private:
    void flushUnchanged();
    void finishSteps();

    std::vector<std::int32_t> unchanged_, unchangedPivots_;
    Answer answer_;
    bool stepsFinished_ = false;
};

} // namespace gauss

#endif // GAUSS_DOCUMENTS_MARKUPWRITER_H
