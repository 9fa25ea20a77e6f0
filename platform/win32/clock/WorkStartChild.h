#pragma once
// The work-start queries run in a short-lived child copy of the program, so that WMI's
// libraries (which never unload) stay out of the long-lived window's process.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/clock/WorkStartAnswer.h"

namespace mk::win {

// What the user is told when the child fails, hangs or answers something unreadable.
inline constexpr const char* kChildFailedText = "作業開始時刻を調べられませんでした。";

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

// The arguments after the program's path when this process was started with the private switch.
std::optional<std::vector<std::string>> workStartChildArguments();
// The child's whole life: runs the queries and writes the answer to its standard output, which
// must be a pipe. Arguments that are not our request do nothing. Shows nothing; returns the
// exit code.
int answerWorkStartQueries(const std::vector<std::string>& arguments);

}  // namespace mk::win
