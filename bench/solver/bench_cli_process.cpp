// gauss-solve as a whole process on the largest system: start, read the
// file, solve, print. Run it with BM_ForwardPass/254 and BM_BackPass/254,
// which it should stay within twice of:
//   bench_solver --benchmark_filter='BM_(ForwardPass|BackPass|SolveProcess)/254'
#include "bench/support/benchwindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <spawn.h>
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

} // namespace
} // namespace gauss
