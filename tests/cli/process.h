// Runs the built gauss-solve as a user would: arguments, standard input,
// environment; collects standard output, standard error and the exit status.
#ifndef GAUSS_TESTS_CLI_PROCESS_H
#define GAUSS_TESTS_CLI_PROCESS_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace gauss::testing {

#ifndef GAUSS_SOLVE_PATH
#error "GAUSS_SOLVE_PATH must name the built gauss-solve"
#endif
inline constexpr const char *kGaussSolve = GAUSS_SOLVE_PATH;

struct Outcome {
    std::string out, err;
    int status = -1; // the exit status, or 128 + signal
    long peakKiB = 0; // the largest resident set the process reached
};

// A scratch directory for the files a test writes, removed with its contents.
class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/gauss-solve-test.XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    // Writes contents to name inside the directory; returns its path.
    std::string write(const std::string &name, const std::string &contents) const {
        const std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }
    std::string read(const std::string &name) const {
        std::ifstream in(path_ + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// Runs gauss-solve with args, input on standard input, and the environment
// given (LC_ALL=C.UTF-8 unless the caller sets LC_ALL): output to stdoutPath
// when given; its address space limited to limitKiB when given (ulimit -v).
inline Outcome runGaussSolve(const std::vector<std::string> &args, const std::string &input,
                         const std::vector<std::string> &env = {}, const std::string &stdoutPath = {},
                         long limitKiB = 0) {
    ScratchDir scratch;
    const std::string in = scratch.write("stdin", input);
    const std::string out = stdoutPath.empty() ? scratch.path() + "/stdout" : stdoutPath;
    const std::string err = scratch.path() + "/stderr";

    std::vector<std::string> environment;
    bool localeGiven = false;
    for (const std::string &e : env) localeGiven = localeGiven || e.starts_with("LC_ALL=");
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!entry.starts_with("LC_ALL=") && !entry.starts_with("LANG=") && !entry.starts_with("LC_"))
            environment.push_back(entry);
    }
    if (!localeGiven) environment.push_back("LC_ALL=C.UTF-8");
    environment.insert(environment.end(), env.begin(), env.end());

    std::vector<std::string> argvText = {kGaussSolve};
    if (limitKiB > 0)
        argvText = {"/bin/sh", "-c", "ulimit -v " + std::to_string(limitKiB) + " && exec \"$0\" \"$@\"", kGaussSolve};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char *> argv, envp;
    for (std::string &a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string &e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start gauss-solve");
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {}

    Outcome run;
    run.peakKiB = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (stdoutPath.empty()) run.out = scratch.read("stdout");
    run.err = scratch.read("stderr");
    return run;
}

// One row of a table of runs: what gauss-solve is given and what it must answer.
struct Case {
    const char *name;
    std::vector<std::string> args;
    std::string input;
    std::string out, err;
    int status;
    std::vector<std::string> env = {};
};

inline void expectRun(const Case &c, const Outcome &run) {
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.status, c.status) << c.name;
}

} // namespace gauss::testing

#endif // GAUSS_TESTS_CLI_PROCESS_H
