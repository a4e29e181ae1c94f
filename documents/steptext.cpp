#include "documents/steptext.h"

#include "numbers/errors.h"
#include "numbers/numerals.h"
#include "numbers/numlayout.h"
#include "numbers/numtext.h"
#include "solver/state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

namespace gauss {

namespace {

constexpr std::string_view kMinus = "−"; // U+2212, as in print
constexpr std::string_view kTimes = "×";

// A matrix in a LaTeX document is shown in parts of at most this many
// columns and rows.
constexpr std::int32_t kPartColumns = kWholeMatricesInDocumentsUpTo + 1;
constexpr std::int32_t kPartRows = 40;
// What a formula may take, in points at the text's size, for \fit to show
// it at no less than 8 pt: the page's 510 pt shrink it to 0.8 at most.
constexpr double kReadableWidth = 637;

std::string number(long double value) { return std::string(RealToText(value).view()); }
std::string number(double value) { return std::string(RealToText(value).view()); }

// A number's text with its minus signs (the number's, the exponent's) as
// print has them, for documents.
std::string printMinus(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '-') out += kMinus;
        else out += c;
    }
    return out;
}

// A number for a title: the window's list shows the computed text, a
// document the same digits with a minus sign.
std::string number(long double value, bool document) {
    return document ? printMinus(RealToText(value).view()) : number(value);
}
std::string number(double value, bool document) {
    return document ? printMinus(RealToText(value).view()) : number(value);
}

// " − 0,5 × " or, for a negative factor, " + 0,5 × ": no "− -0,5".
std::string subtracted(long double factor, bool document) {
    std::string text(" ");
    text += factor < 0 ? "+" : kMinus;
    text += ' ';
    text += number(factor < 0 ? -factor : factor, document);
    text += ' ';
    text += kTimes;
    text += ' ';
    return text;
}

std::string x(std::int32_t i) { return "x" + IntegerToText(i); }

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
// the exponent letter upright, its sign tight to it.
std::string latexNumber(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',') out += "{,}";
        else if (c == 'E' || c == 'e') out += "\\mathrm{E}";
        else if ((c == '-' || c == '+') && i > 0 && (text[i - 1] == 'E' || text[i - 1] == 'e'))
            out += c == '-' ? "{-}" : "{+}"; // the exponent's sign, tight to it
        else out += c;
    }
    return out;
}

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

std::string latexIndex(std::string_view name, std::int32_t i) {
    return std::string(name) + "_{" + IntegerToText(i) + "}";
}

// A text's pieces: printable ASCII characters, other characters of valid
// UTF-8 (code > 0x7F), and what a reader could not see or a program could
// not read: control characters and bytes that are not part of valid UTF-8
// and format characters that show nothing or turn the text's direction
// (hidden, as "\x7F", "\u0085", "\u202E" or, for a stray byte, "\xFF").
struct TextPiece {
    std::string_view bytes;
    char32_t code;
    std::string hidden;
};

// The valid UTF-8 character text starts with: its length, or 0 when its
// first byte starts none (overlong forms and surrogates are not valid).
std::size_t utf8Length(std::string_view text, char32_t *code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    char32_t value, least;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *code = value;
    return length;
}

// Format characters (Unicode's Cf): they show nothing, and some turn the
// order of the text after them (U+202E) or hide where a word ends.
bool invisibleFormat(char32_t c) {
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F}};
    if (c < 0xAD) return false;
    for (const auto &[from, to] : kRanges)
        if (c >= from && c <= to) return true;
    return false;
}

template <class Visit>
void forEachPiece(std::string_view text, Visit visit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    while (!text.empty()) {
        char32_t code = 0;
        std::size_t length = utf8Length(text, &code);
        TextPiece piece{text.substr(0, length ? length : 1), code, {}};
        if (length == 0 || code < 0x20 || code == 0x7F) {
            const auto b = static_cast<unsigned char>(text[0]);
            piece.hidden = {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
        } else if ((code >= 0x80 && code <= 0x9F) || invisibleFormat(code)) {
            const bool wide = code > 0xFFFF;
            piece.hidden = wide ? "\\U" : "\\u";
            for (int shift = wide ? 28 : 12; shift >= 0; shift -= 4) piece.hidden += kHex[(code >> shift) & 15];
        }
        visit(piece);
        text.remove_prefix(piece.bytes.size());
    }
}

// How many characters (a stray byte counts as one) text holds.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        char32_t code;
        const std::size_t length = utf8Length(text.substr(i), &code);
        i += length ? length : 1;
    }
    return count;
}

// The bytes of text's first count characters.
std::size_t bytesOfCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (; i < text.size() && count > 0; --count) {
        char32_t code;
        const std::size_t length = utf8Length(text.substr(i), &code);
        i += length ? length : 1;
    }
    return i;
}

// A document quotes a cell of up to this many characters whole; of a longer
// one (a cell holds up to a million) its first kQuotedHeadInDocuments and its
// length, as standard error does.
constexpr std::size_t kQuotedInDocuments = 64;
constexpr std::size_t kQuotedHeadInDocuments = 48;

constexpr NounForms kCharacters{"символ", "символа", "символов"};
// After «из»: «из 1 знака», «из 5 знаков».
constexpr NounForms kSigns{"знака", "знаков", "знаков"};

