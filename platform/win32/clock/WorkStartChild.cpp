#include "platform/win32/clock/WorkStartChild.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/clock/ClockServices.h"
#include "platform/win32/common/Handles.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

// Far more than any answer; a child that writes more is not ours.
constexpr std::size_t kMaxAnswerBytes = 1 << 20;
constexpr DWORD kPipeBufferBytes = 64 * 1024;

SourceError childFailed() {
    return {kChildFailedText};
}

std::wstring programPath() {
    std::wstring path(32'768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length < path.size() ? length : 0);
    return path;
}

// The arguments are our own words and operands: no spaces or quotes to escape.
std::wstring commandLine(const std::wstring& program, const std::vector<std::string>& arguments) {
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
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
            return GetLastError() == ERROR_BROKEN_PIPE ? std::optional(text) : std::nullopt;
        }
        if (available > 0) {
            DWORD read = 0;
            if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &read,
                          nullptr)) {
                return GetLastError() == ERROR_BROKEN_PIPE ? std::optional(text) : std::nullopt;
            }
            text.append(buffer, read);
            if (text.size() > kMaxAnswerBytes) {
                return std::nullopt;
            }
            continue;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            return std::nullopt;
        }
        WaitForSingleObject(process, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 10)));
    }
}

}  // namespace

std::optional<SourceError> ChildWorkStartQueries::query(
    const std::string& wql, const std::function<bool(const ResumeRecord&)>& visit) {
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
    pendingSessions_ = answer->sessions;
    for (const ResumeRecord& record : answer->resumes->records) {
        if (!visit(record)) {
            return std::nullopt;
        }
    }
    return answer->resumes->error;
}

std::optional<SourceError> ChildWorkStartQueries::query(
    const std::string& wql, const std::function<bool(const std::string&)>& visit) {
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

std::optional<WorkStartAnswer> ChildWorkStartQueries::ask(const WorkStartRequest& request) {
    const std::optional<std::string> text = run_(childArguments(request));
    return text ? decodeAnswer(*text, request) : std::nullopt;
}

std::optional<std::string> runWorkStartChild(const std::vector<std::string>& arguments,
                                             unsigned timeoutMs) {
    const std::wstring program = programPath();
    if (program.empty()) {
        return std::nullopt;
    }
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    SECURITY_ATTRIBUTES inheritable{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                    .lpSecurityDescriptor = nullptr,
                                    .bInheritHandle = TRUE};
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, kPipeBufferBytes)) {
        return std::nullopt;
    }
    const UniqueHandle reader(readEnd);
    UniqueHandle writer(writeEnd);
    // Only the child's end is handed down.
    SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = writer.get();
    std::wstring line = commandLine(program, arguments);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &started)) {
        return std::nullopt;
    }
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    // From here the child holds the only writing end: its exit closes the pipe.
    writer.reset();

    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    std::optional<std::string> text = readUntilClosed(reader.get(), process.get(), deadline);
    const ULONGLONG now = GetTickCount64();
    DWORD exitCode = 1;
    if (!text ||
        WaitForSingleObject(process.get(), now < deadline ? static_cast<DWORD>(deadline - now)
                                                          : 0) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.get(), &exitCode) || exitCode != 0) {
        TerminateProcess(process.get(), 1);
        return std::nullopt;
    }
    return text;
}

std::optional<std::vector<std::string>> workStartChildArguments() {
    int count = 0;
    const UniqueLocal<LPWSTR[]> argv(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!argv || count < 2 || widen(std::string(kWorkStartSwitch)) != argv.get()[1]) {
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(narrow(argv.get()[i]));
    }
    return arguments;
}

int answerWorkStartQueries(const std::vector<std::string>& arguments) {
    // No box of the system's either: a child that fails only ends.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    const std::optional<WorkStartRequest> request = parseChildArguments(arguments);
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!request || out == nullptr || out == INVALID_HANDLE_VALUE ||
        GetFileType(out) != FILE_TYPE_PIPE) {
        return 2;
    }
    std::string text;
    {
        ComApartment com;
        auto log = makeEventLogQuery();
        auto sessions = makeLogonSessionQuery();
        text = encodeAnswer(gatherAnswer(*request, *log, *sessions));
    }
    std::string_view rest = text;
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
