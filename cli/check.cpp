#include "cli/check.h"

#include "cli/consolewindow.h"
#include "cli/systemreader.h"
#include "exact/report.h"
#include "exact/solve.h"
#include "solver/errors.h"
#include "solver/numtext.h"

#include <string_view>
#include <vector>

namespace gauss::cli {

void appendCheck(const SystemReader &reader, const PassOutcome &passes, std::string &out) {
    if (reader.status() != SystemReader::Status::Reading || reader.rows().empty()) return;
    std::vector<std::string_view> cells;
    const SystemShape shape = shapeOf(reader.rows(), &cells);
    if (shape.problem != SystemShape::Problem::None) return;
    const auto n = std::int32_t(reader.rows().size());

    // The window reads the cells' texts as the passes read them; no command runs.
    ConsoleWindow window(std::to_string(n), reader.rows(), cells, false, [](const std::string &) {});
    exact::ProgramResult program;
    program.separator = decimalSeparator();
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