// Where the quoted text of a conversion's message ("'…' is not a valid
// floating point value") starts and ends in text; false when it has none.
bool quotedText(std::string_view text, std::size_t *from, std::size_t *to) {
    static constexpr std::string_view kQuoteEnd = "' is not a valid ";
    const std::size_t open = text.find('\''), close = text.rfind(kQuoteEnd);
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open) return false;
    *from = open + 1;
    *to = close;
    return true;
}

// text with a long quoted cell cut: "'1111…' (60000000 символов) is not a valid …".
std::string shortQuoted(std::string_view text) {
    std::size_t from, to;
    if (!quotedText(text, &from, &to)) return std::string(text);
    const std::string_view quoted = text.substr(from, to - from);
    if (quoted.size() <= kQuotedInDocuments) return std::string(text);
    const std::size_t count = characterCount(quoted);
    if (count <= kQuotedInDocuments) return std::string(text);
    std::string out(text.substr(0, from));
    out += quoted.substr(0, bytesOfCharacters(quoted, kQuotedHeadInDocuments));
    out += "…' (" + countOf(static_cast<long long>(count), kCharacters) + ")";
    out += text.substr(to + 1);
    return out;
}

// An exact number longer than this many characters (a fraction of thousands
// of digits) is shown in a document by its value and its length.
constexpr std::size_t kLongestNumberInDocuments = 40;

bool asciiDigit(char c) { return c >= '0' && c <= '9'; }
bool asciiLetterOrDigit(char c) { return asciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// The value of a string of decimal digits with a point after `point` of
// them, as m × 10^e with its first 19 digits in m (their error is below
// 10^-18 of the value). Zero: m = 0.
void leadingValue(std::string_view digits, std::size_t point, long double *m, long long *e) {
    std::size_t first = 0;
    while (first < digits.size() && digits[first] == '0') ++first;
    *m = 0;
    *e = 0;
    if (first == digits.size()) return;
    const std::size_t used = std::min<std::size_t>(19, digits.size() - first);
    for (std::size_t i = first; i < first + used; ++i) *m = *m * 10 + (digits[i] - '0');
    // The last digit used stands for 10^(point - (first + used)).
    *e = static_cast<long long>(point) - static_cast<long long>(first + used);
}

// The value of a/b (b: "" for none) to 15 significant digits, written as the
// program writes numbers: "0,333333333333333", "1,23456789012345E-300".
std::string approximateValue(std::string_view a, std::size_t aPoint, std::string_view b, std::size_t bPoint) {
    long double m, d = 1;
    long long e, f = 0;
    leadingValue(a, aPoint, &m, &e);
    if (!b.empty()) leadingValue(b, bPoint, &d, &f);
    if (m == 0 || d == 0) return "0";
    long double q = m / d;
    long long exponent = e - f;
    while (q >= 10) q /= 10, ++exponent;
    while (q < 1) q *= 10, --exponent;
    char text[64];
    std::snprintf(text, sizeof text, "%.14Le", q); // "d.dddddddddddddde+XX"
    std::string digits;
    for (const char *c = text; *c && *c != 'e'; ++c)
        if (asciiDigit(*c)) digits += *c;
    exponent += std::strtol(std::strchr(text, 'e') + 1, nullptr, 10);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const char separator = decimalSeparator();
    std::string out;
    if (exponent >= 0 && exponent < 15) {
        const auto whole = std::size_t(exponent) + 1;
        if (digits.size() < whole) digits.append(whole - digits.size(), '0');
        out = digits.substr(0, whole);
        if (digits.size() > whole) out += separator + digits.substr(whole);
    } else if (exponent < 0 && exponent >= -5) {
        out = std::string("0") + separator + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += separator + digits.substr(1);
        out += "E" + std::to_string(exponent);
    }
    return out;
}

// text with every exact number longer than kLongestNumberInDocuments
// characters ("12345…/67890…", a long integer or decimal) written as its
// value and its length: "x1 ≈ 0,333333333333333 (дробь из 14001 знака)".
std::string shortNumbers(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool starts = asciiDigit(text[i]) && (i == 0 || !(asciiLetterOrDigit(text[i - 1]) ||
                                                               text[i - 1] == '.' || text[i - 1] == ','));
        if (!starts) {
            out += text[i++];
            continue;
        }
        // digits [separator digits] ['/' digits [separator digits]]
        struct Part {
            std::string digits;
            std::size_t point = 0;
        } parts[2];
        std::size_t end = i;
        int count = 0;
        for (; count < 2; ++count) {
            Part &part = parts[count];
            while (end < text.size() && asciiDigit(text[end])) part.digits += text[end++];
            part.point = part.digits.size();
            if (end + 1 < text.size() && (text[end] == '.' || text[end] == ',') && asciiDigit(text[end + 1])) {
                ++end;
                while (end < text.size() && asciiDigit(text[end])) part.digits += text[end++];
            }
            if (count == 1 || end + 1 >= text.size() || text[end] != '/' || !asciiDigit(text[end + 1])) break;
            ++end; // the fraction's bar
        }
        const std::size_t length = end - i;
        if (length <= kLongestNumberInDocuments) {
            out += text.substr(i, length);
        } else {
            const bool fraction = count == 1;
            // "x1=-123…/456…" reads "x1 ≈ -1,23…".
            const bool negative = out.ends_with('-');
            if (negative) out.pop_back();
            if (out.ends_with('=')) out.back() = ' ';
            out += negative ? "≈ -" : "≈ ";
            out += approximateValue(parts[0].digits, parts[0].point, fraction ? parts[1].digits : "",
                                           parts[1].point);
            out += fraction ? " (дробь из " : " (число из ";
            out += countOf(static_cast<long long>(length), kSigns) + ")";
        }
        i = end;
    }
    return out;
}

