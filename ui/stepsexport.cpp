#include "ui/stepsexport.h"

#include "solver/stephistory.h"
#include "documents/labdocument.h"
#include "documents/steptext.h"
#include "ui/agree.h"
#include "ui/savefile.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <sstream>
#include <utility>

namespace gauss {

namespace {

// Beyond this the clipboard would hold more than a word processor can take
// in; the steps go to a file instead.
constexpr double kClipboardLimitBytes = 64.0 * 1024 * 1024;

// A failed save's message names the file: plain text, so that a name such as
// "<b>x</b>.html" shows as it is, not as markup.
void showSaveFailure(QWidget *parent, const QString &title, const QString &message) {
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// About how many bytes the steps take as text: the rows each step shows.
double estimatedBytes(const StepHistory &history) {
    const double n = std::max(history.n(), 1);
    const bool whole = history.n() <= kWholeMatricesUpTo; // the text's rule: the page's shows no more
    double rows = 0;
    for (const Step &step : history.steps()) {
        const StepRows listed = marks(step).listed;
        // Listed rows 3 to 5 count as 3 rows, or as n where the text prints whole matrices. Steps
        // that list no rows add none.
        if (!listed.empty()) rows += whole ? n : listed.last - listed.first + 1;
    }
    // Takes 18 bytes a cell and 60 a step: 1000 rows at n = 100 over 100 steps give 1000 * 101 *
    // 18 + 6000 = 1,824,000. Doubles keep large products from overflowing.
    return rows * (n + 1) * 18 + double(history.steps().size()) * 60;
}

} // namespace

int copyStepsToClipboard(const StepHistory &history) {
    const double bytes = estimatedBytes(history) * 4; // the HTML beside the text
    // Zero means copied, so a refusal must return at least 1. Just over the limit, 67,108,864
    // bytes, it returns 67, in millions of bytes.
    if (bytes > kClipboardLimitBytes) return std::max(qRound(bytes / 1e6), 1);
    std::ostringstream plain, html;
    writeSteps(plain, history, StepFormat::Text);
    writeSteps(html, history, StepFormat::Html);
    auto *data = new QMimeData;
    data->setText(QString::fromStdString(plain.str()));
    data->setHtml(QString::fromStdString(html.str()));
    // The clipboard takes ownership of data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    return 0;
}

StepFormat formatForName(const QString &path) {
    // Only the part after the last dot counts: "a.b.TEX" gives "tex", and a name without a dot
    // gives an empty suffix and so plain text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("tex")) return StepFormat::Latex;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) return StepFormat::Html;
    return StepFormat::Text;
}

QString saveStepsFile(const StepHistory &history, const QString &path, StepFormat format) {
    // A long list is written as it is made, never held whole.
    return saveFile(path, [&](std::ostream &out) { writeSteps(out, history, format); });
}

QString saveStepsFile(const StepHistory &history, const QString &path, StepFormat format,
                      const StepsDocumentExtras &extras) {
    // A check of another system than the steps' stays out.
    const bool checked =
        extras.check && (extras.check->rows.empty() || extras.check->rows.size() == std::size_t(std::max(history.n(), 0)));
    return saveFile(path, [&](std::ostream &out) {
        writeSteps(out, history, format, extras.typed, checked ? &*extras.check : nullptr);
    });
}

namespace {

SaveChoice askWithDialog(QWidget *parent, const QString &title, const QString &name, const QStringList &filters) {
    SaveChoice choice{QString(), filters.value(0)};
    choice.path = QFileDialog::getSaveFileName(parent, title, name, filters.join(QStringLiteral(";;")), &choice.filter);
    return choice;
}

SaveChooser &saveChooser() {
    static SaveChooser chooser = askWithDialog;
    return chooser;
}

// Asks for a file's name, offering the three formats; a name without an
// extension gets the chosen filter's. Empty when the user cancels.
QString askFileName(QWidget *parent, const QString &title, const QString &baseName) {
    const QString html = QStringLiteral("Веб-страница (*.html *.htm)");
    const QString latex = QStringLiteral("Документ LaTeX (*.tex)");
    const QString text = QStringLiteral("Текст (*.txt)");
    const SaveChoice choice = saveChooser()(parent, title, baseName + QStringLiteral(".html"), {html, latex, text});
    if (choice.path.isEmpty() || !QFileInfo(choice.path).suffix().isEmpty()) return choice.path;
    return choice.path + (choice.filter == latex  ? QStringLiteral(".tex")
                          : choice.filter == text ? QStringLiteral(".txt")
                                                  : QStringLiteral(".html"));
}

} // namespace

SaveChooser setSaveChooser(SaveChooser chooser) {
    return std::exchange(saveChooser(), chooser ? std::move(chooser) : SaveChooser(askWithDialog));
}

void saveStepsAs(QWidget *parent, const StepHistory &history) { saveStepsAs(parent, history, {}); }

namespace {

// Asks for the file the steps of a system of n unknowns go to; empty when
// the user cancels, or declines LaTeX of hundreds of pages.
QString askStepsFileName(QWidget *parent, std::int32_t n) {
    const QString path = askFileName(parent, QStringLiteral("Сохранить ход решения"), QStringLiteral("ход-решения"));
    if (path.isEmpty()) return {};
    if (formatForName(path) == StepFormat::Latex && n > kLatexLargestN &&
        QMessageBox::question(parent, parent->windowTitle(),
                              QStringLiteral("В системе %1 %2: ход решения в LaTeX займёт сотни страниц, "
                                             "и собирать его придётся долго. Сохранить весь документ всё равно?")
                                  .arg(QString::number(n), agreeing(n, {"уравнение", "уравнения", "уравнений"})),
                              QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Save)
        return {};
    return path;
}

} // namespace

void saveStepsAs(QWidget *parent, const StepHistory &history, const StepsDocumentExtras &extras) {
    const QString path = askStepsFileName(parent, history.n());
    if (path.isEmpty()) return;
    const QString error = saveStepsFile(history, path, formatForName(path), extras);
    if (!error.isEmpty()) showSaveFailure(parent, parent->windowTitle(), error);
}

QString saveLabStepsFile(const LabSteps &steps, const QString &path, StepFormat format) {
    return saveFile(path, [&](std::ostream &out) { writeLabDocument(out, format, steps); });
}

void saveLabStepsAs(QWidget *parent, const LabSteps &steps) {
    const QString path = askStepsFileName(parent, steps.n());
    if (path.isEmpty()) return;
    const QString error = saveLabStepsFile(steps, path, formatForName(path));
    if (!error.isEmpty()) showSaveFailure(parent, parent->windowTitle(), error);
}

QString saveLinesFile(const QString &heading, const QString &lines, const QString &path) {
    // Both strings outlive the saveFile() call below, whose lambda holds them by reference.
    const std::string head = heading.toStdString(), text = lines.toStdString();
    return saveFile(path, [&](std::ostream &out) { writeTextLines(out, head, text, formatForName(path)); });
}

void saveCheckAs(QWidget *parent, const QString &lines) {
    const QString path = askFileName(parent, QStringLiteral("Сохранить проверку"), QStringLiteral("проверка"));
    if (path.isEmpty()) return;
    const QString error = saveLinesFile(QStringLiteral("Проверка"), lines, path);
    if (!error.isEmpty()) showSaveFailure(parent, parent->window()->windowTitle(), error);
}

} // namespace gauss
