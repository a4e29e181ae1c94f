// The steps of a whole solve written out in each format, as «Сохранить…»
// and gauss-solve --steps=… write them, into a stream that keeps nothing:
// what the writers themselves cost, file and disk aside.
//   bench_solver --benchmark_filter='BM_StepsDocument' --benchmark_repetitions=5
#include "bench/support/benchwindow.h"
#include "documents/steptext.h"
#include "numbers/numtext.h"
#include "solver/stephistory.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace gauss {
namespace {

// Counts the bytes written to it and keeps none.
class CountingBuffer : public std::streambuf {
public:
    std::size_t count = 0;

protected:
    std::streamsize xsputn(const char *, std::streamsize size) override {
        count += std::size_t(size);
        return size;
    }
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) ++count;
        return traits_type::not_eof(c);
    }
};

// Arg 0: n; arg 1: the format (0 text, 1 LaTeX, 2 HTML).
void BM_StepsDocument(benchmark::State &state) {
    const int n = int(state.range(0));
    const auto format = static_cast<StepFormat>(state.range(1));
    setDecimalSeparator('.');
    std::vector<std::string> cells;
    for (const auto &row : bench::systemTexts(n)) cells.insert(cells.end(), row.begin(), row.end());
    const StepHistory history = StepHistory::pivoting(n, cells);
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingBuffer buffer;
        std::ostream out(&buffer);
        writeSteps(out, history, format, cells, nullptr);
        bytes = buffer.count;
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_StepsDocument)
    ->ArgsProduct({{12, 40, 120}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace gauss
