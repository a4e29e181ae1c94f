#include "cli/check.h"

#include "cli/consolewindow.h"
#include "cli/systemreader.h"
#include "exact/report.h"
#include "exact/solve.h"
#include "solver/commands.h"
#include "solver/errors.h"
#include "solver/numtext.h"
#include "solver/state.h"

#include <optional>
#include <string_view>
#include <vector>

namespace gauss::cli {

namespace {

// Runs a command; returns whether it completed.
template <class Command>
bool completes(Command command) {
    try {
        command();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

void appendCheck(const SystemReader &reader, const SolveOptions &options, std::string &out) {
    if (reader.status() != SystemReader::Status::Reading || reader.rows().empty()) return;
    std::vector<std::string_view> cells;
    const SystemShape shape = shapeOf(reader.rows(), &cells);
    if (shape.problem != SystemShape::Problem::None) return;
    const auto n = std::int32_t(reader.rows().size());

    // The passes again, as solveSystem ran them, to learn where they stopped.
    ConsoleWindow window(std::to_string(n), reader.rows(), cells, false, [](const std::string &) {});
    resetSolverState();
    exact::ProgramResult program;
    program.separator = decimalSeparator();
    if (!completes([&] { Button2Click(window); }) || !completes([&] { Button3Click(window); })) {
        program.provenance = exact::Provenance::ForwardFailed;
    } else if (options.output != Output::OnlyTriangular) {
        // Nothing of a failed back pass is printed.
        const bool backCompleted = completes([&] { Button4Click(window); });
        program.provenance = backCompleted ? exact::Provenance::Fresh : exact::Provenance::BackFailed;
        program.printed.resize(std::size_t(n));
        if (backCompleted)
            for (std::int32_t i = 1; i <= n; ++i) program.printed[std::size_t(i - 1)] = std::string(RealToText(WorkMatrix(i, n + 2)));
    }

    exact::SystemTexts system;
    system.n = n;
    system.separator = decimalSeparator();
    system.cells.reserve(std::size_t(n) * std::size_t(n + 1));
    std::vector<std::string> row;
    for (std::int32_t r = 0; r < n; ++r) {
        window.matrRow(r, n + 1, row);
        for (const std::string &text : row) system.cells.push_back(text);
    }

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
        out += "Проверка не выполнена: " + messageWithFullStop(failure.message()) + '\n';
    }
}

} // namespace gauss::cli
