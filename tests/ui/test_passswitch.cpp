// «Ход решения»'s choices of arithmetic, leading element and order: any
// choice but the defaults is worked out from the system as typed (x87 with
// the column's leading element as the pivoting pass has it), while
// WorkMatrix, Memo1 and the record stay as the buttons left them.
#include "numbers/numtext.h"
#include "solver/state.h"
#include "tests/ui/support.h"
#include "lab/steprecord.h"
#include "ui/checkpage.h"
#include "ui/stepswindow.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QThread>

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

// Chooses item index of box as a user does, from the keyboard.
void chooseItem(const StepsWindow &window, QComboBox *box, int index) {
    box->setFocus();
    while (box->currentIndex() != index) QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    waitForSteps(window);
}

// The column's leading element or none, in the program's arithmetic.
void choose(StepsWindow &window, bool pivoting) { chooseItem(window, window.pivotChoice(), pivoting ? 2 : 0); }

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
    QComboBox *passSwitch = window->pivotChoice();
    ASSERT_TRUE(passSwitch->isVisibleTo(window));
    EXPECT_EQ(passSwitch->itemText(0), QStringLiteral("без перестановок"));
    EXPECT_EQ(passSwitch->itemText(2), QStringLiteral("по столбцу"));
    EXPECT_EQ(stepTexts(*window).value(1), QStringLiteral("Строка 2 := строка 2 − 2 × строка 1"));

    choose(*window, true);
    EXPECT_EQ(passSwitch->currentIndex(), 2);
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

// The lab's choices in the window: chosen from the keyboard, each choice on
// the way to the last one starting a run of its own that is given up.
class LabChoiceTest : public PassSwitchTest {
protected:
    void choose(StepsWindow &window, int arithmetic, int pivot, int order = 0) {
        chooseItem(window, window.arithmeticChoice(), arithmetic);
        chooseItem(window, window.pivotChoice(), pivot);
        chooseItem(window, window.orderChoice(), order);
    }
    static QStringList headers(const StepsWindow &window) {
        const QAbstractItemModel *model = window.matrixView()->model();
        QStringList texts;
        for (int c = 0; c < model->columnCount(); ++c)
            texts << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return texts;
    }
};

// The textbook's exercise in four-digit rounding: without a choice of the
// leading element the small pivot loses x1; with the column's it is found.
TEST_F(LabChoiceTest, TextbookExampleInFourDigits) {
    setDecimalSeparator(',');
    const auto form = freshWindowWith(Rows{{"0,003000", "59,14", "59,17"}, {"5,291", "-6,130", "46,78"}});
    form->show();
    form->Button3Click();
    form->Button4Click();
    const QString memo = form->Memo1->toPlainText();
    const std::uint64_t serial = form->passRecord().serial();
    StepsWindow *window = open(*form);
    ASSERT_NE(window, nullptr);
    const QStringList programSteps = stepTexts(*window);

    const struct {
        int pivot, order;
        QString x2, x1;
    } cases[] = {
        {0, 0, "x2 = 1,001", "x1 = -10,00"},
        {0, 1, "x2 = 1,001", "x1 = -10,00"},
        {2, 0, "x2 = 1,000", "x1 = 10,00"},
        {2, 1, "x2 = 1,000", "x1 = 10,00"},
    };
    for (const auto &c : cases) {
        choose(*window, 3, c.pivot, c.order);
        ASSERT_FALSE(window->busy());
        EXPECT_EQ(window->digitsChoice()->text(), QStringLiteral("4 знака"));
        const QStringList steps = stepTexts(*window);
        ASSERT_GE(steps.size(), 3) << c.pivot << c.order;
        EXPECT_EQ(steps.mid(steps.size() - 3).filter(QStringLiteral(" = ")).first(), c.x2) << c.pivot << c.order;
        EXPECT_EQ(steps.last(), c.x1) << c.pivot << c.order;
        // Every number in four digits, the trailing zeros kept.
        window->selectStep(0);
        EXPECT_EQ(shownRow(*window, 0).mid(0, 3), (QStringList{"0,003000", "59,14", "59,17"}));
        window->selectStep(int(steps.size()) - 1);
        EXPECT_EQ(headers(*window).last(), QStringLiteral("x"));
    }
    // With the column's choice the rows are exchanged first, as a step.
    EXPECT_EQ(stepTexts(*window).value(1), QStringLiteral("Строки 1 и 2 переставлены"));
    window->selectStep(1);
    EXPECT_EQ(shownRow(*window, 0), (QStringList{"5,291", "-6,130", "46,78", "changed"}));

    // Nothing the buttons made is touched, and the defaults give their steps back.
    EXPECT_EQ(form->Memo1->toPlainText(), memo);
    EXPECT_EQ(form->passRecord().serial(), serial);
    choose(*window, 0, 0, 0);
    EXPECT_EQ(stepTexts(*window), programSteps);
    EXPECT_TRUE(window->notice()->isHidden()) << qPrintable(window->notice()->text());
}

