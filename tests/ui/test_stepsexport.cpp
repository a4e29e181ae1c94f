// Saving from the «Ход решения» window: the format follows the name's
// extension whatever filter is chosen, a LaTeX document of a large system is
// written only when the user agrees, and the check page saves its lines.
#include "numbers/numtext.h"
#include "solver/state.h"
#include "tests/ui/support.h"
#include "ui/checkpage.h"
#include "ui/stepsexport.h"
#include "ui/stepswindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <fstream>
#include <iterator>

namespace gauss::testing {
namespace {

std::string contents(const QString &path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A diagonal system of n unknowns: 2 on the diagonal, 4 on the right.
Rows diagonal(int n) {
    Rows rows(std::size_t(n), std::vector<QString>(std::size_t(n + 1), QStringLiteral("0")));
    for (int r = 0; r < n; ++r) {
        rows[std::size_t(r)][std::size_t(r)] = QStringLiteral("2");
        rows[std::size_t(r)][std::size_t(n)] = QStringLiteral("4");
    }
    return rows;
}

class StepsExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDecimalSeparator('.');
        previous_ = setSaveChooser([this](QWidget *, const QString &, const QString &, const QStringList &filters) {
            ++asked_;
            for (const QString &offered : filters)
                if (offered.startsWith(filter_)) return SaveChoice{path_, offered};
            ADD_FAILURE() << "no filter " << filter_.toStdString() << " in " << filters.join(";;").toStdString();
            return SaveChoice{};
        });
    }
    void TearDown() override {
        setSaveChooser(previous_);
        resetSolverState();
    }
    // What the user picks when next asked for a file: the filter that starts
    // with filter, and path; an empty path cancels.
    void answer(const QString &filter, const QString &path) {
        filter_ = filter;
        path_ = path;
    }
    // Clicks button with the file's choice cancelled: asked, it writes nothing
    // (not even into the current folder, where a bare extension would go) and
    // shows no box.
    void clickCancelled(QAbstractButton *button, const QString &filter) {
        QTemporaryDir here;
        const QString before = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(here.path()));
        answer(filter, QString());
        const int asked = asked_;
        BoxAnswerer boxes; // a box where none belongs fails the test, not hangs it
        button->click();
        settle();
        QDir::setCurrent(before);
        EXPECT_EQ(asked_, asked + 1);
        EXPECT_EQ(QDir(here.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString(), "");
        EXPECT_EQ(boxes.answered, 0);
    }
    StepsWindow *solvedAndOpen(TForm1 &form) {
        form.Button3Click();
        form.Button4Click();
        form.solutionSteps()->action()->trigger();
        settle();
        return form.solutionSteps()->window();
    }
    QPushButton *saveButton(StepsWindow *window) {
        return window->findChild<QPushButton *>(QStringLiteral("saveButton"));
    }

private:
    SaveChooser previous_;
    QString filter_, path_;
    int asked_ = 0;
};

TEST_F(StepsExportTest, FormatFollowsTheNameNotTheFilter) {
    const auto form = freshWindowWith(Rows{{"2", "1", "-1", "8"}, {"-3", "-1", "2", "-11"}, {"-2", "1", "2", "-3"}});
    StepsWindow *window = solvedAndOpen(*form);
    ASSERT_NE(saveButton(window), nullptr);
    QTemporaryDir dir;
    const struct {
        const char *filter;
        const char *name;
        const char *written; // the file's name once saved
        std::string start;
    } cases[] = {
        {"Веб-страница", "a.tex", "a.tex", "\\documentclass"},
        {"Документ LaTeX", "b.htm", "b.htm", "<!DOCTYPE html>"},
        {"Документ LaTeX", "c.HTML", "c.HTML", "<!DOCTYPE html>"},
        {"Веб-страница", "d.txt", "d.txt", "# Исходная матрица, 3 × 4\n2\t1\t-1\t8\n"},
        {"Текст", "e.md", "e.md", "# Исходная матрица, 3 × 4\n"},
        // Without an extension the filter gives one.
        {"Документ LaTeX", "f", "f.tex", "\\documentclass"},
        {"Текст", "g", "g.txt", "# Исходная матрица"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answer(QString::fromUtf8(c.filter), dir.filePath(QString::fromUtf8(c.name)));
        saveButton(window)->click();
        settle();
        const std::string saved = contents(dir.filePath(QString::fromUtf8(c.written)));
        EXPECT_TRUE(saved.starts_with(c.start)) << saved.substr(0, 200);
    }
    // The documents carry the system and the answer.
    EXPECT_NE(contents(dir.filePath("a.tex")).find("\\section*{Ответ}}{}\n$x_{3} = -1$"), std::string::npos);
    EXPECT_NE(
        contents(dir.filePath("b.htm")).find("<p class=\"system\">2x<sub>1</sub> + x<sub>2</sub> − x<sub>3</sub> = 8"),
        std::string::npos);
    clickCancelled(saveButton(window), QStringLiteral("Документ LaTeX"));
}

// Above 40 unknowns LaTeX runs to hundreds of pages: the user is asked first.
TEST_F(StepsExportTest, LargeLatexOnlyWhenAgreed) {
    const auto form = freshWindowWith(diagonal(41));
    StepsWindow *window = solvedAndOpen(*form);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.tex"));
    for (const QMessageBox::StandardButton reply : {QMessageBox::Cancel, QMessageBox::Save}) {
        bool asked = false;
        answer(QStringLiteral("Документ LaTeX"), path);
        whenMessageBoxShows([&](QMessageBox &box) {
            asked = true;
            EXPECT_TRUE(box.text().contains(QStringLiteral("В системе 41 уравнение: "))) << qPrintable(box.text());
            ASSERT_NE(box.button(QMessageBox::Save), nullptr);
            ASSERT_NE(box.button(QMessageBox::Cancel), nullptr);
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Cancel));
            box.button(reply)->click();
        });
        saveButton(window)->click();
        settle();
        EXPECT_TRUE(asked);
        EXPECT_EQ(QFileInfo::exists(path), reply == QMessageBox::Save);
    }
    EXPECT_TRUE(contents(path).ends_with("\\end{document}\n"));
    // A web page of it is written without a question.
    answer(QStringLiteral("Веб-страница"), dir.filePath(QStringLiteral("big.html")));
    saveButton(window)->click();
    settle();
    EXPECT_TRUE(contents(dir.filePath(QStringLiteral("big.html"))).ends_with("</html>\n"));
    EXPECT_EQ(visibleMessageBox(), nullptr);
    // Cancelled, it is not asked either.
    clickCancelled(saveButton(window), QStringLiteral("Документ LaTeX"));
}

