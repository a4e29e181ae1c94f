// Number texts against the C library on texts of the kind users type into
// cells. Goals, as ratios within one run: TextToReal at most 0.30 of the time
// of strtold, RealToText at most 0.15 of snprintf("%.15Lg"). DoubleToText and
// TextToRealFields measure the converters without their wrappers: no string
// object, no trip through the FPU's registers.
#include "bench/support/numbertexts.h"
#include "numbers/numtext.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Times gauss's number converters against strtold and snprintf over one shared set of texts. The
// texts, and the doubles read from them, are built once on first use, and each benchmark fetches
// its set before the timed loop, so building is not measured. Benchmarks of gauss converters first
// set the separator to '.', the mark the texts are written with. Each iteration converts the whole
// set, and items processed is iterations times its size, so rates compare per number.
const std::vector<std::string> &corpus() {
    static const std::vector<std::string> texts = gauss::bench::numberTexts();
    return texts;
}

const std::vector<double> &values() {
    // TextToReal reads the corpus and the result is narrowed to double, so all the printing
    // benchmarks get the same values. The separator is set inside this one-time initialiser
    // because BM_SnprintfG15 sets none itself and, run alone by a filter, is the first caller.
    static const std::vector<double> doubles = [] {
        gauss::setDecimalSeparator('.');
        std::vector<double> v;
        v.reserve(gauss::bench::kCorpusSize);
        for (const std::string &text : corpus()) v.push_back(static_cast<double>(gauss::TextToReal(text)));
        return v;
    }();
    return doubles;
}

void BM_TextToReal(benchmark::State &state) {
    gauss::setDecimalSeparator('.');
    const auto &texts = corpus();
    for (auto _ : state) {
        for (const std::string &text : texts) benchmark::DoNotOptimize(gauss::TextToReal(text));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_TextToReal)->Unit(benchmark::kMillisecond);

void BM_Strtold(benchmark::State &state) {
    const auto &texts = corpus();
    for (auto _ : state) {
        // strtold takes its decimal mark from the C locale.
        for (const std::string &text : texts) benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_Strtold)->Unit(benchmark::kMillisecond);

void BM_RealToText(benchmark::State &state) {
    gauss::setDecimalSeparator('.');
    const auto &doubles = values();
    for (auto _ : state) {
        for (double d : doubles) benchmark::DoNotOptimize(gauss::RealToText(d));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * doubles.size()));
}
BENCHMARK(BM_RealToText)->Unit(benchmark::kMillisecond);

void BM_SnprintfG15(benchmark::State &state) {
    const auto &doubles = values();
    // Ample room: the longest output for a finite double is like "-1.23456789012345e-308", 22
    // characters and the terminator.
    char text[64];
    for (auto _ : state) {
        for (double d : doubles) {
            // The L modifier requires a long double argument, hence the cast. DoNotOptimize keeps
            // only the returned length alive; ClobberMemory makes the characters written to text
            // count as used too.
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.15Lg", static_cast<long double>(d)));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * doubles.size()));
}
BENCHMARK(BM_SnprintfG15)->Unit(benchmark::kMillisecond);

void BM_DoubleToText(benchmark::State &state) {
    gauss::setDecimalSeparator('.');
    const auto &doubles = values();
    char text[gauss::kRealTextRoom];
    for (auto _ : state) {
        for (double d : doubles) {
            benchmark::DoNotOptimize(gauss::doubleToText(d, text));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * doubles.size()));
}
BENCHMARK(BM_DoubleToText)->Unit(benchmark::kMillisecond);

void BM_TextToRealFields(benchmark::State &state) {
    gauss::setDecimalSeparator('.');
    const auto &texts = corpus();
    for (auto _ : state) {
        for (const std::string &text : texts) benchmark::DoNotOptimize(gauss::textToRealFieldsFlagsClear(text));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_TextToRealFields)->Unit(benchmark::kMillisecond);

} // namespace
