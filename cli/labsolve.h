// gauss-solve with --arith, --pivot=… or --order: the lab's engine on the
// system the window's size command has taken, and its output as the
// program's own passes give theirs.
#ifndef GAUSS_CLI_LABSOLVE_H
#define GAUSS_CLI_LABSOLVE_H

#include "cli/consolewindow.h"
#include "cli/solve.h"
#include "documents/labdocument.h"
#include "lab/pass.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace gauss::cli {

// Writes the lab's steps as text, each as it happens: a line "# " and its
// words, the matrix after it when it changed (whole up to kWholeMatricesUpTo
// unknowns or when wholeMatrices, else the changed rows), an empty line.
class LabStepPrinter final : public LabListener {
public:
    LabStepPrinter(std::ostream &out, bool wholeMatrices, std::int32_t n);

    // The choice's line, before the first step.
    void begin(const LabChoice &choice);

    void matrixRead(const LabView &view) override;
    void zeroDiagonal(std::int32_t k, const LabView &view) override;
    void exchanged(const LabExchange &exchange, const LabView &view) override;
    void eliminated(std::int32_t i, std::int32_t k, const LabView &view) override;
    void eliminationEnds(const LabView &view) override;
    void normalised(std::int32_t k, const LabView &view) override;
    void backTerm(std::int32_t i, std::int32_t k, const LabView &view) override;
    void solved(std::int32_t i, const LabView &view) override;
    void failed(const LabFailure &failure, const LabView &view) override;

private:
    void title(const std::string &words);
    void rows(const LabView &view, std::int32_t first, std::int32_t last);
    void row(const LabView &view, std::int32_t r);
    void end();

    std::ostream &out_;
    bool whole_;
    std::vector<std::string> diagonal_; // A(k, k) before the rows are divided
};

// Solves the system of window (its size command done, n unknowns) with
// options.lab, as solveSystem does: the steps to options.stepsOut (as text
// as they happen; a document once the pass is over, the check's lines
// before its end), the output to out, the messages to message; lineMessage names a
// line of the file. Returns the exit status.
int solveLabSystem(const ConsoleWindow &window, std::int32_t n, const SolveOptions &options, std::string &out,
                   const std::function<void(std::int32_t row, std::int32_t column, const std::string &what)> &cellMessage,
                   const std::function<void(const std::string &)> &message,
                   const std::function<void(std::int32_t k)> &zeroDiagonal);

} // namespace gauss::cli

#endif // GAUSS_CLI_LABSOLVE_H
