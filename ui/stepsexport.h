// «Ход решения» out of the window: to the clipboard as text and HTML, to a
// file as HTML, LaTeX or text; the check's results to a file the same ways.
#ifndef GAUSS_UI_STEPSEXPORT_H
#define GAUSS_UI_STEPSEXPORT_H

#include "documents/steptext.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace gauss {

class LabSteps;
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

// What the window's document holds beside the steps: the system's cells as
// typed (empty: the values read stand for them) and the check, once it has
// run on the system and the result the steps are of.
struct StepsDocumentExtras {
    std::vector<std::string> typed;
    std::optional<CheckDocument> check;
};
// The steps, then the check, in one document; a text file has the check's
// lines after the steps.
QString saveStepsFile(const StepHistory &history, const QString &path, StepFormat format,
                      const StepsDocumentExtras &extras);

// The file the user picked to save into and the filter chosen with it; the
// path is empty when the user cancelled.
struct SaveChoice {
    QString path;
    QString filter;
};
// Asks for a file to save into: title, the suggested name and the filters
// offered, the first chosen at first.
using SaveChooser =
    std::function<SaveChoice(QWidget *parent, const QString &title, const QString &name, const QStringList &filters)>;
// Makes saveStepsAs and saveCheckAs ask chooser instead of the file dialog,
// as tests do; an empty one brings the dialog back. Returns the one replaced.
SaveChooser setSaveChooser(SaveChooser chooser);

// Asks parent's user for a file and writes the steps there in the format its
// name asks for; the filter chosen only gives a name without an extension
// its own. LaTeX of more than kLatexLargestN unknowns is written only when
// the user agrees. A failure is shown in a box.
void saveStepsAs(QWidget *parent, const StepHistory &history);
// The same with extras in the document: one file a teacher hands out.
void saveStepsAs(QWidget *parent, const StepHistory &history, const StepsDocumentExtras &extras);

// The lab's steps the same ways: the document names the choice first and
// shows every number in the arithmetic's own text.
QString saveLabStepsFile(const LabSteps &steps, const QString &path, StepFormat format);
void saveLabStepsAs(QWidget *parent, const LabSteps &steps);

// Writes lines of text under heading to path, in the format its name asks
// for. Returns the message of a failure, or "".
QString saveLinesFile(const QString &heading, const QString &lines, const QString &path);

// Asks for a file and writes the check's lines there, as saveStepsAs does.
void saveCheckAs(QWidget *parent, const QString &lines);

} // namespace gauss

#endif // GAUSS_UI_STEPSEXPORT_H
