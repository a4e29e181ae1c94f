/*
 * Puts the steps of a solution into Russian words and formulas and writes them, with rows of the
 * matrix, as plain text, LaTeX or HTML. StepStream gets each Step from the events of a pass or its
 * replay and passes it to StepWriter::step, with the matrix being changed as the source of rows.
 * The writer asks marks() which rows to list, takes the words from stepTitle and, for LaTeX, the
 * formula from latexOperation. Text bound for LaTeX or HTML is cut up by forEachPiece and escaped
 * piece by piece. For these two formats begin() must come before the first step and end() after
 * the last.
 */
#include "solver/steptext.h"

#include "solver/errors.h"
#include "solver/numtext.h"
#include "solver/state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

namespace gauss {

namespace {

constexpr std::string_view kMinus = "−"; // U+2212, as in print
constexpr std::string_view kTimes = "×";

// Copied into a string of its own, so the result does not depend on how long the RealToText object
// lives.
std::string number(long double value) { return std::string(RealToText(value).view()); }
std::string number(double value) { return std::string(RealToText(value).view()); }

// " − 0,5 × " or, for a negative factor, " + 0,5 × ": no "− -0,5".
std::string subtracted(long double factor) {
    std::string text(" ");
    // Zero of either sign is not below 0, so it takes the minus branch and is written unchanged.
    text += factor < 0 ? "+" : kMinus;
    text += ' ';
    text += number(factor < 0 ? -factor : factor);
    text += ' ';
    text += kTimes;
    text += ' ';
    return text;
}

std::string x(std::int32_t i) { return "x" + IntegerToText(i); }

// Says where the failure stood, from the step's stage and its row, pivot and column, then adds the
// message after a colon. Only the fields that the stage uses are put into words.
std::string failureTitle(const Step &step, std::string_view message) {
    const std::string row = IntegerToText(step.row), pivot = IntegerToText(step.pivot),
                      column = IntegerToText(step.column);
    std::string where;
    switch (step.stage) {
    case PassStage::Size: where = "Ошибка"; break;
    case PassStage::Read: where = "Ошибка в ячейке исходной матрицы: строка " + row + ", столбец " + column; break;
    case PassStage::Eliminate:
        // The pivoting pass found no pivot in the column: its message says all.
        if (step.row == step.pivot) return messageWithFullStop(message);
        where = "Ошибка при вычитании строки " + pivot + " из строки " + row;
        where += step.column > 1 ? ", столбец " + column : " (на диагонали строки " + pivot + " нуль)";
        break;
    case PassStage::Normalise:
        where = "Ошибка при делении строки " + row;
        where += step.column > 1 ? ", столбец " + column : " (делитель равен нулю)";
        break;
    case PassStage::Back: where = "Ошибка при вычислении " + x(step.row) + ", член с " + x(step.pivot); break;
    }
    return where + ": " + messageWithFullStop(message);
}

// A number as LaTeX: its digits as written, the decimal comma kept tight,
// the exponent letter upright.
std::string latexNumber(std::string_view text) {
    // For example "-1,5E-7" becomes "-1{,}5\mathrm{E}-7"; digits and signs pass through as they
    // are.
    std::string out;
    for (const char c : text) {
        if (c == ',') out += "{,}";
        else if (c == 'E') out += "\\mathrm{E}";
        else out += c;
    }
    return out;
}

std::string latexNumber(double value) { return latexNumber(RealToText(value).view()); }
std::string latexNumber(long double value) { return latexNumber(RealToText(value).view()); }

// The sign goes into the operator, as in subtracted(): 0,5 gives " - 0{,}5\," and -0,5 gives " +
// 0{,}5\,". The thin space at the end parts the number from the R or x that the caller appends.
std::string latexFactor(long double factor) {
    return (factor < 0 ? " + " : " - ") + latexNumber(factor < 0 ? -factor : factor) + "\\,";
}

std::string latexIndex(std::string_view name, std::int32_t i) {
    return std::string(name) + "_{" + IntegerToText(i) + "}";
}

// A text's pieces: printable ASCII characters, other characters of valid
// UTF-8 (code > 0x7F), and what a reader could not see or a program could
// not read: control characters and bytes that are not part of valid UTF-8
// (hidden, as "\x7F", "\u0085" or, for a stray byte, "\xFF").
struct TextPiece {
    // A view into the text being visited, so a visitor must not keep it longer than that text
    // lives.
    std::string_view bytes;
    // Stays 0 for a byte that is not part of valid UTF-8; hidden is then filled in, so test hidden
    // before code.
    char32_t code;
    std::string hidden;
};

// The valid UTF-8 character text starts with: its length, or 0 when its
// first byte starts none (overlong forms and surrogates are not valid).
std::size_t utf8Length(std::string_view text, char32_t *code) {
    // The text must not be empty: its first byte is read before any check of the size.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    char32_t value, least;
    if (lead < 0x80) {
        *code = lead;
        // Control characters count as valid here; hiding them is left to forEachPiece.
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // Each branch keeps the payload bits of the lead byte and the least code that needs this
        // length. 0xC0 and 0xC1 are left out because they could only start overlong forms, and
        // leads above 0xF4 because they would pass U+10FFFF.
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // A character cut off by the end of the text is not valid; its bytes then come out one by one
    // as stray bytes.
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. For the minus sign E2 88 92 the value goes 0x2,
        // 0x88, 0x2212.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // The bytes E0 80 AF, for instance, add up to 0x2F, which is below the 0x800 that three bytes
    // must reach, so they are refused as overlong.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *code = value;
    return length;
}

// Calls visit for the pieces from left to right; joined, their bytes give back the whole text.
template <class Visit>
void forEachPiece(std::string_view text, Visit visit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    while (!text.empty()) {
        char32_t code = 0;
        std::size_t length = utf8Length(text, &code);
        // An invalid start still takes one byte, so the loop moves on at each turn and picks up
        // again at the next valid character.
        TextPiece piece{text.substr(0, length ? length : 1), code, {}};
        if (length == 0 || code < 0x20 || code == 0x7F) {
            const auto b = static_cast<unsigned char>(text[0]);
            // Two hex digits of the single byte: 0x7F gives "\x7F", with 7 from the high four bits
            // and F from the low four.
            piece.hidden = {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
        } else if (code >= 0x80 && code <= 0x9F) {
            piece.hidden = {'\\', 'u', '0', '0', kHex[code >> 4], kHex[code & 15]};
        }
        visit(piece);
        text.remove_prefix(piece.bytes.size());
    }
}

// Characters TeX would take as commands, written as text, in a typewriter
// font. Hidden pieces are slanted, to tell them from the same characters
// typed. Cyrillic needs T2A fonts, which the preamble loads where they are
// installed; any other character beyond ASCII is shown by its code.
std::string latexText(std::string_view text) {
    std::string out;
    forEachPiece(text, [&](const TextPiece &piece) {
        if (!piece.hidden.empty()) {
            // substr(1) drops the backslash that starts hidden, since \textbackslash{} already
            // stands for it.
            out += "\\textsl{\\textbackslash{}" + piece.hidden.substr(1) + "}";
            return;
        }
        if (piece.code >= 0x80) {
            // Room enough: a valid code has at most six hex digits.
            char code[16];
            std::snprintf(code, sizeof code, "%04X", unsigned(piece.code));
            const bool cyrillic = piece.code >= 0x401 && piece.code <= 0x45F && piece.code != 0x40D &&
                                  piece.code != 0x450 && piece.code != 0x45D;
            // \cellcyr gets both the code and the character, because the preamble decides which of
            // them is typeset. The three codes left out of the range above are shown as U+ and the
            // code, as other characters beyond ASCII are.
            if (cyrillic) out += "\\cellcyr{" + std::string(code) + "}{" + std::string(piece.bytes) + "}";
            else out += "\\textsl{U+" + std::string(code) + "}";
            return;
        }
        // Only printable ASCII comes this far, so the piece is exactly one byte.
        const char c = piece.bytes[0];
        switch (c) {
        case '\\': out += "\\textbackslash{}"; break;
        case '{':
        case '}':
        case '$':
        case '&':
        case '#':
        case '%':
        case '_':
            out += '\\';
            out += c;
            break;
        // \^ and \~ are accent commands; the empty group gives them no letter to sit on, so that
        // the mark stands alone.
        case '^': out += "\\^{}"; break;
        case '~': out += "\\~{}"; break;
        default: out += c;
        }
    });
    return out;
}

// The words for a comment line: valid UTF-8 as it is, hidden pieces shown,
// so that no line break ends the comment early.
std::string latexComment(std::string_view text) {
    std::string out;
    forEachPiece(text, [&](const TextPiece &piece) {
        if (piece.hidden.empty()) out += piece.bytes;
        else out += piece.hidden;
    });
    return out;
}

// The operation in formulas, for beside the arrow or on a line of its own.
std::string latexOperation(const Step &step, std::int32_t n, const double *row, std::string_view message) {
    switch (step.kind) {
    case StepKind::Read: return "A";
    case StepKind::ZeroDiagonal: return "a_{" + IntegerToText(step.row) + "," + IntegerToText(step.row) + "} = 0";
    case StepKind::Eliminate: return latexIndex("R", step.row) + latexFactor(step.value) + latexIndex("R", step.pivot);
    case StepKind::Exchange: return latexIndex("R", step.row) + " \\leftrightarrow " + latexIndex("R", step.pivot);
    case StepKind::Normalise: {
        const std::string d = latexNumber(step.value);
        // A negative divisor is put in brackets, so that the colon is not followed at once by a
        // minus.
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
    // Only failures reach this point. The question mark stands where the multiplier or divisor
    // would be, and an elimination whose row equals its pivot gets no prefix, as its message says
    // all.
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
    return where + "\\text{\\texttt{" + latexText(messageWithFullStop(message)) + "}}";
}

// HTML's own characters as references; hidden pieces in code, as "\x7F".
std::string html(std::string_view text) {
    std::string out;
    forEachPiece(text, [&](const TextPiece &piece) {
        if (!piece.hidden.empty()) {
            out += "<code>" + piece.hidden + "</code>";
            return;
        }
        // The first byte is enough to choose by: a character of several bytes starts at 0xC2 or
        // above, matches none of these cases and is copied whole.
        switch (piece.bytes[0]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += piece.bytes;
        }
    });
    return out;
}

} // namespace

// For BackTerm and Solved, row must hold the step's own row up to column n + 2, as the step left
// it; the other kinds read neither row nor n. step.value must already hold the real multiplier or
// divisor.
std::string stepTitle(const Step &step, std::int32_t n, const double *row, std::string_view message) {
    const std::string r = IntegerToText(step.row);
    switch (step.kind) {
    case StepKind::Read:
        // A Read step carries n in its row field, so a system of three unknowns gives 3 × 4.
        return "Исходная матрица, " + r + " " + std::string(kTimes) + " " + IntegerToText(step.row + 1);
    case StepKind::ZeroDiagonal: return "Неверно заданна матрица: на диагонали нуль, строка " + r;
    case StepKind::Eliminate:
        return "Строка " + r + " := строка " + r + subtracted(step.value) + "строка " + IntegerToText(step.pivot);
    case StepKind::Exchange: return "Строки " + r + " и " + IntegerToText(step.pivot) + " переставлены";
    case StepKind::Normalise: {
        const std::string d = number(step.value);
        return "Строка " + r + " := строка " + r + " : " + (step.value < 0 ? "(" + d + ")" : d);
    }
    case StepKind::BackTerm:
        // The coefficient comes from column k of the row, and the number after the equals sign is
        // x as it stands once this term is taken off.
        return x(step.row) + " := " + x(step.row) + subtracted(row[step.pivot - 1]) + x(step.pivot) + " = " +
               number(row[n + 1]);
    case StepKind::Solved: {
        std::string text = x(step.row) + " = ";
        if (step.row < n) {
            text += number(row[n]);
            // From the last unknown down, the order in which the back pass takes the terms off:
            // for n = 3 and x1 the terms with x3 and then x2.
            for (std::int32_t k = n; k > step.row; --k) text += subtracted(row[k - 1]) + x(k);
            text += " = ";
        }
        return text + number(row[n + 1]);
    }
    case StepKind::Failure: return failureTitle(step, message);
    }
    return {};
}

std::string stepTitle(const StepHistory &history, std::size_t index) {
    std::vector<double> row;
    history.stepRow(index, row);
    // Asked from step() and not taken from steps(), where an elimination of the forward pass is
    // kept without its multiplier.
    const Step step = history.step(index);
    return stepTitle(step, step.kind == StepKind::Read ? step.row : history.n(), row.data(),
                     history.failureMessage(index));
}

StepWriter::StepWriter(std::ostream &out, StepFormat format, bool wholeMatrices)
    : out_(out), format_(format), whole_(wholeMatrices) {}

// Plain text needs no opening. For the other formats this writes everything up to the start of the
// body, which end() closes.
void StepWriter::begin() {
    switch (format_) {
    case StepFormat::Text: break;
    case StepFormat::Latex:
        // Only what a basic TeX installation has: no Cyrillic fonts, so the
        // words stand in comments and the steps in formulas. A cell's
        // Cyrillic in a message is shown where T2A fonts are installed, by
        // its code where not.
        out_ << "\\documentclass{article}\n"
                "\\usepackage{amsmath}\n"
                "\\usepackage[margin=1.5cm]{geometry}\n"
                "\\setcounter{MaxMatrixCols}{256}\n"
                "\\IfFileExists{t2aenc.def}{\\usepackage[T2A,OT1]{fontenc}\\newcommand{\\cellcyr}[2]{{\\fontencoding{"
                "T2A}\\selectfont##2}}}"
                "{\\newcommand{\\cellcyr}[2]{\\textsl{U+##1}}}\n"
                "\\begin{document}\n";
        break;
    case StepFormat::Html:
        out_ << "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>Ход решения</title>\n"
                "<style>table{border-collapse:collapse;margin:0 0 1em 0}td{border:1px solid #999;padding:2px 6px;"
                "text-align:right;font-family:monospace}tr.changed td{font-weight:bold;background:#fff3c0}"
                "tr.pivot td{font-style:italic;background:#e4efff}</style>\n</head>\n<body>\n";
        break;
    }
}

// rows is the size n of the matrix the step left, or 0 when there is none to show; the title or
// formula is written in either case. rowOf takes row numbers from 1 and must give at least rows +
// 1 values, and for the step's own row in the back pass one more, the value of x.
void StepWriter::step(const Step &step, std::int32_t rows, const StepRowSource &rowOf, std::string_view message) {
    const StepMarks marked = marks(step);
    const bool shows = !marked.listed.empty() && rows > 0;
    const std::int32_t first = whole_ ? 1 : marked.listed.first, last = whole_ ? rows : marked.listed.last;
    // The unknowns and the right-hand side; the solution column is not printed as part of the
    // matrix.
    const std::int32_t columns = rows + 1;
    const std::int32_t n = step.kind == StepKind::Read ? step.row : rows;
    // In a Read step the row field is n and not a row, so it gets no row of its own. The pointer
    // is used up by the title and formula before rowOf is called again, so it need not outlast the
    // next call.
    const double *own = step.row >= 1 && step.row <= rows && step.kind != StepKind::Read ? rowOf(step.row) : nullptr;
    char buffer[kRealTextRoom];

    switch (format_) {
    case StepFormat::Text:
        out_ << "# " << stepTitle(step, n, own, message) << '\n';
        if (shows) {
            for (std::int32_t r = first; r <= last; ++r) {
                const double *values = rowOf(r);
                for (std::int32_t c = 0; c < columns; ++c) {
                    if (c) out_ << '\t';
                    // Written by the length that doubleToText returns, so nothing here relies on a
                    // terminating zero.
                    out_.write(buffer, std::streamsize(doubleToText(values[c], buffer)));
                }
                out_ << '\n';
            }
        }
        out_ << '\n';
        break;
    case StepFormat::Latex: {
        out_ << "% " << latexComment(stepTitle(step, n, own, message)) << '\n';
        const std::string operation = latexOperation(step, n, own, message);
        // Without rows to list there is no arrow to write over, so the operation stands as a
        // formula by itself.
        if (!shows) {
            out_ << "\\[ " << operation << " \\]\n\n";
            break;
        }
        out_ << "\\[ ";
        if (step.kind == StepKind::Read) out_ << "A = ";
        else out_ << "\\xrightarrow{" << operation << "} ";
        // When only some of the rows are listed, the first one is named before the bracket.
        if (first != 1 || last != rows) out_ << latexIndex("R", first) << " = ";
        // One right-aligned column for each unknown, then a bar and the right-hand side: three
        // unknowns give "rrr|r".
        out_ << "\\left(\\begin{array}{" << std::string(std::size_t(columns - 1), 'r') << "|r}\n";
        for (std::int32_t r = first; r <= last; ++r) {
            const double *values = rowOf(r);
            // Bold the changed row, italic the pivot row, as the page and the window mark them.
            const char *mark = marked.changed.contains(r) ? "\\mathbf{" : r == marked.pivot ? "\\mathit{" : nullptr;
            for (std::int32_t c = 0; c < columns; ++c) {
                out_ << (c ? " & " : "");
                if (mark) out_ << mark << latexNumber(values[c]) << '}';
                else out_ << latexNumber(values[c]);
            }
            // The last row takes no \\, which would open one more row.
            out_ << (r < last ? " \\\\\n" : "\n");
        }
        out_ << "\\end{array}\\right) \\]\n\n";
        break;
    }
    case StepFormat::Html:
        out_ << "<p>" << html(stepTitle(step, n, own, message)) << "</p>\n";
        if (shows) {
            out_ << "<table>\n";
            for (std::int32_t r = first; r <= last; ++r) {
                const double *values = rowOf(r);
                // Changed is tested first, so a row that is both changed and pivot is marked as
                // changed, as in the LaTeX branch.
                if (marked.changed.contains(r)) out_ << "<tr class=\"changed\">";
                else if (r == marked.pivot) out_ << "<tr class=\"pivot\">";
                else out_ << "<tr>";
                for (std::int32_t c = 0; c < columns; ++c) {
                    out_ << "<td>";
                    out_.write(buffer, std::streamsize(doubleToText(values[c], buffer)));
                    out_ << "</td>";
                }
                out_ << "</tr>\n";
            }
            out_ << "</table>\n";
        }
        break;
    }
}

// To be called once, after the last step; nothing may be written to the document after it.
void StepWriter::end() {
    if (format_ == StepFormat::Latex) out_ << "\\end{document}\n";
    else if (format_ == StepFormat::Html) out_ << "</body>\n</html>\n";
}

// Keeps a reference to source, which must outlive the stream and be the very matrix the pass works
// on.
StepStream::StepStream(std::ostream &out, StepFormat format, bool wholeMatrices, const Matrix &source)
    : writer_(out, format, wholeMatrices), source_(source) {}

// The rows are read straight from the matrix during the call. That works because an event comes
// after its step has changed the matrix and before the next step starts.
void StepStream::take(const Step &step, std::int32_t rows, std::string_view message) {
    writer_.step(step, rows, [this](std::int32_t r) { return source_.row(r); }, message);
}

void writeSteps(std::ostream &out, const StepHistory &history, StepFormat format) {
    // The steps again, in order, on a matrix of their own: every matrix in
    // turn, in time of the order of one pass.
    auto scratch = std::make_unique<Matrix>();
    // Up to kWholeMatricesUpTo unknowns each listing shows the whole matrix, above that only the
    // rows that marks() lists, which keeps the output of a large system down.
    StepStream stream(out, format, history.n() <= kWholeMatricesUpTo, *scratch);
    stream.begin();
    // Must run on the same scratch that the stream reads. A pass that failed is told up to its
    // failure, and replay() catches the Exception itself, so end() still closes the document.
    history.replay(stream, *scratch);
    stream.end();
}

} // namespace gauss
