// The forward pass through the real window, on Qt's offscreen platform unless
// another is asked for: what the user waits for at the largest size.
#include "bench/support/benchwindow.h"
#include "solver/commands.h"
#include "solver/fpmode.h"
#include "solver/numtext.h"
#include "solver/state.h"
#include "ui/mainwindow.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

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
        fillMatr(form, n);
        form.Button3Click();
        form.Button4Click();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.Memo1->document()->blockCount());
    }
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_WindowPeakMemory)->Arg(254)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace gauss

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
