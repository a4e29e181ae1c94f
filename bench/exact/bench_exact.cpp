// The exact check's solve: random systems of 15-significant-digit texts at
// n = 10, 40, 100 and 254 (goal: n = 254 within 0.5 s, peak memory within
// 300 MiB), beside FLINT's own p-adic solver on the same rationals.
#include "condition/condition.h"
#include "exact/analysis.h"
#include "exact/decimal.h"
#include "exact/report.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"
#include "solver/state.h"
#include "tests/support/hostilesystems.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gauss {
namespace {

// Texts like "-4.17022004702574E-2": 15 significant digits, exponents from -5 to 5.
exact::SystemTexts randomSystem(int n, char separator = '.') {
    std::uint64_t state = 0x9E3779B97F4A7C15ull + std::uint64_t(n);
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 17;
    };
    exact::SystemTexts system;
    system.n = n;
    system.separator = separator;
    system.cells.reserve(std::size_t(n) * std::size_t(n + 1));
    for (int i = 0; i < n * (n + 1); ++i) {
        std::string digits = std::to_string(100000000000000ull + next() % 900000000000000ull);
        std::string text = (next() & 1) ? "-" : "";
        text += digits[0];
        text += separator;
        text += digits.substr(1);
        text.append("E").append(std::to_string(int(next() % 11) - 5));
        system.cells.push_back(std::move(text));
    }
    return system;
}

void BM_ExactSolve(benchmark::State &state) {
    const exact::SystemTexts system = randomSystem(int(state.range(0)));
    for (auto _ : state) {
        const exact::Analysis analysis = exact::analyse(system);
        benchmark::DoNotOptimize(analysis.x.data());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ExactSolve)->Arg(10)->Arg(40)->Arg(100)->Arg(254)->Unit(benchmark::kMillisecond);

// Singular systems of 254 equations: `rank` rows of 15-digit integers, the
// others their combinations, and one right-hand side changed when the system
// is to have no solution. Past the ranks: the general solution, or the
// contradicting equation.
exact::SystemTexts singularSystem(int n, int rank, bool consistent) {
    std::uint64_t state = 0x2545F4914F6CDD1Dull + std::uint64_t(rank);
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 17;
    };
    std::vector<std::vector<long long>> rows(std::size_t(n), std::vector<long long>(std::size_t(n + 1)));
    for (int r = 0; r < n; ++r) {
        std::vector<long long> factors(std::size_t(r < rank ? 0 : rank));
        for (long long &f : factors) f = (long long)(next() % 5) - 2;
        for (int c = 0; c <= n; ++c) {
            long long &v = rows[std::size_t(r)][std::size_t(c)];
            if (r < rank) {
                v = (long long)(next() % 1000000000000000ull) - 500000000000000ll;
                continue;
            }
            // Below 254 · 2 · 5·10^14 in magnitude: well within 64 bits.
            for (int b = 0; b < rank; ++b) v += factors[std::size_t(b)] * rows[std::size_t(b)][std::size_t(c)];
        }
    }
    if (!consistent) rows[std::size_t(n - 1)][std::size_t(n)] += 1;
    exact::SystemTexts system;
    system.n = n;
    for (int r = 0; r < n; ++r) {
        // Interleaved, so that the dependent rows are not all last.
        const std::size_t from = std::size_t(r % 2 == 0 ? r / 2 : n - 1 - r / 2);
        for (const long long v : rows[from]) system.cells.push_back(std::to_string(v));
    }
    return system;
}

void BM_ExactSingular(benchmark::State &state) {
    const exact::SystemTexts system = singularSystem(254, int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        const exact::Analysis analysis = exact::analyse(system);
        benchmark::DoNotOptimize(analysis.general.data());
        if (analysis.solutions != (state.range(1) ? exact::Solutions::Infinite : exact::Solutions::None))
            state.SkipWithError("not the singular system meant");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ExactSingular)
    ->ArgNames({"rank", "consistent"})
    ->Args({253, 1})
    ->Args({190, 1})
    ->Args({253, 0})
    ->Args({190, 0})
    ->Unit(benchmark::kMillisecond);

// The check of 169 random rows of `digits`-digit integers and 85 rows that
// are sums of two of them (n = 254, rank 169): the exact solve and the
// report with its general solution, as gauss-solve --check makes them.
// Goal: within the minute its estimate stands for and 1 GiB, or refused
// before any work. Counters: the estimate (work, and in seconds at 4.5 ns a
// unit), the characters of the general solution, the peak memory.
void BM_ExactHostile(benchmark::State &state) {
    const int digits = int(state.range(0));
    const auto rows = testing::dependentRows({254, 169, digits, true, 1});
    exact::SystemTexts system;
    system.n = 254;
    for (const auto &row : rows) system.cells.insert(system.cells.end(), row.begin(), row.end());
    std::vector<exact::Decimal> decimals;
    for (const std::string &cell : system.cells) decimals.push_back(*exact::readDecimal(cell, '.'));
    const exact::FullEstimate estimate = exact::estimateFullWork(254, decimals, exact::Survey{3, 169, 169});
    decimals = {};
    double chars = 0;
    bool refused = false;
    for (auto _ : state) {
        try {
            const exact::Analysis analysis = exact::analyse(system);
            const exact::Report report = exact::compare(analysis, exact::ProgramResult{}, '.');
            chars = 0;
            for (const std::string &line : report.general) chars += double(line.size());
        } catch (const exact::Refused &) {
            refused = true;
        }
    }
    state.counters["estimate"] = estimate.work;
    state.counters["estimate_s"] = estimate.work * 4.5e-9;
    state.counters["refused"] = refused;
    state.counters["general_chars"] = chars;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ExactHostile)->ArgName("digits")->Arg(15)->Arg(30)->Arg(185)->Iterations(1)->Unit(benchmark::kMillisecond);

// The condition number estimate on the same systems' coefficients. Goal: at
// n = 254 within a tenth of BM_ExactSolve.
void BM_ConditionEstimate(benchmark::State &state) {
    const int n = int(state.range(0));
    setFloatingPointMode();
    setDecimalSeparator('.');
    const exact::SystemTexts system = randomSystem(n);
    auto a = std::make_unique<Matrix>();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) (*a)(r + 1, c + 1) = double(TextToReal(system.cell(r, c)));
    for (auto _ : state) benchmark::DoNotOptimize(estimateCondition(*a, n).kappa);
}
BENCHMARK(BM_ConditionEstimate)->Arg(254)->Unit(benchmark::kMillisecond);

// FLINT's own solver on the rationals the texts spell, for comparison.
void BM_FlintSolveDixon(benchmark::State &state) {
    const int n = int(state.range(0));
    const exact::Analysis read = exact::analyse(randomSystem(n));
    fmpq_mat_t a, b, x;
    fmpq_mat_init(a, n, n);
    fmpq_mat_init(b, n, 1);
    fmpq_mat_init(x, n, 1);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) fmpq_set(fmpq_mat_entry(a, r, c), read.cell(r, c).get());
        fmpq_set(fmpq_mat_entry(b, r, 0), read.cell(r, n).get());
    }
    for (auto _ : state) benchmark::DoNotOptimize(fmpq_mat_solve_dixon(x, a, b));
    fmpq_mat_clear(a);
    fmpq_mat_clear(b);
    fmpq_mat_clear(x);
}
BENCHMARK(BM_FlintSolveDixon)->Arg(40)->Arg(254)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace gauss
