// What a label shows of a text that may quote a whole cell, up to a megabyte:
// laying that out would hold the window up and make it as wide as the text.
#ifndef GAUSS_UI_SHORTTEXT_H
#define GAUSS_UI_SHORTTEXT_H

#include <QString>

namespace gauss {

// Labels show at most this many characters of a text, and the ellipsis.
inline constexpr qsizetype kLongestShownText = 300;

// Returns text as it is up to longest characters, else its beginning and its
// end around " … "; runs of more than 40 characters without a blank get
// zero-width spaces as places to wrap, so that a label never needs more
// than its width.
QString shortenedForLabel(const QString &text, qsizetype longest = kLongestShownText);

// Returns text as a hint shows it: shortened as for a label and, when long,
// as rich text, which a hint wraps at the screen's width instead of running
// off it in one line.
QString hintText(const QString &text);

} // namespace gauss

#endif // GAUSS_UI_SHORTTEXT_H
