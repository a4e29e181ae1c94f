#include "cli/solve.h"

#include "cli/consolewindow.h"
#include "cli/labsolve.h"
#include "documents/messagetext.h"
#include "textio/systemreader.h"
#include "solver/commands.h"
#include "numbers/numerals.h"
#include "solver/passrecord.h"
#include "solver/pivotpass.h"
#include "solver/steps.h"
#include "numbers/errors.h"
#include "numbers/numtext.h"
#include "solver/state.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <optional>

namespace gauss::cli {

std::string boxText(std::string_view message) {
    std::string text = safeMessage(message);
    if (!message.empty() && takesFullStop(static_cast<unsigned char>(message.back()))) text += '.';
    return text;
}

namespace {

// Runs a command; returns the error box's text of its failure, or nothing
// when it completed. Memory running out is no failure of the command.
template <class Command>
std::optional<std::string> failureOf(Command command) {
    try {
        command();
        return std::nullopt;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const Exception &failure) {
        return boxText(failure.message());
    } catch (const std::exception &failure) {
        return boxText(failure.what());
    }
}

// Runs a pass with the printer, the record's listener, both, or neither.
template <class Pass>
void runPass(Pass pass, StepListener *printer, StepListener *recorded) {
    if (printer && recorded) {
        TeeListener both(*printer, *recorded);
        pass(&both);
    } else {
        pass(printer ? printer : recorded);
    }
}

// "2 строки по 5 чисел, нужно 4 строки или по 3 числа в строке"; of cells
// ("по 5 ячеек") when the cells are not all numbers.
std::string squareText(std::size_t rows, std::size_t cells, bool numbers) {
    const auto rowsText = [](std::size_t count) { return countOf(count, {"строка", "строки", "строк"}); };
    const auto byText = [&](std::size_t count) {
        return "по " +
               countOf(count, numbers ? NounForms{"числу", "числа", "чисел"} : NounForms{"ячейке", "ячейки", "ячеек"});
    };
    std::string text = rowsText(rows) + " " + byText(cells) + ", нужно ";
    if (cells >= 2 && cells - 1 <= std::size_t(kMaxVarCount)) text += rowsText(cells - 1) + " или ";
    return text + byText(rows + 1) + " в строке";
}

int solveRead(const SystemReader &reader, const SolveOptions &options, std::string &out, const MessageSink &message) {
    const std::string name = escaped(options.name);
    const auto lineMessage = [&](std::int64_t line, const std::string &what) {
        message(name + ":" + std::to_string(line) + ": " + what);
    };
    const std::string prefix = options.nameEveryMessage ? name + ": " : std::string();

    if (reader.status() == SystemReader::Status::NotText) {
        const NotTextPlace &place = reader.notTextPlace();
        const std::string what = notTextText(place);
        if (place.line > 0 && !what.empty()) lineMessage(place.line, "не текстовый файл: " + what);
        else message(name + ": не текстовый файл" + (what.empty() ? "" : ": " + what));
        return kBadInput;
    }
    if (reader.headerSkipped())
        lineMessage(reader.headerLine(), "заголовок пропущен: " + quoteForMessage(reader.headerText()));
    if (reader.status() == SystemReader::Status::TooLong) {
        lineMessage(reader.longLine(), "строка длиннее 64 МиБ");
        return kBadInput;
    }
    if (reader.status() == SystemReader::Status::TooMuch) {
        lineMessage(reader.longLine(), "текст длиннее 64 МиБ, чтение остановлено");
        return kBadInput;
    }

    resetSolverState();
    const std::vector<SystemRow> &rows = reader.rows();
    const std::size_t n = rows.size();
    if (n == 0) {
        message(name + ": нет ни одной строки с числами");
        return kBadInput;
    }
    // Reading stopped at the first row beyond the largest system; the size
    // command refuses that n as it refuses any larger one.
    if (reader.status() == SystemReader::Status::TooManyRows) {
        ConsoleWindow window(std::to_string(n), rows, {}, false, message);
        if (const auto failure = failureOf([&] { Button2Click(window); })) {
            message(prefix + *failure);
            return kCommandFailed;
        }
    }

    const SystemShape shape = shapeOf(rows);
    // A system's rows hold n + 1 cells each, one row after another.
    const std::span<const std::string_view> cells = reader.cells();
    if (shape.problem != SystemShape::Problem::None) {
        // The first text that is no number tells more than any count.
        bool numbers = true;
        for (const SystemRow &row : rows) {
            const std::span<const std::string_view> rowCells = row.cells;
            for (std::size_t c = 0; c < rowCells.size() && numbers; ++c) {
                if (looksLikeNumber(rowCells[c])) continue;
                lineMessage(row.line,
                            "ячейка " + std::to_string(c + 1) + ": " + quoteForMessage(rowCells[c]) + " — не число");
                numbers = false;
            }
            if (!numbers) break;
        }
        if (reader.rule().byLocale)
            message(name + ": текст читается двояко, выбрано по десятичному разделителю «" +
                    std::string(1, decimalSeparator()) + "»: " + fileRuleText(reader.rule()));
        if (shape.problem == SystemShape::Problem::Ragged)
            lineMessage(shape.line, (numbers ? numbersText(shape.found) : cellsText(shape.found)) + ", а в строке " +
                                        std::to_string(shape.firstLine) + " — " + std::to_string(shape.firstCount));
        else message(name + ": " + squareText(shape.rowCount, shape.firstCount, numbers));
        return kBadInput;
    }

    if (options.stepsOut && options.steps.format == StepFormat::Latex && !options.steps.anySize &&
        n > std::size_t(kLatexLargestN)) {
        // «из 41 уравнения», «до 40 уравнений»: both genitive.
        constexpr NounForms equationsOf{"уравнения", "уравнений", "уравнений"};
        message(name + ": ход решения системы из " + countOf(n, equationsOf) +
                " в LaTeX занял бы сотни страниц: --steps=latex пишет его до " + countOf(kLatexLargestN, equationsOf) +
                ", весь документ при любом n — --steps=latex-full");
        return kBadInput;
    }
    ConsoleWindow window(std::to_string(n), rows, cells, options.output != Output::Lines,
                         [&](const std::string &warning) { message(prefix + warning); });
    if (const auto failure = failureOf([&] { Button2Click(window); })) {
        message(prefix + *failure);
        return kCommandFailed;
    }
    if (options.lab)
        return solveLabSystem(
            window, std::int32_t(n), options, out,
            [&](std::int32_t row, std::int32_t column, const std::string &what) {
                lineMessage(rows[std::size_t(row - 1)].line, "ячейка " + std::to_string(column) + ": " + what);
            },
            [&](const std::string &what) { message(prefix + what); },
            [&](std::int32_t k) { window.warnZeroDiagonal(k); });
    // With --steps the passes stream their steps as they happen, before the usual output.
    std::optional<StepPrinter> printer;
    if (options.stepsOut) {
        printer.emplace(*options.stepsOut, options.steps, int(n), options.stepsSection);
        // The system at the top of a document shows the numbers as typed.
        if (options.steps.format != StepFormat::Text) printer->writer().setTypedCells({cells.begin(), cells.end()});
        printer->begin();
    }
    const auto endSteps = [&] {
        if (!printer) return;
        if (options.beforeStepsEnd) options.beforeStepsEnd(printer->writer());
        printer->end();
    };
    const bool document = printer && options.steps.format != StepFormat::Text;
    // The file is the system: its texts never change while it is solved.
    const SystemStamp system{0, std::int32_t(n), decimalSeparator()};
    PassRecord *const record = options.record;
    StepListener *const steps = printer ? &*printer : nullptr;
    // --pivot: the same reading, display and back pass around an elimination with row exchanges.
    const auto forwardCommand = [&](StepListener *to) {
        if (options.pivot) to ? pivotForwardPass(window, *to) : pivotForwardPass(window);
        else to ? Button3Click(window, *to) : Button3Click(window);
    };
    const auto forward = [&] {
        if (!record) return runPass(forwardCommand, steps, nullptr);
        // The record's capture keeps the matrix as read; it never changes a digit.
        PassCapture &capture = record->forwardStarts(system);
        try {
            runPass(forwardCommand, steps, &capture);
        } catch (...) {
            record->forwardEnds(false);
            throw;
        }
        record->forwardEnds(true);
    };
    if (const auto failure = failureOf(forward)) {
        endSteps();
        // A cell it could not read is named by its line and place in the line.
        const int row = window.failedRow();
        if (row >= 0 && std::size_t(row) < rows.size())
            lineMessage(rows[std::size_t(row)].line,
                        "ячейка " + std::to_string(window.failedCol() + 1) + ": " + *failure);
        else
            message(prefix + *failure);
        return kCommandFailed;
    }
    // A document (LaTeX, HTML) is the whole output: nothing follows it.
    if (options.output != Output::Lines && !document) window.appendStringGrid1Text(out);
    if (options.output == Output::OnlyTriangular) {
        endSteps();
        return kSolved;
    }
    const auto back = [&] {
        StepListener *const recorded = record ? &record->backStarts(system.n, system.separator) : nullptr;
        try {
            runPass([&](StepListener *to) { to ? Button4Click(window, *to) : Button4Click(window); }, steps, recorded);
        } catch (...) {
            if (record) record->backEnds(false);
            throw;
        }
        if (record) record->backEnds(true);
    };
    const auto failure = failureOf(back);
    endSteps();
    if (failure) {
        message(prefix + *failure);
        return kCommandFailed;
    }
    if (document) return kSolved;
    if (options.output == Output::Triangular) out += '\n';
    out += options.values ? window.valuesText() : window.memo1Text();
    return kSolved;
}

} // namespace

std::string numbersText(std::size_t count) { return countOf(count, {"число", "числа", "чисел"}); }

std::string cellsText(std::size_t count) { return countOf(count, {"ячейка", "ячейки", "ячеек"}); }

std::string readFailureText(const std::string &name, int error) {
    return escaped(name) + ": " + (error == ENOMEM ? "недостаточно памяти" : std::strerror(error));
}

int solveSystem(const SystemReader &reader, const SolveOptions &options, std::string &out, const MessageSink &message) {
    try {
        return solveRead(reader, options, out, message);
    } catch (const std::bad_alloc &) {
        out.clear();
        out.shrink_to_fit();
        message(escaped(options.name) + ": недостаточно памяти");
        return kUnreadable;
    }
}

} // namespace gauss::cli
