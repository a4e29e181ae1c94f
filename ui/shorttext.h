// What a label, a list or a box shows of a text that may quote a whole cell,
// up to a megabyte: laying that out would hold the window up and make it as
// wide as the text. One shortener for all of them, each with its own lengths.
#ifndef GAUSS_UI_SHORTTEXT_H
#define GAUSS_UI_SHORTTEXT_H

#include <QString>
#include <QStringView>

namespace gauss {

// Labels show at most this many characters of a text, and the ellipsis.
inline constexpr qsizetype kLongestShownText = 300;

// The two ends of a text kept when it is cut: [0, headEnd) and [tailStart, size).
struct KeptEnds {
    qsizetype headEnd;
    qsizetype tailStart;
};

// Where text is cut to keep head characters (UTF-16 units) of its beginning
// and tail of its end: a surrogate pair that a cut would halve is left out
// whole. Needs head + tail <= text.size().
KeptEnds keptEnds(const QString &text, qsizetype head, qsizetype tail);

// Returns text as it is up to longest characters, else its first head and
// last tail characters around marker, cut as keptEnds cuts. The end of a
// message says what went wrong, its beginning what with. Needs head + tail <= longest.
QString shortened(const QString &text, qsizetype longest, qsizetype head, qsizetype tail,
                  QStringView marker = u" … ");

// Returns text with a zero-width space before each character that would make
// a run without a blank longer than longestRun, never between the halves of
// a surrogate pair: places where a label or a box may wrap.
QString withBreakChances(const QString &text, qsizetype longestRun);

// Returns text as it is up to longest characters, else its beginning and its
// end (a quarter of longest) around " … "; runs of more than 40 characters
// without a blank get places to wrap, so that a label never needs more than
// its width.
QString shortenedForLabel(const QString &text, qsizetype longest = kLongestShownText);

// Returns text as a hint shows it: shortened as for a label and, when long,
// as rich text, which a hint wraps at the screen's width instead of running
// off it in one line.
QString hintText(const QString &text);

} // namespace gauss

#endif // GAUSS_UI_SHORTTEXT_H
