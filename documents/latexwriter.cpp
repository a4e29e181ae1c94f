#include "documents/latexwriter.h"

#include "documents/equations.h"
#include "documents/latexescape.h"
#include "documents/stepwords.h"
#include "numbers/errors.h"
#include "numbers/numlayout.h"
#include "numbers/numtext.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace gauss {

namespace {

// A matrix in a LaTeX document is shown in parts of at most this many
// columns and rows.
constexpr std::int32_t kPartColumns = kWholeMatricesInDocumentsUpTo + 1;
constexpr std::int32_t kPartRows = 40;
// What a formula may take, in points at the text's size, for \fit to show
// it at no less than 8 pt: the page's 510 pt shrink it to 0.8 at most.
constexpr double kReadableWidth = 637;

std::string latexWords(std::string_view text) { return latexEscaped(text, LatexStyle::Words); }

// The overload for a number's text, beside these for the numbers themselves.
using gauss::latexNumber;

std::string latexNumber(double value) { return latexNumber(RealToText(value).view()); }
std::string latexNumber(long double value) { return latexNumber(RealToText(value).view()); }

// About how wide a number's text comes out in TeX's math, in digits.
double typesetWidth(std::string_view text) {
    double width = 0;
    for (const char c : text) width += c == '-' ? 1.56 : c == '.' || c == ',' ? 0.56 : c == 'E' ? 1.36 : 1;
    return width;
}

std::string latexFactor(long double factor) {
    return (factor < 0 ? " + " : " - ") + latexNumber(factor < 0 ? -factor : factor) + "\\,";
}

// TeX reads a line of its file whole into a buffer of a fixed size (200,000
// bytes by default), and people read a .tex file too: lines of LaTeX are
// broken once longer than this many bytes, where TeX reads the same.
constexpr std::size_t kLatexBreakAt = 1000;
static_assert(kLatexBreakAt + 400 < kLatexLongestLine, "room for the longest piece that cannot be broken");

// Appends text to out with each line longer than kLatexBreakAt broken at the
// first safe place past it: at a space (a line's end reads as one) that is
// no control space and has no blank after it, or after a closing brace, with
// a "%" that swallows the line's end. A comment goes on in a comment line of
// its own, cut between characters.
void appendLatexLines(std::string_view text, std::string &out) {
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        const bool comment = line.starts_with('%');
        while (line.size() > kLatexBreakAt) {
            std::size_t cut = std::string_view::npos;
            bool space = false;
            if (comment) {
                cut = kLatexBreakAt;
                while (cut < line.size() && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) ++cut;
                if (cut >= line.size()) break;
            } else {
                std::size_t backslashes = 0;
                for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                    const char c = line[i];
                    const bool escaped = backslashes % 2 == 1;
                    backslashes = c == '\\' ? backslashes + 1 : 0;
                    if (i < kLatexBreakAt / 2 || line[i + 1] == ' ') continue;
                    if (c == ' ' && !escaped) {
                        cut = i, space = true;
                    } else if (c == '}') {
                        cut = i + 1, space = false;
                    } else {
                        continue;
                    }
                    if (i >= kLatexBreakAt) break;
                }
                if (cut == std::string_view::npos) break;
            }
            out += line.substr(0, cut);
            out += comment ? "\n% " : space ? "\n" : "%\n";
            line.remove_prefix(space ? cut + 1 : cut);
        }
        out += line;
        if (newline != std::string_view::npos) out += '\n';
    }
}

// A formula on lines of its own, centred; a long one breaks after a sign.
std::string latexFormula(const std::string &formula) { return "{\\centering $" + formula + "$\\par}"; }

