// The steps as a LaTeX document that pdflatex compiles at any n, with or
// without the Cyrillic fonts installed.
#ifndef GAUSS_DOCUMENTS_LATEXWRITER_H
#define GAUSS_DOCUMENTS_LATEXWRITER_H

#include "documents/markupwriter.h"

#include <iosfwd>
#include <string>

namespace gauss {

class LatexWriter final : public MarkupWriter {
public:
    LatexWriter(std::ostream &out, DocumentOptions options) : MarkupWriter(out, std::move(options)) {}

private:
    void writeHead() override;
    void writeSection() override;
    void writeEnd() override;
    void writeStep(const Step &step, const StepLayout &layout, std::int32_t rows, const StepRowSource &rowOf,
                   std::string_view message) override;
    void writeUnchanged(const std::vector<std::int32_t> &rows, const std::vector<std::int32_t> &pivots) override;
    void writeAnswer(const Answer &answer) override;
    void writeHeading(std::string_view title) override;
    void writeCheckTable(std::string_view heading, const CheckDocument &check) override;
    void writeParagraphs(std::string_view lines) override;

    std::string heading(std::string_view title) const;
    // Writes LaTeX with its long lines broken.
    void latex(std::string_view text);
};

// A document's preamble, up to \begin{document}, and its end.
void writeLatexHead(std::ostream &out);
void writeLatexEnd(std::ostream &out);

} // namespace gauss

#endif // GAUSS_DOCUMENTS_LATEXWRITER_H
