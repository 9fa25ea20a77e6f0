/*
 * Runs the work-start queries in a child copy of the program and holds both ends of that exchange.
 * In the window's process, a query is turned back into a request, a runner starts or reuses a
 * child, and the decoded answer is replayed to the visitor as if WMI had called it. Starting sets
 * up the pipes, and collecting reads the answer to its end before the exit code is judged. A
 * waiting child must get its request through deliver before answer is called. In the child, the
 * command line is recognised first, then the queries run and their text goes out through the pipe.
 */
#include "platform/win32/clock/WorkStartChild.h"

#include <algorithm>
#include <utility>

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/clock/ClockServices.h"
#include "platform/win32/common/Handles.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

// Far more than any answer; a child that writes more is not ours.
constexpr std::size_t kMaxAnswerBytes = 1 << 20;
// An answer larger than the buffer keeps the child inside its write until the parent reads, so the
// parent has to empty the pipe before it waits for the exit.
constexpr DWORD kPipeBufferBytes = 64 * 1024;
// Far more than any request line.
constexpr std::size_t kMaxRequestBytes = 4096;

SourceError childFailed() {
    return {kChildFailedText};
}

// A path that does not fit makes the system return the full buffer size, and a failure returns 0.
// Both give an empty path, on which spawnChild gives up.
std::wstring programPath() {
    std::wstring path(32'768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length < path.size() ? length : 0);
    return path;
}

// The arguments are our own words and operands: no spaces or quotes to escape.
std::wstring commandLine(const std::wstring& program, const std::vector<std::string>& arguments) {
    // The quotes keep a path with spaces in one piece, so the private switch lands at index 1,
    // where the child looks for it.
    std::wstring line = L"\"" + program + L"\"";
    for (const std::string& argument : arguments) {
        line += L" " + widen(argument);
    }
    return line;
}

// Reads the pipe until every writer has closed it, the process ends with it and the deadline
// has not passed. An anonymous pipe has no timed read: what is there is taken, and between
// readings the wait is on the process, which wakes as soon as it ends.
std::optional<std::string> readUntilClosed(HANDLE pipe, HANDLE process, ULONGLONG deadline) {
    std::string text;
    char buffer[4096];
    for (;;) {
        DWORD available = 0;
        // A broken pipe is the regular end: the writers are gone and the buffered bytes have been
        // read. Any other error discards what was collected.
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
            return GetLastError() == ERROR_BROKEN_PIPE ? std::optional(text) : std::nullopt;
        }
        if (available > 0) {
            DWORD read = 0;
            // Asking for no more than is already there keeps this read from blocking past the
            // deadline.
            if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &read,
                          nullptr)) {
                return GetLastError() == ERROR_BROKEN_PIPE ? std::optional(text) : std::nullopt;
            }
            text.append(buffer, read);
            // Checked after the append, so the text may pass the limit by at most one buffer
            // before it is dropped; answerOf then ends the child.
            if (text.size() > kMaxAnswerBytes) {
                return std::nullopt;
            }
            continue;
        }
        // The deadline is looked at only when the pipe is empty. A child that keeps writing is
        // bounded by the size limit instead.
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            return std::nullopt;
        }
        // At most 10 ms at a time, because new bytes in the pipe do not wake this wait. With 3 ms
        // left it waits 3.
        WaitForSingleObject(process, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 10)));
    }
}

}  // namespace

std::optional<SourceError> ChildWorkStartQueries::query(
    const std::string& wql, const std::function<bool(const ResumeRecord&)>& visit) {
    // A text that is not exactly the resume query starts no child, and sessions kept from before
    // stay as they are.
    const std::optional<std::string> operand = resumeQueryOperand(wql);
    if (!operand) {
        return childFailed();
    }
    const std::optional<WorkStartAnswer> answer = ask({.resumeOperand = operand});
    if (!answer) {
        // The log-on query that follows would fail the same way: it is not tried again.
        pendingSessions_ = SessionAnswer{.startTimes = {}, .error = childFailed()};
        return childFailed();
    }
    // Kept before the records are visited, since the visitor may end the loop early and the log-on
    // query still needs them.
    pendingSessions_ = answer->sessions;
    // The resume part can be read without a test: decodeAnswer refuses an answer that lacks it
    // when the request had an operand.
    for (const ResumeRecord& record : answer->resumes->records) {
        // A visitor that stops also hides the error recorded after the records, just as a direct
        // query would not have reached it.
        if (!visit(record)) {
            return std::nullopt;
        }
    }
    return answer->resumes->error;
}

std::optional<SourceError> ChildWorkStartQueries::query(
    const std::string& wql, const std::function<bool(const std::string&)>& visit) {
    // Taking the kept sessions empties the member, so they serve one log-on query at most and a
    // later one asks a new child. They are used up even when the query text turns out to be a
    // different one.
    std::optional<SessionAnswer> sessions = std::exchange(pendingSessions_, std::nullopt);
    if (wql != kLogonSessionQuery) {
        return childFailed();
    }
    if (!sessions) {
        const std::optional<WorkStartAnswer> answer = ask({});
        if (!answer) {
            return childFailed();
        }
        sessions = answer->sessions;
    }
    for (const std::string& start : sessions->startTimes) {
        if (!visit(start)) {
            return std::nullopt;
        }
    }
    return sessions->error;
}

