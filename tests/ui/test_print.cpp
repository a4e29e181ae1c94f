// «Печать…» and «Сохранить PDF…»: one document of the system, the steps, the
// answer and the check, on numbered pages, across when the matrices are wide;
// read back with poppler's tools as a reader of the PDF would see it.
#include "numbers/numtext.h"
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
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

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

// The pages' texts, each the part of pdftotext's output before its form feed.
QStringList pagesOf(const PdfFacts &facts) {
    QStringList pages = facts.text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Every page ends with its own number of the count, and no text runs into
// another page's.
void expectNumberedPages(const PdfFacts &facts) {
    const QStringList pages = pagesOf(facts);
    ASSERT_EQ(pages.size(), facts.pages);
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(pages[p].trimmed().endsWith(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(facts.pages)))
            << pages[p].right(200).toStdString();
    }
}

// Renders the PDF's pages and finds ink in their right margin, where a table
// too wide for the page would run: the pages' numbers that have some.
QList<int> pagesInkedAtTheRight(const QString &path, const QString &prefix) {
    poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-gray"), path, prefix});
    QList<int> inked;
    const QFileInfo info(prefix);
    const QStringList images =
        QDir(info.path()).entryList({info.fileName() + QStringLiteral("-*.pgm")}, QDir::Files, QDir::Name);
    EXPECT_FALSE(images.isEmpty());
    for (int p = 0; p < images.size(); ++p) {
        const QImage page(QDir(info.path()).filePath(images[p]));
        // The margin is 15 mm; the last 12 mm of the width hold nothing.
        const int from = page.width() - int(page.width() * 12.0 / (page.width() > page.height() ? 297 : 210));
        bool ink = false, anyInk = false;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const bool dark = qGray(page.pixel(x, y)) < 160;
                anyInk = anyInk || dark;
                ink = ink || (dark && x >= from);
            }
        EXPECT_TRUE(anyInk) << "page " << p + 1 << " is blank";
        if (ink) inked << p + 1;
    }
    return inked;
}

TEST_F(PrintTest, PdfHoldsTheSystemStepsAnswerAndCheckOnNumberedPages) {
    const auto form = freshWindowWith(dominant(3));
    StepsWindow *window = solvedAndChecked(*form);
    ASSERT_NE(window, nullptr);
    const QString path = dir_.filePath(QStringLiteral("small.pdf"));
    ASSERT_EQ(saveHandoutPdf(window->handout(), path).toStdString(), "");
    const PdfFacts facts = readPdf(path);
    EXPECT_FALSE(facts.landscape);
    EXPECT_GE(facts.pages, 2);
    expectNumberedPages(facts);
    // The system as equations first, then in order the steps, the answer and the check.
    const QString text = facts.text;
    EXPECT_TRUE(text.trimmed().startsWith(QStringLiteral("Система"))) << text.left(200).toStdString();
    qsizetype at = 0;
    for (const char *expected : {"30x1 + 4x2 − 2x3 = 32", "−2x1 + 30x2 + 5x3 = 73", "5x1 − x2 + 30x3 = 93",
                                 "Ход решения", "Исходная матрица, 3 × 4", "Строка 2 := строка 2 + 0.0666666666666667 × строка 1",
                                 "Ответ", "x3 = 3", "x2 = 2", "x1 = 1", "Проверка", "Все 15 значащих цифр верны",
                                 "Число обусловленности"}) {
        const qsizetype found = text.indexOf(QString::fromUtf8(expected), at);
        EXPECT_GE(found, 0) << expected << " after " << at << " in\n" << text.toStdString();
        if (found >= 0) at = found;
    }
    EXPECT_EQ(pagesInkedAtTheRight(path, dir_.filePath(QStringLiteral("small"))), QList<int>{});
}

