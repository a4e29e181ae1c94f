/*
 * Turns text, file names and numbers into LaTeX source for the document writers. latexEscaped does
 * the main work: it walks the text piece by piece and settles each one by the first case that
 * fits, namely hidden characters, then those beyond ASCII, then TeX's own, then the ones only
 * prose has to protect. latexName feeds it one character at a time to control where a name may
 * break. The number and index helpers build math and escape nothing, so they must be given number
 * texts and plain symbol names. No state is kept between calls.
 */
#include "documents/latexescape.h"

#include "documents/textpieces.h"
#include "documents/utf8.h"
#include "numbers/numtext.h"

#include <cstdio>

namespace gauss {

namespace {

// Characters beyond ASCII a line of words shows as themselves.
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
    // Empty means there is no sign for this character, and latexEscaped then writes its code.
    return {};
}

// The letters the T2A fonts hold.
bool cyrillic(char32_t code) {
    // The three exclusions are letters inside the range that count as not held, so they come out
    // as codes.
    return code >= 0x401 && code <= 0x45F && code != 0x40D && code != 0x450 && code != 0x45D;
}

// At least four digits, more when needed: 0x416 gives "0416", 0x1F600 gives "1F600".
std::string hexCode(char32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", unsigned(code));
    return text;
}

} // namespace

std::string latexEscaped(std::string_view text, LatexStyle style) {
    const bool words = style == LatexStyle::Words;
    std::string out;
    std::size_t run = 0;
    // A return inside the lambda ends one piece, not the whole text.
    forEachPiece(text, [&](const TextPiece &piece) {
        const char c = piece.bytes[0];
        if (c == ' ' && out.ends_with(' ')) return; // TeX reads a run of spaces as one
        if (words) {
            // The break goes in before the piece, so it never splits a command. The 25th character
            // in a row gets the first one, and each later one gets its own until a space resets
            // the count.
            run = c == ' ' ? 0 : run + 1;
            if (run > 24) out += "\\hspace{0pt}";
        }
        if (!piece.hidden.empty()) {
            // substr(1) drops the name's leading backslash, which \textbackslash{} replaces.
            out += "\\textsl{\\textbackslash{}" + piece.hidden.substr(1) + "}";
            return;
        }
        if (piece.code >= 0x80) {
            if (cyrillic(piece.code)) {
                // Both code and letter are passed because the preamble chooses between them when
                // the document is compiled: Ж gives \cellcyr{0416}{Ж}.
                if (words) out += piece.bytes;
                else out += "\\cellcyr{" + hexCode(piece.code) + "}{" + std::string(piece.bytes) + "}";
            } else if (const std::string_view symbol = words ? latexSymbol(piece.code) : std::string_view();
                       !symbol.empty()) {
                out += symbol;
            } else {
                out += "\\textsl{U+" + hexCode(piece.code) + "}";
            }
            return;
        }
        switch (c) {
        // The empty braces end the command's name, so a following letter cannot join it and a
        // following space is not swallowed.
        case '\\': out += "\\textbackslash{}"; return;
        case '{':
        case '}':
        case '$':
        case '&':
        case '#':
        case '%':
        case '_':
            out += '\\';
            out += c;
            return;
        case '^': out += "\\^{}"; return;
        case '~': out += "\\~{}"; return;
        }
        if (words) {
            switch (c) {
            case '<': out += "\\textless{}"; return;
            case '>': out += "\\textgreater{}"; return;
            case '|': out += "\\textbar{}"; return;
            case '"': out += "\\textquotedbl{}"; return;
            case '-': out += "-{}"; return; // never a ligature: "--" stays two
            case '\'': out += "\\textquotesingle{}"; return;
            case '`': out += "\\textasciigrave{}"; return;
            }
        }
        out += c;
    });
    return out;
}

std::string latexName(std::string_view name) {
    std::string out;
    std::size_t run = 0;
    while (!name.empty()) {
        const std::size_t length = utf8Prefix(name, 1);
        const std::string_view piece = name.substr(0, length);
        name.remove_prefix(length);
        out += latexEscaped(piece, LatexStyle::Typewriter);
        run = piece == " " ? 0 : run + 1;
        // A break resets the count, so 50 characters without "/" or a space break after the 24th
        // and the 48th. None follows the last character.
        if (!name.empty() && (piece == "/" || run == 24)) {
            out += "\\hspace{0pt}";
            run = 0;
        }
    }
    return out;
}

std::string latexComment(std::string_view text) {
    std::string out;
    forEachPiece(text, [&](const TextPiece &piece) {
        if (piece.hidden.empty()) out += piece.bytes;
        else out += piece.hidden;
    });
    return out;
}

std::string latexNumber(std::string_view text) {
    std::string out;
    appendLatexNumber(out, text);
    return out;
}

// Appending lets a caller build a whole matrix row in one string. "-1,5E-7" becomes
// "-1{,}5\mathrm{E}{-}7": the leading minus stays bare, while the braces stop TeX spacing the
// second as an operator.
void appendLatexNumber(std::string &out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',') out += "{,}";
        else if (c == 'E' || c == 'e') out += "\\mathrm{E}";
        else if ((c == '-' || c == '+') && i > 0 && (text[i - 1] == 'E' || text[i - 1] == 'e'))
            out += c == '-' ? "{-}" : "{+}"; // the exponent's sign, tight to it
        else out += c;
    }
}

// Without the braces TeX would lower only the first digit of an index such as 12.
std::string latexIndex(std::string_view name, std::int32_t i) {
    return std::string(name) + "_{" + IntegerToText(i) + "}";
}

} // namespace gauss
