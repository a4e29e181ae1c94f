// Number texts against the C library on texts of the kind users type into
// cells. Goals, as ratios within one run: TextToReal at most half the time
// of strtold, RealToText at most 0.3 of snprintf("%.15Lg").
#include "solver/numtext.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kCorpusSize = 65278;

// A small fixed generator, so the corpus is the same on every machine.
class Generator {
public:
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t state_ = 0x6A09E667F3BCC908ull;
};

std::string digits(Generator &g, int count, bool leadingNonZero) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + ((i == 0 && leadingNonZero) ? 1 + g.below(9) : g.below(10)));
    return text;
}

// Integers, decimals, negatives, exponents and a few long texts, mostly short.
std::vector<std::string> makeCorpus() {
    Generator g;
    std::vector<std::string> corpus;
    corpus.reserve(kCorpusSize);
    while (corpus.size() < kCorpusSize) {
        std::string text = g.below(4) == 0 ? "-" : "";
        const int kind = g.below(100);
        if (kind < 30) { // integer: 3, 254, -17
            text += digits(g, 1 + g.below(4), true);
        } else if (kind < 70) { // decimal: 2.5, -0.125, 123.456
            text += g.below(3) == 0 ? "0" : digits(g, 1 + g.below(4), true);
            text += '.';
            text += digits(g, 1 + g.below(6), false);
        } else if (kind < 85) { // with an exponent: 1.5E-3, 6.02e23
            text += digits(g, 1, true) + "." + digits(g, 1 + g.below(5), false);
            text += g.below(2) == 0 ? 'E' : 'e';
            if (g.below(2) == 0) text += '-';
            text += std::to_string(g.below(40));
        } else if (kind < 97) { // more digits: 0.333333333333333
            text += "0." + digits(g, 10 + g.below(6), false);
        } else { // long: 20 to 30 digits
            text += digits(g, 20 + g.below(11), true);
            if (g.below(2) == 0) text += ".5";
        }
        corpus.push_back(std::move(text));
    }
    return corpus;
}

const std::vector<std::string> &corpus() {
    static const std::vector<std::string> texts = makeCorpus();
    return texts;
}

const std::vector<double> &values() {
    static const std::vector<double> doubles = [] {
        gauss::setDecimalSeparator('.');
        std::vector<double> v;
        v.reserve(kCorpusSize);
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
    char text[64];
    for (auto _ : state) {
        for (double d : doubles) {
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.15Lg", static_cast<long double>(d)));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * doubles.size()));
}
BENCHMARK(BM_SnprintfG15)->Unit(benchmark::kMillisecond);

} // namespace
