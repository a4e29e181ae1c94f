// Texts from outside the program (file names above all) as the window quotes
// them in a box, a note or a title: nothing in them may turn the message
// around it backwards, break its line or hide itself.
#ifndef GAUSS_UI_OUTSIDETEXT_H
#define GAUSS_UI_OUTSIDETEXT_H

#include <QString>

namespace gauss {

// Returns text with the characters that act instead of showing written out
// as gauss-solve writes them in its messages: C0 and C1 controls, line breaks
// and DEL as "\x0A", "\x1B"; direction controls, zero-width characters, the
// byte order mark and blanks that look like nothing or like a space as
// "\u202E", "\u2066", "\uFEFF", "\u00A0", beyond the basic plane as
// "\U000E0001"; a backslash as "\\", so that an escape always means the
// character. A surrogate without its pair shows as "\uD800". Anything else,
// Russian letters and characters beyond the basic plane among them, stays
// as it is.
QString shownOutsideText(const QString &text);

// The file name at the end of path, shown so.
QString shownFileName(const QString &path);

} // namespace gauss

#endif // GAUSS_UI_OUTSIDETEXT_H