// text with the sign of a negative number (and of an exponent) the minus
// sign of print: a hyphen before a digit at the start, after a blank, a
// bracket, "=" or ":", or in "1E-5"; a hyphen between words stays.
std::string minusSigns(const std::string &text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool beforeDigit = i + 1 < text.size() && asciiDigit(text[i + 1]);
        const char before = i > 0 ? text[i - 1] : ' ';
        const bool exponent = (before == 'E' || before == 'e') && i > 1 && asciiDigit(text[i - 2]);
        if (c == '-' && beforeDigit && (std::strchr(" ([=:;\t", before) || exponent)) out += kMinus;
        else out += c;
    }
    return out;
}

// A line of text for a document: a long quoted cell cut, long numbers
// outside it shown by their value, minus signs as in print.
std::string documentLine(std::string_view text) {
    std::size_t from, to;
    if (!quotedText(text, &from, &to)) return minusSigns(shortNumbers(text));
    const std::string quoted = shortQuoted(text);
    // The quote ends where the message's own words start again.
    const std::size_t tail = quoted.size() - (text.size() - to);
    return minusSigns(shortNumbers(quoted.substr(0, from))) + quoted.substr(from, tail - from) +
           minusSigns(shortNumbers(quoted.substr(tail)));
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

// Characters TeX would take as commands, written as text, in a typewriter
// font. Hidden pieces are slanted, to tell them from the same characters
// typed. Cyrillic needs T2A fonts, which the preamble loads where they are
// installed; any other character beyond ASCII is shown by its code.
std::string latexText(std::string_view text) {
    std::string out;
    forEachPiece(text, [&](const TextPiece &piece) {
        // TeX reads a run of spaces as one: so it is written, for the line to break.
        if (piece.bytes == " " && out.ends_with(' ')) return;
        if (!piece.hidden.empty()) {
            out += "\\textsl{\\textbackslash{}" + piece.hidden.substr(1) + "}";
            return;
        }
        if (piece.code >= 0x80) {
            char code[16];
            std::snprintf(code, sizeof code, "%04X", unsigned(piece.code));
            const bool cyrillic = piece.code >= 0x401 && piece.code <= 0x45F && piece.code != 0x40D &&
                                  piece.code != 0x450 && piece.code != 0x45D;
            if (cyrillic) out += "\\cellcyr{" + std::string(code) + "}{" + std::string(piece.bytes) + "}";
            else out += "\\textsl{U+" + std::string(code) + "}";
            return;
        }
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
        case '^': out += "\\^{}"; break;
        case '~': out += "\\~{}"; break;
        default: out += c;
        }
    });
    return out;
}

// A file's name as latexText writes it, with a place to break after each
// "/" and in every run of 24 characters without one: a path breaks over
// lines of the page and of the file.
std::string latexName(std::string_view name) {
    std::string out;
    std::size_t run = 0;
    while (!name.empty()) {
        const std::size_t length = bytesOfCharacters(name, 1);
        const std::string_view piece = name.substr(0, length);
        name.remove_prefix(length);
        out += latexText(piece);
        run = piece == " " ? 0 : run + 1;
        if (!name.empty() && (piece == "/" || run == 24)) {
            out += "\\hspace{0pt}";
            run = 0;
        }
    }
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

// Characters beyond ASCII a sentence shows as themselves: punctuation the
// program's own texts use and a few mathematical signs. Cyrillic comes
// through as it is (T2A fonts); any other is shown by its code.
std::string_view latexSymbol(char32_t code) {
    switch (code) {
    case U'«': return "\\guillemotleft{}";
    case U'»': return "\\guillemotright{}";
    case U'—': return "\\textemdash{}";
    case U'–': return "\\textendash{}";
    case U'…': return "\\dots{}";
    case U'№': return "\\textnumero{}";
    case U'−': return "\\ensuremath{-}";
    case U'×': return "\\ensuremath{\\times}";
    case U'·': return "\\ensuremath{\\cdot}";
    case U'±': return "\\ensuremath{\\pm}";
    case U'≈': return "\\ensuremath{\\approx}";
    case U'≤': return "\\ensuremath{\\le}";
    case U'≥': return "\\ensuremath{\\ge}";
    case U'≠': return "\\ensuremath{\\ne}";
    case U'∞': return "\\ensuremath{\\infty}";
    case U'κ': return "\\ensuremath{\\kappa}";
    case U'ε': return "\\ensuremath{\\varepsilon}";
    case U'δ': return "\\ensuremath{\\delta}";
    case U'Δ': return "\\ensuremath{\\Delta}";
    case U'σ': return "\\ensuremath{\\sigma}";
    case U'ρ': return "\\ensuremath{\\rho}";
    case U'λ': return "\\ensuremath{\\lambda}";
    case U'‖': return "\\ensuremath{\\|}";
    case U'²': return "\\ensuremath{^2}";
    case U'₁': return "\\ensuremath{_1}";
    case U'₂': return "\\ensuremath{_2}";
    }
    return {};
}

bool cyrillic(char32_t code) {
    return code >= 0x401 && code <= 0x45F && code != 0x40D && code != 0x450 && code != 0x45D;
}

// A line of words for the page (a step's title, a line of the check): TeX's
// own characters written as text, signs as above, hidden pieces slanted. A
// run of more than 24 characters without a space (a long number, a cell's
// text) may break anywhere, so that no line runs past the margin.
std::string latexSentence(std::string_view text) {
    std::string out;
    std::size_t run = 0;
    forEachPiece(text, [&](const TextPiece &piece) {
        const char c = piece.bytes[0];
        if (c == ' ' && out.ends_with(' ')) return; // TeX reads a run of spaces as one
        run = c == ' ' ? 0 : run + 1;
        if (run > 24) out += "\\hspace{0pt}";
        if (!piece.hidden.empty()) {
            out += "\\textsl{\\textbackslash{}" + piece.hidden.substr(1) + "}";
        } else if (piece.code >= 0x80) {
            if (cyrillic(piece.code)) {
                out += piece.bytes;
            } else if (const std::string_view symbol = latexSymbol(piece.code); !symbol.empty()) {
                out += symbol;
            } else {
                char code[16];
                std::snprintf(code, sizeof code, "%04X", unsigned(piece.code));
                out += "\\textsl{U+" + std::string(code) + "}";
            }
        } else {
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
            case '^': out += "\\^{}"; break;
            case '~': out += "\\~{}"; break;
            case '<': out += "\\textless{}"; break;
            case '>': out += "\\textgreater{}"; break;
            case '|': out += "\\textbar{}"; break;
            case '"': out += "\\textquotedbl{}"; break;
            case '-': out += "-{}"; break; // never a ligature: "--" stays two
            case '\'': out += "\\textquotesingle{}"; break;
            case '`': out += "\\textasciigrave{}"; break;
            default: out += c;
            }
        }
    });
    return out;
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

// One coefficient of an equation: its sign and the digits of its size, as
// the program writes numbers; "" for a size of 1 before an unknown.
struct Term {
    bool negative = false;
    std::string size;
};

// A cell's text when it is a plain decimal number, [+-]digits[,digits][E[+-]digits]
// between blanks: its sign apart, the rest as typed with the document's
// decimal mark. Nothing for any other text: the value read stands for it.
std::optional<Term> typedTerm(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    Term t;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) t.negative = text[i++] == '-';
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (asciiDigit(c)) {
            ++digits;
            t.size += c;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
            t.size += decimalSeparator();
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        t.size += 'E';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) t.size += text[i++];
        const std::size_t from = i;
        while (i < text.size() && asciiDigit(text[i])) t.size += text[i++];
        if (i == from) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    return t;
}

