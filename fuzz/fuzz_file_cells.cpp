// The reader of whole files that the window and gauss-solve share: the
// encoding decision and decoders, and the rule of a file. Byte 0 chooses the
// size of the pieces fed to the encoding scan (1 to 64) and the locale's
// decimal mark; the rest is the file. Checks: the scan decides as on the
// whole text, whatever the pieces; what is text decodes to UTF-8 that is text
// again; a file read two ways is read by the locale's mark; cells of a comma
// file quoted anew read back the same; changing the decimal mark leaves no
// number with the old one, and touches nothing else.
#include "fuzz/reference.h"
#include "solver/blocktext.h"
#include "solver/blocktextfile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace gauss;
using fuzzref::fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = (data[0] & 0x3F) + 1;
    const char localeMark = data[0] & 0x40 ? ',' : '.';
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);

    const TextEncoding encoding = textEncodingOf(bytes);
    EncodingScan scan;
    for (std::size_t i = 0; i < bytes.size(); i += piece) scan.feed(bytes.substr(i, piece));
    if (scan.result() != encoding) fail("the scan in pieces decides otherwise", "");
    if (scan.notText() && encoding != TextEncoding::NotText) fail("stopped early on a text", "");

    std::string text;
    const bool decoded = decodeText(bytes, encoding, text);
    if (encoding == TextEncoding::NotText && decoded) fail("binary decoded", "");
    if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE && encoding != TextEncoding::NotText &&
        !decoded)
        fail("a text that the decision took failed to decode", "");
    if (decoded && textEncodingOf(text) != TextEncoding::Utf8) fail("decoded into something but UTF-8 text", text);

    FileCells file = readFileCells(bytes, localeMark);
    if ((file.encoding == TextEncoding::NotText) != !decoded) fail("readFileCells and decodeText disagree", "");
    if (file.encoding == TextEncoding::NotText && !file.rows.empty()) fail("rows of a file that is no text", "");
    if (file.rule.byLocale && file.rule.dialect != (localeMark == ',' ? FileDialect::Blanks : FileDialect::Commas))
        fail("a text read two ways not read by the locale's mark", "");

    for (const FileRow &row : file.rows) {
        for (const std::string &cell : row.cells) {
            if (cell.find_first_of("\r\n") != std::string::npos) fail("a line break in a cell", cell);
            if (cell != trimBlanks(cell)) fail("blanks around a cell", cell);
        }
        if (file.rule.dialect != FileDialect::Commas) continue;
        // Every cell quoted, quotes doubled: the same cells again.
        std::string line;
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            line += c ? ",\"" : "\"";
            for (char ch : row.cells[c]) line += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            line += '"';
        }
        std::vector<std::string> again;
        fileCells(line, FileDialect::Commas, again);
        if (!row.cells.empty() && again != row.cells) fail("quoted cells read back otherwise", line);
    }

    const char from = file.rule.decimalMark, to = from == '.' ? ',' : '.';
    const FileCells before = file;
    changeDecimalMark(file, to);
    for (std::size_t r = 0; r < file.rows.size(); ++r) {
        for (std::size_t c = 0; c < file.rows[r].cells.size(); ++c) {
            const std::string &was = before.rows[r].cells[c], &now = file.rows[r].cells[c];
            if (!from || !looksLikeNumber(was)) {
                if (now != was) fail("a cell changed that is no number, or in a file of no one mark", was);
            } else if (now.find(from) != std::string::npos || now.size() != was.size()) {
                fail("a number kept the old mark", now);
            }
        }
    }
    return 0;
}
