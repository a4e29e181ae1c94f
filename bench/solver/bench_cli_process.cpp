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

void BM_SolveProcess(benchmark::State &state) {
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
            for (std::size_t c = 0; c < row.size(); ++c) text += (c ? " " : "") + row[c];
            text += '\n';
        }
        std::ofstream(path) << text;
        state.counters["bytes"] = double(text.size());
    }
    ::close(fd);

    char program[] = GAUSS_SOLVE_PATH;
    char separator[] = "--separator=.";
    char *argv[] = {program, separator, path, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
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
    std::remove(path);
}
// The work is in the child: wall-clock time is what counts.
BENCHMARK(BM_SolveProcess)->Arg(254)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace gauss
