// The windows that show the system while it changes size: «Ход решения»
// measures each new matrix as its own, whichever handler runs while its
// model is reset, and «Проверка» follows; the program ends cleanly after.
#include "numbers/numtext.h"
#include "solver/stephistory.h"
#include "tests/ui/support.h"
#include "ui/checkpage.h"
#include "ui/stepswindow.h"

#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QMessageBox>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::settle;

// A system of n unknowns whose diagonal outweighs its rows, its cells row
// after row; the last row's numbers are longer, so that the columns differ.
std::vector<std::string> systemCells(int n) {
    std::vector<std::string> cells;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n + 1; ++j) {
            const int v = i == j ? 4 * n : (i * 7 + j * 3) % 9 - 4;
            cells.push_back(std::to_string(i == n ? v * 1000003 : v));
        }
    return cells;
}

QString systemText(int n) {
    const std::vector<std::string> cells = systemCells(n);
    QString text;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        text += QString::fromStdString(cells[k]);
        text += (k + 1) % std::size_t(n + 1) == 0 ? QLatin1Char('\n') : QLatin1Char('\t');
    }
    return text;
}

// Fails unless the matrix is one of n unknowns (n + 1 columns, n + 2 with
// the back pass's solution) and every text in the rows in view fits its
// column whole; when says after what.
void expectMatrixWhole(const StepsWindow &window, int n, const std::string &when) {
    const QTableView *view = window.matrixView();
    const QAbstractItemModel *model = view->model();
    EXPECT_EQ(model->rowCount(), n) << when;
    EXPECT_TRUE(model->columnCount() == n + 1 || model->columnCount() == n + 2)
        << when << ": " << model->columnCount() << " columns";
    const int first = std::max(view->rowAt(0), 0);
    int last = view->rowAt(view->viewport()->height() - 1);
    if (last < 0) last = model->rowCount() - 1;
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
            const QString text = index.data().toString();
            ASSERT_GE(view->horizontalHeader()->sectionSize(c), metrics.horizontalAdvance(text))
                << when << ": row " << r + 1 << ", column " << c + 1 << ", '" << text.toStdString() << "'";
        }
}

// The window open over its own owner, as the program shows it, with the
// steps of one system after another: the matrix view grows and shrinks
// its headers and scroll bars while the model is reset.
TEST(StepsWindowSizes, EachSystemsMatrixIsMeasuredAsItsOwn) {
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    StepsWindow window(&owner);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const int n : {3, 10, 30, 2, 0, 12, 1, 40, 3}) {
        const std::string when = "the steps of " + std::to_string(n);
        std::shared_ptr<const StepHistory> history;
        if (n > 0) history = std::make_shared<const StepHistory>(StepHistory::pivoting(n, systemCells(n)));
        window.setHistory(history, {});
        settle();
        if (n == 0) {
            EXPECT_EQ(window.matrixView()->model()->columnCount(), 0) << when;
            continue;
        }
        expectMatrixWhole(window, n, when + ", the first");
        EXPECT_EQ(window.matrixView()->model()->columnCount(), n + 1) << when;
        // The back pass's steps add the solution column.
        const int count = window.stepList()->model()->rowCount();
        window.selectStep(count - 1);
        settle();
        expectMatrixWhole(window, n, when + ", the last");
        EXPECT_EQ(window.matrixView()->model()->columnCount(), n + 2) << when;
        // A step far down brings other rows into view.
        window.selectStep(count / 2);
        settle();
        expectMatrixWhole(window, n, when + ", the middle");
    }
}

// A larger system set and solved while the forward pass waits at its
// zero-diagonal box: the pass goes on with the new size, so the matrix
// changes its shape partway through one list of steps.
TEST(StepsWindowSizes, TheShapeChangesWithinOneList) {
    testing::FailureRecorder failures;
    auto form =
        testing::freshWindowWith(testing::Rows{{"0", "1", "1", "2"}, {"1", "1", "1", "3"}, {"1", "2", "3", "6"}});
    form->show();
    form->solutionSteps()->open();
    settle();
    const std::vector<std::string> cells = systemCells(12);
    testing::whenMessageBoxShows([&](QMessageBox &) {
        form->Edit1->setText(QStringLiteral("12"));
        form->Button2Click();
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c <= 12; ++c)
                form->Matr->setCell(c, r, QString::fromStdString(cells[std::size_t(r * 13 + c)]));
        form->Button3Click();
    });
    form->Button3Click();
    settle();
    StepsWindow *window = form->solutionSteps()->window();
    ASSERT_NE(window, nullptr);
    const int count = window->stepList()->model()->rowCount();
    ASSERT_GT(count, 12);
    QSet<int> shapes;
    // Down the list and back up, as the arrow keys go.
    for (int k = 0; k < 2 * count; ++k) {
        const int index = k < count ? k : 2 * count - 1 - k;
        window->selectStep(index);
        settle();
        const int rows = window->matrixView()->model()->rowCount();
        shapes.insert(rows);
        expectMatrixWhole(*window, rows, "step " + std::to_string(index + 1));
    }
    EXPECT_EQ(shapes, (QSet<int>{3, 12}));
    form->close();
    settle();
}

