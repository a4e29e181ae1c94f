// gauss-solve as a whole process on the largest system: start, read the
// file, solve, print. Run it with BM_ForwardPass/254 and BM_BackPass/254,
// which it should stay within twice of:
//   bench_solver --benchmark_filter='BM_(ForwardPass|BackPass|SolveProcess)/254'
#include "bench/support/benchwindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace gauss {
namespace {

// With steps, standard output goes to a file so that its size can be counted;
// between parts the cells of a line.
void solveProcess(benchmark::State &state, bool steps, const char *between = " ") {
    const int n = int(state.range(0));
    char path[] = "/tmp/gauss-solve-bench.XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("mkstemp failed");
        return;
    }
    {
        std::string text;
        for (const auto &row : bench::systemTexts(n)) {
            for (std::size_t c = 0; c < row.size(); ++c) text += (c ? between : "") + row[c];
            text += '\n';
        }
        std::ofstream(path) << text;
        state.counters["bytes"] = double(text.size());
    }
    ::close(fd);

    char program[] = GAUSS_SOLVE_PATH;
    char separator[] = "--separator=.";
    char stepsOption[] = "--steps";
    char *argv[] = {program, separator, path, nullptr, nullptr};
    if (steps) {
        argv[2] = stepsOption;
        argv[3] = path;
    }
    const std::string output = std::string(path) + ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, steps ? output.c_str() : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start gauss-solve");
            break;
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {}
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("gauss-solve failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    if (steps) {
        std::ifstream written(output, std::ios::binary | std::ios::ate);
        state.counters["output_MB"] = double(written.tellg()) / 1e6;
        std::remove(output.c_str());
    }
    std::remove(path);
}

void BM_SolveProcess(benchmark::State &state) { solveProcess(state, false); }
// The work is in the child: wall-clock time is what counts.
BENCHMARK(BM_SolveProcess)->Arg(254)->Unit(benchmark::kMillisecond)->UseRealTime();

// gauss-solve --steps (changed rows only at this size). Goal: its time per
// 10 MB of output_MB at most three times BM_SolveProcess/254.
void BM_SolveProcessSteps(benchmark::State &state) { solveProcess(state, true); }
BENCHMARK(BM_SolveProcessSteps)->Arg(254)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same system as a comma CSV and tab-separated: the file's rule is
// chosen from the whole text. Goal: Commas within 1.1 times Tabs.
void BM_SolveProcessTabs(benchmark::State &state) { solveProcess(state, false, "\t"); }
BENCHMARK(BM_SolveProcessTabs)->Arg(254)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_SolveProcessCommas(benchmark::State &state) { solveProcess(state, false, ","); }
BENCHMARK(BM_SolveProcessCommas)->Arg(254)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest cell a line may hold (64 MiB, less its line's few bytes), as
// the one unknown's coefficient, quoted in a comma CSV (arg 0: 1) or bare;
// with --check (arg 1: 1) or not. Counters: the child's peak resident memory
// and that peak per size of the file. Goal: within about 3 times the file
// without --check, as the manual says; with --check the figure it gives.
void BM_SolveProcessLongestCell(benchmark::State &state) {
    const bool quoted = state.range(0) != 0, check = state.range(1) != 0;
    char path[] = "/tmp/gauss-solve-bench.XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("mkstemp failed");
        return;
    }
    std::size_t fileSize = 0;
    {
        const std::string cell((std::size_t(64) << 20) - 16, '7');
        const std::string text = quoted ? "\"" + cell + "\",1\n" : cell + " 1\n";
        std::ofstream(path) << text;
        fileSize = text.size();
        state.counters["file_MiB"] = double(fileSize) / (1 << 20);
    }
    ::close(fd);

    char program[] = GAUSS_SOLVE_PATH;
    char separator[] = "--separator=.";
    char checkOption[] = "--check";
    char *argv[] = {program, separator, check ? checkOption : path, check ? path : nullptr, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    long peakKiB = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start gauss-solve");
            break;
        }
        int status = 0;
        rusage usage{};
        while (wait4(pid, &status, 0, &usage) < 0) {
        }
        // The cell is no number the pass reads: the command fails, exit status 1.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
            state.SkipWithError("gauss-solve did not fail as expected");
            break;
        }
        peakKiB = std::max(peakKiB, long(usage.ru_maxrss));
    }
    posix_spawn_file_actions_destroy(&actions);
    std::remove(path);
    state.counters["peak_MiB"] = double(peakKiB) / 1024;
    state.counters["peak_per_file"] = double(peakKiB) * 1024 / double(fileSize);
}
BENCHMARK(BM_SolveProcessLongestCell)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"quoted", "check"})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace gauss