// The check page's lines, read from what it shows, saved in the format of the name.
// A save that fails names the file as the window names files, markup and all
// shown as it is.
TEST_F(StepsExportTest, FailedSaveNamesTheFileWrittenOutAsPlainText) {
    const auto form = freshWindowWith(Rows{{"2", "4"}});
    StepsWindow *window = solvedAndOpen(*form);
    QTemporaryDir dir;
    answer(QStringLiteral("Веб-страница"), dir.filePath(QStringLiteral("gone/<b>x<i>\n\u202E.html")));
    QString text;
    bool plain = false;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (QMessageBox *box = visibleMessageBox()) {
            text = box->text();
            plain = box->textFormat() == Qt::PlainText || !Qt::mightBeRichText(box->text());
            box->button(QMessageBox::Ok)->click();
        }
    });
    answerer.start(5);
    saveButton(window)->click();
    settle();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Файл «<b>x<i>\\x0A\\u202E.html» не сохранён: "))) << qPrintable(text);
    EXPECT_TRUE(plain);
}

TEST_F(StepsExportTest, CheckPageSavesItsLines) {
    const auto form =
        freshWindowWith(Rows{{"-2", "-3", "-6", "16"}, {"8", "-6", "-4", "28"}, {"-2", "-1", "-5", "10"}});
    form->Button3Click();
    form->Button4Click();
    form->showCheck();
    CheckPage &page = *form->checkPage();
    if (page.isRunning()) {
        QSignalSpy done(&page, &CheckPage::finished);
        ASSERT_TRUE(done.wait(20000));
    }
    settle();
    const QString lines = page.reportText();
    EXPECT_TRUE(lines.startsWith(QStringLiteral("x1: верны 14 из 15 значащих цифр\n"))) << qPrintable(lines);
    EXPECT_TRUE(lines.contains(
        QStringLiteral("\nx1\tВыведено: 0.999999999999999\tТочно: 1\tВерных цифр: 14 из 15\tПогрешность: 1E-15\n")))
        << qPrintable(lines);
    EXPECT_TRUE(lines.contains(page.residualLabel()->text() + QLatin1Char('\n')));
    // A line the page gains is saved with the rest.
    auto *added = new QLabel(QStringLiteral("Число обусловленности: 12"), &page);
    page.layout()->addWidget(added);
    added->show();
    EXPECT_TRUE(page.reportText().endsWith(QStringLiteral("\nЧисло обусловленности: 12\n")));
    const QString withAdded = page.reportText();

    ASSERT_TRUE(page.saveButton()->isEnabled());
    QTemporaryDir dir;
    const struct {
        const char *name;
        std::string start, line;
    } cases[] = {
        {"check.txt", withAdded.toStdString(), "Число обусловленности: 12\n"},
        {"check.tex", "\\documentclass", "\\words{{\\raggedright x1: верны 14 из 15 значащих цифр\\par}}{}\n"},
        {"check.html", "<!DOCTYPE html>", "<h2>Проверка</h2>\n<p>x1: верны 14 из 15 значащих цифр</p>\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answer(QStringLiteral("Веб-страница"), dir.filePath(QString::fromUtf8(c.name)));
        page.saveButton()->click();
        settle();
        const std::string saved = contents(dir.filePath(QString::fromUtf8(c.name)));
        EXPECT_TRUE(saved.starts_with(c.start)) << "[" << saved << "] " << QDir(dir.path()).entryList(QDir::Files).join(",").toStdString();
        EXPECT_NE(saved.find(c.line), std::string::npos) << saved;
    }
    clickCancelled(page.saveButton(), QStringLiteral("Текст"));
}

// The window's document is one handout: the system as typed, the steps and,
// once the check has run on them, the check's table and lines; a check the
// system has changed since stays out, as it does before there is one.
TEST_F(StepsExportTest, WindowDocumentHoldsStepsAndCheck) {
    const auto form =
        freshWindowWith(Rows{{"2.000", "1", "-1", "8"}, {"-3", "-1", "2", "-11"}, {"-2", "1", "+2", "-3.0"}});
    StepsWindow *window = solvedAndOpen(*form);
    ASSERT_NE(window, nullptr);
    QTemporaryDir dir;
    const QString before = dir.filePath(QStringLiteral("before.html"));
    answer(QStringLiteral("Веб-страница"), before);
    saveButton(window)->click();
    settle();
    EXPECT_NE(contents(before).find("<h2>Ответ</h2>"), std::string::npos);
    EXPECT_EQ(contents(before).find("Проверка"), std::string::npos) << "no check has run";
    EXPECT_NE(contents(before).find("2.000x<sub>1</sub> + x<sub>2</sub> − x<sub>3</sub> = 8<br>"), std::string::npos)
        << contents(before);

    form->showCheck();
    CheckPage &page = *form->checkPage();
    if (page.isRunning()) {
        QSignalSpy done(&page, &CheckPage::finished);
        ASSERT_TRUE(done.wait(20000));
    }
    settle();
    const struct {
        const char *name;
        std::vector<std::string> parts; // in this order
    } cases[] = {
        {"handout.html",
         {"2.000x<sub>1</sub> + x<sub>2</sub> − x<sub>3</sub> = 8<br>", "= −3.0</p>", "<h2>Ход решения</h2>",
          "<h2>Ответ</h2>", "<h2>Проверка</h2>\n<table class=\"check\">",
          "<tr><td>x<sub>3</sub></td><td>−1</td><td>−1</td><td>15</td></tr>\n</table>\n",
          "<p>Все 15 значащих цифр верны</p>", "</html>\n"}},
        {"handout.tex",
         {"2.000x_{1} & {}+{} & x_{2} & {}-{} & x_{3} & = & 8", "\\section*{Ход решения}", "\\section*{Ответ}",
          "\\section*{Проверка}", "\\begin{longtable}", "$x_{3}$ & $-1$ & $-1$ & $15$ \\\\\n",
          "\\end{longtable}", "Все 15 значащих цифр верны", "\\end{document}\n"}},
        {"handout.txt",
         {"# Исходная матрица, 3 × 4\n", "# Проверка\nНеизвестная\tНапечатано\tТочное значение\tВерных цифр из 15\n",
          "x3\t-1\t-1\t15\n", "Все 15 значащих цифр верны\n"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        answer(QStringLiteral("Веб-страница"), path);
        saveButton(window)->click();
        settle();
        const std::string saved = contents(path);
        std::size_t from = 0;
        for (const std::string &part : c.parts) {
            const std::size_t at = saved.find(part, from);
            ASSERT_NE(at, std::string::npos) << part << "\n" << saved;
            from = at + part.size();
        }
        // The page's table is the document's: its lines are not there twice.
        EXPECT_EQ(saved.find("Выведено:"), std::string::npos) << saved;
    }
    // The handout compiles and reads back.
    {
        const std::string build = dir.path().toStdString();
        const std::string command = "cd '" + build +
                                    "' && pdflatex -interaction=nonstopmode -halt-on-error handout.tex > out.txt 2>&1"
                                    " && pdftotext -enc UTF-8 handout.pdf handout.pdftext";
        ASSERT_EQ(std::system(command.c_str()), 0) << contents(dir.filePath(QStringLiteral("out.txt")));
        const std::string text = contents(dir.filePath(QStringLiteral("handout.pdftext")));
        for (const char *words : {"Система", "Ход решения", "Проверка", "Точное значение", "2.000"})
            EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    }

    // Changed since: the steps are of another system than the window's, and
    // the check in view is redone on the new one; neither goes with them.
    form->Matr->setCell(2, 0, QStringLiteral("7"));
    settle();
    if (page.isRunning()) {
        QSignalSpy done(&page, &CheckPage::finished);
        ASSERT_TRUE(done.wait(20000));
    }
    settle();
    EXPECT_FALSE(window->notice()->text().isEmpty());
    const QString after = dir.filePath(QStringLiteral("after.html"));
    answer(QStringLiteral("Веб-страница"), after);
    saveButton(window)->click();
    settle();
    EXPECT_NE(contents(after).find("<h2>Ответ</h2>"), std::string::npos);
    EXPECT_EQ(contents(after).find("Проверка"), std::string::npos);
    // Nor the cells now in the grid: the system is the one the steps read.
    EXPECT_NE(contents(after).find("2x<sub>1</sub> + x<sub>2</sub> − x<sub>3</sub> = 8<br>"), std::string::npos)
        << contents(after);
}

// A cell the check cannot read, quoted in its verdict: the saved documents
// show its format characters by their codes, a long one cut with its length.
TEST_F(StepsExportTest, CheckPageSavesAQuotedCellEscapedForItsDocument) {
    const QString bidi = QStringLiteral("\u202E\u200B") + QString(70, QLatin1Char('7'));
    const auto form = freshWindowWith(Rows{{"1", bidi, "3"}, {"1", "2", "5"}});
    form->showCheck();
    CheckPage &page = *form->checkPage();
    if (page.isRunning()) {
        QSignalSpy done(&page, &CheckPage::finished);
        ASSERT_TRUE(done.wait(20000));
    }
    settle();
    const QString lines = page.reportText();
    ASSERT_TRUE(lines.contains(bidi)) << qPrintable(lines);
    QTemporaryDir dir;
    const std::string head = "'\\u202E\\u200B" + std::string(46, '7') + "…' (72 символа)";
    const struct {
        const char *name;
        std::string shown;
    } cases[] = {
        {"check.html", "'<code>\\u202E</code><code>\\u200B</code>" + std::string(46, '7') + "…' (72 символа) is not"},
        {"check.tex", "\\textsl{\\textbackslash{}u202E}\\textsl{\\textbackslash{}u200B}"},
        {"check.tex", "% Проверка не выполнена: " + head + " is not a valid floating point value.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        EXPECT_EQ(saveLinesFile(QStringLiteral("Проверка"), lines, path).toStdString(), "");
        const std::string saved = contents(path);
        EXPECT_NE(saved.find(c.shown), std::string::npos) << saved;
        EXPECT_EQ(saved.find("\xE2\x80\xAE"), std::string::npos) << saved;
    }
}

} // namespace
} // namespace gauss::testing
