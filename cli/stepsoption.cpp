/*
 * Turns the value of --steps into StepsOptions, from which StepPrinter sets up its StepStream
 * base, itself changing only how a failure's message is passed on.
 */
#include "cli/stepsoption.h"

#include "documents/messagetext.h"
#include "numbers/errors.h"
#include "solver/state.h"

#include <cstring>

namespace gauss::cli {

bool parseStepsOption(const char *value, StepsOptions &options) {
    // Set before the value is checked, so it stays true even when false is returned.
    options.on = true;
    if (!value || std::strcmp(value, "text") == 0) {
        options.format = StepFormat::Text;
    } else if (std::strcmp(value, "latex") == 0 || std::strcmp(value, "latex-full") == 0) {
        options.format = StepFormat::Latex;
        // Index 5 holds the terminator in "latex" but the hyphen in "latex-full", so only the
        // latter sets the flag.
        options.anySize = value[5] != '\0';
    } else if (std::strcmp(value, "html") == 0) {
        options.format = StepFormat::Html;
    } else if (std::strcmp(value, "full") == 0) {
        options.format = StepFormat::Text;
        options.wholeMatrices = true;
    } else {
        return false;
    }
    return true;
}

StepPrinter::StepPrinter(std::ostream &out, const StepsOptions &options, std::int32_t n, const std::string &section)
    : StepStream(out, options.format, options.wholeMatrices || wholeMatricesByDefault(options.format, n), WorkMatrix,
                 section),
      format_(options.format) {}

void StepPrinter::failed(const Exception &failure, const FailurePlace &place) {
    // The base receives a new Exception with the escaped message; LaTeX and HTML hand it the
    // original failure.
    if (format_ == StepFormat::Text) StepStream::failed(Exception(safeMessage(failure.message())), place);
    else StepStream::failed(failure, place);
}

} // namespace gauss::cli
