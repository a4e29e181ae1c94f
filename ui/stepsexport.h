// «Ход решения» out of the window: to the clipboard as text and HTML, to a
// file as HTML, LaTeX or text; the check's results to a file the same ways.
#ifndef GAUSS_UI_STEPSEXPORT_H
#define GAUSS_UI_STEPSEXPORT_H

#include "solver/steptext.h"

#include <QString>

class QWidget;

namespace gauss {

class StepHistory;

// Puts the steps on the clipboard as text and HTML tables together, for word
// processors. Returns 0, or, when they are too many for a clipboard, about
// how many megabytes they would take, and copies nothing.
int copyStepsToClipboard(const StepHistory &history);

// The format a file's name asks for: .tex LaTeX, .html or .htm HTML, any
// other text; the case of the letters does not matter.
StepFormat formatForName(const QString &path);

// Writes the steps to path in format, replacing the file only once all of
// it is written. Returns the message of a failure, or "".
QString saveStepsFile(const StepHistory &history, const QString &path, StepFormat format);
// The same as HTML or, for latex, LaTeX.
QString saveStepsFile(const StepHistory &history, const QString &path, bool latex);

// Asks parent's user for a file and writes the steps there in the format its
// name asks for; the filter chosen only gives a name without an extension
// its own. LaTeX of more than kLatexLargestN unknowns is written only when
// the user agrees. A failure is shown in a box.
void saveStepsAs(QWidget *parent, const StepHistory &history);

// Writes lines of text under heading to path, in the format its name asks
// for. Returns the message of a failure, or "".
QString saveLinesFile(const QString &heading, const QString &lines, const QString &path);

// Asks for a file and writes the check's lines there, as saveStepsAs does.
void saveCheckAs(QWidget *parent, const QString &lines);

} // namespace gauss

#endif // GAUSS_UI_STEPSEXPORT_H
