// The steps as plain text: what the window copies, gauss-solve --steps prints
// and a .txt file holds.
#ifndef GAUSS_DOCUMENTS_TEXTWRITER_H
#define GAUSS_DOCUMENTS_TEXTWRITER_H

#include "documents/documentwriter.h"

#include <string>

namespace gauss {

class TextWriter final : public DocumentWriter {
public:
    TextWriter(std::ostream &out, DocumentOptions options) : DocumentWriter(out, std::move(options)) {}

    void begin() override {}
    void step(const Step &step, std::int32_t rows, const StepRowSource &rowOf, std::string_view message) override;
    void textLines(std::string_view heading, std::string_view lines) override;
    void checkTable(std::string_view heading, const CheckDocument &check) override;
    void paragraphs(std::string_view lines) override;
    void end() override {}
};

} // namespace gauss

#endif // GAUSS_DOCUMENTS_TEXTWRITER_H