// At n = 20 a row of numbers is wider than an upright page: the pages go
// across and the rows come in parts, none cut at the edge.
TEST_F(PrintTest, WideSystemGoesAcrossWithItsRowsInParts) {
    const auto form = freshWindowWith(dominant(20));
    StepsWindow *window = solvedAndChecked(*form);
    ASSERT_NE(window, nullptr);
    const QString path = dir_.filePath(QStringLiteral("wide.pdf"));
    ASSERT_EQ(saveHandoutPdf(window->handout(), path).toStdString(), "");
    const PdfFacts facts = readPdf(path);
    EXPECT_TRUE(facts.landscape);
    expectNumberedPages(facts);
    const QString text = facts.text;
    for (const char *expected : {"Система", "Столбцы 1–7", "Столбцы 15–21", "Ответ", "x20 = 20", "x1 = 1", "Проверка"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The last equation whole: its right-hand side is on the first page.
    const QString last = dominant(20).back().back();
    EXPECT_TRUE(pagesOf(facts).value(0).contains(QStringLiteral("= ") + last)) << pagesOf(facts).value(0).toStdString();
    EXPECT_EQ(pagesInkedAtTheRight(path, dir_.filePath(QStringLiteral("wide"))), QList<int>{});
    // No number broken over lines in a cell too narrow: each changed row's
    // numbers are words of the text, whole.
    QString flat = text;
    flat.replace(QChar(0x2212), QLatin1Char('-'));
    const QStringList words = flat.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QSet<QString> whole(words.begin(), words.end());
    const StepHistory &history = *window->history();
    int rows = 0;
    for (std::size_t i = 0; i < history.steps().size(); ++i) {
        const Step step = history.step(i);
        const StepMarks marked = marks(step);
        if (marked.changed.empty() || marked.listed.empty() || (step.kind == StepKind::Eliminate && step.value == 0))
            continue;
        window->selectStep(int(i));
        const QStringList cells =
            window->matrixText().split(QLatin1Char('\n')).value(marked.changed.first - 1).split(QLatin1Char('\t')).mid(0, 21);
        ASSERT_EQ(cells.size(), 21) << i;
        for (const QString &cell : cells) EXPECT_TRUE(whole.contains(cell)) << "step " << i << ": " << cell.toStdString();
        ++rows;
    }
    EXPECT_GT(rows, 200);
}

TEST(PrintTables, WideTablesComeInEvenPartsAndTheRestStaysAsItIs) {
    // Columns of cells: as many as fit, by the longest cell's characters.
    const auto fitting = [](int room) { return [room](qsizetype longest) { return int(room / longest); }; };
    const QString row3 = QStringLiteral("<tr class=\"changed\"><td>1</td><td>-2</td><td>33</td></tr>\n");
    const struct {
        const char *name;
        QString html;
        int room;
        QString expected;
        bool split;
    } cases[] = {
        {"no table", QStringLiteral("<p>x</p>"), 1, QStringLiteral("<p>x</p>"), false},
        {"fits", QStringLiteral("<p>a</p><table>\n") + row3 + QStringLiteral("</table>\n<p>b</p>"), 6,
         QStringLiteral("<p>a</p><table>\n") + row3 + QStringLiteral("</table>\n<p>b</p>"), false},
        {"in parts of 2 and 1, each row keeping its tag", QStringLiteral("<table>\n") + row3 + QStringLiteral("</table>"), 4,
         QStringLiteral("<p class=\"columns\">Столбцы 1–2</p>\n<table>\n<tr class=\"changed\"><td>1</td><td>-2</td></tr>\n"
                        "</table>\n<p class=\"columns\">Столбцы 3–3</p>\n<table>\n<tr class=\"changed\"><td>33</td></tr>\n"
                        "</table>"),
         true},
        // Five columns where four fit: three and two, not four and one.
        {"even parts",
         QStringLiteral("<table><tr><th>a</th><td>b</td><td>c</td><td>d</td><td>e</td></tr></table>"), 4,
         QStringLiteral("<p class=\"columns\">Столбцы 1–3</p>\n<table>\n<tr><th>a</th><td>b</td><td>c</td></tr>\n</table>\n"
                        "<p class=\"columns\">Столбцы 4–5</p>\n<table>\n<tr><td>d</td><td>e</td></tr>\n</table>"),
         true},
        // Markup and an entity count as what they show: "&minus;1" is 2 long.
        {"shown length", QStringLiteral("<table><tr><td><b>&minus;1</b></td><td>22</td></tr></table>"), 4,
         QStringLiteral("<table><tr><td><b>&minus;1</b></td><td>22</td></tr></table>"), false},
        // Not whole tables: left as they are.
        {"unclosed table", QStringLiteral("<table><tr><td>1</td><td>2</td></tr>"), 1,
         QStringLiteral("<table><tr><td>1</td><td>2</td></tr>"), false},
        {"unclosed cell", QStringLiteral("<table><tr><td>1<td>2</tr></table>"), 1,
         QStringLiteral("<table><tr><td>1<td>2</tr></table>"), false},
        {"a cell's end in the next row", QStringLiteral("<table><tr><td>1</tr><tr></td><td>2</td></tr></table>"), 1,
         QStringLiteral("<table><tr><td>1</tr><tr></td><td>2</td></tr></table>"), false},
        // Whatever a cut would lose keeps the table whole.
        {"text between cells", QStringLiteral("<table><tr><td>1</td>x<td>2</td></tr></table>"), 1,
         QStringLiteral("<table><tr><td>1</td>x<td>2</td></tr></table>"), false},
        {"a head around rows", QStringLiteral("<table><thead><tr><td>1</td><td>2</td></tr></thead></table>"), 1,
         QStringLiteral("<table><thead><tr><td>1</td><td>2</td></tr></thead></table>"), false},
        {"nothing fits: one column a part", QStringLiteral("<table><tr><td>1</td><td>2</td></tr></table>"), 0,
         QStringLiteral("<p class=\"columns\">Столбцы 1–1</p>\n<table>\n<tr><td>1</td></tr>\n</table>\n"
                        "<p class=\"columns\">Столбцы 2–2</p>\n<table>\n<tr><td>2</td></tr>\n</table>"),
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool split = !c.split;
        EXPECT_EQ(fitTables(c.html, fitting(c.room), &split).toStdString(), c.expected.toStdString());
        EXPECT_EQ(split, c.split);
    }
}

// The buttons of both pages, «Печать…» through a printer set up by the
// asker in place of the dialog, «Сохранить PDF…» through the file chooser the
// other saves use; a failure names the file as the other saves do.
class PrintButtonsTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        previousAsker_ = setPrintAsker([this](QWidget *parent, QPrinter &printer) {
            asked_.push_back({parent, printer.pageLayout().orientation()});
            if (printTo_.isEmpty()) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printTo_);
            return true;
        });
        previousChooser_ = setSaveChooser([this](QWidget *, const QString &, const QString &name, const QStringList &filters) {
            offered_ = {name, filters.join(QStringLiteral(";;"))};
            return SaveChoice{saveTo_, filters.value(0)};
        });
    }
    void TearDown() override {
        setPrintAsker(previousAsker_);
        setSaveChooser(previousChooser_);
        PrintTest::TearDown();
    }
    // Clicks button and returns the texts of the boxes it brought up, each answered
    // with answer.
    QStringList boxesAfterClicking(QAbstractButton *button, QMessageBox::StandardButton answer = QMessageBox::Ok) {
        QStringList texts;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&texts, answer] {
            if (QMessageBox *box = visibleMessageBox()) {
                texts << box->text();
                if (QAbstractButton *button = box->button(answer)) button->click();
                else box->reject();
            }
        });
        timer.start(5);
        button->click();
        settle();
        return texts;
    }

    struct Asked {
        QWidget *parent;
        QPageLayout::Orientation orientation;
    };
    std::vector<Asked> asked_;
    QString printTo_, saveTo_;
    QStringList offered_;

