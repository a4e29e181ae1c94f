// «Ход решения»'s switch between the passes: the pivoting pass's steps are
// worked out from the system as typed, with an exchange step of their own,
// while WorkMatrix, Memo1 and the record stay as the buttons left them.
#include "numbers/numtext.h"
#include "solver/state.h"
#include "tests/ui/support.h"
#include "ui/stepswindow.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QTableView>

#include <array>

namespace gauss {
namespace {

using testing::Rows;
using testing::freshWindowWith;
using testing::settle;

// The largest of column 1 is in row 3; of column 2, once reduced, in row 3 again.
const Rows kExchanges = {{"1", "2", "3", "14"}, {"2", "1", "1", "7"}, {"4", "1", "2", "12"}};

QStringList stepTexts(const StepsWindow &window) {
    QStringList texts;
    const QAbstractItemModel *model = window.stepList()->model();
    for (int r = 0; r < model->rowCount(); ++r) texts << model->index(r, 0).data().toString();
    return texts;
}

// Row r of the matrix shown, its cells and whether it is marked as changed.
QStringList shownRow(const StepsWindow &window, int r) {
    const QAbstractItemModel *model = window.matrixView()->model();
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c) texts << model->index(r, c).data().toString();
    const bool changed =
        model->headerData(r, Qt::Vertical, Qt::ToolTipRole).toString() == QStringLiteral("Строка, изменённая шагом");
    texts << (changed ? QStringLiteral("changed") : QString());
    return texts;
}

// Chooses the switch's item as a user does, from the keyboard.
void choose(StepsWindow &window, bool pivoting) {
    QComboBox *passSwitch = window.passSwitch();
    passSwitch->setFocus();
    QTest::keyClick(passSwitch, pivoting ? Qt::Key_Down : Qt::Key_Up);
    settle();
}

class PassSwitchTest : public ::testing::Test {
protected:
    void SetUp() override { setDecimalSeparator('.'); }
    void TearDown() override { resetSolverState(); }
    StepsWindow *open(TForm1 &form) {
        form.solutionSteps()->action()->trigger();
        settle();
        return form.solutionSteps()->window();
    }
};

TEST_F(PassSwitchTest, PivotingStepsFromTheSystemAsTyped) {
    const auto form = freshWindowWith(kExchanges);
    form->show();
    form->Button3Click();
    form->Button4Click();
    const QString memo = form->Memo1->toPlainText();
    const std::uint64_t serial = form->passRecord().serial();
    const auto work = std::make_unique<std::array<double, kMatrixSize * kMatrixSize>>(WorkMatrix.elements());

    StepsWindow *window = open(*form);
    ASSERT_NE(window, nullptr);
    QComboBox *passSwitch = window->passSwitch();
    ASSERT_TRUE(passSwitch->isVisibleTo(window));
    EXPECT_EQ(passSwitch->itemText(0), QStringLiteral("Без перестановки строк"));
    EXPECT_EQ(passSwitch->itemText(1), QStringLiteral("С выбором главного элемента"));
    EXPECT_EQ(stepTexts(*window).value(1), QStringLiteral("Строка 2 := строка 2 − 2 × строка 1"));

    choose(*window, true);
    EXPECT_EQ(passSwitch->currentIndex(), 1);
    EXPECT_EQ(stepTexts(*window), (QStringList{
                                      "Исходная матрица, 3 × 4",
                                      "Строки 1 и 3 переставлены",
                                      "Строки 2 и 3 переставлены",
                                      "Строка 2 := строка 2 − 0.25 × строка 1",
                                      "Строка 3 := строка 3 − 0.5 × строка 1",
                                      "Строка 3 := строка 3 − 0.285714285714286 × строка 2",
                                      "Строка 1 := строка 1 : 4",
                                      "Строка 2 := строка 2 : 1.75",
                                      "Строка 3 := строка 3 : (-0.714285714285714)",
                                      "x3 = 3",
                                      "x2 := x2 − 1.42857142857143 × x3 = 2",
                                      "x2 = 6.28571428571429 − 1.42857142857143 × x3 = 2",
                                      "x1 := x1 − 0.5 × x3 = 1.5",
                                      "x1 := x1 − 0.25 × x2 = 1",
                                      "x1 = 3 − 0.5 × x3 − 0.25 × x2 = 1",
                                  }));
    EXPECT_TRUE(window->notice()->isHidden()) << qPrintable(window->notice()->text());
    // Nothing the buttons made is touched.
    EXPECT_EQ(form->Memo1->toPlainText(), memo);
    EXPECT_EQ(form->passRecord().serial(), serial);
    EXPECT_TRUE(WorkMatrix.elements() == *work);

    // The matrix after each kind of step, in order, as the pass had it; an
    // exchange marks both its rows.
    const struct {
        int step;
        std::vector<QStringList> rows;
    } matrices[] = {
        {1, {{"4", "1", "2", "12", "changed"}, {"2", "1", "1", "7", ""}, {"1", "2", "3", "14", "changed"}}},
        {2, {{"4", "1", "2", "12", ""}, {"1", "2", "3", "14", "changed"}, {"2", "1", "1", "7", "changed"}}},
        {3, {{"4", "1", "2", "12", ""}, {"0", "1.75", "2.5", "11", "changed"}, {"2", "1", "1", "7", ""}}},
        {5,
         {{"4", "1", "2", "12", ""},
          {"0", "1.75", "2.5", "11", ""},
          {"0", "0", "-0.714285714285714", "-2.14285714285714", "changed"}}},
        {14,
         {{"1", "0.25", "0.5", "3", "1", "changed"},
          {"0", "1", "1.42857142857143", "6.28571428571429", "2", ""},
          {"0", "0", "1", "3", "3", ""}}},
    };
    for (const auto &expected : matrices) {
        window->selectStep(expected.step);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(shownRow(*window, r), expected.rows[std::size_t(r)]) << "step " << expected.step << " row " << r;
    }
    // Going back over the list gives the same matrices again.
    window->selectStep(1);
    EXPECT_EQ(shownRow(*window, 0), matrices[0].rows[0]);

    window->copyAllSteps();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("# Строки 2 и 3 переставлены\n")));

    // A changed system gives new steps: row 1 now holds the largest of column 1.
    form->Matr->setCell(0, 0, QStringLiteral("5"));
    settle();
    EXPECT_EQ(stepTexts(*window).mid(1, 2), (QStringList{"Строки 2 и 3 переставлены",
                                                         "Строка 2 := строка 2 − 0.8 × строка 1"}));
    EXPECT_EQ(form->passRecord().serial(), serial);

    // Back to the passes the buttons ran: their steps, for the system they read.
    choose(*window, false);
    EXPECT_EQ(passSwitch->currentIndex(), 0);
    EXPECT_EQ(stepTexts(*window).value(1), QStringLiteral("Строка 2 := строка 2 − 2 × строка 1"));
    EXPECT_TRUE(window->notice()->text().startsWith(QStringLiteral("Исходная матрица изменена")))
        << qPrintable(window->notice()->text());
}

