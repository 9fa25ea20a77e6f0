// The wall clock, the uptime counter and the time-zone conversions.

#include <windows.h>

#include "platform/win32/clock/ClockServices.h"
#include "platform/win32/common/Handles.h"

namespace mk::win {

namespace {

// 1601-01-01 (the FILETIME epoch) to 1970-01-01, in milliseconds.
constexpr std::int64_t kFileTimeToUnixMs = 11'644'473'600'000LL;

// The interrupt-time counters, in 100 ns units: the plain one counts through sleep, the
// unbiased one does not. Looked up at run time: Windows 7 has only the unbiased one, Windows
// 10 both; GetTickCount64 stands in for the plain one where it is missing.
using QueryUnbiasedInterruptTimeFn = BOOL(WINAPI*)(PULONGLONG);
using QueryInterruptTimeFn = VOID(WINAPI*)(PULONGLONG);

template <typename Fn>
Fn lookUp(const char* name) {
    for (const wchar_t* module : {L"kernelbase.dll", L"kernel32.dll"}) {
        if (Fn found = procAddress<Fn>(GetModuleHandleW(module), name)) {
            return found;
        }
    }
    return nullptr;
}

DateTime fromSystemTime(const SYSTEMTIME& st) {
    return encodeDateTime(
        {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds});
}

class WinClock : public SystemClock {
public:
    DateTime now() override {
        SYSTEMTIME st{};
        GetLocalTime(&st);
        return fromSystemTime(st);
    }

    std::uint64_t uptimeMilliseconds() override { return GetTickCount64(); }

    std::optional<std::uint64_t> suspendedMilliseconds() override {
        ULONGLONG unbiased = 0;
        if (queryUnbiased_ == nullptr || !queryUnbiased_(&unbiased)) {
            return std::nullopt;
        }
        std::uint64_t sleepingMs = 0;
        if (queryInterrupt_ != nullptr) {
            ULONGLONG interrupt = 0;
            queryInterrupt_(&interrupt);
            sleepingMs = interrupt / 10'000;
        } else {
            sleepingMs = GetTickCount64();
        }
        const std::uint64_t awakeMs = unbiased / 10'000;
        // The tick count moves in steps of about 16 ms and may trail the other by one.
        return sleepingMs > awakeMs ? sleepingMs - awakeMs : 0;
    }

    DateTime localFromUnixMilliseconds(std::int64_t unixMs) override {
        const std::int64_t fileMs = unixMs + kFileTimeToUnixMs;
        if (fileMs >= 0) {
            const auto ticks = static_cast<std::uint64_t>(fileMs) * 10'000ULL;
            const FILETIME ft{.dwLowDateTime = static_cast<DWORD>(ticks),
                              .dwHighDateTime = static_cast<DWORD>(ticks >> 32)};
            SYSTEMTIME utc{};
            SYSTEMTIME local{};
            // The zone's rules for that instant, daylight saving included.
            if (FileTimeToSystemTime(&ft, &utc) &&
                SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
                return fromSystemTime(local);
            }
        }
        // Outside what the system converts: today's offset is the best guess.
        return fromMilliseconds(kUnixEpochDays * kMsPerDay + unixMs +
                                currentUtcOffsetMinutes() * 60'000LL);
    }

    int currentUtcOffsetMinutes() override {
        TIME_ZONE_INFORMATION tz{};
        LONG bias = 0;
        switch (GetTimeZoneInformation(&tz)) {
            case TIME_ZONE_ID_STANDARD:
                bias = tz.Bias + tz.StandardBias;
                break;
            case TIME_ZONE_ID_DAYLIGHT:
                bias = tz.Bias + tz.DaylightBias;
                break;
            case TIME_ZONE_ID_UNKNOWN:
                bias = tz.Bias;
                break;
            default:
                return 0;
        }
        // The bias is UTC minus local time.
        return static_cast<int>(-bias);
    }

private:
    QueryUnbiasedInterruptTimeFn queryUnbiased_ =
        lookUp<QueryUnbiasedInterruptTimeFn>("QueryUnbiasedInterruptTime");
    QueryInterruptTimeFn queryInterrupt_ = lookUp<QueryInterruptTimeFn>("QueryInterruptTime");
};

}  // namespace

std::unique_ptr<SystemClock> makeClock() {
    return std::make_unique<WinClock>();
}

}  // namespace mk::win
