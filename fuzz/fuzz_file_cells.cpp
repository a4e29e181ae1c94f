// The reader of whole files that the window and gauss-solve share: the
// encoding decision and decoders, and the rule of a file. Byte 0 chooses the
// size of the pieces fed to the encoding scan (1 to 64) and the locale's
// decimal mark; the rest is the file. Checks: the scan decides as on the
// whole text, whatever the pieces; what is text decodes to UTF-8 that is text
// again; a file read two ways is read by the locale's mark; cells of a comma
// file quoted anew read back the same; changing the decimal mark leaves no
// number with the old one, and touches nothing else; a line without the
// file's tab or semicolon splits at blanks; UTF-16 decodes as iconv
// decodes the whole text at once; a cell looks like a number exactly when
// it has a number's shape.
#include "fuzz/reference.h"
#include "textio/blocktext.h"
#include "textio/blocktextfile.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <iconv.h>

using namespace gauss;
using fuzzref::fail;

namespace {

// UTF-16 without its mark as UTF-8 by one iconv call, no control character
// allowed: how decodeText reads it, the slow way.
bool referenceUtf16(std::string_view bytes, bool bigEndian, std::string &utf8) {
    const iconv_t cd = ::iconv_open("UTF-8", bigEndian ? "UTF-16BE" : "UTF-16LE");
    if (cd == iconv_t(-1)) fail("no iconv for UTF-16", "");
    utf8.assign(bytes.size() / 2 * 3, '\0');
    char *in = const_cast<char *>(bytes.data());
    char *out = utf8.data();
    std::size_t inLeft = bytes.size(), outLeft = utf8.size();
    const bool done = bytes.empty() || ::iconv(cd, &in, &inLeft, &out, &outLeft) != std::size_t(-1);
    ::iconv_close(cd);
    utf8.resize(utf8.size() - outLeft);
    if (!done || inLeft != 0) return false;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') ||
            c == 0x7F)
            return false;
    return true;
}

