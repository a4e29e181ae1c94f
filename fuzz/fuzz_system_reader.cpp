// The file reader of gauss-solve and the solve behind it. Byte 0 chooses the
// size of the pieces the bytes arrive in (1 to 64) and the output; the rest
// is the file. Checks: the rows are those the block-text rules find in the
// whole text, whatever the pieces; nothing beyond one row past the largest
// system is kept; a system either has n + 1 cells in every row or names its
// first ragged row; the solve shows nothing of a failed pass and writes whole
// lines only.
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
    bool tooMany = false;
};

// The rows of the whole text by splitRows, skipping blank and "#" lines.
Expected wholeText(std::string_view text) {
    Expected expected;
    std::int64_t line = 0;
    for (std::string_view row : splitRows(text)) {
        ++line;
        const std::size_t first = row.find_first_not_of(" \t\f\v");
        if (first == std::string_view::npos || row[first] == '#') continue;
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
    const Output output = data[0] & 0x80 ? (data[0] & 0x40 ? Output::OnlyTriangular : Output::Triangular) : Output::Lines;
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);

    SystemReader reader;
    SystemReader::Status status = SystemReader::Status::Reading;
    for (std::size_t i = 0; i < text.size() && status == SystemReader::Status::Reading; i += piece)
        status = reader.feed(text.substr(i, piece));
    if (status == SystemReader::Status::Reading) status = reader.finish();
    if (status == SystemReader::Status::TooLong) fail("a short input passed the length bound", "");

    const Expected expected = wholeText(text);
    if ((status == SystemReader::Status::TooManyRows) != expected.tooMany) fail("stopped at the wrong row count", "");
    if (reader.rows().size() != expected.rows.size()) fail("a different number of rows than the whole text has", "");
    for (std::size_t i = 0; i < expected.rows.size(); ++i) {
        if (reader.rows()[i].line != expected.rows[i].first) fail("a row on the wrong line", reader.rows()[i].text);
        if (reader.rows()[i].text != expected.rows[i].second) fail("a row differs from the whole text's", reader.rows()[i].text);
    }

    const SystemShape shape = shapeOf(reader.rows());
    if (shape.problem == SystemShape::Problem::None) {
        for (const SystemRow &row : reader.rows())
            if (splitCells(row.text, shape.split).size() != reader.rows().size() + 1) fail("a row without n + 1 cells passed", row.text);
    } else if (shape.problem == SystemShape::Problem::Ragged) {
        if (shape.found == shape.expected) fail("a row with n + 1 cells called ragged", "");
    } else if (!reader.rows().empty()) {
        fail("rows called no rows", "");
    }

    setFloatingPointMode();
    setDecimalSeparator('.');
    std::string out;
    int messages = 0;
    const int result = solveSystem(reader, SolveOptions{output, "-", false}, out, [&](const std::string &message) {
        ++messages;
        if (message.empty()) fail("an empty message", "");
    });
    if (result != kSolved && result != kCommandFailed && result != kBadInput) fail("an unknown status", std::to_string(result));
    if (result != kSolved && messages == 0) fail("a failure without a message", "");
    if (!out.empty() && out.back() != '\n') fail("a partial line on standard output", out);
    if (result != kSolved && output != Output::Triangular && !out.empty()) fail("output of a failed pass", out);
    if (result == kSolved && output == Output::Lines) {
        const std::size_t n = reader.rows().size();
        std::size_t lines = 0;
        for (char ch : out) lines += ch == '\n';
        if (lines != n || !out.starts_with("x" + std::to_string(n) + "=")) fail("not one line per unknown, x_n first", out);
    }
    return 0;
}
