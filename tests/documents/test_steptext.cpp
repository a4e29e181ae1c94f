// Cell texts quoted in the steps' LaTeX and HTML: whatever bytes a cell
// holds, the LaTeX compiles and the HTML shows every character.
#include "solver/stephistory.h"
#include "documents/steptext.h"
#include "numbers/numtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace gauss {
namespace {

// A document of one failure to read each cell.
std::string document(const std::vector<std::string> &cells, StepFormat format) {
    std::ostringstream out;
    StepWriter writer(out, format, true);
    writer.begin();
    for (const std::string &cell : cells)
        writer.step(
            Step::failure(FailurePlace{PassStage::Read, 1, 0, 2}), 0, [](std::int32_t) { return nullptr; },
            "'" + cell + "' is not a valid floating point value");
    writer.end();
    return out.str();
}

struct Case {
    std::string cell, latex, html;
};

const Case kCases[] = {
    {"a\x7F"
     "b",
     "a\\textsl{\\textbackslash{}x7F}b", "a<code>\\x7F</code>b"},
    {"a\x01"
     "b",
     "a\\textsl{\\textbackslash{}x01}b", "a<code>\\x01</code>b"},
    {std::string("a\0b", 3), "a\\textsl{\\textbackslash{}x00}b", "a<code>\\x00</code>b"},
    {"\x1B[31m", "\\textsl{\\textbackslash{}x1B}[31m", "<code>\\x1B</code>[31m"},
    {"1\n2\r\t\f", "1\\textsl{\\textbackslash{}x0A}2\\textsl{\\textbackslash{}x0D}\\textsl{\\textbackslash{}x09}",
     "1<code>\\x0A</code>2<code>\\x0D</code><code>\\x09</code><code>\\x0C</code>"},
    {"\xC2\x85", "\\textsl{\\textbackslash{}u0085}", "<code>\\u0085</code>"}, // a C1 control in valid UTF-8
    {"абв", "\\cellcyr{0430}{а}\\cellcyr{0431}{б}\\cellcyr{0432}{в}", "абв"},
    {"Ёё", "\\cellcyr{0401}{Ё}\\cellcyr{0451}{ё}", "Ёё"},
    {"é€😀", "\\textsl{U+00E9}\\textsl{U+20AC}\\textsl{U+1F600}", "é€😀"},
    // Not UTF-8: a stray byte, an overlong form, a surrogate, a cut character.
    {"a\xFF", "a\\textsl{\\textbackslash{}xFF}", "a<code>\\xFF</code>"},
    {"\xC0\xB1", "\\textsl{\\textbackslash{}xC0}\\textsl{\\textbackslash{}xB1}",
     "<code>\\xC0</code><code>\\xB1</code>"},
    {"\xED\xA0\x80", "\\textsl{\\textbackslash{}xED}\\textsl{\\textbackslash{}xA0}\\textsl{\\textbackslash{}x80}",
     "<code>\\xED</code><code>\\xA0</code><code>\\x80</code>"},
    {"\xD0", "\\textsl{\\textbackslash{}xD0}'", "<code>\\xD0</code>"},
    {"\\{}$&%#_^~", "\\textbackslash{}\\{\\}\\$\\&\\%\\#\\_\\^{}\\~{}", "\\{}$&amp;%#_^~"},
    {"<b>\"x\"</b>", "<b>\"x\"</b>", "&lt;b&gt;&quot;x&quot;&lt;/b&gt;"},
    // Format characters: direction overrides and isolates, zero-width ones, the byte order mark, a tag.
    {"a\u202E\u200Bb", "a\\textsl{\\textbackslash{}u202E}\\textsl{\\textbackslash{}u200B}b",
     "a<code>\\u202E</code><code>\\u200B</code>b"},
    {"\u2066\u2069\u061C\u200F", "\\textsl{\\textbackslash{}u2066}\\textsl{\\textbackslash{}u2069}\\textsl{\\textbackslash{}"
     "u061C}\\textsl{\\textbackslash{}u200F}",
     "<code>\\u2066</code><code>\\u2069</code><code>\\u061C</code><code>\\u200F</code>"},
    {"\uFEFF1\u00AD", "\\textsl{\\textbackslash{}uFEFF}1\\textsl{\\textbackslash{}u00AD}",
     "<code>\\uFEFF</code>1<code>\\u00AD</code>"},
    {"\U000E0001", "\\textsl{\\textbackslash{}U000E0001}", "<code>\\U000E0001</code>"},
};

// Only printable ASCII, line ends and the bytes of the valid UTF-8 cells,
// no format character as it is.
bool shownPlainly(const std::string &text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b < 0x20 && b != '\n') || b == 0x7F || b == 0xFF || b == 0xC0 || b == 0xED) return false;
    }
    for (const char *format : {"\u202E", "\u200B", "\u2066", "\uFEFF", "\u061C", "\u00AD", "\U000E0001"})
        if (text.find(format) != std::string::npos) return false;
    return true;
}