// The same request makes the arguments and checks the answer, so a reply to another question does
// not pass. No output and unreadable output both come back as nothing.
std::optional<WorkStartAnswer> ChildWorkStartQueries::ask(const WorkStartRequest& request) {
    const std::optional<std::string> text = run_(childArguments(request));
    return text ? decodeAnswer(*text, request) : std::nullopt;
}

// The parent's ends of one child. Giving up requestWriter is a signal in itself: the child then
// reads the end of its input.
struct WaitingWorkStartChild::Pipes {
    UniqueHandle process;
    UniqueHandle answerReader;
    UniqueHandle requestWriter;  // empty once the request is delivered
};

namespace {

enum class ChildInput { None, Pipe };

// Starts this program with the arguments, its standard output a pipe to us and, when asked, its
// standard input a pipe from us.
std::unique_ptr<WaitingWorkStartChild::Pipes> spawnChild(const std::vector<std::string>& arguments,
                                                         ChildInput input) {
    const std::wstring program = programPath();
    if (program.empty()) {
        return nullptr;
    }
    // The system hands down only handles marked inheritable, so the pipes are created that way and
    // the parent's own ends are unmarked afterwards.
    SECURITY_ATTRIBUTES inheritable{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                    .lpSecurityDescriptor = nullptr,
                                    .bInheritHandle = TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, kPipeBufferBytes)) {
        return nullptr;
    }
    auto pipes = std::make_unique<WaitingWorkStartChild::Pipes>();
    // Each end gets its owner at once: the two plain variables are used again for the second pipe,
    // and an early return must not leak them.
    pipes->answerReader.reset(readEnd);
    UniqueHandle answerWriter(writeEnd);
    UniqueHandle requestReader;
    if (input == ChildInput::Pipe) {
        if (!CreatePipe(&readEnd, &writeEnd, &inheritable, kPipeBufferBytes)) {
            return nullptr;
        }
        requestReader.reset(readEnd);
        pipes->requestWriter.reset(writeEnd);
        // If the child inherited this writing end, it would hold its own input open and never see
        // the end when the parent closes it.
        SetHandleInformation(pipes->requestWriter.get(), HANDLE_FLAG_INHERIT, 0);
    }
    // Only the child's ends are handed down.
    SetHandleInformation(pipes->answerReader.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    // Empty when no input was asked for, so such a child has no standard input.
    startup.hStdInput = requestReader.get();
    startup.hStdOutput = answerWriter.get();
    // The system may write into the command line while it starts the process, so it has to be a
    // modifiable string.
    std::wstring line = commandLine(program, arguments);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &started)) {
        return nullptr;
    }
    pipes->process.reset(started.hProcess);
    const UniqueHandle thread(started.hThread);
    // From here the child holds the only writing end of its answer: its exit closes the pipe.
    return pipes;
}

// One deadline covers both reading and exiting: with 30,000 ms allowed and the pipe closed after
// 2,000, up to 28,000 remain for the exit. The text counts only with exit code 0, since a child
// can write something and still fail.
std::optional<std::string> answerOf(WaitingWorkStartChild::Pipes& pipes, unsigned timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    std::optional<std::string> text =
        readUntilClosed(pipes.answerReader.get(), pipes.process.get(), deadline);
    // Read again because reading may have used up the time. The comparison below keeps the
    // unsigned difference from wrapping round once the deadline has passed.
    const ULONGLONG now = GetTickCount64();
    DWORD exitCode = 1;
    if (!text ||
        WaitForSingleObject(pipes.process.get(), now < deadline ? static_cast<DWORD>(deadline - now)
                                                                : 0) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(pipes.process.get(), &exitCode) || exitCode != 0) {
        // Also reached when the child has already ended with a failure; the call then has no
        // effect and its result is not needed.
        TerminateProcess(pipes.process.get(), 1);
        return std::nullopt;
    }
    return text;
}

