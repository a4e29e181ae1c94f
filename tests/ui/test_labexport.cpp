// «Сохранить…», print and PDF in «Ход решения» for a choice of the lab: the
// file and the handout hold the steps of the choice shown, named at the top
// and in its arithmetic's texts, a file in the format its name asks for;
// back at the defaults the program's own.
#include "numbers/numtext.h"
#include "solver/state.h"
#include "tests/ui/support.h"
#include "lab/steprecord.h"
#include "ui/printdocument.h"
#include "ui/stepsexport.h"
#include "ui/stepswindow.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <fstream>
#include <iterator>

namespace gauss::testing {
namespace {

std::string contents(const QString &path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Waits for steps worked out off the GUI thread.
void waitForSteps(const StepsWindow &window) {
    QElapsedTimer waited;
    waited.start();
    while (window.busy() && waited.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    settle();
}

// Chooses item index of box from the keyboard, as a user does.
void chooseItem(const StepsWindow &window, QComboBox *box, int index) {
    box->setFocus();
    while (box->currentIndex() != index) QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    waitForSteps(window);
}

class LabExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDecimalSeparator(',');
        previous_ = setSaveChooser([this](QWidget *, const QString &, const QString &, const QStringList &filters) {
            return SaveChoice{path_, filters.value(0)};
        });
    }
    void TearDown() override {
        setSaveChooser(previous_);
        resetSolverState();
    }
    // Saves the window's steps into name in dir; returns what the file holds.
    std::string save(StepsWindow &window, const QTemporaryDir &dir, const QString &name) {
        path_ = dir.filePath(name);
        auto *button = window.findChild<QPushButton *>(QStringLiteral("saveButton"));
        if (!button || !button->isEnabled()) {
            ADD_FAILURE() << "«Сохранить…» is not there to click";
            return {};
        }
        BoxAnswerer boxes; // a box where none belongs fails the test, not hangs it
        button->click();
        settle();
        EXPECT_EQ(boxes.answered, 0);
        return contents(path_);
    }

private:
    SaveChooser previous_;
    QString path_;
};

TEST_F(LabExportTest, SavesTheChoiceShownInItsArithmetic) {
    const auto form = freshWindowWith(Rows{{"0,003000", "59,14", "59,17"}, {"5,291", "-6,130", "46,78"}});
    form->show();
    form->Button3Click();
    form->Button4Click();
    form->solutionSteps()->action()->trigger();
    settle();
    StepsWindow *window = form->solutionSteps()->window();
    ASSERT_NE(window, nullptr);
    chooseItem(*window, window->arithmeticChoice(), 3); // four decimal digits
    chooseItem(*window, window->pivotChoice(), 2);      // the column's largest
    ASSERT_NE(window->labSteps(), nullptr);
    QTemporaryDir dir;

    const std::string text = save(*window, dir, QStringLiteral("lab.txt"));
    EXPECT_TRUE(text.starts_with("# арифметика: dec:4, выбор ведущего: column, порядок: program\n\n"
                                 "# Исходная матрица, 2 × 3\n0,003000\t59,14\t59,17\n5,291\t-6,130\t46,78\n\n"
                                 "# Строки 1 и 2 переставлены\n5,291\t-6,130\t46,78\n0,003000\t59,14\t59,17\n\n"))
        << text;
    EXPECT_TRUE(text.ends_with("# x1 = 10,00\n\n")) << text;

    const std::string latex = save(*window, dir, QStringLiteral("lab.tex"));
    EXPECT_TRUE(latex.starts_with("\\documentclass")) << latex.substr(0, 200);
    EXPECT_TRUE(latex.ends_with("\\end{document}\n"));
    EXPECT_TRUE(has(latex, "арифметика: dec:4, выбор ведущего: column, порядок: program\\par")) << latex;
    EXPECT_TRUE(has(latex, "$x_{1} = 10{,}00$\n\n$x_{2} = 1{,}000$")) << latex;

    const std::string html = save(*window, dir, QStringLiteral("lab.html"));
    EXPECT_TRUE(has(html, "<p>арифметика: dec:4, выбор ведущего: column, порядок: program</p>")) << html;
    EXPECT_TRUE(has(html, "<tr class=\"changed\"><td>5,291</td><td>−6,130</td><td>46,78</td></tr>")) << html;

    // The handout on paper is the same web page's.
    ASSERT_TRUE(window->printButton()->isEnabled());
    ASSERT_TRUE(window->pdfButton()->isEnabled());
    const std::string paper = handoutHtml(window->handout()).toStdString();
    EXPECT_TRUE(has(paper, "<p>арифметика: dec:4, выбор ведущего: column, порядок: program</p>")) << paper;
    EXPECT_TRUE(has(paper, "x<sub>1</sub> = 10,00<br>\nx<sub>2</sub> = 1,000")) << paper;
    EXPECT_TRUE(handoutPdf(window->handout()).startsWith("%PDF"));

    // Back at the defaults the program's own steps are saved again.
    chooseItem(*window, window->pivotChoice(), 0);
    chooseItem(*window, window->arithmeticChoice(), 0);
    ASSERT_EQ(window->labSteps(), nullptr);
    const std::string own = save(*window, dir, QStringLiteral("own.txt"));
    EXPECT_TRUE(own.starts_with("# Исходная матрица, 2 × 3\n0,003\t59,14\t59,17\n")) << own;
    EXPECT_FALSE(has(handoutHtml(window->handout()).toStdString(), "арифметика:"));
}

} // namespace
} // namespace gauss::testing