private:
    PrintAsker previousAsker_;
    SaveChooser previousChooser_;
};

TEST_F(PrintButtonsTest, PrintGoesToThePrinterTheUserSetUp) {
    for (const int n : {3, 20}) {
        SCOPED_TRACE(n);
        const auto form = freshWindowWith(dominant(n));
        StepsWindow *window = solvedAndChecked(*form);
        ASSERT_NE(window, nullptr);
        QPushButton *print = window->printButton();
        ASSERT_NE(print, nullptr);
        ASSERT_TRUE(print->isEnabled());
        asked_.clear();
        // Turned down: nothing printed.
        printTo_.clear();
        EXPECT_EQ(boxesAfterClicking(print), QStringList{});
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].parent, window);
        // Wide matrices: across already when the dialog opens.
        EXPECT_EQ(asked_[0].orientation, n == 20 ? QPageLayout::Landscape : QPageLayout::Portrait);
        printTo_ = dir_.filePath(QStringLiteral("printed-%1.pdf").arg(n));
        EXPECT_EQ(boxesAfterClicking(print), QStringList{});
        const PdfFacts facts = readPdf(printTo_);
        EXPECT_EQ(facts.landscape, n == 20);
        expectNumberedPages(facts);
        EXPECT_TRUE(facts.text.contains(QStringLiteral("Проверка")));
        EXPECT_TRUE(facts.text.contains(QStringLiteral("x%1 = %1").arg(n)));
    }
}

