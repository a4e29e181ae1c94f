#include "ui/printdocument.h"

#include "solver/state.h"
#include "solver/stephistory.h"
#include "documents/labdocument.h"
#include "documents/steptext.h"
#include "ui/agree.h"
#include "ui/outsidetext.h"
#include "ui/printtables.h"
#include "ui/savefile.h"
#include "ui/stepsexport.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QWidget>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>

namespace gauss {

namespace {

// The fonts a page is set in; DejaVu comes with the program's package.
constexpr const char *kBodyFamily = "DejaVu Serif";
constexpr const char *kNumberFamily = "DejaVu Sans Mono";
constexpr const char *kFooterFamily = "DejaVu Sans";
constexpr qreal kBodyPoints = 10;
constexpr qreal kNumberPoints = 8.5;
constexpr qreal kFooterPoints = 8;
// A cell's padding and borders, in CSS pixels (a 96th of an inch).
constexpr qreal kCellPadding = 3;
constexpr qreal kCellExtra = 2 * kCellPadding + 2;

// Qt lays out a subset of CSS: borders of cells, no margins of tables.
const QString &printStyle() {
    static const QString style = QStringLiteral(
        "<style>"
        "body{font-family:'%1';font-size:%2pt}"
        "h2{font-size:13pt;margin-top:10px;margin-bottom:4px}"
        "p{margin-top:4px;margin-bottom:4px}"
        "table{border-collapse:collapse;margin-bottom:8px}"
        "td,th{border-width:1px;border-style:solid;border-color:#888;padding:%3px;"
        "font-family:'%4';font-size:%5pt;text-align:right}"
        "th{font-family:'%1';font-weight:bold;text-align:center}"
        "tr.changed td{font-weight:bold;background-color:#fff3c0}"
        "tr.pivot td{font-style:italic;background-color:#e4efff}"
        "p.system,p.answer{font-size:11pt}"
        "p.columns{font-size:8pt;color:#555;margin-bottom:2px}"
        "</style>")
        .arg(QLatin1String(kBodyFamily), QString::number(kBodyPoints), QString::number(kCellPadding),
             QLatin1String(kNumberFamily), QString::number(kNumberPoints));
    return style;
}

// The steps' own style is for browsers: the page's replaces it.
QString withPrintStyle(QString html) {
    const qsizetype open = html.indexOf(QLatin1String("<style>"));
    const qsizetype close = open < 0 ? -1 : html.indexOf(QLatin1String("</style>"), open);
    if (close >= 0) return html.replace(open, close + 8 - open, printStyle());
    const qsizetype head = html.indexOf(QLatin1String("</head>"));
    return head < 0 ? printStyle() + html : html.insert(head, printStyle());
}

QFont pointFont(const char *family, qreal points) {
    QFont font{QString::fromLatin1(family)};
    font.setPointSizeF(points);
    return font;
}

// The page's printable area, in the device's pixels.
QRectF paintArea(const QPagedPaintDevice &device) {
    return QRectF(device.pageLayout().paintRectPixels(device.logicalDpiX()));
}

// How many columns of cells of up to longest characters a line of width
// pixels of device holds.
std::function<int(qsizetype)> columnsThatFit(const QPagedPaintDevice &device, qreal width) {
    const qreal digit = QFontMetricsF(pointFont(kNumberFamily, kNumberPoints), &device).horizontalAdvance(QLatin1Char('0'));
    const qreal extra = kCellExtra * device.logicalDpiX() / 96.0;
    // A bold cell is no wider in a monospace font; the table's own border takes a little.
    const qreal room = width * 0.97;
    return [digit, extra, room](qsizetype longest) { return int(std::floor(room / (qreal(longest) * digit + extra))); };
}

// The footer's height: a line of its font and half a line above it.
qreal footerHeight(QPagedPaintDevice &device) {
    return QFontMetricsF(pointFont(kFooterFamily, kFooterPoints), &device).height() * 1.5;
}

PrintAsker askWithDialog() {
    return [](QWidget *parent, QPrinter &printer) {
        // Its title and texts are Qt's own, translated.
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
}

PrintAsker &printAsker() {
    static PrintAsker asker = askWithDialog();
    return asker;
}

// The chooser the other saves ask, read through its setter: one seam for all.
SaveChooser currentChooser() {
    SaveChooser chooser = setSaveChooser({});
    setSaveChooser(chooser);
    return chooser;
}

// As the other saves show theirs: plain text, so that a name such as
// "<b>x</b>.pdf" shows as it is.
void showFailure(QWidget *parent, const QString &message) {
    QMessageBox box(QMessageBox::Warning, parent->window()->windowTitle(), message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// What the user agrees to put on paper: a handout of a large system runs to
// hundreds of pages, and beyond kPrintLargestN its steps would take the
// window minutes and gigabytes to lay out; then the check alone, if any.
std::optional<Handout> agreedHandout(QWidget *parent, const Handout &handout, const QString &action) {
    const std::int32_t n = handout.history && !handout.history->steps().empty() ? handout.history->n()
                           : handout.lab && handout.lab->size() > 0            ? handout.lab->n()
                                                                               : 0;
    if (n <= kLatexLargestN) return handout;
    const QString system = QString::number(n) + QLatin1Char(' ') + agreeing(n, {"уравнение", "уравнения", "уравнений"});
    const QString title = parent->window()->windowTitle();
    if (n <= kPrintLargestN) {
        if (QMessageBox::question(parent, title,
                                  QStringLiteral("В системе %1: ход решения займёт сотни страниц, и готовить их "
                                                 "придётся долго. %2 весь документ всё равно?")
                                      .arg(system, action),
                                  QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Yes)
            return std::nullopt;
        return handout;
    }
    const QString tooLong = QStringLiteral("В системе %1: ход решения занял бы тысячи страниц. Сохраните его в файл "
                                           "кнопкой «Сохранить…» на странице «Шаги».")
                                .arg(system);
    if (handout.check.isEmpty()) {
        QMessageBox::information(parent, title, tooLong);
        return std::nullopt;
    }
    if (QMessageBox::question(parent, title, tooLong + QStringLiteral(" %1 одну проверку?").arg(action),
                              QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Yes)
        return std::nullopt;
    return Handout{nullptr, handout.check, nullptr};
}

} // namespace

bool Handout::empty() const {
    return (!history || history->steps().empty()) && (!lab || lab->size() == 0) && check.isEmpty();
}

QString handoutHtml(const Handout &handout) {
    std::ostringstream out;
    const std::string check = handout.check.toStdString();
    if (handout.history && !handout.history->steps().empty()) {
        const StepHistory &history = *handout.history;
        auto scratch = std::make_unique<Matrix>();
        StepStream stream(out, StepFormat::Html, wholeMatricesByDefault(StepFormat::Html, history.n()), *scratch);
        stream.begin();
        history.replay(stream, *scratch);
        if (!check.empty()) stream.writer().textLines("Проверка", check);
        stream.end();
    } else if (handout.lab && handout.lab->size() > 0) {
        LabDocument document(out, StepFormat::Html, *handout.lab, {});
        document.begin();
        document.steps();
        if (!check.empty()) document.writer().textLines("Проверка", check);
        document.end();
    } else {
        writeTextLines(out, "Проверка", check, StepFormat::Html);
    }
    return QString::fromStdString(out.str());
}

bool wantsLandscape(const QPagedPaintDevice &device, const QString &html) {
    QPageLayout upright = device.pageLayout();
    upright.setOrientation(QPageLayout::Portrait);
    const qreal width = upright.paintRectPixels(device.logicalDpiX()).width();
    bool split = false;
    fitTables(html, columnsThatFit(device, width), &split);
    return split;
}

int paintHandout(QPagedPaintDevice &device, const QString &html) {
    const QRectF area = paintArea(device);
    const qreal footer = footerHeight(device);
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    document.setDocumentMargin(0);
    document.setDefaultFont(pointFont(kBodyFamily, kBodyPoints));
    document.setHtml(withPrintStyle(fitTables(html, columnsThatFit(device, area.width()))));
    const QSizeF page(area.width(), area.height() - footer);
    document.setPageSize(page);
    const int pages = document.pageCount();

    QPainter painter;
    if (!painter.begin(&device)) return 0;
    const QFont footerFont = pointFont(kFooterFamily, kFooterPoints);
    for (int p = 0; p < pages; ++p) {
        if (p > 0 && !device.newPage()) return 0;
        painter.save();
        painter.translate(0, -p * page.height());
        // A hair inside the page: a line starting on the next one is not
        // drawn at all, as text hidden under the clip would still be in the PDF.
        document.drawContents(&painter, QRectF(0, p * page.height() + 0.5, page.width(), page.height() - 1));
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, page.height(), page.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Страница %1 из %2").arg(p + 1).arg(pages));
    }
    return painter.end() ? pages : 0;
}

QByteArray handoutPdf(const Handout &handout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(QStringLiteral("Ход решения"));
        pdf.setCreator(QStringLiteral("gauss"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 12),
                                      QPageLayout::Millimeter));
        const QString html = handoutHtml(handout);
        if (wantsLandscape(pdf, html)) pdf.setPageOrientation(QPageLayout::Landscape);
        if (paintHandout(pdf, html) == 0) return {};
    }
    return bytes;
}

QString saveHandoutPdf(const Handout &handout, const QString &path) {
    const QByteArray pdf = handoutPdf(handout);
    if (pdf.isEmpty())
        return QStringLiteral("Файл «%1» не сохранён: документ PDF не удалось составить.").arg(shownFileName(path));
    return saveFile(path, pdf);
}

PrintAsker setPrintAsker(PrintAsker asker) {
    return std::exchange(printAsker(), asker ? std::move(asker) : askWithDialog());
}

void printHandoutAs(QWidget *parent, const Handout &handout) {
    if (handout.empty()) return;
    const std::optional<Handout> agreed = agreedHandout(parent, handout, QStringLiteral("Напечатать"));
    if (!agreed) return;
    const QString html = handoutHtml(*agreed);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Ход решения"));
    printer.setCreator(QStringLiteral("gauss"));
    // Across before the dialog, so that the user sees it and may turn it back.
    if (wantsLandscape(printer, html)) printer.setPageOrientation(QPageLayout::Landscape);
    if (!printAsker()(parent, printer)) return;
    if (paintHandout(printer, html) > 0) return;
    // Printed to a file (the dialog offers it): the file is what failed.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        showFailure(parent, QStringLiteral("Документ не напечатан: файл «%1» не удалось записать.")
                                .arg(shownFileName(printer.outputFileName())));
    else
        showFailure(parent, QStringLiteral("Документ не напечатан: принтер «%1» его не принял.")
                                .arg(shownOutsideText(printer.printerName())));
}

void saveHandoutPdfAs(QWidget *parent, const Handout &handout) {
    if (handout.empty()) return;
    const QString filter = QStringLiteral("Документ PDF (*.pdf)");
    const SaveChoice choice =
        currentChooser()(parent, QStringLiteral("Сохранить PDF"), QStringLiteral("ход-решения.pdf"), {filter});
    if (choice.path.isEmpty()) return;
    // A name without an extension gets the filter's.
    const QString path = QFileInfo(choice.path).suffix().isEmpty() ? choice.path + QStringLiteral(".pdf") : choice.path;
    const std::optional<Handout> agreed = agreedHandout(parent, handout, QStringLiteral("Сохранить"));
    if (!agreed) return;
    const QString error = saveHandoutPdf(*agreed, path);
    if (!error.isEmpty()) showFailure(parent, error);
}

std::pair<QPushButton *, QPushButton *> makePrintButtons(QWidget *parent, std::function<Handout()> handout) {
    auto *print = new QPushButton(QStringLiteral("Печать…"), parent);
    print->setObjectName(QStringLiteral("printButton"));
    print->setShortcut(QKeySequence::Print);
    print->setToolTip(QStringLiteral("Напечатать систему, ход решения, ответ и проверку, страницы с номерами (%1)")
                          .arg(QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText)));
    auto *pdf = new QPushButton(QStringLiteral("Сохранить PDF…"), parent);
    pdf->setObjectName(QStringLiteral("pdfButton"));
    pdf->setToolTip(QStringLiteral("Систему, ход решения, ответ и проверку — в файл PDF, готовый к печати; "
                                   "TeX для этого не нужен"));
    for (QPushButton *button : {print, pdf}) button->setAutoDefault(false);
    QObject::connect(print, &QPushButton::clicked, parent, [parent, handout] { printHandoutAs(parent, handout()); });
    QObject::connect(pdf, &QPushButton::clicked, parent, [parent, handout] { saveHandoutPdfAs(parent, handout()); });
    return {print, pdf};
}

} // namespace gauss
