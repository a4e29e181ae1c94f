// gauss-solve --steps: its value, and the steps of the passes as they happen,
// written to a stream one at a time, so memory stays bounded at any n.
#ifndef GAUSS_CLI_STEPSOPTION_H
#define GAUSS_CLI_STEPSOPTION_H

#include "solver/stephistory.h"
#include "solver/steps.h"
#include "documents/steptext.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace gauss::cli {

struct StepsOptions {
    bool on = false;
    StepFormat format = StepFormat::Text;
    bool wholeMatrices = false; // --steps=full: whole matrices at any n
    bool anySize = false;       // --steps=latex-full: LaTeX above kLatexLargestN unknowns too
};

// Parses the value of --steps ("text", "full", "latex", "latex-full",
// "html"; none is "text"). Returns false for any other value.
bool parseStepsOption(const char *value, StepsOptions &options);

// Writes the steps of the passes, as they happen, reading WorkMatrix after
// each: whole matrices up to wholeMatricesByDefault, or when options ask
// for them.
// A failure's message in text is escaped and cut as on standard error: it
// may quote a cell.
class StepPrinter : public StepStream {
public:
    // section: the heading of a problem set's section, or empty for a document of its own.
    StepPrinter(std::ostream &out, const StepsOptions &options, std::int32_t n, const std::string &section = {});
    void failed(const Exception &failure, const FailurePlace &place) override;

private:
    StepFormat format_;
};

} // namespace gauss::cli

#endif // GAUSS_CLI_STEPSOPTION_H