TEST_F(PrintButtonsTest, ControlPPrintsFromEitherPage) {
    const auto form = freshWindowWith(dominant(3));
    StepsWindow *window = solvedAndChecked(*form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(showActive(*window));
    for (int page = 0; page < window->pages()->count(); ++page) {
        SCOPED_TRACE(page);
        window->pages()->setCurrentIndex(page);
        window->pages()->currentWidget()->setFocus();
        settle();
        asked_.clear();
        QTest::keyClick(window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
        // A shortcut clicks its button as a mouse would, pressed for a moment.
        for (int waited = 0; asked_.empty() && waited < 10000; waited += 20) QTest::qWait(20);
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].parent, window);
    }
}

TEST_F(PrintButtonsTest, NothingToPrintBeforeAPassOrACheck) {
    const auto form = freshWindowWith(dominant(3));
    form->solutionSteps()->action()->trigger();
    settle();
    StepsWindow *window = form->solutionSteps()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->printButton()->isEnabled());
    EXPECT_FALSE(window->pdfButton()->isEnabled());
    form->Button3Click();
    settle();
    EXPECT_TRUE(window->pdfButton()->isEnabled());
}

// The document holds what the window has: the steps, the check once it has
// a result, or the check alone when no pass ran.
TEST_F(PrintButtonsTest, PdfHoldsTheStepsAndTheCheckOnceItHasAResult) {
    const struct {
        const char *name;
        bool solved, checked;
        std::vector<const char *> present, absent;
    } cases[] = {
        {"steps", true, false, {"Система", "Ход решения", "Ответ"}, {"Проверка"}},
        {"both", true, true, {"Система", "Ход решения", "Ответ", "Проверка", "Все 15 значащих цифр верны"}, {}},
        {"check", false, true, {"Проверка"}, {"Ход решения", "Ответ"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = freshWindowWith(dominant(3));
        StepsWindow *window = nullptr;
        if (c.checked) {
            if (c.solved) window = solvedAndChecked(*form);
            else {
                form->showCheck();
                CheckPage &page = *form->checkPage();
                if (page.isRunning()) {
                    QSignalSpy done(&page, &CheckPage::finished);
                    ASSERT_TRUE(done.wait(60000));
                }
                settle();
                window = qobject_cast<StepsWindow *>(page.window());
            }
        } else {
            form->Button3Click();
            form->Button4Click();
            form->solutionSteps()->action()->trigger();
            settle();
            window = form->solutionSteps()->window();
        }
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->pdfButton()->isEnabled());
        ASSERT_TRUE(window->printButton()->isEnabled());
        // A name without an extension gets the filter's.
        saveTo_ = dir_.filePath(QString::fromUtf8(c.name));
        EXPECT_EQ(boxesAfterClicking(window->pdfButton()), QStringList{});
        EXPECT_EQ(offered_, (QStringList{QStringLiteral("ход-решения.pdf"), QStringLiteral("Документ PDF (*.pdf)")}));
        const PdfFacts facts = readPdf(saveTo_ + QStringLiteral(".pdf"));
        expectNumberedPages(facts);
        for (const char *expected : c.present) EXPECT_TRUE(facts.text.contains(QString::fromUtf8(expected))) << expected;
        for (const char *unexpected : c.absent)
            EXPECT_FALSE(facts.text.contains(QString::fromUtf8(unexpected))) << unexpected;
        // Cancelled: nothing written, nothing shown.
        saveTo_.clear();
        const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
        EXPECT_EQ(boxesAfterClicking(window->pdfButton()), QStringList{});
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), before);
    }
}

