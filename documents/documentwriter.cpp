/*
 * Chooses the writer, the head and the end that belong to a StepFormat, and works out once for all
 * formats which rows of a step are shown. stepLayout turns a step's marks into a range of rows, so
 * that the writers need not derive it each for itself.
 */
#include "documents/documentwriter.h"

#include "documents/htmlwriter.h"
#include "documents/latexwriter.h"
#include "documents/textwriter.h"

#include <utility>

namespace gauss {

bool wholeMatricesByDefault(StepFormat format, std::int32_t n) {
    return n <= (format == StepFormat::Text ? kWholeMatricesUpTo : kWholeMatricesInDocumentsUpTo);
}

StepLayout stepLayout(const Step &step, std::int32_t rows, const StepRowSource &rowOf, bool wholeMatrices) {
    StepLayout layout{marks(step), false, 0, 0, rows + 1, 0, nullptr};
    layout.shows = !layout.marked.listed.empty() && rows > 0;
    layout.first = wholeMatrices ? 1 : layout.marked.listed.first;
    layout.last = wholeMatrices ? rows : layout.marked.listed.last;
    // A Read step carries the number of unknowns in row, so row is no index there and own stays
    // nullptr; in other steps a row outside 1 … rows leaves it nullptr too.
    layout.n = step.kind == StepKind::Read ? step.row : rows;
    if (step.row >= 1 && step.row <= rows && step.kind != StepKind::Read) layout.own = rowOf(step.row);
    return layout;
}

// inSet_ tests the member section_, since options.section has been moved from by then; section_
// must stay declared before it.
DocumentWriter::DocumentWriter(std::ostream &out, DocumentOptions options)
    : out_(out), whole_(options.wholeMatrices), section_(std::move(options.section)), inSet_(!section_.empty()),
      rowText_(std::move(options.rowText)) {}

std::unique_ptr<DocumentWriter> makeDocumentWriter(std::ostream &out, StepFormat format, DocumentOptions options) {
    switch (format) {
    case StepFormat::Latex: return std::make_unique<LatexWriter>(out, std::move(options));
    case StepFormat::Html: return std::make_unique<HtmlWriter>(out, std::move(options));
    case StepFormat::Text: break;
    }
    return std::make_unique<TextWriter>(out, std::move(options));
}

void writeDocumentHead(std::ostream &out, StepFormat format) {
    if (format == StepFormat::Latex) writeLatexHead(out);
    else if (format == StepFormat::Html) writeHtmlHead(out);
}

void writeDocumentEnd(std::ostream &out, StepFormat format) {
    if (format == StepFormat::Latex) writeLatexEnd(out);
    else if (format == StepFormat::Html) writeHtmlEnd(out);
}

} // namespace gauss