TEST(StepText, QuotedCellsShowEveryCharacterAndHideNoByte) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.cell);
        const std::string latex = document({c.cell}, StepFormat::Latex), html = document({c.cell}, StepFormat::Html);
        EXPECT_NE(latex.find("\\texttt{'" + c.latex), std::string::npos) << latex;
        EXPECT_NE(html.find("столбец 2: '" + c.html + "' is not"), std::string::npos) << html;
        EXPECT_TRUE(shownPlainly(latex)) << latex;
        EXPECT_TRUE(shownPlainly(html)) << html;
        // The comment line above the words holds them too, hidden bytes shown.
        const std::size_t comment = latex.find("\n% Ошибка в ячейке");
        ASSERT_NE(comment, std::string::npos);
        EXPECT_EQ(latex.find('\n', comment + 1), latex.find("\n\\words{Ошибка в ячейке", comment)) << latex;
    }
}

// Compiles in a scratch folder; the log when it does not.
bool compiles(const std::string &tex, std::string *log) {
    char pattern[] = "/tmp/gauss-latex-XXXXXX";
    const char *dir = ::mkdtemp(pattern);
    if (!dir) return false;
    std::ofstream(std::string(dir) + "/steps.tex", std::ios::binary) << tex;
    const std::string command =
        std::string("cd '") + dir + "' && pdflatex -interaction=nonstopmode -halt-on-error steps.tex > out.txt 2>&1";
    const bool ok = std::system(command.c_str()) == 0;
    std::ifstream in(std::string(dir) + "/out.txt");
    log->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    return ok;
}

