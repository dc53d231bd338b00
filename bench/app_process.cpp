/*
 * Runs the program from a temporary copy of its folder whose ui/options.tcl is the hooks file, and
 * talks to the started process over two pipes: requests go to its standard input, and events and
 * answers come back line by line from its standard output. NextLine serves lines first from held_,
 * then from pending_, and reads more bytes only when no whole line is buffered. Ask writes a
 * request and reads up to the line that starts with "= ", keeping the event lines it passes in
 * held_ so a later WaitFor still sees them in order. The destructor closes both pipes and reaps
 * the process, killing it after five seconds.
 */
#include "app_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

extern char **environ;

namespace fs = std::filesystem;

// The folder name carries the process id, so two benchmark processes running at once use different
// copies.
ProgramCopy::ProgramCopy(const std::string &programFolder, const std::string &hooksFile)
    : folder_((fs::temp_directory_path() / ("quorvel-app-bench-" + std::to_string(getpid())))
                  .string()) {
    // Clears a folder left by an earlier process with the same id, so the recursive copy, which
    // has no overwrite option, does not meet files already there.
    fs::remove_all(folder_);
    fs::copy(programFolder, folder_, fs::copy_options::recursive);
    fs::copy_file(hooksFile, fs::path(folder_) / "ui" / "options.tcl",
                  fs::copy_options::overwrite_existing);
}

ProgramCopy::~ProgramCopy() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string ProgramCopy::Executable() const { return (fs::path(folder_) / "quorvel").string(); }

AppProcess::AppProcess(const std::string &executable) {
    int input[2];
    int output[2];
    // On either pipe failure pid_ stays -1, so Started() is false and the destructor only closes
    // what was opened.
    if (pipe2(input, O_CLOEXEC) != 0) {
        return;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_CLOEXEC closes every pipe end in the child at exec, but the duplicates on 0 and 1 do not
    // carry the flag, so the child keeps only its standard input and output.
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    char *argv[] = {const_cast<char *>(executable.c_str()), nullptr};
    // Taken just before the spawn, so a time measured from StartTime() includes the exec itself.
    startTime_ = Clock::now();
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the child's ends; while it still held output[1], a read
    // would never see end of file after the program exits.
    close(input[0]);
    close(output[1]);
    toProgram_ = input[1];
    fromProgram_ = output[0];
}

AppProcess::~AppProcess() {
    if (toProgram_ >= 0) close(toProgram_);
    if (fromProgram_ >= 0) close(fromProgram_);
    if (pid_ <= 0) {
        return;
    }
    // The hooks end the program at the end of its input; one that is stuck
    // is killed after a while.
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    int status = 0;
    // WNOHANG returns 0 while the child still runs, so this polls every 2 ms; an error return of
    // -1 also ends the loop.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::optional<std::string> AppProcess::NextLine(Clock::time_point deadline) {
    // Lines that Ask set aside come out first, oldest first, before anything new is read.
    if (!held_.empty()) {
        std::string line = held_.front();
        held_.pop_front();
        return line;
    }
    for (;;) {
        // For example, with pending_ "grid 12 34\nsh" this returns "grid 12 34" and leaves "sh"
        // for the next read.
        size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        // Less than a whole millisecond left rounds down to 0 and counts as a time-out.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd readable{fromProgram_, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        char buffer[4096];
        ssize_t got = read(fromProgram_, buffer, sizeof buffer);
        // Zero means the program closed its output; a partial last line left in pending_ is never
        // returned.
        if (got <= 0) {
            return std::nullopt;
        }
        pending_.append(buffer, static_cast<size_t>(got));
    }
}

std::optional<std::string> AppProcess::WaitFor(const std::string &event,
                                               std::chrono::milliseconds timeout) {
    Clock::time_point deadline = Clock::now() + timeout;
    while (std::optional<std::string> line = NextLine(deadline)) {
        // The event must be followed by a space or the line's end: for "grid", "grid 812 300"
        // gives "812 300", "grid" alone gives "", and "gridx" is passed over. Every passed-over
        // line, answers included, is dropped.
        if (line->compare(0, event.size(), event) == 0 &&
            (line->size() == event.size() || (*line)[event.size()] == ' ')) {
            return line->substr(std::min(line->size(), event.size() + 1));
        }
    }
    return std::nullopt;
}

std::optional<std::string> AppProcess::Ask(const std::string &request) {
    std::string sent = request + "\n";
    // A short write counts as failure and returns nothing without reading.
    if (write(toProgram_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) {
        return std::nullopt;
    }
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    std::deque<std::string> events;
    std::optional<std::string> line;
    // Held lines that NextLine hands back here pass through events and are appended again, so
    // held_ keeps its order.
    while ((line = NextLine(deadline)) && line->rfind("= ", 0) != 0) {
        events.push_back(*line);
    }
    held_.insert(held_.end(), events.begin(), events.end());
    // A time-out still keeps the events read so far in held_.
    return line ? std::optional<std::string>(line->substr(2)) : std::nullopt;
}
