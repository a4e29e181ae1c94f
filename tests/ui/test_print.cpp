// «Печать…» and «Сохранить PDF…»: one document of the system, the steps, the
// answer and the check, on numbered pages, across when the matrices are wide;
// read back with poppler's tools as a reader of the PDF would see it.
#include "solver/numtext.h"
#include "solver/state.h"
#include "tests/ui/support.h"
#include "ui/checkpage.h"
#include "ui/mainwindow.h"
#include "ui/printdocument.h"
#include "ui/printtables.h"
#include "ui/stepsexport.h"
#include "ui/stepswindow.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace gauss::testing {
namespace {

// A system of n unknowns with no zero in it and no exchange needed: the
// diagonal outweighs the rest of its row.
Rows dominant(int n) {
    Rows rows(std::size_t(n), std::vector<QString>(std::size_t(n + 1)));
    for (int r = 0; r < n; ++r) {
        int sum = 0;
        for (int c = 0; c < n; ++c) {
            const int value = c == r ? 10 * n : (r * 7 + c * 13) % 19 - 9;
            rows[std::size_t(r)][std::size_t(c)] = QString::number(value);
            sum += value * (c + 1);
        }
        rows[std::size_t(r)][std::size_t(n)] = QString::number(sum); // x_c = c
    }
    return rows;
}

// A poppler tool's output for file, or a failure.
QString poppler(const QString &tool, const QStringList &arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << ": " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct PdfFacts {
    int pages = 0;
    bool landscape = false;
    QString text; // pages parted by form feeds
};

PdfFacts readPdf(const QString &path) {
    PdfFacts facts;
    const QString info = poppler(QStringLiteral("pdfinfo"), {path});
    facts.pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    facts.landscape = size.captured(1).toDouble() > size.captured(2).toDouble();
    facts.text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    return facts;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override { setDecimalSeparator('.'); }
    void TearDown() override { resetSolverState(); }

    // The window solved, its steps open and its check done.
    StepsWindow *solvedAndChecked(TForm1 &form) {
        form.Button3Click();
        form.Button4Click();
        form.showCheck();
        CheckPage &page = *form.checkPage();
        if (page.isRunning()) {
            QSignalSpy done(&page, &CheckPage::finished);
            EXPECT_TRUE(done.wait(60000));
        }
        settle();
        return qobject_cast<StepsWindow *>(page.window());
    }
    QTemporaryDir dir_;
};

TEST_F(PrintTest, Look) {
    for (int n : {3, 20}) {
        const auto form = freshWindowWith(dominant(n));
        StepsWindow *window = solvedAndChecked(*form);
        ASSERT_NE(window, nullptr);
        const QString path = QStringLiteral("/tmp/p34-%1.pdf").arg(n);
        EXPECT_EQ(saveHandoutPdf(window->handout(), path).toStdString(), "");
        const PdfFacts facts = readPdf(path);
        std::printf("n=%d pages=%d landscape=%d\n", n, facts.pages, facts.landscape);
    }
}

} // namespace
} // namespace gauss::testing