Term term(double value, bool beforeUnknown, const std::string *typed) {
    std::optional<Term> shown = typed ? typedTerm(*typed) : std::nullopt;
    Term t = shown ? *shown : Term{std::signbit(value) && value != 0, number(std::fabs(value))};
    if (beforeUnknown && t.size == "1") t.size.clear();
    return t;
}

// Row i of the system as read: its terms a_ik x_k with the zero ones left
// out (all of them: "0"), and the right-hand side; numbers as typed when
// typed holds the n x (n + 1) cells.
template <class Visit>
void forEachEquation(std::int32_t n, const StepRowSource &rowOf, const std::vector<std::string> &typed, Visit visit) {
    const bool asTyped = typed.size() == std::size_t(n) * std::size_t(n + 1);
    const auto cell = [&](std::int32_t i, std::int32_t k) {
        return asTyped ? &typed[std::size_t(i - 1) * std::size_t(n + 1) + std::size_t(k - 1)] : nullptr;
    };
    for (std::int32_t i = 1; i <= n; ++i) {
        const double *row = rowOf(i);
        std::vector<std::pair<std::int32_t, Term>> terms;
        for (std::int32_t k = 1; k <= n; ++k)
            if (row[k - 1] != 0) terms.emplace_back(k, term(row[k - 1], true, cell(i, k)));
        visit(terms, term(row[n], false, cell(i, n + 1)));
    }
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
void writeLatexSystem(std::ostream &out, std::int32_t n, const StepRowSource &rowOf,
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

void writeHtmlSystem(std::ostream &out, std::int32_t n, const StepRowSource &rowOf,
                     const std::vector<std::string> &typed) {
    out << "<p class=\"system\">";
    bool first = true;
    forEachEquation(n, rowOf, typed, [&](const std::vector<std::pair<std::int32_t, Term>> &terms, const Term &right) {
        if (!first) out << "<br>\n";
        first = false;
        for (std::size_t t = 0; t < terms.size(); ++t) {
            const auto &[column, coefficient] = terms[t];
            if (t == 0) out << (coefficient.negative ? kMinus : "");
            else out << (coefficient.negative ? " − " : " + ");
            out << printMinus(coefficient.size) << "x<sub>" << IntegerToText(column) << "</sub>";
        }
        if (terms.empty()) out << '0';
        out << " = " << (right.negative ? kMinus : "") << printMinus(right.size);
    });
    out << "</p>\n";
}

// Above kWholeMatricesInDocumentsUpTo unknowns the system as equations one
// after another, each breaking over lines as a formula in a sentence does:
// an array of them would be too wide to read and too large for TeX to hold.
void writeLatexEquations(std::ostream &out, std::int32_t n, const StepRowSource &rowOf,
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

// "3", "3, 5", "3–6, 8": rows in order, runs as ranges.
std::string rowList(const std::vector<std::int32_t> &rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += IntegerToText(rows[i]);
        if (j > i) text += (j == i + 1 ? ", " : "–") + IntegerToText(rows[j]);
        i = j + 1;
    }
    return text;
}

// The line for a run of eliminations that subtract 0 × a row: nothing changes.
std::string unchangedTitle(const std::vector<std::int32_t> &rows, const std::vector<std::int32_t> &pivots) {
    if (rows.size() > 1) return "Строки " + rowList(rows) + " не меняются: множители равны 0";
    if (pivots.size() == 1)
        return "Строка " + rowList(rows) + " не меняется: множитель при строке " + rowList(pivots) + " равен 0";
    return "Строка " + rowList(rows) + " не меняется: множители при строках " + rowList(pivots) + " равны 0";
}

} // namespace

namespace {

// The step in words; a document's with its numbers' minus signs as in print.
std::string titleOf(const Step &step, std::int32_t n, const double *row, std::string_view message, bool document) {
    const std::string r = IntegerToText(step.row);
    switch (step.kind) {
    case StepKind::Read:
        return "Исходная матрица, " + r + " " + std::string(kTimes) + " " + IntegerToText(step.row + 1);
    case StepKind::ZeroDiagonal: return "Неверно заданна матрица: на диагонали нуль, строка " + r;
    case StepKind::Eliminate:
        return "Строка " + r + " := строка " + r + subtracted(step.value, document) + "строка " + IntegerToText(step.pivot);
    case StepKind::Exchange: return "Строки " + r + " и " + IntegerToText(step.pivot) + " переставлены";
    case StepKind::Normalise: {
        const std::string d = number(step.value, document);
        return "Строка " + r + " := строка " + r + " : " + (step.value < 0 ? "(" + d + ")" : d);
    }
    case StepKind::BackTerm:
        return x(step.row) + " := " + x(step.row) + subtracted(row[step.pivot - 1], document) + x(step.pivot) + " = " +
               number(row[n + 1], document);
    case StepKind::Solved: {
        std::string text = x(step.row) + " = ";
        if (step.row < n) {
            text += number(row[n], document);
            for (std::int32_t k = n; k > step.row; --k) text += subtracted(row[k - 1], document) + x(k);
            text += " = ";
        }
        return text + number(row[n + 1], document);
    }
    case StepKind::Failure: return failureTitle(step, message);
    }
    return {};
}

} // namespace

std::string stepTitle(const Step &step, std::int32_t n, const double *row, std::string_view message) {
    return titleOf(step, n, row, message, false);
}

std::string stepTitle(const StepHistory &history, std::size_t index) {
    std::vector<double> row;
    history.stepRow(index, row);
    const Step step = history.step(index);
    return stepTitle(step, step.kind == StepKind::Read ? step.row : history.n(), row.data(),
                     history.failureMessage(index));
}

bool wholeMatricesByDefault(StepFormat format, std::int32_t n) {
    return n <= (format == StepFormat::Text ? kWholeMatricesUpTo : kWholeMatricesInDocumentsUpTo);
}

StepWriter::StepWriter(std::ostream &out, StepFormat format, bool wholeMatrices)
    : out_(out), format_(format), whole_(wholeMatrices) {}

void writeDocumentHead(std::ostream &out_, StepFormat format) {
    switch (format) {
    case StepFormat::Text: break;
    case StepFormat::Latex:
        // Words need T2A fonts (texlive-lang-cyrillic). Where they are not
        // installed, the document still compiles: \words shows its second
        // argument, the steps in formulas (their words stand in comments),
        // and a cell's Cyrillic in a message is shown by its code.
        // \fit scales down only what is wider than the text.
        out_ << "\\documentclass[a4paper]{article}\n"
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
        break;
    case StepFormat::Html:
        out_ << "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>Ход решения</title>\n"
                "<style>table{border-collapse:collapse;margin:0 0 1em 0}td{border:1px solid #999;padding:2px 6px;"
                "text-align:right;font-family:monospace}tr.changed td{font-weight:bold;background:#fff3c0}"
                "tr.pivot td{font-style:italic;background:#e4efff}p.system,p.answer{font-family:serif;"
                "font-size:120%}table.check td:first-child{font-family:serif}th{border:1px solid #999;"
                "padding:2px 6px;background:#eee}</style>\n</head>\n<body>\n";
        break;
    }
}

StepWriter::StepWriter(std::ostream &out, StepFormat format, bool wholeMatrices, std::string section)
    : out_(out), format_(format), whole_(wholeMatrices), section_(std::move(section)), inSet_(!section_.empty()) {}

void StepWriter::begin() {
    if (!inSet_) {
        writeDocumentHead(out_, format_);
        return;
    }
    // A file's name in a typewriter font, as a cell's text is shown.
    if (format_ == StepFormat::Latex) latex("\\section*{\\texttt{" + latexName(section_) + "}}\n\n");
    else if (format_ == StepFormat::Html) out_ << "<h1>" << html(section_) << "</h1>\n";
}

std::string StepWriter::heading(std::string_view title) const {
    if (format_ == StepFormat::Latex)
        return std::string("\\words{\\") + (inSet_ ? "subsection*{" : "section*{") + latexSentence(title) + "}}{}\n";
    return "<h2>" + html(title) + "</h2>\n";
}

void StepWriter::flushUnchanged() {
    if (unchanged_.empty()) return;
    const std::string title = unchangedTitle(unchanged_, unchangedPivots_);
    if (format_ == StepFormat::Latex) {
        std::string rows = rowList(unchanged_);
        for (const auto &[from, to] : {std::pair<std::string_view, std::string_view>{", ", ",\\ "}, {"–", "\\ldots "}})
            for (std::size_t at = 0; (at = rows.find(from, at)) != std::string::npos; at += to.size())
                rows.replace(at, from.size(), to);
        latex("% " + title + "\n\\words{" + latexSentence(title) + "\\par}{" +
              latexFormula("R_{i} - 0\\,R_{k},\\ i = " + rows) + "}\n\n");
    } else if (format_ == StepFormat::Html) {
        out_ << "<p>" << html(title) << "</p>\n";
    }
    unchanged_.clear();
    unchangedPivots_.clear();
}

void StepWriter::finishSteps() {
    flushUnchanged();
    if (stepsFinished_) return;
    stepsFinished_ = true;
    if (answer_.empty()) return;
    if (format_ == StepFormat::Latex) {
        std::string tex = heading("Ответ");
        for (const auto &[i, value] : answer_) tex += "$" + latexIndex("x", i) + " = " + latexNumber(value) + "$\n\n";
        latex(tex);
    } else if (format_ == StepFormat::Html) {
        out_ << heading("Ответ") << "<p class=\"answer\">";
        for (std::size_t k = 0; k < answer_.size(); ++k)
            out_ << (k ? "<br>\n" : "") << "x<sub>" << IntegerToText(answer_[k].first)
                 << "</sub> = " << html(printMinus(answer_[k].second));
        out_ << "</p>\n";
    }
    answer_.clear();
}

void StepWriter::step(const Step &step, std::int32_t rows, const StepRowSource &rowOf, std::string_view message) {
    const StepMarks marked = marks(step);
    const bool shows = !marked.listed.empty() && rows > 0;
    const std::int32_t first = whole_ ? 1 : marked.listed.first, last = whole_ ? rows : marked.listed.last;
    const std::int32_t columns = rows + 1;
    const std::int32_t n = step.kind == StepKind::Read ? step.row : rows;
    const double *own = step.row >= 1 && step.row <= rows && step.kind != StepKind::Read ? rowOf(step.row) : nullptr;
    char buffer[kRealTextRoom];
    // A document quotes a long cell cut, as standard error does.
    const std::string shownMessage = format_ == StepFormat::Text ? std::string(message) : shortQuoted(message);

    if (format_ != StepFormat::Text) {
        // Subtracting 0 × a row changes nothing: a run of such steps is one line.
        if (step.kind == StepKind::Eliminate && step.value == 0) {
            if (unchanged_.empty() || unchanged_.back() != step.row) unchanged_.push_back(step.row);
            if (unchanged_.size() == 1) unchangedPivots_.push_back(step.pivot);
            return;
        }
        flushUnchanged();
        if (step.kind == StepKind::Solved && own) answer_.emplace_back(step.row, number(own[n + 1]));
    }

    // A document opens with the system it solves, and says when its
    // matrices are cut to the changed rows.
    const auto cut = [n] {
        return "В системе " + IntegerToText(n) + " " +
               std::string(agree(n, {"неизвестная", "неизвестных", "неизвестных"})) +
               ": матрица целиком не поместилась бы на страницу, поэтому после каждого шага показаны "
               "только строки, которые он изменил.";
    };
    const auto parts = [] {
        return "Строки показаны частями, не больше чем по " + countOf(kPartColumns, {"столбцу", "столбца", "столбцов"}) +
               " — сколько их помещается на странице, а матрицы — не больше чем по " +
               countOf(kPartRows, {"строке", "строки", "строк"}) + "; в квадратных скобках — номера k столбцов части.";
    };

    switch (format_) {
    case StepFormat::Text:
        out_ << "# " << stepTitle(step, n, own, shownMessage) << '\n';
        if (shows) {
            for (std::int32_t r = first; r <= last; ++r) {
                const double *values = rowOf(r);
                for (std::int32_t c = 0; c < columns; ++c) {
                    if (c) out_ << '\t';
                    out_.write(buffer, std::streamsize(doubleToText(values[c], buffer)));
                }
                out_ << '\n';
            }
        }
        out_ << '\n';
        break;
    case StepFormat::Latex: {
        std::ostringstream tex;
        if (step.kind == StepKind::Read && n > 0) {
            tex << heading("Система");
            // Equations that break over lines where a column of them would be too small to read.
            if (n <= kWholeMatricesInDocumentsUpTo && systemWidth(n, rowOf, typed_) <= kReadableWidth)
                writeLatexSystem(tex, n, rowOf, typed_);
            else writeLatexEquations(tex, n, rowOf, typed_);
            tex << heading("Ход решения");
            if (!whole_) tex << "\\words{" << latexSentence(cut() + " " + parts()) << "\\par}{}\n\n";
        }
        const std::string title = titleOf(step, n, own, shownMessage, true);
        tex << "% " << latexComment(title) << '\n';
        const std::string operation = latexOperation(step, n, own, shownMessage);
        // The back pass's titles are formulas: they are written as such.
        if (step.kind == StepKind::BackTerm || step.kind == StepKind::Solved) tex << latexFormula(operation) << '\n';
        else tex << "\\words{" << latexSentence(title) << "\\par}{" << latexFormula(operation) << "}\n";
        if (!shows) {
            tex << '\n';
            latex(tex.str());
            break;
        }
        // A wide or tall matrix goes in parts, each a box of its own: TeX
        // holds a box whole in its memory, and a part can be read at the
        // page's width.
        const std::int32_t shownRows = last - first + 1;
        double widest = -1;
        std::string widestText;
        for (std::int32_t r = first; r <= last; ++r) {
            const double *values = rowOf(r);
            for (std::int32_t c = 0; c < columns; ++c) {
                const std::string_view text(buffer, doubleToText(values[c], buffer));
                if (const double width = typesetWidth(text); width > widest) widest = width, widestText = text;
            }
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
                    const double *values = rowOf(r);
                    // Bold the changed row, italic the pivot row, as the page and the window mark them.
                    const char *mark = marked.changed.contains(r) ? "\\mathbf{"
                                       : r == marked.pivot        ? "\\mathit{"
                                                                  : nullptr;
                    for (std::int32_t c = left; c < right; ++c) {
                        tex << (c > left ? " & " : "");
                        if (mark) tex << mark << latexNumber(values[c]) << '}';
                        else tex << latexNumber(values[c]);
                    }
                    tex << (r < bottom ? " \\\\\n" : "\n");
                }
                if (!stacked) tex << "\\end{array}\\right)$}\\end{center}\n\n";
                else tex << "\\end{array}\\right)" << (columnPart + 1 < columnParts ? " \\\\[1ex]\n" : "\n");
            }
            if (stacked) tex << "\\end{array}$}\\end{center}\n\n";
        }
        latex(tex.str());
        break;
    }
    case StepFormat::Html:
        if (step.kind == StepKind::Read && n > 0) {
            out_ << heading("Система");
            writeHtmlSystem(out_, n, rowOf, typed_);
            out_ << heading("Ход решения");
            if (!whole_) out_ << "<p>" << html(cut()) << "</p>\n";
        }
        out_ << "<p>" << html(titleOf(step, n, own, shownMessage, true)) << "</p>\n";
        if (shows) {
            out_ << "<table>\n";
            for (std::int32_t r = first; r <= last; ++r) {
                const double *values = rowOf(r);
                if (marked.changed.contains(r)) out_ << "<tr class=\"changed\">";
                else if (r == marked.pivot) out_ << "<tr class=\"pivot\">";
                else out_ << "<tr>";
                for (std::int32_t c = 0; c < columns; ++c)
                    out_ << "<td>" << printMinus({buffer, doubleToText(values[c], buffer)}) << "</td>";
                out_ << "</tr>\n";
            }
            out_ << "</table>\n";
        }
        break;
    }
}