// The operation in formulas, for beside the arrow or on a line of its own.
std::string latexOperation(const Step &step, std::int32_t n, const double *row, std::string_view message) {
    switch (step.kind) {
    case StepKind::Read: return "A";
    case StepKind::ZeroDiagonal: return "a_{" + IntegerToText(step.row) + "," + IntegerToText(step.row) + "} = 0";
    case StepKind::Eliminate: return latexIndex("R", step.row) + latexFactor(step.value) + latexIndex("R", step.pivot);
    case StepKind::Exchange: return latexIndex("R", step.row) + " \\leftrightarrow " + latexIndex("R", step.pivot);
    case StepKind::Normalise: {
        const std::string d = latexNumber(step.value);
        return latexIndex("R", step.row) + " : " + (step.value < 0 ? "(" + d + ")" : d);
    }
    case StepKind::BackTerm:
        return latexIndex("x", step.row) + " := " + latexIndex("x", step.row) + latexFactor(row[step.pivot - 1]) +
               latexIndex("x", step.pivot) + " = " + latexNumber(row[n + 1]);
    case StepKind::Solved: {
        std::string text = latexIndex("x", step.row) + " = ";
        // A long sum would run off the page; its terms are the steps above.
        if (step.row < n && n - step.row <= 8) {
            text += latexNumber(row[n]);
            for (std::int32_t k = n; k > step.row; --k) text += latexFactor(row[k - 1]) + latexIndex("x", k);
            text += " = ";
        }
        return text + latexNumber(row[n + 1]);
    }
    case StepKind::Failure: break;
    }
    std::string where;
    switch (step.stage) {
    case PassStage::Read: where = "a_{" + IntegerToText(step.row) + "," + IntegerToText(step.column) + "}:\\ "; break;
    case PassStage::Eliminate:
        if (step.row != step.pivot)
            where = latexIndex("R", step.row) + " - ?\\," + latexIndex("R", step.pivot) + ":\\ ";
        break;
    case PassStage::Normalise: where = latexIndex("R", step.row) + " : ?:\\ "; break;
    case PassStage::Back: where = latexIndex("x", step.row) + ",\\ " + latexIndex("x", step.pivot) + ":\\ "; break;
    case PassStage::Size: break;
    }
    return where + "\\text{\\texttt{" + latexEscaped(messageWithFullStop(message), LatexStyle::Typewriter) + "}}";
}

// About how wide the system as a column of equations comes out, in points
// at the text's size: the widest term of each unknown and the right-hand side.
double systemWidth(std::int32_t n, const StepRowSource &rowOf, const std::vector<std::string> &typed) {
    std::vector<double> widest(std::size_t(n + 1), 0);
    forEachEquation(n, rowOf, typed, [&](const std::vector<std::pair<std::int32_t, Term>> &terms, const Term &right) {
        for (const auto &[k, coefficient] : terms)
            widest[std::size_t(k - 1)] = std::max(widest[std::size_t(k - 1)], typesetWidth(coefficient.size) + 2.5);
        widest[std::size_t(n)] = std::max(widest[std::size_t(n)], typesetWidth(right.size) + 1.5);
    });
    double width = 0;
    for (const double w : widest) width += w * 5 + 16; // digits of 5 pt, a sign between
    return width;
}

// The system as a column of equations, unknowns under one another: a
// column for x_1, then a sign's and a term's for each other unknown.
void writeSystem(std::ostream &out, std::int32_t n, const StepRowSource &rowOf,
                      const std::vector<std::string> &typed) {
    out << "\\begin{center}\\fit{$\\begin{array}{@{}r";
    for (std::int32_t k = 2; k <= n; ++k) out << "@{}c@{}r";
    out << "@{\\;}c@{\\;}l@{}}\n";
    forEachEquation(n, rowOf, typed, [&](const std::vector<std::pair<std::int32_t, Term>> &terms, const Term &right) {
        std::vector<std::string> cells(std::size_t(2 * n + 1));
        const auto cell = [&](std::int32_t i) -> std::string & { return cells[std::size_t(i)]; };
        for (std::size_t t = 0; t < terms.size(); ++t) {
            const auto &[k, coefficient] = terms[t];
            const std::string body = latexNumber(coefficient.size) + latexIndex("x", k);
            const std::string sign = t == 0                 ? (coefficient.negative ? "-" : "")
                                     : coefficient.negative ? "{}-{}"
                                                            : "{}+{}";
            if (k == 1) {
                cell(0) = sign + body;
            } else {
                cell(2 * k - 3) = sign;
                cell(2 * k - 2) = body;
            }
        }
        if (terms.empty()) cell(0) = "0";
        cell(2 * n - 1) = "=";
        cell(2 * n) = (right.negative ? "-" : "") + latexNumber(right.size);
        for (std::size_t i = 0; i < cells.size(); ++i) out << (i ? " & " : "") << cells[i];
        out << " \\\\\n";
    });
    out << "\\end{array}$}\\end{center}\n\n";
}

