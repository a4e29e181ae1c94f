// The lab's steps as a document: plain text, LaTeX or HTML through the same
// writer as the program's own steps, every number in the chosen
// arithmetic's text, the choice named at the top.
#ifndef GAUSS_DOCUMENTS_LABDOCUMENT_H
#define GAUSS_DOCUMENTS_LABDOCUMENT_H

#include "documents/steptext.h"
#include "lab/pass.h"
#include "lab/steprecord.h"

#include <atomic>
#include <iosfwd>
#include <string>

namespace gauss {

// The words naming a choice, the first line of every lab step list:
// «арифметика: dec:4, выбор ведущего: column, порядок: program».
std::string labChoiceText(const LabChoice &choice);

struct LabDocumentOptions {
    // Every row of a changed matrix; otherwise whole matrices only up to
    // wholeMatricesByDefault of the format.
    bool wholeMatrices = false;
    // A section of a problem set (DocumentOptions::section).
    std::string section;
    // The forward pass's steps alone (gauss-solve --only-triangular).
    bool forwardOnly = false;
};

// Writes a recorded run of the lab: begin() the head and the choice as the
// first paragraph (text: a line "# " and the choice, an empty line), steps()
// each step as its title and the rows it changed, then the unknowns found,
// numbered as typed; writer() for what goes after the steps (the check);
// end() the document's end.
class LabDocument {
public:
    LabDocument(std::ostream &out, StepFormat format, const LabSteps &steps, LabDocumentOptions options);

    void begin();
    // Runs the pass again; throws LabCancelled once *cancel is set.
    void steps(const std::atomic<bool> *cancel = nullptr);
    StepWriter &writer() { return writer_; }
    void end() { writer_.end(); }

private:
    std::ostream &out_;
    StepFormat format_;
    const LabSteps &steps_;
    LabDocumentOptions options_;
    StepWriter writer_;
};

// The whole document at once.
void writeLabDocument(std::ostream &out, StepFormat format, const LabSteps &steps, LabDocumentOptions options = {},
                      const std::atomic<bool> *cancel = nullptr);

} // namespace gauss

#endif // GAUSS_DOCUMENTS_LABDOCUMENT_H