void StepWriter::textLines(std::string_view title, std::string_view lines) {
    finishSteps();
    if (format_ == StepFormat::Text) {
        out_ << lines;
        return;
    }
    if (format_ == StepFormat::Latex) latex(heading(title));
    else out_ << heading(title);
    lineParagraphs(lines);
}

namespace {

// A fraction whose denominator has no prime factor but 2 and 5 is a
// decimal that ends: its value to 20 digits is the value itself.
bool endingDecimal(std::string_view fraction) {
    const std::size_t bar = fraction.find('/');
    if (bar == std::string_view::npos) return true;
    const std::string_view denominator = fraction.substr(bar + 1);
    if (denominator.empty() || denominator.size() > 18) return false;
    unsigned long long d = 0;
    for (const char c : denominator) {
        if (!asciiDigit(c)) return false;
        d = d * 10 + unsigned(c - '0');
    }
    if (d == 0) return false;
    while (d % 2 == 0) d /= 2;
    while (d % 5 == 0) d /= 5;
    return d == 1;
}

// Whether text is a number the program or the check writes, "-1,5E-7", "4/3".
bool plainNumber(std::string_view text) {
    if (text.empty() || text.size() > kLongestNumberInDocuments) return false;
    for (const char c : text)
        if (!asciiDigit(c) && !std::strchr("+-.,E/", c)) return false;
    return true;
}

// A fraction is shown beside its value up to this many characters.
constexpr std::size_t kShortFraction = 24;

// The check table's cells: a number in math, anything else as words; the
// exact value as a decimal, "≈" where it is rounded, with a short fraction.
struct CheckCells {
    std::string printed, exact, fraction;
};

CheckCells checkCells(const CheckTableRow &row) {
    CheckCells cells;
    cells.printed = row.printed.empty() ? "—" : row.printed;
    if (row.exact.empty()) {
        cells.exact = "—";
    } else if (row.exact.find('/') == std::string::npos && row.exact.size() <= kLongestNumberInDocuments) {
        cells.exact = row.exact;
    } else {
        cells.exact = (endingDecimal(row.exact) ? "= " : "≈ ") + row.approximate;
        if (row.exact.size() <= kShortFraction) cells.fraction = "= " + row.exact;
        else
            cells.fraction = std::string(row.exact.find('/') == std::string::npos ? "(число из " : "(дробь из ") +
                             countOf(static_cast<long long>(row.exact.size()), kSigns) + ")";
    }
    return cells;
}

std::string latexCell(std::string_view text) {
    std::string_view sign;
    if (text.starts_with("≈ ") || text.starts_with("= ")) {
        sign = text.starts_with("=") ? "=" : "\\approx";
        text.remove_prefix(text.find(' ') + 1);
    }
    if (plainNumber(text)) return "$" + std::string(sign) + (sign.empty() ? "" : " ") + latexNumber(text) + "$";
    // Words need the Cyrillic fonts, as every sentence does.
    const std::string words = latexSentence(documentLine(text));
    return "\\words{" + (sign.empty() ? words : "$" + std::string(sign) + "$ " + words) + "}{}";
}

std::string htmlCell(std::string_view text) {
    if (text.starts_with("≈ ") || text.starts_with("= ")) {
        const std::size_t space = text.find(' ');
        return std::string(text.substr(0, space + 1)) + htmlCell(text.substr(space + 1));
    }
    return html(plainNumber(text) ? printMinus(text) : documentLine(text));
}

} // namespace