// Above kWholeMatricesInDocumentsUpTo unknowns the system as equations one
// after another, each breaking over lines as a formula in a sentence does:
// an array of them would be too wide to read and too large for TeX to hold.
void writeEquations(std::ostream &out, std::int32_t n, const StepRowSource &rowOf,
                         const std::vector<std::string> &typed) {
    std::int32_t i = 0;
    forEachEquation(n, rowOf, typed, [&](const std::vector<std::pair<std::int32_t, Term>> &terms, const Term &right) {
        out << "{\\raggedright (" << IntegerToText(++i) << ")\\quad $";
        for (std::size_t t = 0; t < terms.size(); ++t) {
            const auto &[k, coefficient] = terms[t];
            if (t == 0) out << (coefficient.negative ? "-" : "");
            else out << (coefficient.negative ? " - " : " + ");
            out << latexNumber(coefficient.size) << latexIndex("x", k);
        }
        if (terms.empty()) out << '0';
        out << " = " << (right.negative ? "-" : "") << latexNumber(right.size) << "$\\par}\n";
    });
    out << '\n';
}

// A cell of the check's table: a number in math, anything else as words.
std::string latexCell(std::string_view text) {
    std::string_view sign;
    if (text.starts_with("≈ ") || text.starts_with("= ")) {
        sign = text.starts_with("=") ? "=" : "\\approx";
        text.remove_prefix(text.find(' ') + 1);
    }
    if (plainNumber(text)) return "$" + std::string(sign) + (sign.empty() ? "" : " ") + latexNumber(text) + "$";
    // Words need the Cyrillic fonts, as every sentence does.
    const std::string words = latexWords(documentLine(text));
    return "\\words{" + (sign.empty() ? words : "$" + std::string(sign) + "$ " + words) + "}{}";
}

} // namespace

void writeLatexHead(std::ostream &out) {
    // Words need T2A fonts (texlive-lang-cyrillic). Where they are not
    // installed, the document still compiles: \words shows its second
    // argument, the steps in formulas (their words stand in comments),
    // and a cell's Cyrillic in a message is shown by its code.
    // \fit scales down only what is wider than the text.
    out << "\\documentclass[a4paper]{article}\n"
            "\\usepackage{amsmath}\n"
            "\\usepackage{graphicx}\n"
            "\\usepackage[margin=1.5cm]{geometry}\n"
            "\\setcounter{MaxMatrixCols}{256}\n"
            // Text copied from the PDF is the text typed: a Unicode
            // map for the Cyrillic fonts (cmap), glyph names for the rest.
            "\\IfFileExists{cmap.sty}{\\usepackage{cmap}}{}\n"
            "\\ifdefined\\pdfgentounicode\\IfFileExists{glyphtounicode.tex}"
            "{\\input{glyphtounicode}\\pdfgentounicode=1}{}\\fi\n"
            "\\IfFileExists{t2aenc.def}{\\usepackage[T2A]{fontenc}\\usepackage[utf8]{inputenc}"
            "\\usepackage[russian]{babel}\n"
            "\\newcommand{\\cellcyr}[2]{##2}\\newcommand{\\words}[2]{##1}}\n"
            "{\\newcommand{\\cellcyr}[2]{\\textsl{U+##1}}\\newcommand{\\words}[2]{##2}}\n"
            // N: a column at least \\cellwidth wide, wider for a wider number.
            "\\usepackage{array}\n"
            "\\usepackage{longtable}\n"
            "\\setlength{\\LTleft}{0pt}\n"
            "\\newlength{\\cellwidth}\n"
            "\\newcolumntype{N}{>{\\setbox0=\\hbox\\bgroup$}r<{$\\egroup\\ifdim\\wd0<\\cellwidth"
            "\\hbox to\\cellwidth{\\hfill\\unhbox0}\\else\\box0\\fi}}\n"
            "\\newsavebox{\\fitbox}\n"
            "\\newcommand{\\fit}[1]{\\sbox{\\fitbox}{#1}\\ifdim\\wd\\fitbox>\\linewidth"
            "\\resizebox{\\linewidth}{!}{\\usebox{\\fitbox}}\\else\\usebox{\\fitbox}\\fi}\n"
            "\\setlength{\\parindent}{0pt}\n"
            "\\setlength{\\parskip}{0.6ex}\n"
            "\\begin{document}\n";
}

void writeLatexEnd(std::ostream &out) { out << "\\end{document}\n"; }

void LatexWriter::writeHead() { writeLatexHead(out_); }

// A file's name in a typewriter font, as a cell's text is shown.
void LatexWriter::writeSection() { latex("\\section*{\\texttt{" + latexName(section_) + "}}\n\n"); }

