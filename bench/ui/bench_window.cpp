// The forward pass and a paste through the real window, on Qt's offscreen
// platform unless another is asked for: what the user waits for at the
// largest size. Goal: a paste of the largest block takes at most as long as
// a forward pass over it.
#include "app/errorbox.h"
#include "app/startup.h"
#include "bench/support/benchwindow.h"
#include "bench/support/numbertexts.h"
#include "numbers/concat.h"
#include "solver/commands.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"
#include "solver/state.h"
#include "tests/support/hostilesystems.h"
#include "ui/checkpage.h"
#include "ui/failure.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"
#include "ui/solutionsteps.h"
#include "ui/stepswindow.h"
#include "ui/stringgrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QString>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace gauss {
namespace {

// Returns the process's peak resident memory in MiB.
double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void fillMatr(TForm1 &form, int n) {
    const auto rows = bench::systemTexts(n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= n; ++c) form.Matr->setCell(c, r, QString::fromStdString(rows[r][c]));
}

// Shows form with the size set to n and Matr filled, as every window
// benchmark of a pass starts.
void showSized(TForm1 &form, int n) {
    setFloatingPointMode();
    setDecimalSeparator('.');
    form.show();
    form.Edit1->setText(QString::number(n));
    form.Button2Click();
    fillMatr(form, n);
}

void BM_WindowForwardPass(benchmark::State &state) {
    const int n = int(state.range(0));
    TForm1 form;
    showSized(form, n);
    QApplication::processEvents();
    for (auto _ : state) {
        form.Button3Click();
        QApplication::processEvents(); // the repaint the user sees is part of the wait
    }
    state.counters["cells"] = double(n) * (n + 1);
}
BENCHMARK(BM_WindowForwardPass)->Arg(254)->Unit(benchmark::kMillisecond);

// Runs «Проверка…» to its verdict, then the loop for settleMs more, and
// returns the largest gap of a 5 ms timer meanwhile, in ms: how long the main
// window's loop ever waited.
double checkWithLoopWatched(TForm1 &form, int settleMs) {
    double largestGap = 0;
    QEventLoop loop;
    QTimer tick;
    QElapsedTimer sinceTick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        largestGap = std::max(largestGap, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    sinceTick.start();
    tick.start(5);
    form.showCheck();
    QObject::connect(form.checkPage(), &CheckPage::finished, &loop, &QEventLoop::quit);
    if (form.checkPage()->isRunning()) loop.exec();
    if (settleMs > 0) {
        QTimer::singleShot(settleMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    tick.stop();
    return largestGap;
}

// «Проверка…» at the largest size: the time from the menu item to the
// verdict, and how long the main window's loop ever waited meanwhile (a 5 ms
// timer's largest gap; goal: under 50 ms).
void BM_WindowCheck(benchmark::State &state) {
    const int n = int(state.range(0));
    TForm1 form;
    showSized(form, n);
    form.Button3Click();
    form.Button4Click();
    QApplication::processEvents();
    double largestGap = 0;
    for (auto _ : state) {
        largestGap = std::max(largestGap, checkWithLoopWatched(form, 0));
    }
    state.counters["largest_gap_ms"] = largestGap;
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_WindowCheck)->Arg(254)->Unit(benchmark::kMillisecond);

// Returns the process's resident memory now in MiB.
double residentMemoryMiB() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The largest singular checks the window admits: 169 random rows of 15- or
// 30-digit integers and 85 rows that are sums of two of them (n = 254, rank
// 169; estimates 4.5·10^9 and 1.1·10^10 of the 1.2·10^10 admitted), general
// solutions of 7.5·10^7 and 1.5·10^8 characters. The main window's loop must keep
// answering (a 5 ms timer's largest gap; goal: under 50 ms) while the check
// runs and while its page is built, and the memory the check took must go
// back once it is over (resident memory after the check, against before).
void BM_WindowCheckSingular(benchmark::State &state) {
    setFloatingPointMode();
    setDecimalSeparator('.');
    TForm1 form;
    form.show();
    form.Edit1->setText(QStringLiteral("254"));
    form.Button2Click();
    const auto rows = testing::dependentRows({254, 169, int(state.range(0)), true, 1});
    for (int r = 0; r < 254; ++r)
        for (int c = 0; c <= 254; ++c)
            form.Matr->setCell(c, r, QString::fromStdString(rows[std::size_t(r)][std::size_t(c)]));
    QApplication::processEvents();
    const double before = residentMemoryMiB();
    double largestGap = 0, after = 0;
    for (auto _ : state) {
        // The page laid out and painted is part of what the loop must get through.
        largestGap = std::max(largestGap, checkWithLoopWatched(form, 100));
        if (!form.checkPage()->verdictText().startsWith(QStringLiteral("Система вырождена")))
            state.SkipWithError("not the singular check meant");
        after = residentMemoryMiB();
    }
    state.counters["largest_gap_ms"] = largestGap;
    state.counters["peak_MiB"] = peakMemoryMiB();
    state.counters["resident_before_MiB"] = before;
    state.counters["resident_after_MiB"] = after;
}
BENCHMARK(BM_WindowCheckSingular)->ArgName("digits")->Arg(15)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

// «Ход решения» after a forward pass: opening it (the replay of the pass's
// steps included) and moving to a step. Goal: each at most one
// BM_WindowForwardPass of the same n.
void BM_StepsWindowOpen(benchmark::State &state) {
    const int n = int(state.range(0));
    TForm1 form;
    showSized(form, n);
    form.Button3Click();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        if (StepsWindow *window = form.solutionSteps()->window()) window->close();
        form.Button3Click(); // a new pass: the window has to replay it
        QApplication::processEvents();
        state.ResumeTiming();
        form.solutionSteps()->open();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StepsWindowOpen)->Arg(254)->Unit(benchmark::kMillisecond);

// «Справка» opened for the first time: the guide read from the program's
// resources, laid out and shown, and a search over all of it. Goal: the
// window up within 0.3 s.
void BM_HelpOpen(benchmark::State &state) {
    TForm1 form;
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        auto help = std::make_unique<HelpWindow>(&form);
        help->placeNear(&form);
        help->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(help->browser()->document()->characterCount());
        state.PauseTiming();
        help.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HelpOpen)->Unit(benchmark::kMillisecond);

void BM_HelpFind(benchmark::State &state) {
    TForm1 form;
    HelpWindow help(&form);
    help.show();
    help.openFindBar();
    help.findField()->setText(QStringLiteral("gauss-solve"));
    QApplication::processEvents();
    for (auto _ : state) benchmark::DoNotOptimize(help.findNext());
}
BENCHMARK(BM_HelpFind)->Unit(benchmark::kMicrosecond);

// Moving to steps spread over the list: the first elimination of a row far
// down (replayed), the last one, a normalisation; then the next step, as
// a held Down key does.
void BM_StepsWindowMove(benchmark::State &state) {
    const int n = int(state.range(0));
    TForm1 form;
    showSized(form, n);
    form.Button3Click();
    form.solutionSteps()->open();
    QApplication::processEvents();
    StepsWindow *window = form.solutionSteps()->window();
    const int count = window->stepList()->model()->rowCount();
    const int targets[] = {count / 2, count - n - 1, count - 1, 1};
    std::size_t next = 0;
    for (auto _ : state) {
        window->selectStep(targets[next++ % std::size(targets)]);
        QApplication::processEvents();
    }
    state.counters["steps"] = count;
}
BENCHMARK(BM_StepsWindowMove)->Arg(254)->Unit(benchmark::kMillisecond);

// «Ход решения» switched from the program's steps to four digits with the
// column's leading element: from the choice to the new list with its first
// matrix shown, worked out off the GUI thread. Goal: within 0.5 s, and the
// window's loop never waiting more than 50 ms meanwhile ("stall_ms": the
// largest gap of a 5 ms timer over all the switches).
void BM_StepsSwitch(benchmark::State &state) {
    const int n = int(state.range(0));
    TForm1 form;
    showSized(form, n);
    form.Button3Click();
    form.solutionSteps()->open();
    QApplication::processEvents();
    StepsWindow *window = form.solutionSteps()->window();
    LabChoice four;
    four.arithmetic = LabArithmetic::Decimal;
    four.digits = 4;
    four.pivot = LabPivot::Column;
    double largestGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        emit window->choiceMade(LabChoice{});
        QApplication::processEvents();
        state.ResumeTiming();
        QEventLoop loop;
        QTimer tick;
        QElapsedTimer sinceTick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            largestGap = std::max(largestGap, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        QObject::connect(form.solutionSteps(), &SolutionSteps::labStepsShown, &loop, &QEventLoop::quit);
        sinceTick.start();
        tick.start(5);
        emit window->choiceMade(four);
        if (window->busy()) loop.exec();
        QApplication::processEvents();
        largestGap = std::max(largestGap, double(sinceTick.nsecsElapsed()) / 1e6);
        tick.stop();
    }
    state.counters["stall_ms"] = largestGap;
    state.counters["steps"] = window->stepList()->model()->rowCount();
}
BENCHMARK(BM_StepsSwitch)->Arg(254)->Unit(benchmark::kMillisecond)->UseRealTime();

// Moving to steps of the four-digit list: the matrix after each is made
// again from the cells, off the GUI thread; timed to the matrix shown. An
// elimination near the end, the middle of the list, the end, the start.
// "stall_ms": the longest the window's loop waited meanwhile.
void BM_LabStepsMove(benchmark::State &state) {
    const int n = int(state.range(0));
    TForm1 form;
    showSized(form, n);
    form.solutionSteps()->open();
    QApplication::processEvents();
    StepsWindow *window = form.solutionSteps()->window();
    LabChoice four;
    four.arithmetic = LabArithmetic::Decimal;
    four.digits = 4;
    four.pivot = LabPivot::Column;
    emit window->choiceMade(four);
    while (window->busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    const int count = window->stepList()->model()->rowCount();
    const int targets[] = {count - 2 * n - 1, count / 2, count - 1, 1};
    std::size_t next = 0;
    double largestGap = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer tick;
        QElapsedTimer sinceTick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            largestGap = std::max(largestGap, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        QObject::connect(window, &StepsWindow::matrixShown, &loop, &QEventLoop::quit);
        sinceTick.start();
        tick.start(5);
        window->selectStep(targets[next++ % std::size(targets)]);
        if (window->matrixBusy()) loop.exec();
        QApplication::processEvents();
        largestGap = std::max(largestGap, double(sinceTick.nsecsElapsed()) / 1e6);
        tick.stop();
    }
    state.counters["steps"] = count;
    state.counters["stall_ms"] = largestGap;
}
BENCHMARK(BM_LabStepsMove)->Arg(254)->Unit(benchmark::kMillisecond)->UseRealTime();

// A block of n rows of n + 1 texts from the number-text corpus, as a spreadsheet copies it
// (or, with another separator, as it saves CSV).
QString pasteBlock(int n, char separator = '\t') {
    const std::vector<std::string> &texts = bench::numberTexts();
    std::string block;
    std::size_t next = 0;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c <= n; ++c) {
            block += texts[next++ % texts.size()];
            block += c < n ? separator : '\n';
        }
    }
    return QString::fromStdString(block);
}

// Pastes block again and again; with sizedTo, into grids of that size, which
// then repaint the whole view as after an open's size command.
void benchPaste(benchmark::State &state, const QString &block, int sizedTo = 0) {
    TForm1 form;
    form.show();
    if (sizedTo > 0) {
        form.Edit1->setText(QString::number(sizedTo));
        form.Button2Click();
    }
    QApplication::processEvents();
    for (auto _ : state) {
        form.Matr->pasteText(block);
        QApplication::processEvents(); // the repaint the user sees is part of the wait
        state.PauseTiming();
        form.Matr->undoPaste(); // Matr empty again
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["cells"] = double(state.range(0)) * (state.range(0) + 1);
}

void BM_WindowPaste(benchmark::State &state) { benchPaste(state, pasteBlock(int(state.range(0)))); }
BENCHMARK(BM_WindowPaste)->Arg(254)->Unit(benchmark::kMillisecond);

// The same block of dot decimals pasted where the separator is ',': every
// number goes in with the comma, and the note shows.
void BM_WindowPasteOtherMark(benchmark::State &state) {
    setDecimalSeparator(',');
    benchPaste(state, pasteBlock(int(state.range(0))));
    setDecimalSeparator('.');
}
BENCHMARK(BM_WindowPasteOtherMark)->Arg(254)->Unit(benchmark::kMillisecond);

// n rows of n + 1 numbers of 15 significant digits ("-412.803956217734"),
// the largest system as a program that writes doubles saves it.
std::vector<std::vector<std::string>> longNumbers(int n) {
    bench::CorpusGenerator g;
    std::vector<std::vector<std::string>> rows(std::size_t(n), std::vector<std::string>(std::size_t(n) + 1));
    for (auto &row : rows) {
        for (std::string &text : row) {
            const std::string digits = bench::corpusDigits(g, 15, true);
            const std::size_t point = std::size_t(1 + g.below(14));
            text = concat({g.below(4) == 0 ? "-" : "", digits.substr(0, point), ".", digits.substr(point)});
        }
    }
    return rows;
}

// The block of longNumbers(n) with separator between cells; quoted: each
// cell in quotes with a decimal comma, as a spreadsheet in a Russian locale
// saves CSV.
std::string longNumberBlock(int n, char separator, bool quoted = false) {
    std::string block;
    for (const auto &row : longNumbers(n)) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) block += separator;
            if (!quoted) {
                block += row[c];
                continue;
            }
            std::string text = row[c];
            std::replace(text.begin(), text.end(), '.', ',');
            block += '"' + text + '"';
        }
        block += '\n';
    }
    return block;
}

// The same numbers pasted, tab-separated: what BM_WindowOpen compares with.
// range(1) 1 pastes into grids already of the system's size, so that the
// whole view repaints as after an open.
void BM_WindowPasteLongNumbers(benchmark::State &state) {
    const int n = int(state.range(0));
    benchPaste(state, QString::fromStdString(longNumberBlock(n, '\t')), state.range(1) ? n : 0);
}
BENCHMARK(BM_WindowPasteLongNumbers)->Args({254, 0})->Args({254, 1})->Unit(benchmark::kMillisecond);

// How the file of BM_WindowOpen is written.
enum OpenedFile { TabFile, SemicolonFile, CommaFile, QuotedFile, Utf16File };

QByteArray openedFileBytes(int n, OpenedFile kind) {
    switch (kind) {
    case TabFile: return QByteArray::fromStdString(longNumberBlock(n, '\t'));
    case SemicolonFile: return QByteArray::fromStdString(longNumberBlock(n, ';'));
    case CommaFile: return QByteArray::fromStdString(longNumberBlock(n, ','));
    case QuotedFile: return QByteArray::fromStdString(longNumberBlock(n, ',', true));
    case Utf16File: // as a spreadsheet saves «Unicode text»: UTF-16 LE with its mark, tabs
        return QStringEncoder(QStringConverter::Utf16LE,
                              QStringConverter::Flag::WriteBom)(QString::fromStdString(longNumberBlock(n, '\t')));
    }
    return {};
}

// The block of n rows of longNumbers from a file: «Открыть…» from the file's
// bytes to the repainted grid, the size command included. range(1) is how
// the file is written (OpenedFile). Goal: each at most 1.5 times
// BM_WindowPaste/254.
void BM_WindowOpen(benchmark::State &state) {
    const int n = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("system.txt"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(openedFileBytes(n, OpenedFile(state.range(1)))) < 0) {
        state.SkipWithError("the file was not written");
        return;
    }
    file.close();
    setDecimalSeparator('.');
    TForm1 form;
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        form.openSystemFile(path);
        QApplication::processEvents();
        state.PauseTiming();
        if (form.Matr->cell(n, n - 1).isEmpty()) state.SkipWithError("the file did not open");
        form.Matr->undoPaste();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["cells"] = double(n) * (n + 1);
}
BENCHMARK(BM_WindowOpen)
    ->ArgsProduct({{254}, {TabFile, SemicolonFile, CommaFile, QuotedFile, Utf16File}})
    ->Unit(benchmark::kMillisecond);

// A block of n rows of n + 1 cells of range(1) digits each, as a spreadsheet
// copies long numbers: the paste from the clipboard's text to the repainted
// grid. range(2) 1 takes away the bound on the whole text, to measure what it
// keeps out (run one case per process for its peak memory).
void BM_WindowPasteLong(benchmark::State &state) {
    const int n = int(state.range(0));
    const auto digits = qsizetype(state.range(1));
    QString block;
    block.reserve(qsizetype(n) * (n + 1) * (digits + 1));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= n; ++c) {
            block += QString(digits, QLatin1Char('1' + (r + c) % 9));
            block += QLatin1Char(c < n ? '\t' : '\n');
        }
    TForm1 form;
    form.show();
    if (state.range(2)) {
        PasteLimits limits = form.Matr->pasteLimits();
        limits.longestText = std::numeric_limits<std::int64_t>::max();
        form.Matr->setPasteLimits(limits);
    }
    QApplication::processEvents();
    bool pasted = false;
    for (auto _ : state) {
        pasted = form.Matr->pasteText(block);
        QApplication::processEvents();
        state.PauseTiming();
        if (pasted) form.Matr->undoPaste();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["chars"] = double(block.size());
    state.counters["pasted"] = pasted;
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_WindowPasteLong)
    ->Args({254, 17, 0})
    ->Args({254, 250, 0})
    ->Args({254, 490, 0})
    ->Args({254, 1000, 1})
    ->Args({254, 4900, 0})
    ->Args({254, 4900, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// «Проверка…» on a system of n equations of range(1)-digit numbers: how long
// the main thread takes until the window is up, and, a moment into the
// check, how long closing the main window takes until the check's thread is
// free (what the program's exit waits for).
void BM_WindowCheckOpenClose(benchmark::State &state) {
    const int n = int(state.range(0));
    const auto digits = qsizetype(state.range(1));
    double openMs = 0, closeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setFloatingPointMode();
        setDecimalSeparator('.');
        resetSolverState();
        auto form = std::make_unique<TForm1>();
        form->show();
        form->Edit1->setText(QString::number(n));
        form->Button2Click();
        for (int r = 0; r < n; ++r)
            for (int c = 0; c <= n; ++c)
                form->Matr->setCell(c, r, QString(digits, QLatin1Char('1' + (r * 7 + c * 3) % 9)));
        QApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        form->showCheck();
        openMs += double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!form->checkPage()->isRunning()) state.SkipWithError("the check ended before the close");
        state.ResumeTiming();
        clock.restart();
        form->close();
        form.reset();
        CheckPage::threadPool()->waitForDone();
        closeMs += double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["open_ms"] = benchmark::Counter(openMs, benchmark::Counter::kAvgIterations);
    state.counters["close_ms"] = benchmark::Counter(closeMs, benchmark::Counter::kAvgIterations);
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_WindowCheckOpenClose)->Args({254, 17})->Args({254, 490})->Iterations(2)->Unit(benchmark::kMillisecond);

// The first forward pass after a paste of the largest block: every cell of
// Matr freshly pasted, StringGrid1 not yet holding the triangular texts.
// Goal: at most 1.5 times the steady BM_WindowForwardPass.
void BM_WindowFirstForwardPass(benchmark::State &state) {
    const int n = int(state.range(0));
    setFloatingPointMode();
    setDecimalSeparator('.');
    const QString block = pasteBlock(n);
    for (auto _ : state) {
        state.PauseTiming();
        resetSolverState();
        auto form = std::make_unique<TForm1>();
        form->show();
        form->Matr->pasteText(block);
        form->Button2Click();
        QApplication::processEvents();
        state.ResumeTiming();
        form->Button3Click();
        QApplication::processEvents();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = double(n) * (n + 1);
}
BENCHMARK(BM_WindowFirstForwardPass)->Arg(254)->Unit(benchmark::kMillisecond);

// One cell of the longest text a cell takes (range(0) characters, not a
// number), through each thing the user does with it. Goal: 0.5 s each, and a
// peak at most 50 MiB above the window's usual one (run alone for the peak).
void pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &release);
}

enum LargeCellAction { PasteIntoGrid, PasteIntoEditor, ForwardPass, ErrorBoxDetails, OpenEditor };

void BM_WindowLargeCell(benchmark::State &state) {
    const qsizetype length = state.range(0);
    const auto action = LargeCellAction(state.range(1));
    setFloatingPointMode();
    setDecimalSeparator('.');
    // No comma, tab or semicolon: the paste must keep it one cell.
    const QString text = QStringLiteral("1.2.3").repeated(length / 5);
    QGuiApplication::clipboard()->setText(text);
    QString message; // what the forward pass reports
    const FailureReporter previous = setFailureReporter([&](QWidget *, const QString &m) { message = m; });
    for (auto _ : state) {
        state.PauseTiming();
        resetSolverState();
        auto form = std::make_unique<TForm1>();
        form->show();
        form->Edit1->setText(QStringLiteral("1"));
        form->Button2Click();
        form->Matr->setCell(1, 0, QStringLiteral("1"));
        if (action == ForwardPass || action == ErrorBoxDetails || action == OpenEditor) form->Matr->setCell(0, 0, text);
        if (action == ErrorBoxDetails) form->Button3Click();
        if (action == PasteIntoEditor) {
            pressKey(form->Matr, Qt::Key_F2, Qt::NoModifier);
            form->Matr->editor()->selectAll();
        }
        QApplication::processEvents();
        state.ResumeTiming();
        switch (action) {
        case PasteIntoGrid:
            form->Matr->paste();
            break;
        case PasteIntoEditor:
            pressKey(form->Matr->editor(), Qt::Key_V, Qt::ControlModifier);
            break;
        case ForwardPass:
            form->Button3Click();
            break;
        case OpenEditor:
            pressKey(form->Matr, Qt::Key_F2, Qt::NoModifier);
            break;
        case ErrorBoxDetails:
            // The box as the program shows it, its details opened, then closed.
            QTimer::singleShot(0, [] {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    auto *box = qobject_cast<QMessageBox *>(w);
                    if (!box || !box->isVisible()) continue;
                    for (QAbstractButton *b : box->buttons())
                        if (box->buttonRole(b) == QMessageBox::ActionRole) b->click();
                    QApplication::processEvents();
                    box->done(QMessageBox::Ok);
                }
            });
            showErrorBox(form.get(), QStringLiteral("gauss"), message);
            break;
        }
        QApplication::processEvents();
        state.PauseTiming();
        const char *error = nullptr;
        if (action == OpenEditor) {
            if (!form->Matr->editor() || form->Matr->editor()->text().size() != text.size())
                error = "the editor did not open on the text";
        } else if (action == PasteIntoGrid || action == PasteIntoEditor) {
            if (form->Matr->cell(0, 0).size() != text.size()) error = "the text did not land";
        } else if (message.size() < text.size()) {
            error = "the message does not quote the text";
        }
        form.reset();
        state.ResumeTiming();
        // The timer runs again before the run is given up: Google Benchmark
        // aborts on a resume after a skip.
        if (error) {
            state.SkipWithError(error);
            break;
        }
    }
    setFailureReporter(previous);
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_WindowLargeCell)
    ->ArgsProduct({{1'000'000}, {PasteIntoGrid, PasteIntoEditor, ForwardPass, ErrorBoxDetails, OpenEditor}})
    ->Unit(benchmark::kMillisecond);

// The program's whole memory after a forward and a back pass at the largest size.
void BM_WindowPeakMemory(benchmark::State &state) {
    const int n = int(state.range(0));
    setFloatingPointMode();
    setDecimalSeparator('.');
    for (auto _ : state) {
        TForm1 form;
        form.show();
        form.Edit1->setText(QString::number(n));
        form.Button2Click();
        if (state.range(1)) form.Matr->pasteText(pasteBlock(n));
        else fillMatr(form, n);
        form.Button3Click();
        form.Button4Click();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.Memo1->document()->blockCount());
    }
    state.counters["peak_MiB"] = peakMemoryMiB();
}
// Second argument 1: the cells come in by one paste, whose undo stays held.
BENCHMARK(BM_WindowPeakMemory)->Args({254, 0})->Args({254, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace gauss

int main(int argc, char **argv) {
    // The heap as the program sets it.
    gauss::keepFreedBlocksForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The window's fonts resolve as in the program.
    gauss::installWindowSupport();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