TEST_F(PassSwitchTest, WithoutAnyPassAndWhenSingular) {
    const struct {
        const char *name;
        Rows rows;
        QStringList steps;
        int opensAt; // a failure, else the first step
    } cases[] = {
        // No button pressed: the steps come from the cells alone.
        {"zero pivot",
         {{"0", "1", "1"}, {"1", "1", "2"}},
         {"Исходная матрица, 2 × 3", "Строки 1 и 2 переставлены", "Строка 2 := строка 2 − 0 × строка 1",
          "Строка 1 := строка 1 : 1", "Строка 2 := строка 2 : 1", "x2 = 1", "x1 := x1 − 1 × x2 = 1",
          "x1 = 2 − 1 × x2 = 1"},
         0},
        {"singular",
         {{"1", "2", "3"}, {"2", "4", "6"}},
         {"Исходная матрица, 2 × 3", "Строки 1 и 2 переставлены", "Строка 2 := строка 2 − 0.5 × строка 1",
          "Столбец 2: на диагонали и ниже нет ненулевого элемента — система вырождена."},
         3},
        {"a cell that is no number",
         {{"1", "x", "3"}, {"2", "4", "6"}},
         {"Ошибка в ячейке исходной матрицы: строка 1, столбец 2: 'x' is not a valid floating point value."},
         0},
    };
    for (const auto &c : cases) {
        const auto form = freshWindowWith(c.rows);
        form->show();
        StepsWindow *window = open(*form);
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_TRUE(stepTexts(*window).isEmpty()) << c.name;
        choose(*window, true);
        EXPECT_EQ(stepTexts(*window), c.steps) << c.name;
        EXPECT_EQ(window->currentStep(), c.opensAt) << c.name;
        EXPECT_TRUE(form->Memo1->toPlainText().isEmpty()) << c.name;
        EXPECT_FALSE(form->passRecord().forward().has_value()) << c.name;
        form->close();
        settle();
    }
}

} // namespace
} // namespace gauss
