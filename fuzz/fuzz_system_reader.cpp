// The file reader of gauss-solve and the solve behind it. Byte 0 chooses the
// size of the pieces the bytes arrive in (1 to 64) and the output (--values
// among them); the rest
// is the file. Checks: the rows are those the block-text rules find in the
// whole text, whatever the pieces, a first line without numbers taken as the
// header; each row split by its own rule; nothing beyond one row past the
// largest system is kept; a system either has n + 1 cells in every row or
// names the first row that differs from the first, or says every row has
// the same wrong count; the solve shows nothing of a failed pass and writes
// whole lines only; no message carries a character a terminal would act on
// or not show, nor a text longer than a line.
#include "cli/messagetext.h"
#include "cli/solve.h"
#include "cli/systemreader.h"
#include "fuzz/reference.h"
#include "solver/blocktext.h"
#include "solver/fpmode.h"
#include "solver/numtext.h"
#include "solver/state.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace gauss;
using namespace gauss::cli;
using fuzzref::fail;

namespace {

struct Expected {
    std::vector<std::pair<std::int64_t, std::string_view>> rows;
    std::int64_t headerLine = 0;
    bool tooMany = false;
};

// A row whose cells, each split at every separator the row holds, are none
// a number by the reference's reading.
bool headerByHand(std::string_view row) {
    bool text = false;
    for (std::string_view cell : splitCells(row, cellSplitOf(row))) {
        text = text || !cell.empty();
        if (fuzzref::numberShape(cell)) return false;
    }
    return text;
}

// The rows of the whole text by splitRows, skipping blank and "#" lines and
// a first line without numbers.
Expected wholeText(std::string_view text) {
    Expected expected;
    std::int64_t line = 0;
    for (std::string_view row : splitRows(text)) {
        ++line;
        const std::size_t first = row.find_first_not_of(" \t\f\v");
        if (first == std::string_view::npos || row[first] == '#') continue;
        if (expected.rows.empty() && expected.headerLine == 0 && headerByHand(row)) {
            expected.headerLine = line;
            continue;
        }
        expected.rows.emplace_back(line, row);
        if (expected.rows.size() > std::size_t(kMaxVarCount)) {
            expected.tooMany = true;
            break;
        }
    }
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = (data[0] & 0x3F) + 1;
    const Output output =
        data[0] & 0x80 ? (data[0] & 0x40 ? Output::OnlyTriangular : Output::Triangular) : Output::Lines;
    const bool values = !(data[0] & 0x80) && (data[0] & 0x40);
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);

    SystemReader reader;
    SystemReader::Status status = SystemReader::Status::Reading;
    for (std::size_t i = 0; i < text.size() && status == SystemReader::Status::Reading; i += piece)
        status = reader.feed(text.substr(i, piece));
    if (status == SystemReader::Status::Reading) status = reader.finish();
    if (status == SystemReader::Status::TooLong || status == SystemReader::Status::TooMuch)
        fail("a short input passed the length bound", "");

    const Expected expected = wholeText(text);
    if ((status == SystemReader::Status::TooManyRows) != expected.tooMany) fail("stopped at the wrong row count", "");
    if (reader.headerLine() != expected.headerLine) fail("a different header than the whole text's", "");
    if (reader.rows().size() != expected.rows.size()) fail("a different number of rows than the whole text has", "");
    for (std::size_t i = 0; i < expected.rows.size(); ++i) {
        if (reader.rows()[i].line != expected.rows[i].first) fail("a row on the wrong line", reader.rows()[i].text);
        if (reader.rows()[i].text != expected.rows[i].second)
            fail("a row differs from the whole text's", reader.rows()[i].text);
        if (reader.rows()[i].split != cellSplitOf(expected.rows[i].second))
            fail("a row split by another row's rule", reader.rows()[i].text);
    }

    using Problem = SystemShape::Problem;
    const SystemShape shape = shapeOf(reader.rows());
    const std::size_t n = reader.rows().size();
    std::size_t sameAsFirst = 0; // rows from the first on with its count
    const std::size_t firstCount = n ? splitCells(reader.rows()[0].text, reader.rows()[0].split).size() : 0;
    while (sameAsFirst < n &&
           splitCells(reader.rows()[sameAsFirst].text, reader.rows()[sameAsFirst].split).size() == firstCount)
        ++sameAsFirst;
    if ((shape.problem == Problem::NoRows) != (n == 0)) fail("rows called no rows, or none called some", "");
    if (n > 0) {
        if (shape.firstCount != firstCount || shape.rowCount != n) fail("the first row's count misread", "");
        if ((shape.problem == Problem::Ragged) != (sameAsFirst < n))
            fail("a row that differs from the first not named", "");
        if (shape.problem == Problem::Ragged && shape.line != reader.rows()[sameAsFirst].line)
            fail("the wrong row named", "");
        if (shape.problem == Problem::None && firstCount != n + 1) fail("a system without n + 1 cells passed", "");
        if (shape.problem == Problem::WrongSquare && (sameAsFirst < n || firstCount == n + 1))
            fail("a square called wrong", "");
    }

    setFloatingPointMode();
    setDecimalSeparator('.');
    std::string out;
    int messages = 0;
    const int result =
        solveSystem(reader, SolveOptions{output, "-", false, values}, out, [&](const std::string &message) {
            ++messages;
            if (message.empty()) fail("an empty message", "");
            // Shown as it stands: escaping it again only doubles its backslashes.
            std::string doubled;
            for (char ch : message) doubled += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
            if (escaped(message) != doubled) fail("a message with a character a terminal would not show", message);
            if (message.size() > 1000) fail("a message longer than a line", message);
        });
    if (result != kSolved && result != kCommandFailed && result != kBadInput)
        fail("an unknown status", std::to_string(result));
    if (result != kSolved && messages == 0) fail("a failure without a message", "");
    if (!out.empty() && out.back() != '\n') fail("a partial line on standard output", out);
    if (result != kSolved && output != Output::Triangular && !out.empty()) fail("output of a failed pass", out);
    if (result == kSolved && output == Output::Lines) {
        std::size_t lines = 0;
        for (char ch : out) lines += ch == '\n';
        if (lines != n) fail("not one line per unknown", out);
        if (values ? out.find('=') != std::string::npos : !out.starts_with("x" + std::to_string(n) + "="))
            fail(values ? "values with names" : "x_n not first", out);
    }
    return 0;
}
