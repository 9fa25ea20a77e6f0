#pragma once
// The conversation with the helper copy of the program that runs the work-start queries: WMI's
// libraries stay loaded in the process that used them, so the long-lived window never loads them
// and a short-lived child asks instead. Here are its request (the child's arguments) and its
// answer (versioned text on its standard output); both sides read strictly and reject the rest.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/clock/WorkStartSources.h"

namespace mk::win {

// The private switch that makes the program a query child instead of a window.
inline constexpr std::string_view kWorkStartSwitch = "--work-start-sources";
inline constexpr std::string_view kWorkStartProtocol = "1";

// The log-on sessions are always asked; the resume events only with a search start.
struct WorkStartRequest {
    std::optional<std::string> resumeOperand;  // a query operand, "20210422090503.0+540"
    friend bool operator==(const WorkStartRequest&, const WorkStartRequest&) = default;
};

// The arguments after the program's path, and back. A child refuses anything else.
std::vector<std::string> childArguments(const WorkStartRequest& request);
std::optional<WorkStartRequest> parseChildArguments(const std::vector<std::string>& arguments);

// The search start of a resume-event query text, when the text is exactly that query.
std::optional<std::string> resumeQueryOperand(std::string_view wql);

struct ResumeAnswer {
    std::vector<ResumeRecord> records;
    std::optional<SourceError> error;  // the step that failed after the records
    friend bool operator==(const ResumeAnswer&, const ResumeAnswer&) = default;
};
struct SessionAnswer {
    std::vector<std::string> startTimes;
    std::optional<SourceError> error;
    friend bool operator==(const SessionAnswer&, const SessionAnswer&) = default;
};
struct WorkStartAnswer {
    std::optional<ResumeAnswer> resumes;  // present when the request asked for them
    SessionAnswer sessions;
    friend bool operator==(const WorkStartAnswer&, const WorkStartAnswer&) = default;
};

// Runs the request's queries as the determination would: each delivery ends with the first
// record its reader stops at (a resume record, a session with a start time).
WorkStartAnswer gatherAnswer(const WorkStartRequest& request, IEventLogQuery& log,
                             ILogonSessionQuery& sessions);

std::string encodeAnswer(const WorkStartAnswer& answer);
// Empty for anything but a complete answer of this version to this request.
std::optional<WorkStartAnswer> decodeAnswer(std::string_view text, const WorkStartRequest& request);

}  // namespace mk::win