// The check's lines in a document: a long fraction by its value and its
// length, a long quoted cell cut as on standard error, a negative number's
// sign the minus sign of print, the rest as given.
TEST(StepText, LongTextsInDocumentsShortened) {
    const std::string sevens(60, '7'), threes(50, '3'), ones(100, '1');
    const struct {
        std::string line, shown;
    } cases[] = {
        {"x1=" + sevens + "/" + threes, "x1 ≈ 23333333333.3333 (дробь из 111 знаков)"},
        {"x2=-" + sevens + "/" + threes + "\tверных цифр: 3 из 15",
         "x2 ≈ −23333333333.3333 (дробь из 111 знаков)&emsp;верных цифр: 3 из 15"},
        {"x3=1" + std::string(40, '0'), "x3 ≈ 1E40 (число из 41 знака)"},
        {"x4=1/" + std::string(1, '3') + std::string(60, '0'), "x4 ≈ 3.33333333333333E−61 (дробь из 63 знаков)"},
        {"x5=0." + std::string(45, '0') + "25", "x5 ≈ 2.5E−46 (число из 49 знаков)"},
        // Short ones, and the digits of names, stay; a negative number's sign is a minus.
        {"x1=-4/3", "x1=−4/3"},
        {"Невязка max|b - A·x|: 1.2E-16; (-3)", "Невязка max|b - A·x|: 1.2E−16; (−3)"},
        {"x1=3-2*t1+1/2*t2", "x1=3-2*t1+1/2*t2"},
        {"x" + std::string(45, '1') + "=2", "x" + std::string(45, '1') + "=2"},
        {"Проверка не выполнена: '" + ones + "' is not a valid floating point value.",
         "Проверка не выполнена: '" + std::string(48, '1') + "…' (100 символов) is not a valid floating point value."},
        {"Проверка не выполнена: '" + std::string(64, '1') + "' is not a valid floating point value.",
         "Проверка не выполнена: '" + std::string(64, '1') + "' is not a valid floating point value."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        std::ostringstream page, tex;
        writeTextLines(page, "Проверка", c.line + "\n", StepFormat::Html);
        EXPECT_NE(page.str().find("<p>" + c.shown + "</p>"), std::string::npos) << page.str();
        writeTextLines(tex, "Проверка", c.line + "\n", StepFormat::Latex);
        std::string comment = c.shown;
        if (const std::size_t tab = comment.find("&emsp;"); tab != std::string::npos) comment.replace(tab, 6, "\\x09");
        EXPECT_NE(tex.str().find("\n% " + comment + "\n"), std::string::npos) << tex.str();
    }
}

// The check as a table: the exact value as a decimal, "=" where it ends and
// "≈" where it is rounded, with the fraction when short and by its length
// when long; a minus sign for a negative number; "—" for what is not there;
// a printed text that is no number escaped for its markup. The LaTeX
// compiles, its table under the heading, the lines after it.
TEST(StepText, CheckAsATable) {
    const std::string sevens(60, '7'), threes(50, '3');
    const struct {
        CheckTableRow row;
        std::string html, latex;
    } cases[] = {
        {{3, "-1", "-1", "-1", "15"}, "<td>−1</td><td>−1</td><td>15</td>", "$x_{3}$ & $-1$ & $-1$ & $15$ \\\\\n"},
        {{1, "1.33333333333333", "4/3", "1.3333333333333333333", "15"},
         "<td>1.33333333333333</td><td>≈ 1.3333333333333333333<br>= 4/3</td><td>15</td>",
         "$x_{1}$ & $1.33333333333333$ & $\\approx 1.3333333333333333333$\\newline $= 4/3$ & $15$ \\\\\n"},
        {{2, "0.25", "-1/4", "-0.25", "15"}, "<td>0.25</td><td>= −0.25<br>= −1/4</td><td>15</td>",
         "$x_{2}$ & $0.25$ & $= -0.25$\\newline $= -1/4$ & $15$ \\\\\n"},
        {{5, "2.33", sevens + "/" + threes, "23333333333.333333333", "3"},
         "<td>2.33</td><td>≈ 23333333333.333333333<br>(дробь из 111 знаков)</td><td>3</td>",
         "$x_{5}$ & $2.33$ & $\\approx 23333333333.333333333$\\newline \\words{(дробь из 111 знаков)}{} & $3$ \\\\\n"},
        {{4, "", "", "", ""}, "<td>—</td><td>—</td><td>—</td>", "$x_{4}$ & \\words{\\textemdash{}}{} & "},
        {{6, "<b>&1", "7", "7", "0"}, "<td>&lt;b&gt;&amp;1</td><td>7</td><td>0</td>",
         "\\words{\\textless{}b\\textgreater{}\\&1}{} & $7$ & $0$ \\\\\n"},
    };
    CheckDocument check;
    for (const auto &c : cases) check.rows.push_back(c.row);
    check.lines = "Невязка max|b - A·x|: 1E-16\nВсе 15 значащих цифр верны\n";
    std::ostringstream page, tex;
    for (const auto &[out, format] : {std::pair<std::ostringstream *, StepFormat>{&page, StepFormat::Html},
                                      {&tex, StepFormat::Latex}}) {
        StepWriter writer(*out, format, true);
        writer.begin();
        writer.checkTable("Проверка", check);
        writer.end();
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row.index);
        EXPECT_NE(page.str().find("<tr><td>x<sub>" + std::to_string(c.row.index) + "</sub></td>" + c.html),
                  std::string::npos)
            << page.str();
        EXPECT_NE(tex.str().find(c.latex), std::string::npos) << tex.str();
    }
    EXPECT_NE(page.str().find("</table>\n<p>Невязка max|b - A·x|: 1E−16</p>\n<p>Все 15 значащих цифр верны</p>"),
              std::string::npos)
        << page.str();
    const std::size_t table = tex.str().find("\\begin{longtable}");
    ASSERT_NE(table, std::string::npos);
    EXPECT_LT(tex.str().find("\\section*{Проверка}"), table);
    EXPECT_GT(tex.str().find("\n% Все 15 значащих цифр верны\n"), tex.str().find("\\end{longtable}"));
    std::string log;
    EXPECT_TRUE(compiles(tex.str(), &log)) << log;
}

