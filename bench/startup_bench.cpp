// Start-up to the first idle event loop: the shell, with every script in
// its store, against plain wish8.6 reading its library from disk, both
// running the same one-line script "after idle exit" on the same X server.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char **environ;

namespace {

bool RunToEnd(const std::vector<std::string> &words) {
    std::vector<char *> argv;
    for (const std::string &word : words) {
        argv.push_back(const_cast<char *>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Startup(benchmark::State &state, const char *program) {
    for (auto _ : state) {
        if (!RunToEnd({program, IDLE_EXIT_SCRIPT})) {
            state.SkipWithError("the program did not start and exit cleanly");
            break;
        }
    }
}

}  // namespace

BENCHMARK_CAPTURE(Startup, quorvel, TESTSHELL_PATH)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK_CAPTURE(Startup, wish8 .6(peer), WISH_PATH)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