// The request a waiting child reads: its words on one line. Nothing when the input ended first,
// which is how an unused child is dismissed.
std::optional<std::vector<std::string>> requestFromInput() {
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (in == nullptr || in == INVALID_HANDLE_VALUE || GetFileType(in) != FILE_TYPE_PIPE) {
        return std::nullopt;
    }
    std::string line;
    char c = 0;
    DWORD read = 0;
    // Blocks until the parent writes or closes its end. A line that reaches the size limit without
    // a line break is given up.
    while (line.size() < kMaxRequestBytes && ReadFile(in, &c, 1, &read, nullptr) && read == 1) {
        if (c == '\n') {
            std::vector<std::string> words;
            // Splits at single spaces: for "a b" the first word ends at 1, the search goes on at
            // 2, and the missing second space is replaced by the length 3. An empty line gives one
            // empty word, which is no valid request.
            for (std::size_t at = 0; at <= line.size();) {
                const std::size_t space = std::min(line.find(' ', at), line.size());
                words.push_back(line.substr(at, space - at));
                at = space + 1;
            }
            return words;
        }
        line += c;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> runWorkStartChild(const std::vector<std::string>& arguments,
                                             unsigned timeoutMs) {
    const auto pipes = spawnChild(arguments, ChildInput::None);
    return pipes ? answerOf(*pipes, timeoutMs) : std::nullopt;
}

WaitingWorkStartChild::WaitingWorkStartChild(std::unique_ptr<Pipes> pipes)
    : pipes_(std::move(pipes)) {}

// Defined here because Pipes is complete only in this file, and destroying its unique_ptr needs
// the full type.
WaitingWorkStartChild::~WaitingWorkStartChild() = default;

std::unique_ptr<WaitingWorkStartChild> WaitingWorkStartChild::start() {
    auto pipes =
        spawnChild({std::string(kWorkStartSwitch), std::string(kRequestOnInput)}, ChildInput::Pipe);
    // The constructor is private, so make_unique could not call it.
    return pipes
               ? std::unique_ptr<WaitingWorkStartChild>(new WaitingWorkStartChild(std::move(pipes)))
               : nullptr;
}

bool WaitingWorkStartChild::deliver(const std::vector<std::string>& arguments) {
    // The writer is gone after the first attempt, so a second delivery is refused.
    if (!pipes_->requestWriter) {
        return false;
    }
    std::string line;
    for (const std::string& argument : arguments) {
        line += (line.empty() ? "" : " ") + argument;
    }
    // The line break completes the request; without it the child would treat the line as cut off.
    line += '\n';
    DWORD written = 0;
    const bool ok = WriteFile(pipes_->requestWriter.get(), line.data(),
                              static_cast<DWORD>(line.size()), &written, nullptr) &&
                    written == line.size();
    // Closed after a failed write as well, so a child that got only part of the line reads the end
    // of its input instead of waiting on.
    pipes_->requestWriter.reset();
    return ok;
}

// Call it after deliver: before that the child is still waiting for its request, and the time
// would simply run out.
std::optional<std::string> WaitingWorkStartChild::answer(unsigned timeoutMs) {
    return answerOf(*pipes_, timeoutMs);
}

ChildRunner workStartChildRunner(std::unique_ptr<WaitingWorkStartChild>& waiting) {
    // Holds a reference to the caller's pointer, which must outlive the runner. A child put there
    // later, before the first call, is found too.
    return [&waiting](const std::vector<std::string>& arguments) {
        // The pointer is emptied before delivery is tried, so a child that refuses is dropped and
        // the call goes on to a fresh one.
        if (const auto child = std::exchange(waiting, nullptr);
            child && child->deliver(arguments)) {
            // Once the request is delivered there is no second attempt: a failed answer is final,
            // which keeps the wait to one timeout.
            return child->answer(kChildTimeoutMs);
        }
        return runWorkStartChild(arguments, kChildTimeoutMs);
    };
}

std::optional<std::vector<std::string>> workStartChildArguments() {
    int count = 0;
    const UniqueLocal<LPWSTR[]> argv(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!argv || count < 2 || widen(std::string(kWorkStartSwitch)) != argv.get()[1]) {
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    // Starts at 1 to leave out the program's path but keep the switch, which the later parsing
    // expects as first word.
    for (int i = 1; i < count; ++i) {
        arguments.push_back(narrow(argv.get()[i]));
    }
    return arguments;
}

// Exit code 0 stands for a written answer or a dismissal, 2 for an unsuitable output or request, 3
// for a failed write. The parent only tells 0 from the rest.
int answerWorkStartQueries(const std::vector<std::string>& arguments) {
    // No box of the system's either: a child that fails only ends.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // Checked before anything is loaded, so a copy started by hand with the switch ends at once.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) != FILE_TYPE_PIPE) {
        return 2;
    }
    std::string text;
    {
        // Declared first in its block so that it is destroyed last, after the query objects that
        // depend on it. All of them are gone before the answer is written.
        ComApartment com;
        std::optional<WorkStartRequest> request;
        if (arguments ==
            std::vector<std::string>{std::string(kWorkStartSwitch), std::string(kRequestOnInput)}) {
            loadWmi();
            const auto words = requestFromInput();
            if (!words) {
                return 0;  // dismissed unused
            }
            // The line from the input passes the same parser as real arguments, so kRequestOnInput
            // in it is not taken as a request again.
            request = parseChildArguments(*words);
        } else {
            request = parseChildArguments(arguments);
        }
        if (!request) {
            return 2;
        }
        auto log = makeEventLogQuery();
        auto sessions = makeLogonSessionQuery();
        text = encodeAnswer(gatherAnswer(*request, *log, *sessions));
    }
    std::string_view rest = text;
    // One write may take only part of the text, so the rest is offered again. A write of 0 bytes
    // counts as a failure, as the loop would otherwise not end.
    while (!rest.empty()) {
        DWORD written = 0;
        if (!WriteFile(out, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) ||
            written == 0) {
            return 3;
        }
        rest.remove_prefix(written);
    }
    return 0;
}

}  // namespace mk::win
