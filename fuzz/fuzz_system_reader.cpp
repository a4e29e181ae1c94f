// The bounded reader of gauss-solve and the solve behind it. Byte 0 chooses
// the size of the pieces the bytes arrive in (1 to 64) and the output
// (--values among them); the rest is the file. Checks: the rows, their
// lines, their cells and the header are those readFileCells finds in the
// whole text, whatever the pieces, and binary is refused the same; nothing beyond one
// row past the largest system is kept; a system either has n + 1 cells in
// every row or names the first row that differs from the first, or says
// every row has the same wrong count; the solve shows nothing of a failed
// pass and writes whole lines only; no message carries a character a
// terminal would act on or not show, nor a text longer than a line.
#include "documents/messagetext.h"
#include "cli/solve.h"
#include "textio/systemreader.h"
#include "fuzz/reference.h"
#include "textio/blocktext.h"
#include "textio/blocktextfile.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"
#include "solver/state.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace gauss;
using namespace gauss::cli;
using fuzzref::fail;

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
    const bool tooMany = status == SystemReader::Status::TooManyRows;
    status = reader.finish();
    if (status == SystemReader::Status::TooLong || status == SystemReader::Status::TooMuch)
        fail("a short input passed the length bound", "");

    const FileCells whole = readFileCells(text, '.');
    if (tooMany) {
        // Reading stopped: the encoding and the rule may rest on what follows.
        if (whole.encoding != TextEncoding::NotText && whole.rows.size() <= std::size_t(kMaxVarCount))
            fail("stopped at the wrong row count", "");
        if (status != SystemReader::Status::NotText && reader.rows().size() < std::size_t(kMaxVarCount) + 1)
            fail("fewer rows than one past the largest system kept", "");
    } else {
        if ((status == SystemReader::Status::NotText) != (whole.encoding == TextEncoding::NotText))
            fail("binary told apart otherwise than in the whole text", "");
        const NotTextPlace &place = reader.notTextPlace();
        if (status == SystemReader::Status::NotText &&
            (place.why != whole.notText.why || place.offset != whole.notText.offset ||
             place.value != whole.notText.value || place.line != whole.notText.line))
            fail("another byte named than in the whole text", "");
        if (reader.headerLine() != whole.headerLine) fail("a different header than the whole text's", "");
        if (reader.headerSkipped() && reader.headerText() != whole.header)
            fail("the header's text differs", reader.headerText());
        if (reader.rows().size() != whole.rows.size()) fail("a different number of rows than the whole text has", "");
        if (reader.rule().dialect != whole.rule.dialect) fail("another rule than the whole text's", "");
        for (std::size_t i = 0; i < whole.rows.size() && i < reader.rows().size(); ++i) {
            const SystemRow &row = reader.rows()[i];
            const std::string lineText = "line " + std::to_string(row.line);
            if (row.line != whole.rows[i].line) fail("a row on the wrong line", lineText);
            const std::vector<std::string_view> wholeCells = whole.cells(whole.rows[i]);
            if (!std::equal(row.cells.begin(), row.cells.end(), wholeCells.begin(), wholeCells.end()))
                fail("a row's cells differ from the whole text's", lineText);
        }
    }

    using Problem = SystemShape::Problem;
    const SystemShape shape = shapeOf(reader.rows());
    const std::size_t n = reader.rows().size();
    std::size_t sameAsFirst = 0; // rows from the first on with its count
    const std::size_t firstCount = n ? reader.rows()[0].cells.size() : 0;
    while (sameAsFirst < n && reader.rows()[sameAsFirst].cells.size() == firstCount) ++sameAsFirst;
    if ((shape.problem == Problem::NoRows) != (n == 0)) fail("rows called no rows, or none called some", "");
    if (status == SystemReader::Status::NotText && n != 0) fail("rows kept of a file that is no text", "");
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
    SolveOptions options;
    options.output = output;
    options.values = values;
    const int result =
        solveSystem(reader, options, out, [&](const std::string &message) {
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
