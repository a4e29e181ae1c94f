// The forward pass at the largest size: the whole command over an in-memory
// window, and its elimination with fault checks against a bare loop.
#include "bench/support/benchwindow.h"
#include "solver/commands.h"
#include "solver/forwardpass.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"
#include "solver/pivotpass.h"
#include "solver/state.h"
#include "solver/stephistory.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace gauss {
namespace {

void fillWindow(bench::BenchWindow &window, int n) {
    const auto rows = bench::systemTexts(n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= n; ++c) window.matr[r * bench::BenchWindow::kCols + c] = rows[r][c];
}

// Matr filled and the size command run, as the pass benchmarks start.
void sizeWindow(bench::BenchWindow &window, int n) {
    setFloatingPointMode();
    setDecimalSeparator('.');
    fillWindow(window, n);
    window.edit1 = std::to_string(n);
    Button2Click(window);
}

void BM_ForwardPass(benchmark::State &state) {
    const int n = int(state.range(0));
    bench::BenchWindow window;
    sizeWindow(window, n);
    for (auto _ : state) {
        Button3Click(window);
        benchmark::DoNotOptimize(WorkMatrix.row(1));
    }
    state.counters["cells"] = double(n) * (n + 1);
}
BENCHMARK(BM_ForwardPass)->Arg(254)->Unit(benchmark::kMillisecond);

// The forward pass as the window runs it, keeping what «Ход решения» needs
// (the matrix read, the multipliers, the matrix after the elimination) in a
// capture reused from pass to pass. Goal: within 3 % of BM_ForwardPass.
void BM_ForwardPassCaptured(benchmark::State &state) {
    const int n = int(state.range(0));
    bench::BenchWindow window;
    sizeWindow(window, n);
    PassCapture capture;
    for (auto _ : state) {
        capture.clear();
        Button3Click(window, capture);
        benchmark::DoNotOptimize(WorkMatrix.row(1));
    }
    state.counters["cells"] = double(n) * (n + 1);
}
BENCHMARK(BM_ForwardPassCaptured)->Arg(254)->Unit(benchmark::kMillisecond);

// The pivoting pass on its own matrix, from the same texts as BM_ForwardPass
// and through its normalisation and back pass. Goal: within 1.2 x BM_ForwardPass.
void BM_PivotPass(benchmark::State &state) {
    const int n = int(state.range(0));
    setFloatingPointMode();
    setDecimalSeparator('.');
    const auto rows = bench::systemTexts(n);
    std::vector<std::string> cells;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= n; ++c) cells.emplace_back(rows[r][c]);
    static Matrix a;
    for (auto _ : state) {
        loadSystem(a, n, cells);
        pivotSolve(a, n);
        benchmark::DoNotOptimize(a.row(1));
    }
    state.counters["cells"] = double(n) * (n + 1);
}
BENCHMARK(BM_PivotPass)->Arg(254)->Unit(benchmark::kMillisecond);

// «Ход решения» turned to the pivoting pass: its steps worked out from the
// texts, then the matrix after the last elimination, the dearest step to
// show. Each is two eliminations (the pivots chosen on a copy, then the
// watched pass in the forward pass's order), so goal: within 5 x BM_PivotPass.
void BM_PivotSteps(benchmark::State &state) {
    const int n = int(state.range(0));
    setFloatingPointMode();
    setDecimalSeparator('.');
    const auto rows = bench::systemTexts(n);
    std::vector<std::string> cells;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= n; ++c) cells.emplace_back(rows[r][c]);
    StepMatrix matrix;
    for (auto _ : state) {
        const StepHistory history = StepHistory::pivoting(n, cells);
        std::size_t last = 0;
        for (std::size_t j = 0; j < history.size(); ++j)
            if (history.steps()[j].kind == StepKind::Eliminate) last = j;
        history.matrixAfter(last, matrix);
        benchmark::DoNotOptimize(matrix.values.data());
    }
    state.counters["cells"] = double(n) * (n + 1);
}
BENCHMARK(BM_PivotSteps)->Arg(254)->Unit(benchmark::kMillisecond);

// The matrix as read from the texts, restored before every elimination.
const Matrix &readMatrix(int n) {
    static Matrix saved;
    static int savedFor = 0;
    if (savedFor != n) {
        bench::BenchWindow window;
        fillWindow(window, n);
        VarCount = n;
        WorkMatrix.clear();
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= n + 1; ++c)
                WorkMatrix(r, c) = double(TextToReal(window.matr[(r - 1) * bench::BenchWindow::kCols + c - 1]));
        saved = WorkMatrix;
        savedFor = n;
    }
    return saved;
}

void BM_CheckedElimination(benchmark::State &state) {
    const int n = int(state.range(0));
    setFloatingPointMode();
    const Matrix &saved = readMatrix(n);
    detail::NoSteps none;
    for (auto _ : state) {
        WorkMatrix = saved;
        detail::eliminate(WorkMatrix, n, none);
        detail::normalise(WorkMatrix, n, none);
        benchmark::DoNotOptimize(WorkMatrix.row(1));
    }
}
BENCHMARK(BM_CheckedElimination)->Arg(254)->Unit(benchmark::kMillisecond);

// The same arithmetic with nothing checked: what the checks are measured against.
void BM_BareElimination(benchmark::State &state) {
    const int n = int(state.range(0));
    setFloatingPointMode();
    const Matrix &saved = readMatrix(n);
    static Matrix a;
    for (auto _ : state) {
        a = saved;
        for (int i = 2; i <= n; ++i) {
            for (int k = 1; k < i; ++k) {
                const long double m = static_cast<long double>(a(i, k)) / a(k, k);
                double *target = a.row(i);
                const double *source = a.row(k);
                for (int c = 0; c <= n; ++c) target[c] = double(target[c] - m * static_cast<long double>(source[c]));
            }
        }
        for (int k = 1; k <= n; ++k) {
            const double d = a(k, k);
            double *target = a.row(k);
            for (int c = 0; c <= n; ++c) target[c] = double(static_cast<long double>(target[c]) / d);
        }
        benchmark::DoNotOptimize(a.row(1));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareElimination)->Arg(254)->Unit(benchmark::kMillisecond);

void BM_BackPass(benchmark::State &state) {
    const int n = int(state.range(0));
    setFloatingPointMode();
    bench::BenchWindow window;
    fillWindow(window, n);
    window.edit1 = std::to_string(n);
    Button2Click(window);
    Button3Click(window);
    for (auto _ : state) {
        window.memo.clear();
        Button4Click(window);
    }
}
BENCHMARK(BM_BackPass)->Arg(254)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace gauss
