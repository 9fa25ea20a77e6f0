#pragma once
// The work-start queries run in a short-lived child copy of the program, so that WMI's
// libraries (which never unload) stay out of the long-lived window's process.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/clock/WorkStartAnswer.h"

namespace mk::win {

// What the user is told when the child fails, hangs or answers something unreadable.
inline constexpr const char* kChildFailedText = "作業開始時刻を調べられませんでした。";

inline constexpr std::string_view kRequestOnInput = "--request-on-input";

// Starts the child with these arguments and returns what it wrote, or nothing when it could not
// be started, did not end in time or ended with a failure.
using ChildRunner = std::function<std::optional<std::string>(const std::vector<std::string>&)>;

// Both queries through one child: the resume query asks for the log-on sessions as well, and
// the log-on query that follows takes that answer instead of starting another child.
class ChildWorkStartQueries : public IEventLogQuery, public ILogonSessionQuery {
public:
    explicit ChildWorkStartQueries(ChildRunner run) : run_(std::move(run)) {}

    std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const ResumeRecord&)>& visit) override;
    std::optional<SourceError> query(const std::string& wql,
                                     const std::function<bool(const std::string&)>& visit) override;

private:
    std::optional<WorkStartAnswer> ask(const WorkStartRequest& request);

    ChildRunner run_;
    std::optional<SessionAnswer> pendingSessions_;
};

// Runs this program as the child, waiting at most timeoutMs for its answer.
std::optional<std::string> runWorkStartChild(const std::vector<std::string>& arguments,
                                             unsigned timeoutMs);
inline constexpr unsigned kChildTimeoutMs = 30'000;

// A child started while the window comes up, before the determination knows what to ask: it
// loads WMI meanwhile and then waits for its request on its standard input, so that the
// determination waits for neither the process nor WMI's libraries. Dropped unused, it reads the
// end of its input and ends without querying.
class WaitingWorkStartChild {
public:
    // Nothing when the child could not be started.
    static std::unique_ptr<WaitingWorkStartChild> start();
    ~WaitingWorkStartChild();

    // Hands the request over; false when the child is gone, and another must be started.
    bool deliver(const std::vector<std::string>& arguments);
    // What the child wrote for the delivered request, as runWorkStartChild gives it.
    std::optional<std::string> answer(unsigned timeoutMs);

    struct Pipes;

private:
    explicit WaitingWorkStartChild(std::unique_ptr<Pipes> pipes);
    std::unique_ptr<Pipes> pipes_;
};

// The ChildRunner of the program: the waiting child when there is one that takes the request,
// else a child of its own. The waiting child serves one request.
ChildRunner workStartChildRunner(std::unique_ptr<WaitingWorkStartChild>& waiting);

// The arguments after the program's path when this process was started with the private switch.
// A waiting child has only the switch and kRequestOnInput; its request comes on its input.
std::optional<std::vector<std::string>> workStartChildArguments();
// The child's whole life: runs the queries and writes the answer to its standard output, which
// must be a pipe. Arguments that are not our request do nothing. Shows nothing; returns the
// exit code.
int answerWorkStartQueries(const std::vector<std::string>& arguments);

}  // namespace mk::win
