/*
 * Turns the system, the steps, the answer and the check into HTML on out_, one private method for
 * each part of the page. Words pass through htmlEscaped, while coefficients and matrix cells go
 * out with only their minus signs replaced. The class names written here are the ones the style
 * sheet in writeHtmlHead knows, so the two must change together.
 */
#include "documents/htmlwriter.h"

#include "documents/equations.h"
#include "documents/htmlescape.h"
#include "documents/stepwords.h"
#include "numbers/numlayout.h"
#include "numbers/numtext.h"

#include <ostream>

namespace gauss {

namespace {

// Coefficients come with the sign apart: (1, "2") and (2, negative, "") with the right side "3"
// give 2x1 − x2 = 3.
void writeSystem(std::ostream &out, std::int32_t n, const StepRowSource &rowOf, const std::vector<std::string> &typed) {
    out << "<p class=\"system\">";
    bool first = true;
    forEachEquation(n, rowOf, typed, [&](const std::vector<std::pair<std::int32_t, Term>> &terms, const Term &right) {
        if (!first) out << "<br>\n";
        first = false;
        for (std::size_t t = 0; t < terms.size(); ++t) {
            const auto &[column, coefficient] = terms[t];
            // The first term has its minus attached and no plus; later ones have the sign between
            // spaces, as an operator.
            if (t == 0) out << (coefficient.negative ? kMinus : "");
            else out << (coefficient.negative ? " − " : " + ");
            // The sign is already written, so a minus still in size can only be an exponent's, as
            // in 1E-7.
            out << printMinus(coefficient.size) << "x<sub>" << IntegerToText(column) << "</sub>";
        }
        // A row whose coefficients are all zero still needs a left side: "0 = 5".
        if (terms.empty()) out << '0';
        out << " = " << (right.negative ? kMinus : "") << printMinus(right.size);
    });
    out << "</p>\n";
}

// A cell of the check's table: a number with the minus sign of print.
std::string checkCell(std::string_view text) {
    // The sign in front is kept and the rest goes round again, so that plainNumber sees the number
    // alone. The space is searched for because "≈" takes more than one byte.
    if (text.starts_with("≈ ") || text.starts_with("= ")) {
        const std::size_t space = text.find(' ');
        return std::string(text.substr(0, space + 1)) + checkCell(text.substr(space + 1));
    }
    return htmlEscaped(plainNumber(text) ? printMinus(text) : documentLine(text));
}

} // namespace

// Leaves body and html open; writeHtmlEnd closes them, so each call here needs one there after the
// last section.
void writeHtmlHead(std::ostream &out) {
    out << "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>Ход решения</title>\n"
           "<style>table{border-collapse:collapse;margin:0 0 1em 0}td{border:1px solid #999;padding:2px 6px;"
           "text-align:right;font-family:monospace}tr.changed td{font-weight:bold;background:#fff3c0}"
           "tr.pivot td{font-style:italic;background:#e4efff}p.system,p.answer{font-family:serif;"
           "font-size:120%}table.check td:first-child{font-family:serif}th{border:1px solid #999;"
           "padding:2px 6px;background:#eee}</style>\n</head>\n<body>\n";
}

void writeHtmlEnd(std::ostream &out) { out << "</body>\n</html>\n"; }

void HtmlWriter::writeHead() { writeHtmlHead(out_); }

void HtmlWriter::writeSection() { out_ << "<h1>" << htmlEscaped(section_) << "</h1>\n"; }

void HtmlWriter::writeEnd() { writeHtmlEnd(out_); }

void HtmlWriter::writeHeading(std::string_view title) { out_ << "<h2>" << htmlEscaped(title) << "</h2>\n"; }

void HtmlWriter::writeStep(const Step &step, const StepLayout &layout, std::int32_t, const StepRowSource &rowOf,
                           std::string_view message) {
    // A page opens with the system it solves, and says when its matrices
    // are cut to the changed rows.
    if (step.kind == StepKind::Read && layout.n > 0) {
        writeHeading("Система");
        writeSystem(out_, layout.n, rowOf, typed_);
        writeHeading("Ход решения");
        if (!whole_) out_ << "<p>" << htmlEscaped(changedRowsNote(layout.n)) << "</p>\n";
    }
    out_ << "<p>" << htmlEscaped(documentStepTitle(step, layout.n, layout.own, message)) << "</p>\n";
    // A step without rows to show is its title alone, with no empty table.
    if (!layout.shows) return;
    out_ << "<table>\n";
    for (std::int32_t r = layout.first; r <= layout.last; ++r) {
        // texts is valid only until the next rowTexts call, so a row is finished before the next
        // one is asked for.
        const RowTexts &texts = rowTexts(rowOf(r), layout.columns);
        // A row goes out in one piece: thousands of them at a large n.
        line_.assign(layout.marked.changed.contains(r) ? "<tr class=\"changed\">"
                     : r == layout.marked.pivot        ? "<tr class=\"pivot\">"
                                                       : "<tr>");
        // Each hyphen in a cell becomes the minus of print, the exponent's too: both change in
        // -1,5E-7.
        for (std::size_t c = 0; c < texts.size(); ++c) {
            line_ += "<td>";
            for (const char ch : texts[c]) {
                if (ch == '-') line_ += kMinus;
                else line_ += ch;
            }
            line_ += "</td>";
        }
        line_ += "</tr>\n";
        out_.write(line_.data(), std::streamsize(line_.size()));
    }
    out_ << "</table>\n";
}

void HtmlWriter::writeUnchanged(const std::vector<std::int32_t> &rows, const std::vector<std::int32_t> &pivots) {
    out_ << "<p>" << htmlEscaped(unchangedTitle(rows, pivots)) << "</p>\n";
}

void HtmlWriter::writeAnswer(const Answer &answer) {
    writeHeading("Ответ");
    out_ << "<p class=\"answer\">";
    for (std::size_t k = 0; k < answer.size(); ++k)
        out_ << (k ? "<br>\n" : "") << "x<sub>" << IntegerToText(answer[k].first)
             << "</sub> = " << htmlEscaped(printMinus(answer[k].second));
    out_ << "</p>\n";
}

// Writes the heading and the table only; check.lines is not written here.
void HtmlWriter::writeCheckTable(std::string_view heading, const CheckDocument &check) {
    writeHeading(heading);
    out_ << "<table class=\"check\">\n<tr><th>Неизвестная</th><th>Напечатано</th>"
         << "<th>Точное значение</th><th>"
         << htmlEscaped("Верных цифр из " + IntegerToText(kRealTextDigits)) << "</th></tr>\n";
    for (const CheckTableRow &row : check.rows) {
        const CheckCells cells = checkCells(row);
        out_ << "<tr><td>x<sub>" << IntegerToText(row.index) << "</sub></td><td>" << checkCell(cells.printed)
             << "</td><td>" << checkCell(cells.exact);
        // The fraction goes under the decimal in the same cell, so the table keeps four columns
        // whether there is one or not.
        if (!cells.fraction.empty()) out_ << "<br>" << checkCell(cells.fraction);
        out_ << "</td><td>" << (row.digits.empty() ? "—" : htmlEscaped(row.digits)) << "</td></tr>\n";
    }
    out_ << "</table>\n";
}

void HtmlWriter::writeParagraphs(std::string_view lines) {
    // A long quoted cell cut, a long fraction by its value; tabs part a line's columns.
    forEachDocumentLine(lines, [&](const std::string &line) {
        // Columns are split first and escaped one by one, so the gap, itself a character
        // reference, goes in unescaped.
        out_ << "<p>" << documentColumns(line, [](std::string_view t) { return htmlEscaped(t); }, "&emsp;") << "</p>\n";
    });
}

} // namespace gauss