void LatexWriter::writeEnd() { writeLatexEnd(out_); }

std::string LatexWriter::heading(std::string_view title) const {
    return std::string("\\words{\\") + (inSet_ ? "subsection*{" : "section*{") + latexWords(title) + "}}{}\n";
}

void LatexWriter::writeHeading(std::string_view title) { latex(heading(title)); }

void LatexWriter::writeStep(const Step &step, const StepLayout &layout, std::int32_t rows, const StepRowSource &rowOf,
                            std::string_view message) {
    const std::int32_t n = layout.n, first = layout.first, last = layout.last, columns = layout.columns;
    const double *own = layout.own;
    const bool shows = layout.shows;
    const StepMarks &marked = layout.marked;
    std::ostringstream tex;
    if (step.kind == StepKind::Read && n > 0) {
        tex << heading("Система");
        // Equations that break over lines where a column of them would be too small to read.
        if (n <= kWholeMatricesInDocumentsUpTo && systemWidth(n, rowOf, typed_) <= kReadableWidth)
            writeSystem(tex, n, rowOf, typed_);
        else writeEquations(tex, n, rowOf, typed_);
        tex << heading("Ход решения");
        if (!whole_) tex << "\\words{" << latexWords(changedRowsNote(n) + " " + matrixPartsNote(kPartColumns, kPartRows)) << "\\par}{}\n\n";
    }
    const std::string title = documentStepTitle(step, n, own, message);
    tex << "% " << latexComment(title) << '\n';
    const std::string operation = latexOperation(step, n, own, message);
    // The back pass's titles are formulas: they are written as such.
    if (step.kind == StepKind::BackTerm || step.kind == StepKind::Solved) tex << latexFormula(operation) << '\n';
    else tex << "\\words{" << latexWords(title) << "\\par}{" << latexFormula(operation) << "}\n";
    if (!shows) {
        tex << '\n';
        latex(tex.str());
        return;
    }
    // A wide or tall matrix goes in parts, each a box of its own: TeX
    // holds a box whole in its memory, and a part can be read at the
    // page's width.
    const std::int32_t shownRows = last - first + 1;
    std::string line; // a row of a part
    double widest = -1;
    std::string widestText;
    for (std::int32_t r = first; r <= last; ++r) {
        const RowTexts &texts = rowTexts(rowOf(r), columns);
        for (std::size_t c = 0; c < texts.size(); ++c)
            if (const double width = typesetWidth(texts[c]); width > widest) widest = width, widestText = texts[c];
    }
    // As many columns in a part as fit at a readable size: bold digits
    // of 5.75 pt, 10 pt between columns, room for the part's name.
    const auto fitting = std::int32_t((kReadableWidth - 90) / (widest * 5.75 + 10));
    const std::int32_t partColumns = std::clamp(fitting, std::int32_t(1), kPartColumns);
    const std::int32_t columnParts = (columns + partColumns - 1) / partColumns;
    const std::int32_t rowParts = (shownRows + kPartRows - 1) / kPartRows;
    // One or two rows go in one box, their parts one under another, so
    // that all come out at one size. The parts of a taller matrix are
    // boxes of their own, for the page to break between them: their
    // columns are as wide as the widest number's, for one size too.
    const bool stacked = columnParts > 1 && shownRows <= 2;
    if (columnParts > 1 && !stacked)
        tex << "\\settowidth{\\cellwidth}{$\\mathbf{" << latexNumber(widestText) << "}$}\n";
    for (std::int32_t rowPart = 0; rowPart < rowParts; ++rowPart) {
        const std::int32_t top = first + shownRows * rowPart / rowParts;
        const std::int32_t bottom = first + shownRows * (rowPart + 1) / rowParts - 1;
        if (stacked) tex << "\\begin{center}\\fit{$\\begin{array}{@{}l@{}}\n";
        for (std::int32_t columnPart = 0; columnPart < columnParts; ++columnPart) {
            const std::int32_t left = columns * columnPart / columnParts;
            const std::int32_t right = columns * (columnPart + 1) / columnParts; // past the part's last
            if (!stacked) tex << "\\begin{center}\\fit{$";
            const bool rowsNamed = top != 1 || bottom != rows;
            if (rowsNamed) {
                tex << latexIndex("R", top);
                if (bottom != top) tex << (bottom == top + 1 ? ",\\ " : "\\ldots ") << latexIndex("R", bottom);
            }
            if (columnParts > 1)
                tex << (rowsNamed ? "\\," : "A\\,") << "[k = " << IntegerToText(left + 1) << "\\ldots "
                    << IntegerToText(right) << "]";
            if (rowsNamed || columnParts > 1) tex << " = ";
            tex << "\\left(\\begin{array}{";
            const char *column = columnParts > 1 && !stacked ? "N" : "r";
            for (std::int32_t c = left; c < right; ++c) tex << (c == columns - 1 && c > left ? "|" : "") << column;
            tex << "}\n";
            for (std::int32_t r = top; r <= bottom; ++r) {
                // Only the part's columns: a wide matrix has many parts.
                const RowTexts &texts = rowTexts(rowOf(r) + left, right - left);
                // Bold the changed row, italic the pivot row, as the page and the window mark them.
                const char *mark = marked.changed.contains(r) ? "\\mathbf{"
                                   : r == marked.pivot        ? "\\mathit{"
                                                              : nullptr;
                line.clear();
                for (std::size_t c = 0; c < texts.size(); ++c) {
                    if (c) line += " & ";
                    if (mark) line += mark;
                    appendLatexNumber(line, texts[c]);
                    if (mark) line += '}';
                }
                line += r < bottom ? " \\\\\n" : "\n";
                tex << line;
            }
            if (!stacked) tex << "\\end{array}\\right)$}\\end{center}\n\n";
            else tex << "\\end{array}\\right)" << (columnPart + 1 < columnParts ? " \\\\[1ex]\n" : "\n");
        }
        if (stacked) tex << "\\end{array}$}\\end{center}\n\n";
    }
    latex(tex.str());
}