// The choice along the row exchanges columns: the step names the unknowns
// now in them, the headers follow them, and every x keeps its own number.
TEST_F(LabChoiceTest, ColumnExchangeKeepsTheUnknownsNumbers) {
    const auto form = freshWindowWith(Rows{{"1", "3", "5"}, {"2", "1", "4"}});
    form->show();
    StepsWindow *window = open(*form);
    ASSERT_NE(window, nullptr);
    choose(*window, 3, 4);
    EXPECT_EQ(stepTexts(*window), (QStringList{
                                      "Исходная матрица, 2 × 3",
                                      "Столбцы 1 и 2 переставлены (теперь в них x2 и x1)",
                                      "Строка 2 := строка 2 − 0.3333 × строка 1",
                                      "Строка 1 := строка 1 : 3.000",
                                      "Строка 2 := строка 2 : 1.667",
                                      "x1 = 1.400",
                                      "x2 := x2 − 0.3333 × x1",
                                      "x2 = 1.200",
                                  }));
    window->selectStep(1);
    EXPECT_EQ(headers(*window), (QStringList{"x2", "x1", "3"}));
    // An exchange of columns changes no row as a row: none is marked.
    EXPECT_EQ(shownRow(*window, 0), (QStringList{"3.000", "1.000", "5.000", ""}));
    EXPECT_EQ(shownRow(*window, 1), (QStringList{"1.000", "2.000", "4.000", ""}));
    window->selectStep(7);
    EXPECT_EQ(headers(*window), (QStringList{"x2", "x1", "3", "x"}));
    EXPECT_EQ(shownRow(*window, 0).value(3), QStringLiteral("1.200"));
    EXPECT_EQ(shownRow(*window, 1).value(3), QStringLiteral("1.400"));

    // Copied, the steps are text with the rows each changed.
    window->copyAllSteps();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
        QStringLiteral("# Исходная матрица, 2 × 3\n1.000\t3.000\t5.000\n2.000\t1.000\t4.000\n\n")))
        << qPrintable(QApplication::clipboard()->text());
}

// A failure is the last step, with its message, and the list opens at it.
TEST_F(LabChoiceTest, FailureIsTheLastStep) {
    const struct {
        Rows rows;
        int arithmetic, pivot;
        QString last;
    } cases[] = {
        {{{"1", "2", "3"}, {"2", "4", "6"}}, 3, 2, "Шаг 2: ведущий элемент равен нулю — система вырождена."},
        {{{"0", "1", "1"}, {"1", "1", "2"}},
         1,
         0,
         "Ошибка при вычитании строки 1 из строки 2 (на диагонали строки 1 нуль): Floating point division by zero."},
        {{{"1", "1/0", "1"}, {"1", "1", "2"}},
         1,
         1,
         "Ошибка в ячейке исходной матрицы: строка 1, столбец 2: '1/0' is not a valid floating point value."},
    };
    for (const auto &c : cases) {
        const auto form = freshWindowWith(c.rows);
        form->show();
        StepsWindow *window = open(*form);
        ASSERT_NE(window, nullptr);
        choose(*window, c.arithmetic, c.pivot);
        const QStringList steps = stepTexts(*window);
        EXPECT_EQ(steps.value(steps.size() - 1), c.last);
        EXPECT_EQ(window->currentStep(), steps.size() - 1) << qPrintable(c.last);
        form->close();
        settle();
    }
}