// The place names a byte of bytes (a unit of UTF-16) that makes them no
// text, on the line where it stands, counted apart from the reader.
void checkPlace(std::string_view bytes, const NotTextPlace &place) {
    using Why = NotTextPlace::Why;
    if (place.why == Why::Unknown) fail("no text, and no place named", "");
    if (place.offset >= bytes.size()) fail("a place past the end", "");
    const std::size_t at = std::size_t(place.offset);
    const bool utf16 =
        bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    const bool big = utf16 && bytes[0] == '\xFE';
    if (place.unit != (place.why == Why::LoneSurrogate || (utf16 && place.why == Why::Control)))
        fail("a unit named as a byte, or a byte as a unit", "");
    unsigned value = static_cast<unsigned char>(bytes[at]);
    if (place.unit) {
        if (at % 2 != 0 || at + 1 >= bytes.size()) fail("a unit not at a unit's place", "");
        const auto first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
        value = big ? unsigned(first) << 8 | second : unsigned(second) << 8 | first;
    }
    if (value != place.value) fail("the value named is not the file's", "");
    switch (place.why) {
    case Why::Control:
        if (!(value < 0x20 || value == 0x7F) || value == '\t' || value == '\n' || value == '\r' || value == '\f' ||
            value == '\v')
            fail("a control byte that is none", "");
        if (!place.unit && value == 0x1A && at + 1 == bytes.size()) fail("a DOS end named as a control byte", "");
        break;
    case Why::Undefined1251:
        if (value != 0x98) fail("byte 0x98 named otherwise", "");
        break;
    case Why::OddUtf16:
        if (!utf16 || at + 1 != bytes.size() || bytes.size() % 2 == 0) fail("an odd end that is not", "");
        break;
    case Why::LoneSurrogate:
        if (value < 0xD800 || value > 0xDFFF) fail("a surrogate that is none", "");
        break;
    case Why::BrokenUtf8:
        if (value < 0x80 || !bytes.starts_with("\xEF\xBB\xBF")) fail("a broken character without the mark", "");
        break;
    case Why::Unknown: break;
    }
    // Lines counted by hand: LF, CR LF, a lone CR; in UTF-16 by units.
    std::int64_t line = 1;
    const std::size_t step = utf16 ? 2 : 1;
    for (std::size_t i = utf16 ? 2 : 0; i + step <= at; i += step) {
        const char c = utf16 ? (bytes[big ? i : i + 1] == 0 ? bytes[big ? i + 1 : i] : 'x') : bytes[i];
        const char next =
            i + 2 * step <= bytes.size()
                ? (utf16 ? (bytes[big ? i + 2 : i + 3] == 0 ? bytes[big ? i + 3 : i + 2] : 'x') : bytes[i + 1])
                : 'x';
        if (c == '\n' || (c == '\r' && next != '\n')) ++line;
    }
    if (place.line != line) fail("the place named on another line", "");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = (data[0] & 0x3F) + 1;
    const char localeMark = data[0] & 0x40 ? ',' : '.';
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);

    const TextEncoding encoding = textEncodingOf(bytes);
    EncodingScan scan;
    LineCounter lines;
    for (std::size_t i = 0; i < bytes.size(); i += piece) {
        // Each piece is gone once the next comes: lines are found from it alone.
        const std::string_view part = bytes.substr(i, piece);
        scan.feed(part);
        if (scan.needsLines()) scan.findLines(lines, part, i);
        lines.feed(part);
    }
    if (scan.result() != encoding) fail("the scan in pieces decides otherwise", "");
    if (scan.notText() && encoding != TextEncoding::NotText) fail("stopped early on a text", "");

    std::string text;
    const bool decoded = decodeText(bytes, encoding, text);
    if (encoding == TextEncoding::NotText && decoded) fail("binary decoded", "");
    if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE && encoding != TextEncoding::NotText &&
        !decoded)
        fail("a text that the decision took failed to decode", "");
    if (decoded && textEncodingOf(text) != TextEncoding::Utf8) fail("decoded into something but UTF-8 text", text);
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        std::string expected;
        const bool expectedDecoded = referenceUtf16(bytes.substr(2), encoding == TextEncoding::Utf16BE, expected);
        if (decoded != expectedDecoded || (decoded && text != expected))
            fail("UTF-16 decoded otherwise than by iconv", text);
    }

    FileCells file = readFileCells(bytes, localeMark);
    const bool dosEnd = scan.dosEnd() && encoding != TextEncoding::NotText;
    if (dosEnd && bytes.back() != '\x1A') fail("a DOS end without its Ctrl-Z", "");
    if ((file.encoding == TextEncoding::NotText) != !decoded) fail("readFileCells and decodeText disagree", "");
    if (file.encoding == TextEncoding::NotText) checkPlace(bytes, file.notText);
    // The scan in pieces names the whole file's place, but UTF-16's (found
    // by decoding), and perhaps not the line of a UTF-8 character cut at the
    // very end, known only once a piece holding it has gone.
    const NotTextPlace &whole = file.notText;
    if (encoding == TextEncoding::NotText && !scan.isUtf16()) {
        const NotTextPlace streamed = scan.place();
        if (streamed.why != whole.why || streamed.offset != whole.offset || streamed.value != whole.value)
            fail("the scan in pieces names another byte", "");
        if (streamed.line != whole.line && !(streamed.line <= 0 && whole.why == NotTextPlace::Why::BrokenUtf8))
            fail("the scan in pieces names another line", "");
    }
    if (file.encoding != TextEncoding::NotText && dosEnd && bytes.find('\x1A') + 1 == bytes.size())
        for (const FileCells::Span &span : file.spans)
            if (std::string_view(file.text).substr(span.offset, span.size).find('\x1A') != std::string_view::npos)
                fail("a DOS end kept in a cell", "");
    if (file.encoding == TextEncoding::NotText && !file.rows.empty()) fail("rows of a file that is no text", "");
    if (file.rule.byLocale && file.rule.dialect != (localeMark == ',' ? CellSplit::Blanks : CellSplit::Commas))
        fail("a text read two ways not read by the locale's mark", "");

    // An empty last column, as spreadsheets end their lines, is no cell: some
    // row fills the last column of all.
    std::size_t width = 0;
    bool lastFilled = false;
    for (const FileRow &row : file.rows) width = std::max(width, row.cellCount);
    for (const FileRow &row : file.rows)
        lastFilled = lastFilled || (width > 0 && row.cellCount == width && !file.cell(row, width - 1).empty());
    if (width > 0 && !lastFilled) fail("an empty last column kept", "");

    // A line without the tab or semicolon of its file's rule but at its end
    // splits at blanks: none of its cells holds one.
    const std::vector<std::string_view> textLines = splitRows(file.text);
    const bool bySeparator = file.rule.dialect == CellSplit::Tabs || file.rule.dialect == CellSplit::Semicolons;
    for (const FileRow &row : file.rows) {
        const std::size_t at = std::size_t(row.line - 1);
        // The last line runs on into the cells that follow the text.
        if (!bySeparator || at + 1 >= textLines.size()) continue;
        const char separator = file.rule.dialect == CellSplit::Tabs ? '\t' : ';';
        if (withoutTrailingSeparators(textLines[at], CellSplit::Blanks).find(separator) != std::string_view::npos)
            continue;
        for (const std::string_view cell : file.cells(row))
            if (cell.find_first_of(" \t\f\v") != std::string_view::npos)
                fail("a line without the file's separator not split at blanks", cell);
    }

    for (const FileRow &row : file.rows) {
        const std::vector<std::string_view> cells = file.cells(row);
        for (const std::string_view cell : cells) {
            if (cell.find_first_of("\r\n") != std::string::npos) fail("a line break in a cell", cell);
            if (cell != trimBlanks(cell)) fail("blanks around a cell", cell);
            if (looksLikeNumber(cell) != fuzzref::numberShape(cell)) fail("a number's shape read otherwise", cell);
        }
        if (file.rule.dialect != CellSplit::Commas) continue;
        // Every cell quoted, quotes doubled: the same cells again.
        std::string line;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            line += c ? ",\"" : "\"";
            for (char ch : cells[c]) line += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            line += '"';
        }
        std::vector<std::string> again;
        fileCells(line, CellSplit::Commas, again);
        if (!cells.empty() && again != std::vector<std::string>(cells.begin(), cells.end()))
            fail("quoted cells read back otherwise", line);
    }

    const char from = file.rule.decimalMark, to = from == '.' ? ',' : '.';
    const FileCells before = file;
    changeDecimalMark(file, to);
    for (std::size_t r = 0; r < file.rows.size(); ++r) {
        for (std::size_t c = 0; c < file.rows[r].cellCount; ++c) {
            const std::string_view was = before.cell(before.rows[r], c), now = file.cell(file.rows[r], c);
            if (!from || !looksLikeNumber(was)) {
                if (now != was) fail("a cell changed that is no number, or in a file of no one mark", was);
            } else if (now.find(from) != std::string_view::npos || now.size() != was.size()) {
                fail("a number kept the old mark", now);
            }
        }
    }
    return 0;
}