void StepWriter::checkTable(std::string_view title, const CheckDocument &check) {
    if (check.rows.empty()) {
        textLines(title, check.lines);
        return;
    }
    finishSteps();
    const std::string digitsHead = "Верных цифр из " + IntegerToText(kRealTextDigits);
    if (format_ == StepFormat::Text) {
        // As the steps' titles: a line "# ", then the table's lines, cells between tabs.
        out_ << "# " << title << "\nНеизвестная\tНапечатано\tТочное значение\t" << digitsHead << '\n';
        for (const CheckTableRow &row : check.rows) {
            const CheckCells cells = checkCells(row);
            out_ << 'x' << IntegerToText(row.index) << '\t' << cells.printed << '\t' << cells.exact
                 << (cells.fraction.empty() ? "" : " ") << cells.fraction << '\t'
                 << (row.digits.empty() ? "—" : row.digits) << '\n';
        }
        out_ << check.lines;
        return;
    }
    if (format_ == StepFormat::Latex) {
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
    } else {
        out_ << heading(title) << "<table class=\"check\">\n<tr><th>Неизвестная</th><th>Напечатано</th>"
             << "<th>Точное значение</th><th>" << html(digitsHead) << "</th></tr>\n";
        for (const CheckTableRow &row : check.rows) {
            const CheckCells cells = checkCells(row);
            out_ << "<tr><td>x<sub>" << IntegerToText(row.index) << "</sub></td><td>" << htmlCell(cells.printed)
                 << "</td><td>" << htmlCell(cells.exact);
            if (!cells.fraction.empty()) out_ << "<br>" << htmlCell(cells.fraction);
            out_ << "</td><td>" << (row.digits.empty() ? "—" : html(row.digits)) << "</td></tr>\n";
        }
        out_ << "</table>\n";
    }
    lineParagraphs(check.lines);
}