// The choices stay while the program runs: closed and opened again, the
// window shows the same choices and their steps.
TEST_F(LabChoiceTest, ChoicesKeptOnReopen) {
    const auto form = freshWindowWith(Rows{{"2", "1", "3"}, {"1", "3", "4"}});
    form->show();
    StepsWindow *window = open(*form);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->digitsChoice()->isVisibleTo(window));
    chooseItem(*window, window->arithmeticChoice(), 3);
    QSpinBox *digits = window->digitsChoice();
    EXPECT_TRUE(digits->isVisibleTo(window));
    // The numeral agrees with its noun.
    const struct {
        int value;
        const char *text;
    } counts[] = {{1, "1 знак"}, {2, "2 знака"}, {5, "5 знаков"}, {11, "11 знаков"}, {4, "4 знака"}};
    for (const auto &c : counts) {
        digits->setValue(c.value);
        EXPECT_EQ(digits->text(), QString::fromUtf8(c.text));
    }
    digits->setValue(5);
    waitForSteps(*window);
    chooseItem(*window, window->roundingChoice(), 1);
    chooseItem(*window, window->pivotChoice(), 3);
    chooseItem(*window, window->orderChoice(), 1);
    const LabChoice chosen{LabArithmetic::Decimal, 5, true, LabPivot::Scaled, LabOrder::Textbook};
    EXPECT_EQ(window->choice(), chosen);
    const QStringList steps = stepTexts(*window);
    EXPECT_EQ(steps.value(steps.size() - 1), QStringLiteral("x1 = 1.0000"));

    window->close();
    settle();
    StepsWindow *again = open(*form);
    ASSERT_EQ(again, window);
    EXPECT_EQ(again->choice(), chosen);
    EXPECT_EQ(again->digitsChoice()->text(), QStringLiteral("5 знаков"));
    EXPECT_EQ(form->solutionSteps()->choice(), chosen);
    EXPECT_EQ(stepTexts(*again), steps);

    // A new program starts from the defaults.
    const auto other = freshWindowWith(Rows{{"2", "1", "3"}, {"1", "3", "4"}});
    EXPECT_EQ(other->solutionSteps()->choice(), LabChoice{});
}

// Above 60 unknowns the matrix after a step comes from another thread: the
// one shown is always the last step's chosen, never one given up on the way.
TEST_F(LabChoiceTest, LargeListMatrixIsTheSelectedStepsOwn) {
    constexpr int n = 64;
    Rows rows(n, std::vector<QString>(n + 1));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= n; ++c)
            rows[std::size_t(r)][std::size_t(c)] = QString::number(r == c ? 2 * n : (r * 7 + c * 3) % 11 + 1);
    const auto form = freshWindowWith(rows);
    form->show();
    StepsWindow *window = open(*form);
    ASSERT_NE(window, nullptr);
    choose(*window, 3, 2);
    const LabSteps *steps = window->labSteps();
    ASSERT_NE(steps, nullptr);
    const int count = int(steps->size());
    const auto shownMatrix = [&] {
        const QAbstractItemModel *model = window->matrixView()->model();
        QStringList texts;
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) texts << model->index(r, c).data().toString();
        return texts;
    };
    const auto madeAt = [&](int index) {
        LabMatrix matrix;
        steps->matrixAfter(std::size_t(index), matrix);
        QStringList texts;
        for (int r = 1; r <= matrix.rows(); ++r) {
            for (int c = 1; c <= n + 1; ++c) texts << QString::fromUtf8(matrix.cells(r, c));
            if (matrix.solution) texts << QString::fromStdString(matrix.x[std::size_t(r - 1)]);
        }
        return texts;
    };
    // Steps in quick succession, as a held key gives them.
    for (const int index : {count / 2, count / 3, count - 1}) window->selectStep(index);
    EXPECT_EQ(window->currentStep(), count - 1);
    QElapsedTimer waited;
    waited.start();
    while (window->matrixBusy() && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle();
    EXPECT_EQ(shownMatrix(), madeAt(count - 1));
    window->selectStep(count / 2);
    while (window->matrixBusy() && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle();
    EXPECT_EQ(shownMatrix(), madeAt(count / 2));
}

// «Проверка» checks the run chosen in «Ход решения», and forgets it when the
// choice goes back to the program's own.
TEST_F(LabChoiceTest, ChosenRunIsTheOneTheCheckSetsBeside) {
    setDecimalSeparator(',');
    const auto form = freshWindowWith(Rows{{"0,003000", "59,14", "59,17"}, {"5,291", "-6,130", "46,78"}});
    form->show();
    StepsWindow *window = open(*form);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(form->checkPage(), nullptr);
    EXPECT_FALSE(form->checkPage()->labChoice());
    choose(*window, 3, 2);
    const std::optional<LabChoice> chosen = form->checkPage()->labChoice();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (LabChoice{LabArithmetic::Decimal, 4, false, LabPivot::Column, LabOrder::Program}));
    choose(*window, 0, 0);
    EXPECT_FALSE(form->checkPage()->labChoice());
}

} // namespace
} // namespace gauss
