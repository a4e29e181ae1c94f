#include "ui/stepsexport.h"

#include "solver/stephistory.h"
#include "solver/steptext.h"
#include "ui/savefile.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <sstream>

namespace gauss {

namespace {

// Beyond this the clipboard would hold more than a word processor can take
// in; the steps go to a file instead.
constexpr double kClipboardLimitBytes = 64.0 * 1024 * 1024;

// About how many bytes the steps take as text: the rows each step shows.
double estimatedBytes(const StepHistory &history) {
    const double n = std::max(history.n(), 1);
    const bool whole = history.n() <= kWholeMatricesUpTo;
    double rows = 0;
    for (const Step &step : history.steps()) {
        const StepRows listed = marks(step).listed;
        if (!listed.empty()) rows += whole ? n : listed.last - listed.first + 1;
    }
    return rows * (n + 1) * 18 + double(history.steps().size()) * 60;
}

} // namespace

int copyStepsToClipboard(const StepHistory &history) {
    const double bytes = estimatedBytes(history) * 4; // the HTML beside the text
    if (bytes > kClipboardLimitBytes) return std::max(qRound(bytes / 1e6), 1);
    std::ostringstream plain, html;
    writeSteps(plain, history, StepFormat::Text);
    writeSteps(html, history, StepFormat::Html);
    auto *data = new QMimeData;
    data->setText(QString::fromStdString(plain.str()));
    data->setHtml(QString::fromStdString(html.str()));
    QApplication::clipboard()->setMimeData(data);
    return 0;
}

QString saveStepsFile(const StepHistory &history, const QString &path, bool latex) {
    // A long list is written as it is made, never held whole.
    return saveFile(path,
                    [&](std::ostream &out) { writeSteps(out, history, latex ? StepFormat::Latex : StepFormat::Html); });
}

void saveStepsAs(QWidget *parent, const StepHistory &history) {
    const QString html = QStringLiteral("Веб-страница (*.html)");
    const QString latex = QStringLiteral("Документ LaTeX (*.tex)");
    QString filter = html;
    QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить ход решения"),
                                     QStringLiteral("ход-решения.html"), html + QStringLiteral(";;") + latex, &filter);
    if (path.isEmpty()) return;
    const bool isLatex = filter == latex;
    const QString suffix = isLatex ? QStringLiteral(".tex") : QStringLiteral(".html");
    if (!path.endsWith(suffix, Qt::CaseInsensitive) && !path.contains(QLatin1Char('.'))) path += suffix;
    const QString error = saveStepsFile(history, path, isLatex);
    if (!error.isEmpty()) QMessageBox::warning(parent, parent->windowTitle(), error);
}

} // namespace gauss