void StepWriter::paragraphs(std::string_view lines) {
    flushUnchanged();
    if (format_ == StepFormat::Text) out_ << lines;
    else lineParagraphs(lines);
}

void StepWriter::lineParagraphs(std::string_view lines) {
    std::string tex;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view given = lines.substr(0, end);
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        if (given.empty()) continue;
        // A long quoted cell cut, a long fraction by its value.
        const std::string line = documentLine(given);
        // Tabs part a line's columns.
        std::string shown;
        for (std::string_view rest = line; !rest.empty();) {
            const std::size_t tab = rest.find('\t');
            const std::string_view piece = rest.substr(0, tab);
            shown += format_ == StepFormat::Latex ? latexSentence(piece) : html(piece);
            if (tab == std::string_view::npos) break;
            shown += format_ == StepFormat::Latex ? "\\quad " : "&emsp;";
            rest.remove_prefix(tab + 1);
        }
        if (format_ == StepFormat::Latex)
            tex += "% " + latexComment(line) + "\n\\words{{\\raggedright " + shown + "\\par}}{}\n\n";
        else out_ << "<p>" << shown << "</p>\n";
    }
    if (format_ == StepFormat::Latex) latex(tex);
}

void StepWriter::latex(std::string_view text) {
    std::string lines;
    appendLatexLines(text, lines);
    out_ << lines;
}