void LatexWriter::writeUnchanged(const std::vector<std::int32_t> &unchanged, const std::vector<std::int32_t> &pivots) {
    const std::string title = unchangedTitle(unchanged, pivots);
    std::string rows = rowList(unchanged);
    for (const auto &[from, to] : {std::pair<std::string_view, std::string_view>{", ", ",\\ "}, {"–", "\\ldots "}})
        for (std::size_t at = 0; (at = rows.find(from, at)) != std::string::npos; at += to.size())
            rows.replace(at, from.size(), to);
    latex("% " + title + "\n\\words{" + latexWords(title) + "\\par}{" +
          latexFormula("R_{i} - 0\\,R_{k},\\ i = " + rows) + "}\n\n");
}

void LatexWriter::writeAnswer(const Answer &answer) {
    std::string tex = heading("Ответ");
    for (const auto &[i, value] : answer) tex += "$" + latexIndex("x", i) + " = " + latexNumber(value) + "$\n\n";
    latex(tex);
}

void LatexWriter::writeCheckTable(std::string_view title, const CheckDocument &check) {
    const std::string digitsHead = "Верных цифр из " + IntegerToText(kRealTextDigits);
    std::string tex = heading(title);
    // A long table breaks across pages; its head comes again on each.
    tex += "\\begin{longtable}{@{}l r >{\\raggedright\\arraybackslash}p{5.2cm} r@{}}\n"
           "\\words{Неизвестная & Напечатано & Точное значение & " +
           digitsHead + "}{$i$ & $x_i$ & $x_i^{*}$ & $k$} \\\\ \\hline\n\\endhead\n";
    for (const CheckTableRow &row : check.rows) {
        const CheckCells cells = checkCells(row);
        tex += "$" + latexIndex("x", row.index) + "$ & " + latexCell(cells.printed) + " & " + latexCell(cells.exact);
        if (!cells.fraction.empty()) tex += "\\newline " + latexCell(cells.fraction);
        tex += " & " + (row.digits.empty() ? latexCell("—") : latexCell(row.digits)) + " \\\\\n";
    }
    tex += "\\end{longtable}\n\n";
    latex(tex);
}

void LatexWriter::writeParagraphs(std::string_view lines) {
    std::string tex;
    // A long quoted cell cut, a long fraction by its value; tabs part a line's columns.
    forEachDocumentLine(lines, [&](const std::string &line) {
        const std::string shown = documentColumns(line, [](std::string_view t) { return latexWords(t); }, "\\quad ");
        tex += "% " + latexComment(line) + "\n\\words{{\\raggedright " + shown + "\\par}}{}\n\n";
    });
    latex(tex);
}

void LatexWriter::latex(std::string_view text) {
    std::string lines;
    appendLatexLines(text, lines);
    out_ << lines;
}

} // namespace gauss
