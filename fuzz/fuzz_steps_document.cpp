// gauss-solve --steps=latex and --steps=html: the file's system solved with
// its steps written as a document, the cells' texts quoted in it. Byte 0:
// bit 0 HTML rather than LaTeX, bit 1 the separator ',', bit 2 the first
// line a hundred times over, bit 3 a problem set's section headed by the
// first line, bit 4 the check as a table of the first lines' cells (index,
// printed, exact, approximate, digits between tabs); the rest is the
// file. Checks: the document is one, whole (its head first, its end once
// and last outside comments); no byte a reader could not see; LaTeX outside
// comments has its braces balanced and its math shifts paired, every comment
// is one line, a "%" only at a line's end (where a long line is broken), no
// line longer than kLatexLongestLine bytes; HTML has no '<' but the page's
// own tags, no '&' but its references, no format character (U+200B..U+200F,
// U+202A..U+202E, U+2066..U+2069, U+FEFF, ...) as it is.
#include "cli/solve.h"
#include "cli/stepsoption.h"
#include "textio/systemreader.h"
#include "fuzz/reference.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

using namespace gauss;
using namespace gauss::cli;
using fuzzref::fail;

namespace {

void checkLatex(const std::string &tex) {
    if (!tex.starts_with("\\documentclass")) fail("a LaTeX document without its head", tex);
    if (!tex.ends_with("\n\\end{document}\n")) fail("a LaTeX document without its end, last", tex);
    long depth = 0, shifts = 0;
    std::string_view rest = tex;
    while (!rest.empty()) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        if (line.size() > kLatexLongestLine) fail("a line longer than TeX should read", std::string(line.substr(0, 200)));
        if (line.starts_with("% ")) continue; // a comment holds the words as they are
        if (!rest.empty() && line.find("\\end{document}") != std::string_view::npos)
            fail("the document ended before its last line", std::string(line));
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '%' && i + 1 != line.size()) fail("a comment inside a line", std::string(line));
            if (c == '\\') ++i; // a command's character or a control symbol
            else if (c == '{') ++depth;
            else if (c == '}' && --depth < 0) fail("a closing brace with none open", std::string(line));
            else if (c == '$') ++shifts;
        }
    }
    if (depth != 0) fail("braces left open", tex);
    if (shifts % 2 != 0) fail("math shifts unpaired", tex);
}

// Unicode's format characters: they show nothing, some turn the text's direction.
bool formatCharacter(char32_t c) {
    return c == 0xAD || (c >= 0x600 && c <= 0x605) || c == 0x61C || c == 0x6DD || c == 0x70F || c == 0x180E ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) ||
           (c >= 0xE0020 && c <= 0xE007F) || c == 0xE0001;
}

void checkHtml(const std::string &page) {
    for (std::size_t i = 0; i < page.size();) {
        const auto b = static_cast<unsigned char>(page[i]);
        const std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length == 1 || i + length > page.size()) {
            ++i;
            continue;
        }
        char32_t code = b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(page[i + k]) & 0x3F);
        if (formatCharacter(code)) fail("a format character as it is", page.substr(i > 40 ? i - 40 : 0, 80));
        i += length;
    }
    if (!page.starts_with("<!DOCTYPE html>\n")) fail("a page without its head", page);
    if (!page.ends_with("</body>\n</html>\n") || page.find("</html>") != page.size() - 8)
        fail("a page without one end, last", page);
    static constexpr std::string_view kTags[] = {
        "!DOCTYPE html>", "html",   "/html>", "head>", "/head>", "meta ",    "title>", "/title>", "style>",  "/style>",
        "body>",          "/body>", "h2>",    "/h2>",  "p>",     "p class=", "/p>",    "table>",  "/table>", "tr>",
        "tr class=",      "/tr>",   "td>",    "/td>",  "br>",    "sub>",     "/sub>",  "code>",   "/code>",
        "h1>",            "/h1>",   "th>",    "/th>",  "table class="};
    static constexpr std::string_view kReferences[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&emsp;"};
    for (std::size_t i = 0; (i = page.find_first_of("<&", i)) != std::string::npos; ++i) {
        const std::string_view at = std::string_view(page).substr(i + 1);
        bool known = false;
        if (page[i] == '<') {
            for (const std::string_view tag : kTags) known = known || at.starts_with(tag);
        } else {
            for (const std::string_view reference : kReferences) known = known || at.starts_with(reference.substr(1));
        }
        if (!known) fail("a character of HTML's own not written as a reference", page.substr(i, 80));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const bool html = data[0] & 1;
    std::string file(reinterpret_cast<const char *>(data + 1), size - 1);
    // Bit 2: the first line 100 times over in its place, a cell or a check's
    // line of thousands of characters from a short input.
    if (data[0] & 4) {
        const std::string first = file.substr(0, file.find('\n'));
        std::string longer;
        for (int k = 0; k < 100; ++k) longer += first;
        file.replace(0, first.size(), longer);
    }
    const std::string_view text = file;

    SystemReader reader;
    reader.feed(text);
    reader.finish(); // as feedFromFile: the rows are read once reading ends or stops

    setFloatingPointMode();
    setDecimalSeparator(data[0] & 2 ? ',' : '.');
    std::ostringstream document;
    SolveOptions options;
    options.steps.on = true;
    options.steps.format = html ? StepFormat::Html : StepFormat::Latex;
    options.stepsOut = &document;
    // A check's lines as the document gets them: the file's own first line.
    const std::string lines(text.substr(0, text.find('\n')));
    const bool section = data[0] & 8, table = data[0] & 16;
    CheckDocument check;
    if (table) {
        std::string_view rest = text;
        for (int k = 0; k < 4 && !rest.empty(); ++k) {
            std::string_view line = rest.substr(0, rest.find('\n'));
            rest.remove_prefix(std::min(rest.size(), line.size() + 1));
            std::string fields[5];
            for (std::string &field : fields) {
                field = line.substr(0, line.find('\t'));
                line.remove_prefix(std::min(line.size(), field.size() + 1));
            }
            check.rows.push_back({k + 1, fields[1], fields[2], fields[3], fields[4]});
        }
        check.lines = lines + "\n";
    }
    options.beforeStepsEnd = [&](StepWriter &writer) {
        if (table) writer.checkTable("Проверка", check);
        else writer.textLines("Проверка", lines + "\n");
    };
    if (section) options.stepsSection = lines.empty() ? std::string("-") : lines;
    std::string out;
    solveSystem(reader, options, out, [](const std::string &) {});
    if (section && !document.str().empty()) {
        // The set's head and end around the section, as gauss-solve writes them.
        std::ostringstream set;
        writeDocumentHead(set, options.steps.format);
        set << document.str();
        writeDocumentEnd(set, options.steps.format);
        document.str(set.str());
    }
    const std::string written = document.str();
    if (written.empty()) return 0; // not a system, or refused: no document begun
    for (const char c : written) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\n') || b == 0x7F) fail("a byte a reader could not see", written);
    }
    if (!out.empty()) fail("output beside the document", out);
    if (html) checkHtml(written);
    else checkLatex(written);
    return 0;
}