void StepWriter::end() {
    finishSteps();
    if (!inSet_) writeDocumentEnd(out_, format_);
}

void writeDocumentEnd(std::ostream &out, StepFormat format) {
    if (format == StepFormat::Latex) out << "\\end{document}\n";
    else if (format == StepFormat::Html) out << "</body>\n</html>\n";
}

StepStream::StepStream(std::ostream &out, StepFormat format, bool wholeMatrices, const Matrix &source)
    : writer_(out, format, wholeMatrices), source_(source) {}

StepStream::StepStream(std::ostream &out, StepFormat format, bool wholeMatrices, const Matrix &source,
                       std::string section)
    : writer_(out, format, wholeMatrices, std::move(section)), source_(source) {}

void StepStream::take(const Step &step, std::int32_t rows, std::string_view message) {
    writer_.step(step, rows, [this](std::int32_t r) { return source_.row(r); }, message);
}

void writeSteps(std::ostream &out, const StepHistory &history, StepFormat format) {
    // The steps again, in order, on a matrix of their own: every matrix in
    // turn, in time of the order of one pass.
    auto scratch = std::make_unique<Matrix>();
    StepStream stream(out, format, wholeMatricesByDefault(format, history.n()), *scratch);
    stream.begin();
    history.replay(stream, *scratch);
    stream.end();
}

void writeSteps(std::ostream &out, const StepHistory &history, StepFormat format,
                const std::vector<std::string> &typed, const CheckDocument *check) {
    auto scratch = std::make_unique<Matrix>();
    StepStream stream(out, format, wholeMatricesByDefault(format, history.n()), *scratch);
    stream.writer().setTypedCells(typed);
    stream.begin();
    history.replay(stream, *scratch);
    if (check) stream.writer().checkTable("Проверка", *check);
    stream.end();
}

void writeTextLines(std::ostream &out, std::string_view heading, std::string_view lines, StepFormat format) {
    StepWriter writer(out, format, false);
    writer.begin();
    writer.textLines(heading, lines);
    writer.end();
}

} // namespace gauss
