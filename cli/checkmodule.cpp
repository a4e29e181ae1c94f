// The check module: the exact solve (FLINT) and its report, loaded by
// gauss-solve only for --check.
#include "cli/checkmodule.h"
#include "cli/messagetext.h"

#include "exact/report.h"
#include "exact/solve.h"
#include "solver/errors.h"
#include "solver/numtext.h"

#include <string>

namespace gauss::cli {
namespace {

void appendCheckText(const CheckRequest &request, std::string &out) {
    // This module's number texts are its own: they take the program's separator.
    setDecimalSeparator(request.separator);
    const std::int32_t n = request.n;
    const PassOutcome &passes = request.passes;
    exact::ProgramResult program;
    program.separator = request.separator;
    if (!passes.forwardCompleted) {
        program.provenance = exact::Provenance::ForwardFailed;
    } else if (passes.backRan) {
        // Nothing of a failed back pass is printed.
        program.provenance = passes.backCompleted ? exact::Provenance::Fresh : exact::Provenance::BackFailed;
        program.printed.resize(std::size_t(n));
        if (passes.backCompleted)
            for (std::size_t i = 0; i < program.printed.size() && i < passes.printed.size(); ++i)
                program.printed[i] = passes.printed[i];
    }

    exact::SystemTexts system;
    system.n = n;
    system.separator = request.separator;
    system.cells = request.cells;

    if (!out.empty()) out += '\n';
    try {
        const exact::Analysis analysis = exact::analyse(system);
        const exact::Report report = exact::compare(analysis, program, system.separator);
        if (analysis.solutions == exact::Solutions::Unique) {
            for (const exact::UnknownReport &unknown : report.unknowns) {
                out += "x" + std::to_string(unknown.index) + "=" + unknown.exact;
                if (unknown.digits)
                    out += "\tверных цифр: " + std::to_string(*unknown.digits) + " из " +
                           std::to_string(exact::kPrintedDigits) + "\tпогрешность: " + unknown.absoluteError;
                out += '\n';
            }
        }
        if (!report.residual.empty()) out += "Невязка max|b - A·x|: " + report.residual + '\n';
        out += report.verdict + '\n';
    } catch (const exact::Refused &refusal) {
        out += "Проверка не выполнена: " + refusal.message() + '\n';
    } catch (const Exception &failure) {
        // It may quote a cell: escaped and cut as on standard error.
        out += "Проверка не выполнена: " + messageWithFullStop(safeMessage(failure.message())) + '\n';
    }
    exact::releaseThreadCaches();
}

} // namespace
} // namespace gauss::cli

extern "C" __attribute__((visibility("default"))) void gauss_check_append(const gauss::cli::CheckRequest &request,
                                                                           std::string &out) {
    gauss::cli::appendCheckText(request, out);
}
