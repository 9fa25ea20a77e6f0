/*
 * Hands out minimal implementations of the clock, system and work-start interfaces through the
 * make functions. The local time and the tick count are read from Windows, while the other answers
 * are constants or plain arithmetic.
 */
#include "platform/win32/Services.h"

namespace mk::win {

// Placeholders until the run-time accounting's Windows side lands.
namespace {
class StubClock : public IClock {
public:
    DateTime now() override {
        // Needs no initial value: GetLocalTime fills the whole structure and reports no failure.
        SYSTEMTIME st;
        GetLocalTime(&st);
        return encodeDateTime({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                               st.wMilliseconds});
    }
    // The 64-bit count does not wrap after about 49.7 days, as the 32-bit one does.
    std::uint64_t uptimeMilliseconds() override { return GetTickCount64(); }
    DateTime localFromUnixMilliseconds(std::int64_t ms) override {
        // Shifts the count from the Unix epoch to DateTime's own day zero, so ms = 0 gives
        // midnight at day kUnixEpochDays. No offset is added, which agrees with
        // currentUtcOffsetMinutes() returning 0.
        return fromMilliseconds(kUnixEpochDays * kMsPerDay + ms);
    }
    int currentUtcOffsetMinutes() override { return 0; }
};
class StubOs : public IOsInfo {
public:
    bool versionAtLeast(int, int) override { return true; }
    // The optional holds a value, so a caller must look inside it: testing only for presence gives
    // true.
    std::optional<bool> isWow64Process() override { return false; }
};
class StubInstall : public IInstallDateSource {
public:
    InstallDateRead read(std::uint32_t) override { return {}; }
};
class StubResume : public IResumeEventSource {
public:
    std::optional<SourceError> query(const std::string&,
                                     const std::function<bool(const ResumeRecord&)>&) override {
        // The callback is never called, and the empty optional carries no SourceError.
        return std::nullopt;
    }
};
class StubLogon : public ILogonSessionSource {
public:
    std::optional<SourceError> query(const std::string&,
                                     const std::function<bool(const std::string&)>&) override {
        return std::nullopt;
    }
};
}  // namespace

std::unique_ptr<IClock> makeClock() { return std::make_unique<StubClock>(); }
std::unique_ptr<IOsInfo> makeOsInfo() { return std::make_unique<StubOs>(); }
std::unique_ptr<IInstallDateSource> makeInstallDateSource() {
    return std::make_unique<StubInstall>();
}
std::unique_ptr<IResumeEventSource> makeResumeEventSource() {
    return std::make_unique<StubResume>();
}
std::unique_ptr<ILogonSessionSource> makeLogonSessionSource() {
    return std::make_unique<StubLogon>();
}
LocaleFormats userLocaleFormats() { return japaneseLocale(); }

}  // namespace mk::win
