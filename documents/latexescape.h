// Texts written as LaTeX: whatever bytes a cell or a line holds, TeX reads
// them as text, never as commands, and the reader sees every character.
#ifndef GAUSS_DOCUMENTS_LATEXESCAPE_H
#define GAUSS_DOCUMENTS_LATEXESCAPE_H

#include <cstdint>
#include <string>
#include <string_view>

namespace gauss {

enum class LatexStyle {
    // A cell's text as typed, in a typewriter font: TeX's own characters
    // written as text; Cyrillic through \cellcyr (the preamble shows it, or
    // its code where no Cyrillic fonts are installed); any other character
    // beyond ASCII by its code.
    Typewriter,
    // A line of words (a step's title, a line of the check): the same, and
    // also the characters the text fonts would take for others (<, >, |, ",
    // "--"); Cyrillic as it is, the punctuation of the program's own texts
    // and a few mathematical signs as themselves. A run of more than 24
    // characters without a space (a long number, a cell's text) may break
    // anywhere, so that no line runs past the margin.
    Words,
};

// text as LaTeX in style. Control characters, bytes that are not part of
// valid UTF-8 and format characters that show nothing are shown slanted by
// their names ("\x7F", "\u202E"), to tell them from the same characters
// typed; a run of spaces is written as one, as TeX reads it.
std::string latexEscaped(std::string_view text, LatexStyle style);

// A file's name as Typewriter, with a place to break after each "/" and in
// every run of 24 characters without one: a path breaks over lines of the
// page and of the file.
std::string latexName(std::string_view name);

// The words for a comment line: valid UTF-8 as it is, hidden characters by
// their names, so that no line break ends the comment early.
std::string latexComment(std::string_view text);

// A number's text in math: its digits as written, the decimal comma kept
// tight, the exponent letter upright, its sign tight to it.
std::string latexNumber(std::string_view text);
void appendLatexNumber(std::string &out, std::string_view text);

// "x_{3}".
std::string latexIndex(std::string_view name, std::int32_t i);

} // namespace gauss

#endif // GAUSS_DOCUMENTS_LATEXESCAPE_H
