// What gauss-solve writes to standard output: texts from a file (cells, file
// names) escaped and cut as on standard error; an output that cannot be
// written ends the run at its first failed write.
#include "documents/messagetext.h"
#include "tests/cli/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::Outcome;
using testing::ScratchDir;
using testing::runGaussSolve;

// Whether every line of out shows as it stands: escaping it again only
// doubles its backslashes, and no line runs for pages.
void expectShownAsItStands(const std::string &out, const std::string &name) {
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        std::string doubled;
        for (const char c : line) doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
        // Tabs part the numbers of a matrix row.
        std::string escapedTabs = doubled;
        for (std::size_t at = 0; (at = escapedTabs.find('\t', at)) != std::string::npos;)
            escapedTabs.replace(at, 1, "\\x09");
        EXPECT_EQ(escaped(line), escapedTabs) << name;
        EXPECT_LT(line.size(), 400u) << name;
        start = end + 1;
    }
}

TEST(GaussSolveOutput, HostileCellsQuotedAsOnStandardError) {
    struct Cell {
        const char *name;
        std::string text;
        std::string quoted; // as quoteForMessage shows it
    };
    const std::string longCell = "x" + std::string(99999, '7');
    const Cell cells[] = {
        // C0 controls make a file no text at all: the C1 ones stay.
        {"a backslash", "a\\b", "'a\\\\b'"},
        {"right-to-left override", "\u202Ex", "'\\u202Ex'"},
        {"C1 control", "\u009B2J", "'\\u009B2J'"},
        {"100 kB", longCell, "'x" + std::string(47, '7') + "…' (100000 символов)"},
    };
    struct Output {
        std::vector<std::string> args;
        std::string prefix; // of the stdout line quoting the cell
    };
    const Output outputs[] = {
        {{"--steps"}, "# Ошибка в ячейке исходной матрицы: строка 2, столбец 2: "},
        {{"--steps=full"}, "# Ошибка в ячейке исходной матрицы: строка 2, столбец 2: "},
        {{"--check"}, "Проверка не выполнена: "},
    };
    for (const Cell &cell : cells) {
        const std::string message = cell.quoted + " is not a valid floating point value.";
        for (const Output &output : outputs) {
            const std::string name = std::string(cell.name) + ", " + output.args[0];
            const Outcome run = runGaussSolve(output.args, "1\t2\t3\n1\t" + cell.text + "\t3\n");
            EXPECT_EQ(run.status, 1) << name;
            EXPECT_EQ(run.err, "gauss-solve: -:2: ячейка 2: " + message + "\n") << name;
            EXPECT_NE(run.out.find(output.prefix + message + "\n"), std::string::npos) << name << "\n" << run.out;
            expectShownAsItStands(run.out, name);
        }
    }
}

TEST(GaussSolveOutput, HostileFileNamesInHeaders) {
    ScratchDir dir;
    const std::string system = "2 4\n";
    const std::vector<std::string> names = {"a\x1B[2Jb", "c\x07\nd", "e\u202Etxt.exe", "f\\g"};
    std::vector<std::string> args;
    for (const std::string &name : names) args.push_back(dir.write(name, system));
    const std::string d = dir.path();
    const std::string plain = "==> " + d + "/a\\x1B[2Jb <==\nx1=2\n\n==> " + d + "/c\\x07\\x0Ad <==\nx1=2\n\n==> " + d +
                              "/e\\u202Etxt.exe <==\nx1=2\n\n==> " + d + "/f\\\\g <==\nx1=2\n";
    const Outcome run = runGaussSolve(args, "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, plain);

    args.insert(args.begin(), "--steps");
    const Outcome steps = runGaussSolve(args, "");
    EXPECT_EQ(steps.status, 0) << steps.err;
    EXPECT_NE(steps.out.find("==> " + d + "/c\\x07\\x0Ad <==\n# Исходная матрица, 1 × 2\n"), std::string::npos)
        << steps.out;
    expectShownAsItStands(steps.out, "--steps");

    // A name without anything to escape is written as given.
    const std::string ordinary = dir.write("система 1.txt", system);
    EXPECT_EQ(runGaussSolve({ordinary, ordinary}, "").out,
              "==> " + ordinary + " <==\nx1=2\n\n==> " + ordinary + " <==\nx1=2\n");
}

// Where standard output goes for a run, and how it ends.
enum class Sink { DevFull, Closed, PipeClosedByReader };

struct SinkRun {
    int status = -1; // exit status, or 128 + signal
    std::string err;
};

// Runs gauss-solve --steps=full on file with standard output as sink, SIGPIPE
// ignored when asked; a pipe's reader takes one line and closes it.
SinkRun runIntoSink(const std::string &file, Sink sink, bool ignoreSigpipe) {
    ScratchDir scratch;
    const std::string err = scratch.path() + "/stderr";
    std::string script = ignoreSigpipe ? "trap '' PIPE; " : "";
    script += "exec \"$0\" \"$@\"";
    if (sink == Sink::DevFull) script += " >/dev/full";
    if (sink == Sink::Closed) script += " >&-";
    std::vector<std::string> argvText = {"/bin/sh", "-c", script, testing::kGaussSolve, "--steps=full", file};
    std::vector<std::string> environment = {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"};
    std::vector<char *> argv, envp;
    for (std::string &a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string &e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (sink == Sink::PipeClosedByReader && ::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (sink == Sink::PipeClosedByReader) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    }
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The test's own SIGPIPE disposition is not the child's.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) throw std::runtime_error("cannot start gauss-solve");
    if (sink == Sink::PipeClosedByReader) {
        ::close(pipeEnds[1]);
        // As head -1 would: one line, then away.
        char c = 0;
        while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
        }
        ::close(pipeEnds[0]);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    SinkRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.err = scratch.read("stderr");
    return run;
}

// 254 unknowns: --steps=full would write tens of gigabytes. A zero on the
// diagonal in the last row (filled in by the elimination) makes the
// diagonal's check, right after the first step, say it on standard error:
// a run that stops at its first failed write never gets there.
TEST(GaussSolveOutput, FailedWriteEndsTheRunAtOnce) {
    std::string system;
    for (int r = 1; r <= 254; ++r) {
        for (int c = 1; c <= 255; ++c) {
            const char *cell = c == 255 ? "1" : c == r ? (r == 254 ? "0" : "2") : "0.001";
            system.append(c > 1 ? "\t" : "").append(cell);
        }
        system += '\n';
    }
    ScratchDir dir;
    const std::string file = dir.write("big.txt", system);

    struct Row {
        const char *name;
        Sink sink;
        bool ignoreSigpipe;
        int status;
        std::string err;
    };
    const Row rows[] = {
        {"/dev/full", Sink::DevFull, false, 3, "gauss-solve: стандартный вывод: No space left on device\n"},
        {"closed", Sink::Closed, false, 3, "gauss-solve: стандартный вывод: Bad file descriptor\n"},
        // A filter whose reader has gone ends by the signal, silently.
        {"pipe", Sink::PipeClosedByReader, false, 128 + SIGPIPE, ""},
        {"pipe, SIGPIPE ignored", Sink::PipeClosedByReader, true, 3, "gauss-solve: стандартный вывод: Broken pipe\n"},
    };
    for (const Row &row : rows) {
        const SinkRun run = runIntoSink(file, row.sink, row.ignoreSigpipe);
        EXPECT_EQ(run.status, row.status) << row.name;
        EXPECT_EQ(run.err, row.err) << row.name;
    }
}

} // namespace
} // namespace gauss
