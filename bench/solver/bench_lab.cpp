// The lab's engine at the largest size, from the same texts as BM_ForwardPass
// (bench_passes.cpp) through its back pass, in the program's order without
// exchanges: the whole solveLab, texts out included.
// Goals: double and float within 1.0 x BM_ForwardPass/254 (their operations
// run in SSE, two or four to an instruction, where x87 runs one); dec4 and
// dec18 within 10 x (every operation is integer rounding; lab/deckernel.cpp
// says why each intermediate of the row kernel fits its type).
#include "bench/support/benchwindow.h"
#include "numbers/fpmode.h"
#include "lab/pass.h"
#include "numbers/numtext.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace gauss {
namespace {

void BM_LabPass(benchmark::State &state, const char *arithmetic) {
    constexpr int n = 254;
    setFloatingPointMode();
    setDecimalSeparator('.');
    const auto rows = bench::systemTexts(n);
    const std::vector<std::vector<std::string>> cells(rows.begin(), rows.end());
    const LabChoice choice = parseLabChoice(arithmetic, "none", "program");
    for (auto _ : state) {
        LabResult result = solveLab(cells, choice, '.');
        if (result.failure) state.SkipWithError(result.failure->message.c_str());
        benchmark::DoNotOptimize(result.x.data());
    }
    state.counters["cells"] = double(n) * (n + 1);
}
BENCHMARK_CAPTURE(BM_LabPass, x87, "x87")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LabPass, double, "double")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LabPass, float, "float")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LabPass, dec4, "dec:4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LabPass, dec18, "dec:18")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace gauss
