// «Ход решения» out of the window: to the clipboard as text and HTML, to a
// file as HTML or LaTeX.
#ifndef GAUSS_UI_STEPSEXPORT_H
#define GAUSS_UI_STEPSEXPORT_H

#include <QString>

class QWidget;

namespace gauss {

class StepHistory;

// Puts the steps on the clipboard as text and HTML tables together, for word
// processors. Returns 0, or, when they are too many for a clipboard, about
// how many megabytes they would take, and copies nothing.
int copyStepsToClipboard(const StepHistory &history);

// Writes the steps to path as HTML or, for latex, LaTeX, replacing the file
// only once all of it is written. Returns the message of a failure, or "".
QString saveStepsFile(const StepHistory &history, const QString &path, bool latex);

// Asks parent's user for a file, HTML or LaTeX by the filter chosen, writes
// the steps there and shows a failure in a box.
void saveStepsAs(QWidget *parent, const StepHistory &history);

} // namespace gauss

#endif // GAUSS_UI_STEPSEXPORT_H
