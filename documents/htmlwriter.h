// The steps as a web page: for the clipboard beside the text, for .html
// files and for print.
#ifndef GAUSS_DOCUMENTS_HTMLWRITER_H
#define GAUSS_DOCUMENTS_HTMLWRITER_H

#include "documents/markupwriter.h"

#include <iosfwd>
#include <string>

namespace gauss {

class HtmlWriter final : public MarkupWriter {
public:
    HtmlWriter(std::ostream &out, DocumentOptions options) : MarkupWriter(out, std::move(options)) {}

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

    std::string line_; // a row of a table, reused
};

// A page's head, up to its <body>, and its end.
void writeHtmlHead(std::ostream &out);
void writeHtmlEnd(std::ostream &out);

} // namespace gauss

#endif // GAUSS_DOCUMENTS_HTMLWRITER_H
