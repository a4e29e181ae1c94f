// The forward pass and a paste through the real window, on Qt's offscreen
// platform unless another is asked for: what the user waits for at the
// largest size. Goal: a paste of the largest block takes at most as long as
// a forward pass over it.
#include "app/startup.h"
#include "bench/support/benchwindow.h"
#include "bench/support/numbertexts.h"
#include "solver/commands.h"
#include "solver/fpmode.h"
#include "solver/numtext.h"
#include "solver/state.h"
#include "ui/checkpage.h"
#include "ui/mainwindow.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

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

void BM_WindowForwardPass(benchmark::State &state) {
    const int n = int(state.range(0));
    setFloatingPointMode();
    setDecimalSeparator('.');
    TForm1 form;
    form.show();
    form.Edit1->setText(QString::number(n));
    form.Button2Click();
    fillMatr(form, n);
    QApplication::processEvents();
    for (auto _ : state) {
        form.Button3Click();
        QApplication::processEvents(); // the repaint the user sees is part of the wait
    }
    state.counters["cells"] = double(n) * (n + 1);
}
BENCHMARK(BM_WindowForwardPass)->Arg(254)->Unit(benchmark::kMillisecond);

// «Проверка…» at the largest size: the time from the menu item to the
// verdict, and how long the main window's loop ever waited meanwhile (a 5 ms
// timer's largest gap; goal: under 50 ms).
void BM_WindowCheck(benchmark::State &state) {
    const int n = int(state.range(0));
    setFloatingPointMode();
    setDecimalSeparator('.');
    TForm1 form;
    form.show();
    form.Edit1->setText(QString::number(n));
    form.Button2Click();
    fillMatr(form, n);
    form.Button3Click();
    form.Button4Click();
    QApplication::processEvents();
    double largestGap = 0;
    for (auto _ : state) {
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
        QObject::connect(form.checkWindow()->page(), &CheckPage::finished, &loop, &QEventLoop::quit);
        if (form.checkWindow()->page()->isRunning()) loop.exec();
        tick.stop();
    }
    state.counters["largest_gap_ms"] = largestGap;
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_WindowCheck)->Arg(254)->Unit(benchmark::kMillisecond);

// A block of n rows of n + 1 texts from the number-text corpus, as a spreadsheet copies it.
QString pasteBlock(int n) {
    const std::vector<std::string> &texts = bench::numberTexts();
    std::string block;
    std::size_t next = 0;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c <= n; ++c) {
            block += texts[next++ % texts.size()];
            block += c < n ? '\t' : '\n';
        }
    }
    return QString::fromStdString(block);
}

void BM_WindowPaste(benchmark::State &state) {
    const int n = int(state.range(0));
    const QString block = pasteBlock(n);
    TForm1 form;
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        form.Matr->pasteText(block);
        QApplication::processEvents(); // the repaint the user sees is part of the wait
        state.PauseTiming();
        form.Matr->undoPaste(); // Matr empty again
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["cells"] = double(n) * (n + 1);
}
BENCHMARK(BM_WindowPaste)->Arg(254)->Unit(benchmark::kMillisecond);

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
