// «Ход решения» and «Проверка» on paper or as PDF without TeX: the same
// document as the steps' HTML file (the system as equations, the steps, the
// answer, the check), laid out by Qt, its tables cut to the page's width,
// each page numbered.
#ifndef GAUSS_UI_PRINTDOCUMENT_H
#define GAUSS_UI_PRINTDOCUMENT_H

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>

class QPagedPaintDevice;
class QPrinter;
class QPushButton;
class QWidget;

namespace gauss {

class LabSteps;
class StepHistory;

// What goes on paper: the steps (none when null or empty) and after them
// the check's lines (none when empty).
struct Handout {
    const StepHistory *history = nullptr;
    QString check;
    // The lab's steps in history's place, when a choice of the lab is shown.
    const LabSteps *lab = nullptr;
    bool empty() const;
};

// Above this many unknowns the steps are not put on paper: laying them out
// would take minutes (20 s and 400 MB at 60, growing as n^4). Above
// kLatexLargestN the user is asked first.
inline constexpr int kPrintLargestN = 60;

// The handout as HTML, as the steps' file has it.
QString handoutHtml(const Handout &handout);

// Whether html's tables are too wide for device's page upright: then it is
// printed across.
bool wantsLandscape(const QPagedPaintDevice &device, const QString &html);

// Lays html out on device's pages as they are set and paints them, each
// with «Страница N из M» at its foot. Returns the pages painted, 0 when the
// device could not be painted on.
int paintHandout(QPagedPaintDevice &device, const QString &html);

// The handout as a PDF of A4 pages, upright or across as its tables need.
QByteArray handoutPdf(const Handout &handout);

// Writes the PDF to path, whole or not at all. Returns the message of a
// failure, or "".
QString saveHandoutPdf(const Handout &handout, const QString &path);

// Lets the user set printer up; true to print. The print dialog unless
// replaced, as tests do; an empty one brings the dialog back. Returns the
// one replaced.
using PrintAsker = std::function<bool(QWidget *parent, QPrinter &printer)>;
PrintAsker setPrintAsker(PrintAsker asker);

// «Печать…»: asks for the printer and prints; a failure is shown in a box.
// A large system's steps go only when the user agrees, beyond kPrintLargestN
// not at all: then the check alone.
void printHandoutAs(QWidget *parent, const Handout &handout);
// «Сохранить PDF…»: asks for a file, as the other saves do, and writes the
// PDF there; a failure is shown in a box.
void saveHandoutPdfAs(QWidget *parent, const Handout &handout);

// The two buttons, «Печать…» (Ctrl+P) and «Сохранить PDF…», made
// on parent, printing what handout gives when clicked.
std::pair<QPushButton *, QPushButton *> makePrintButtons(QWidget *parent, std::function<Handout()> handout);

} // namespace gauss

#endif // GAUSS_UI_PRINTDOCUMENT_H
