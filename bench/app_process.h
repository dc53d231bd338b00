// The real program run from outside: a copy of the program folder with the
// benchmark hooks as its ui/options.tcl, started as its own process, with
// the hooks' events and answers read line by line from its standard output
// and requests written to its standard input (see app-hooks.tcl).
#ifndef QUORVEL_APP_PROCESS_H
#define QUORVEL_APP_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>

using Clock = std::chrono::steady_clock;

// Copies the program folder to a temporary folder with hooksFile as its
// ui/options.tcl, and deletes the copy when destroyed.
class ProgramCopy {
public:
    ProgramCopy(const std::string &programFolder, const std::string &hooksFile);
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy &) = delete;
    ProgramCopy &operator=(const ProgramCopy &) = delete;
    std::string Executable() const;

private:
    std::string folder_;
};

class AppProcess {
public:
    // Starts the executable (an absolute path); Started() tells whether it
    // did and when the exec was asked for.
    explicit AppProcess(const std::string &executable);
    // Closes the program's standard input, which ends it, and waits for it.
    ~AppProcess();
    AppProcess(const AppProcess &) = delete;
    AppProcess &operator=(const AppProcess &) = delete;

    bool Started() const { return pid_ > 0; }
    Clock::time_point StartTime() const { return startTime_; }

    // The next line whose first word is `event` (the words after it), lines
    // of other kinds passed over; nothing when none comes within timeout.
    std::optional<std::string> WaitFor(const std::string &event,
                                       std::chrono::milliseconds timeout);
    // Sends a request and returns its answer (without the "= " that marks
    // answers); nothing on a time-out. Events that come first are held for
    // WaitFor.
    std::optional<std::string> Ask(const std::string &request);

private:
    std::optional<std::string> NextLine(Clock::time_point deadline);

    pid_t pid_ = -1;
    int toProgram_ = -1;
    int fromProgram_ = -1;
    std::string pending_;
    std::deque<std::string> held_;
    Clock::time_point startTime_;
};

#endif
