#include "cli/solve.h"

#include "cli/consolewindow.h"
#include "cli/systemreader.h"
#include "solver/commands.h"
#include "solver/steps.h"
#include "solver/errors.h"
#include "solver/state.h"

#include <exception>

namespace gauss::cli {

namespace {

std::string lineMessage(const SolveOptions &options, std::int64_t line, const std::string &what) {
    return options.name + ":" + std::to_string(line) + ": " + what;
}

// Runs a command; a failure becomes the error box's message. Returns whether it completed.
template <class Command>
bool run(Command command, const std::string &prefix, const MessageSink &message) {
    try {
        command();
        return true;
    } catch (const Exception &failure) {
        message(prefix + messageWithFullStop(failure.message()));
    } catch (const std::exception &failure) {
        message(prefix + messageWithFullStop(failure.what()));
    }
    return false;
}

// The passes with their steps streamed as they happen; the usual output
// follows them in out, except after LaTeX, which is a document of its own.
int solveWithSteps(ConsoleWindow &window, int n, const SolveOptions &options, std::string &out, const std::string &prefix,
                   const MessageSink &message) {
    StepPrinter printer(*options.stepsOut, options.steps, n);
    const bool latex = options.steps.format == StepFormat::Latex;
    printer.begin();
    const bool forward = run([&] { Button3Click(window, printer); }, prefix, message);
    const bool back = forward && (options.output == Output::OnlyTriangular || run([&] { Button4Click(window, printer); }, prefix, message));
    printer.end();
    if (!back) return kCommandFailed;
    if (latex) return kSolved;
    if (options.output != Output::Lines) window.appendStringGrid1Text(out);
    if (options.output == Output::OnlyTriangular) return kSolved;
    if (options.output == Output::Triangular) out += '\n';
    out += window.memo1Text();
    return kSolved;
}

} // namespace

std::string numbersText(std::size_t count) {
    const std::size_t tens = count % 100, ones = count % 10;
    const char *noun = "чисел";
    if (tens < 11 || tens > 14) {
        if (ones == 1) noun = "число";
        else if (ones >= 2 && ones <= 4) noun = "числа";
    }
    return std::to_string(count) + " " + noun;
}

int solveSystem(const SystemReader &reader, const SolveOptions &options, std::string &out, const MessageSink &message) {
    const std::string prefix = options.nameEveryMessage ? options.name + ": " : std::string();
    if (reader.status() == SystemReader::Status::TooLong) {
        message(lineMessage(options, reader.longLine(), "текст длиннее 64 МиБ"));
        return kBadInput;
    }

    resetSolverState();
    const std::size_t n = reader.rows().size();
    if (n == 0) {
        message(options.name + ": нет ни одной строки с числами");
        return kBadInput;
    }
    // Reading stopped at the first row beyond the largest system; the size
    // command refuses that n as it refuses any larger one.
    if (reader.status() == SystemReader::Status::TooManyRows) {
        ConsoleWindow window(std::to_string(n), reader.rows(), CellSplit::Blanks, false, message);
        if (!run([&] { Button2Click(window); }, prefix, message)) return kCommandFailed;
    }

    const SystemShape shape = shapeOf(reader.rows());
    if (shape.problem == SystemShape::Problem::Ragged) {
        message(lineMessage(options, shape.line, numbersText(shape.found) + ", нужно " + std::to_string(shape.expected)));
        return kBadInput;
    }

    ConsoleWindow window(std::to_string(n), reader.rows(), shape.split, options.output != Output::Lines,
                         [&](const std::string &warning) { message(prefix + warning); });
    if (!run([&] { Button2Click(window); }, prefix, message)) return kCommandFailed;
    if (options.stepsOut) return solveWithSteps(window, int(n), options, out, prefix, message);
    if (!run([&] { Button3Click(window); }, prefix, message)) return kCommandFailed;
    if (options.output != Output::Lines) window.appendStringGrid1Text(out);
    if (options.output == Output::OnlyTriangular) return kSolved;
    if (!run([&] { Button4Click(window); }, prefix, message)) return kCommandFailed;
    if (options.output == Output::Triangular) out += '\n';
    out += window.memo1Text();
    return kSolved;
}

} // namespace gauss::cli
