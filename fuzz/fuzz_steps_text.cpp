// gauss-solve --steps in text: the file's system solved with its steps
// written as they happen. Byte 0: bit 0 whole matrices (--steps=full), bit 1
// the separator ',', bits 2-7 where the output fails (0: never, else after
// that many 256-byte blocks); the rest is the file. Checks: every line of the
// steps shows as it stands (nothing a terminal would act on or not show, tabs
// between numbers aside), a failure's line holds no more than a line; a cell
// that fails to read is quoted on the step's line exactly as the message on
// standard error quotes it; an output that fails stops the passes at once
// with OutputFailure, after writing a prefix of what the whole run writes.
// The same run with --pivot meets the same checks on its lines, and where it
// exchanges no row and neither run fails or warns, it writes what the plain
// run writes, byte for byte.
#include "cli/filestreambuffer.h"
#include "documents/messagetext.h"
#include "cli/solve.h"
#include "cli/stepsoption.h"
#include "textio/systemreader.h"
#include "fuzz/reference.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

using namespace gauss;
using namespace gauss::cli;
using fuzzref::fail;

namespace {

// A C stream that keeps what it is given and fails every write once one
// would pass limit bytes (never when limit is 0), as a full disk does: a
// smaller write after a failed one fails too, so that what the C stream
// still holds when it is closed lands nowhere.
struct Sink {
    std::string text;
    std::size_t limit = 0;
    bool full = false;
};

ssize_t sinkWrite(void *cookie, const char *data, std::size_t size) {
    Sink &sink = *static_cast<Sink *>(cookie);
    if (sink.full || (sink.limit && sink.text.size() + size > sink.limit)) {
        sink.full = true;
        errno = ENOSPC;
        return -1;
    }
    sink.text.append(data, size);
    return ssize_t(size);
}

struct Run {
    std::string out;
    std::string stepsText;
    std::string cellMessage; // the message's text after "ячейка C: ", when a cell failed
    bool outputFailed = false;
};

Run solveWithSteps(const SystemReader &reader, bool whole, std::size_t limit, bool pivot = false) {
    Sink sink;
    sink.limit = limit;
    Run run;
    std::FILE *file = fopencookie(&sink, "w", cookie_io_functions_t{nullptr, sinkWrite, nullptr, nullptr});
    if (!file) fail("fopencookie failed", "");
    {
        FileStreamBuffer buffer(file);
        std::ostream stream(&buffer);
        stream.exceptions(std::ios::badbit);
        SolveOptions options;
        options.steps.on = true;
        options.steps.wholeMatrices = whole;
        options.stepsOut = &stream;
        options.pivot = pivot;
        try {
            solveSystem(reader, options, run.out, [&](const std::string &message) {
                const std::size_t at = message.find(": ячейка ");
                // Only a pass's failure to read a cell has a step; a cell the
                // reader found no number in stops before any pass. Its message
                // is "-:LINE: ячейка C: …"; a skipped header's may quote the words.
                if (at == std::string::npos || message.ends_with(" — не число")) return;
                if (!message.starts_with("-:") || at == 2 ||
                    message.find_first_not_of("0123456789", 2) != at)
                    return;
                const std::size_t text = message.find(": ", at + 2);
                if (text != std::string::npos) run.cellMessage = message.substr(text + 2);
            });
            stream.flush();
        } catch (const OutputFailure &failure) {
            if (failure.error != ENOSPC) fail("an output failure with another error", std::to_string(failure.error));
            run.outputFailed = true;
        }
    }
    std::fclose(file);
    run.stepsText = sink.text;
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const bool whole = data[0] & 1;
    const std::size_t failAfter = std::size_t(data[0] >> 2) * 256;
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);

    SystemReader reader;
    reader.feed(text);
    reader.finish(); // as feedFromFile: the rows are read once reading ends or stops

    setFloatingPointMode();
    setDecimalSeparator(data[0] & 2 ? ',' : '.');
    const Run run = solveWithSteps(reader, whole, 0);
    if (run.outputFailed) fail("an output without a limit failed", "");
    if (!run.stepsText.empty() && run.stepsText.back() != '\n') fail("steps end inside a line", run.stepsText);

    // Checks the lines of a run's steps; returns its failure's line, if any.
    const auto checkLines = [](const Run &checked) {
        std::string_view rest = checked.stepsText;
        std::string failureLine;
        while (!rest.empty()) {
            const std::string_view line = rest.substr(0, rest.find('\n'));
            rest.remove_prefix(std::min(rest.size(), line.size() + 1));
            std::string expected;
            for (const char c : line) expected += c == '\\' ? "\\\\" : c == '\t' ? "\\x09" : std::string(1, c);
            if (escaped(line) != expected)
                fail("a step line with a character a terminal would act on", std::string(line));
            if (line.starts_with("# Ошибка") || line.starts_with("# Столбец")) {
                if (line.size() > 1000) fail("a failure's line longer than a line", std::string(line));
                failureLine = line;
            }
        }
        if (!checked.cellMessage.empty()) {
            const std::string quoted = ": " + checked.cellMessage;
            if (!failureLine.starts_with("# Ошибка в ячейке") || !failureLine.ends_with(quoted))
                fail("a cell quoted otherwise than on standard error", failureLine + "\n" + checked.cellMessage);
        }
        return failureLine;
    };
    const std::string failureLine = checkLines(run);

    const Run pivoted = solveWithSteps(reader, whole, 0, true);
    if (pivoted.outputFailed) fail("an output without a limit failed", "");
    const std::string pivotFailure = checkLines(pivoted);
    if (failureLine.empty() && pivotFailure.empty() && pivoted.stepsText.find("переставлены\n") == std::string::npos &&
        run.stepsText.find("# Неверно заданна") == std::string::npos &&
        (pivoted.stepsText != run.stepsText || pivoted.out != run.out))
        fail("without exchanges the pivoting run differs", pivoted.stepsText);

    if (failAfter && failAfter < run.stepsText.size()) {
        const Run cut = solveWithSteps(reader, whole, failAfter);
        if (!cut.outputFailed) fail("a failed write did not stop the passes", "");
        if (!run.stepsText.starts_with(cut.stepsText)) fail("a failing output got other steps", cut.stepsText);
        // The next run starts afresh from a solver state the failure left.
        const Run again = solveWithSteps(reader, whole, 0);
        if (again.stepsText != run.stepsText || again.out != run.out) fail("a run after a failed output differs", "");
    }
    return 0;
}