TEST_F(PrintButtonsTest, AFailedWriteNamesTheFileEscaped) {
    const auto form = freshWindowWith(dominant(3));
    StepsWindow *window = solvedAndChecked(*form);
    ASSERT_NE(window, nullptr);
    const QString name = QStringLiteral("a\nb\u202E.pdf");
    // Into a folder that is not there.
    saveTo_ = dir_.filePath(QStringLiteral("missing/") + name);
    const QStringList saved = boxesAfterClicking(window->pdfButton());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral("Файл «a\\x0Ab\\u202E.pdf» не сохранён: "))) << saved[0].toStdString();
    printTo_ = saveTo_;
    const QStringList printed = boxesAfterClicking(window->printButton());
    EXPECT_EQ(printed, QStringList{QStringLiteral("Документ не напечатан: файл «a\\x0Ab\\u202E.pdf» не удалось записать.")});
}

// A large system's steps run to hundreds of pages: written only when the
// user agrees; beyond what can be laid out in reasonable time, the check alone.
TEST_F(PrintButtonsTest, LargeSystemsAskFirstAndTheLargestPrintTheCheckAlone) {
    {
        const auto form = freshWindowWith(dominant(kLatexLargestN + 1));
        StepsWindow *window = solvedAndChecked(*form);
        ASSERT_NE(window, nullptr);
        saveTo_ = dir_.filePath(QStringLiteral("asked.pdf"));
        const QStringList boxes =
            boxesAfterClicking(window->pdfButton(), QMessageBox::Cancel);
        EXPECT_EQ(boxes, QStringList{QStringLiteral("В системе 41 уравнение: ход решения займёт сотни страниц, и "
                                                    "готовить их придётся долго. Сохранить весь документ всё равно?")});
        EXPECT_FALSE(QFileInfo::exists(saveTo_));
    }
    const QString tooLong = QStringLiteral("В системе 61 уравнение: ход решения занял бы тысячи страниц. Сохраните "
                                           "его в файл кнопкой «Сохранить…» на странице «Шаги».");
    const auto form = freshWindowWith(dominant(kPrintLargestN + 1));
    form->Button3Click();
    form->Button4Click();
    form->solutionSteps()->action()->trigger();
    settle();
    {
        // With no check to print, the steps' button only says why.
        StepsWindow *window = form->solutionSteps()->window();
        ASSERT_NE(window, nullptr);
        saveTo_ = dir_.filePath(QStringLiteral("steps.pdf"));
        EXPECT_EQ(boxesAfterClicking(window->pdfButton()), QStringList{tooLong});
        EXPECT_FALSE(QFileInfo::exists(saveTo_));
    }
    StepsWindow *window = solvedAndChecked(*form);
    ASSERT_NE(window, nullptr);
    const struct {
        QPushButton *button;
        QMessageBox::StandardButton answer;
        QString box;
        bool written;
    } cases[] = {
        {window->pdfButton(), QMessageBox::Cancel, tooLong + QStringLiteral(" Сохранить одну проверку?"), false},
        {window->pdfButton(), QMessageBox::Yes, tooLong + QStringLiteral(" Сохранить одну проверку?"), true},
        {window->printButton(), QMessageBox::Yes, tooLong + QStringLiteral(" Напечатать одну проверку?"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box.toStdString() + (c.written ? " yes" : " no"));
        saveTo_ = printTo_ = dir_.filePath(QStringLiteral("check-alone.pdf"));
        QFile::remove(saveTo_);
        EXPECT_EQ(boxesAfterClicking(c.button, c.answer), QStringList{c.box});
        ASSERT_EQ(QFileInfo::exists(saveTo_), c.written);
        if (!c.written) continue;
        const PdfFacts facts = readPdf(saveTo_);
        expectNumberedPages(facts);
        EXPECT_TRUE(facts.text.contains(QStringLiteral("Проверка")));
        EXPECT_FALSE(facts.text.contains(QStringLiteral("Ход решения")));
    }
}

} // namespace
} // namespace gauss::testing
