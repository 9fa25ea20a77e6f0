/*
 * Finds an executable and runs it as a child process while collecting its standard output.
 * runProgram() resolves the name through findProgram(), forks, and reads the child's output from a
 * pipe until it ends or the deadline passes. It then reaps the child and turns its status into an
 * exit code.
 */
#include "platform/linux/common/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/linux/common/UniqueFd.h"

namespace mk::lnx {

// A name with a slash is tested as it stands; others are tried in each PATH folder in turn, and
// the first match wins.
std::optional<std::string> findProgram(const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find('/') != std::string::npos) {
        return access(name.c_str(), X_OK) == 0 ? std::optional(name) : std::nullopt;
    }
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The <= lets an empty last element count. An empty element means the current folder: in
    // "/usr/bin::/bin" the second has start and end both 9, which gives ".".
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<ProgramResult> runProgram(const std::vector<std::string>& argv, int timeoutMs) {
    if (argv.empty()) {
        return std::nullopt;
    }
    // Resolved before the fork, so that a missing program gives an empty result and not a child's
    // exit code.
    const std::optional<std::string> program = findProgram(argv[0]);
    if (!program) {
        return std::nullopt;
    }
    int pipeFds[2];
    // Close-on-exec keeps both ends out of executed programs; the copy dup2 makes on standard
    // output lacks the flag and survives.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    UniqueFd readEnd(pipeFds[0]);
    UniqueFd writeEnd(pipeFds[1]);

    // Everything the child needs is prepared before fork: after it only async-signal-safe
    // calls are allowed.
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive the call.
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        return std::nullopt;
    }
    if (pid == 0) {
        dup2(writeEnd.get(), STDOUT_FILENO);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execv(program->c_str(), args.data());
        // _exit skips the exit handlers and stream buffers copied from the parent. When execv
        // fails, the caller sees exit code 127.
        _exit(127);
    }
    // While the parent held its own write end, read would never report the end of the output.
    writeEnd.reset();

    ProgramResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    for (;;) {
        // Worked out anew each round, so steady output can't extend the deadline: 3200 ms into
        // 5000, poll waits 1800 at most.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{.fd = readEnd.get(), .events = POLLIN};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char buffer[4096];
        const ssize_t n = read(readEnd.get(), buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    if (timedOut) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal or by the time-out keeps -1; the output read so far is returned
    // either way.
    if (!timedOut && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

}  // namespace mk::lnx