// However long a cell or a line of the check, no line of the LaTeX is
// longer than TeX reads, and the document still compiles.
TEST(StepText, NoLongLinesInLatex) {
    const std::string cell = std::string(20000, '7') + "x" + std::string(5000, '\x01') + std::string(5000, '{');
    std::string tex = document({cell, std::string(300000, 'a')}, StepFormat::Latex);
    std::ostringstream check;
    writeTextLines(check, "Проверка",
                   "x1=" + std::string(30000, '1') + "/3\t" + std::string(30000, '-') + "\n" +
                       std::string(20000, '\\') + " " + std::string(20000, ' ') + "Ы\n",
                   StepFormat::Latex);
    for (const std::string &text : {tex, check.str()}) {
        std::size_t longest = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            longest = std::max(longest, end - at);
            at = end + 1;
        }
        EXPECT_LE(longest, kLatexLongestLine);
        std::string log;
        EXPECT_TRUE(compiles(text, &log)) << log.substr(0, 3000);
    }
    EXPECT_NE(tex.find("\n% Ошибка в ячейке исходной матрицы: строка 1, столбец 2: '" + std::string(48, '7') +
                       "…' (30001 символ) is not a valid floating point value.\n"),
              std::string::npos);
}

// The matrices' numbers come through the writer's row texts, never its
// own: every cell of the rows shown and the answer, in each format.
TEST(StepText, MatrixNumbersComeThroughTheRowTexts) {
    setDecimalSeparator('.');
    // "7" before each number: 2 reads "72".
    const RowText marked = [](const double *values, std::int32_t count, RowTexts &texts) {
        texts.clear();
        for (std::int32_t c = 0; c < count; ++c) {
            char *at = texts.room(kRealTextRoom + 1);
            *at = '7';
            texts.add(1 + doubleToText(values[c], at + 1));
        }
    };
    const struct {
        StepFormat format;
        std::vector<std::string> shown; // in order
    } cases[] = {
        {StepFormat::Text, {"\n72\t76\n", "\n71\t73\n"}},
        {StepFormat::Html,
         {"<td>72</td><td>76</td>", "<td>71</td><td>73</td>", "x<sub>1</sub> = 73"}},
        {StepFormat::Latex,
         {"\n72 & 76\n", "\\mathbf{71} & \\mathbf{73}", "$x_{1} = 73$"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.format));
        // 2 x1 = 6, normalised and solved.
        double row[3] = {2, 6, 0};
        const StepRowSource rowOf = [&](std::int32_t) { return row; };
        std::ostringstream out;
        StepWriter writer(out, c.format, DocumentOptions{true, {}, marked});
        writer.begin();
        writer.step(Step::read(1), 1, rowOf, {});
        row[0] = 1, row[1] = 3;
        writer.step(Step::normalise(1, 2), 1, rowOf, {});
        row[2] = 3;
        writer.step(Step::solved(1), 1, rowOf, {});
        writer.end();
        const std::string text = out.str();
        std::size_t at = 0;
        for (const std::string &shown : c.shown) {
            at = text.find(shown, at);
            ASSERT_NE(at, std::string::npos) << shown << "\n" << text;
        }
        // The titles' numbers stay the program's own.
        EXPECT_NE(text.find(c.format == StepFormat::Latex ? "R_{1} : 2" : "строка 1 : 2"), std::string::npos) << text;
    }
}

TEST(StepText, LatexWithHostileCellsCompiles) {
    std::vector<std::string> cells;
    for (const Case &c : kCases) cells.push_back(c.cell);
    std::string tex = document(cells, StepFormat::Latex), log;
    EXPECT_TRUE(compiles(tex, &log)) << log;
    // As a TeX without the Unicode map (cmap) sees it, then without Cyrillic fonts either.
    for (const std::string probe : {"\\IfFileExists{cmap.sty}", "\\IfFileExists{t2aenc.def}"}) {
        SCOPED_TRACE(probe);
        const std::size_t at = tex.find(probe);
        ASSERT_NE(at, std::string::npos);
        tex.replace(at, probe.size(), "\\IfFileExists{no-such-file.def}");
        EXPECT_TRUE(compiles(tex, &log)) << log;
    }
}

} // namespace
} // namespace gauss