// The program's windows open as a user leaves them, through a run of
// changes to the system, each followed by the passes.
class SizeChanges : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override { setDecimalSeparator('.'); }
    void TearDown() override {
        setDecimalSeparator('.');
        resetSolverState();
    }
};

TEST_P(SizeChanges, WindowsFollowEveryChangeAndTheProgramEndsCleanly) {
    const std::string windows = GetParam();
    testing::FailureRecorder failures;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file30 = dir.filePath(QStringLiteral("sys30.txt"));
    {
        QFile out(file30);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(systemText(30).toUtf8());
    }
    std::vector<std::vector<std::string>> three;
    const std::vector<std::string> cells3 = systemCells(3);
    for (int r = 0; r < 3; ++r) three.emplace_back(cells3.begin() + r * 4, cells3.begin() + r * 4 + 4);
    auto form = testing::freshWindowWith(three);
    form->show();
    form->Button3Click();
    form->Button4Click();
    if (windows == "check" || windows == "both") form->showCheck();
    if (windows == "steps" || windows == "both") form->solutionSteps()->open();
    settle();

    const auto passes = [](TForm1 &f) {
        f.Button3Click();
        f.Button4Click();
    };
    const auto setSize = [](TForm1 &f, int n) {
        f.Edit1->setText(QString::number(n));
        f.Button2Click();
    };
    const auto paste = [](TForm1 &f, const QString &text) {
        QGuiApplication::clipboard()->setText(text);
        settle();
        f.Matr->setCurrentCell(0, 0);
        QTest::keyClick(f.Matr, Qt::Key_V, Qt::ControlModifier);
    };
    struct Transition {
        const char *name;
        std::function<void(TForm1 &)> act;
        int n;           // the unknowns after it
        bool passesFail; // the forward pass reports a failure
    };
    const Transition transitions[] = {
        {"grown to 10 by a paste",
         [&](TForm1 &f) {
             paste(f, systemText(10));
             f.Button2Click();
         },
         10, false},
        {"grown to 30 by an open", [&](TForm1 &f) { f.openSystemFile(file30); }, 30, false},
        {"shrunk to 2", [&](TForm1 &f) { setSize(f, 2); }, 2, false},
        {"shrunk to 0", [&](TForm1 &f) { setSize(f, 0); }, 0, false},
        {"a pasted block that fails the pass",
         [&](TForm1 &f) {
             setSize(f, 3);
             paste(f, QStringLiteral("1\t2\t3\t4\n5\tq\t7\t8\n9\t1\t2\t3"));
         },
         3, true},
        {"the paste undone",
         [&](TForm1 &f) {
             f.Matr->setCurrentCell(3, 0);
             QTest::keyClick(f.Matr, Qt::Key_Z, Qt::ControlModifier);
         },
         3, false},
        {"the locale's separator changed",
         [&](TForm1 &f) {
             setDecimalSeparator(',');
             QEvent change(QEvent::LocaleChange);
             QCoreApplication::sendEvent(&f, &change);
         },
         3, false},
        {"grown to 12 under the new separator",
         [&](TForm1 &f) {
             paste(f, systemText(12));
             f.Button2Click();
         },
         12, false},
    };
    for (const Transition &t : transitions) {
        const std::string when = windows + ": " + t.name;
        failures.clear();
        t.act(*form);
        settle();
        passes(*form);
        settle();
        EXPECT_EQ(failures.messages.isEmpty(), !t.passesFail)
            << when << ": " << failures.messages.join('|').toStdString();
        StepsWindow *window = form->solutionSteps()->window();
        if (windows == "none") {
            EXPECT_EQ(window, nullptr) << when;
            continue;
        }
        ASSERT_NE(window, nullptr) << when;
        EXPECT_TRUE(window->isVisible()) << when;
        if (window->pages()->currentIndex() == 0 && t.n > 0 && !t.passesFail) expectMatrixWhole(*window, t.n, when);
        CheckPage *page = form->checkPage();
        if (page && page->isVisible() && t.n > 0 && !t.passesFail) {
            // A quick check of the new system runs by itself.
            if (page->isRunning()) {
                QSignalSpy done(page, &CheckPage::finished);
                EXPECT_TRUE(done.wait(20000)) << when;
            }
            settle();
            EXPECT_FALSE(page->isStale()) << when;
            EXPECT_EQ(page->table()->rowCount(), t.n) << when;
        }
    }
    // The steps page brought to the front after the changes it missed.
    if (StepsWindow *window = form->solutionSteps()->window(); window && window->pages()->currentIndex() != 0) {
        window->pages()->setCurrentIndex(0);
        settle();
        expectMatrixWhole(*window, std::end(transitions)[-1].n, windows + ": the steps page in front at last");
    }
    form->close();
    settle();
    if (StepsWindow *window = form->solutionSteps()->window()) { EXPECT_FALSE(window->isVisible()); }
}

INSTANTIATE_TEST_SUITE_P(OpenWindows, SizeChanges, ::testing::Values("none", "steps", "check", "both"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
} // namespace gauss
