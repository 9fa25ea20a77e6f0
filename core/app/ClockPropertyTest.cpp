// Random sequences of ticks, sleeps, clock changes, restarts and option changes, checked after
// every step against what must always hold. A failing sequence is shrunk before it is reported,
// with the seed that made it.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/app/MainForm.h"
#include "core/app/testing/FakePlatform.h"
#include "core/clock/ElapsedText.h"
#include "core/common/WholeUnits.h"

namespace mk {
namespace {

using testing::FakePlatform;

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;

enum class Kind {
    Tick,             // a little time passes, then a tick
    Wait,             // minutes to hours pass, ticking now and then
    Sleep,            // suspend, time passes, resume
    DoubleResume,     // suspend, time passes, two resumes
    LoneResume,       // a resume without a suspend
    ClockJump,        // the wall clock is set, the counter runs on
    ZoneChange,       // the local time moves by whole hours
    RestartSameBoot,  // the program ends and starts again
    Reboot,           // the program ends, the PC restarts, the program starts
    Interval,         // another reminder interval
    Toggle,           // a reminder switched on or off
    ZoneInSleep,      // suspend, time passes, the zone changes, resume
    ClockInSleep,     // suspend, time passes, the wall clock is set, resume
};

struct Op {
    Kind kind;
    std::int64_t amount;     // milliseconds, hours or an item, by kind
    std::int64_t shift = 0;  // the change inside a sleep: hours of zone, milliseconds of clock
};

std::string describe(const Op& op) {
    static const char* const names[] = {
        "tick",       "wait",          "sleep",         "double-resume", "lone-resume",
        "clock-jump", "zone-change",   "restart",       "reboot",        "interval",
        "toggle",     "zone-in-sleep", "clock-in-sleep"};
    std::string text =
        std::string(names[static_cast<int>(op.kind)]) + "(" + std::to_string(op.amount);
    if (op.kind == Kind::ZoneInSleep || op.kind == Kind::ClockInSleep) {
        text += ", " + std::to_string(op.shift);
    }
    return text + ")";
}

std::vector<Op> randomSequence(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> length(5, 40);
    std::discrete_distribution<int> kind({30, 12, 8, 3, 3, 4, 2, 4, 3, 4, 6, 3, 3});
    std::vector<Op> ops;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<Kind>(kind(rng));
        std::int64_t amount = 0;
        switch (k) {
            case Kind::Tick:
                amount = std::uniform_int_distribution<std::int64_t>(1, 2 * kSecond)(rng);
                break;
            case Kind::Wait:
                amount = std::uniform_int_distribution<std::int64_t>(kMinute, 30 * kHour)(rng);
                break;
            case Kind::Sleep:
            case Kind::DoubleResume:
                amount = std::uniform_int_distribution<std::int64_t>(kSecond, 80 * kHour)(rng);
                break;
            case Kind::ClockJump:
                amount = std::uniform_int_distribution<std::int64_t>(-3 * 24 * kHour,
                                                                     3 * 24 * kHour)(rng);
                break;
            case Kind::ZoneChange:
                amount = std::uniform_int_distribution<std::int64_t>(-14, 14)(rng);
                break;
            case Kind::Reboot:
                amount = std::uniform_int_distribution<std::int64_t>(kMinute, 10 * kHour)(rng);
                break;
            case Kind::Interval:
                amount = std::uniform_int_distribution<std::int64_t>(1, 5)(rng);
                break;
            case Kind::Toggle:
                amount = std::uniform_int_distribution<std::int64_t>(0, 3)(rng);
                break;
            case Kind::ZoneInSleep:
            case Kind::ClockInSleep: {
                amount = std::uniform_int_distribution<std::int64_t>(kSecond, 30 * kHour)(rng);
                const std::int64_t hours = std::uniform_int_distribution<std::int64_t>(-3, 3)(rng);
                ops.push_back({k, amount,
                               k == Kind::ZoneInSleep ? hours
                                                      : std::uniform_int_distribution<std::int64_t>(
                                                            -2 * 24 * kHour, 2 * 24 * kHour)(rng)});
                continue;
            }
            default:
                break;
        }
        ops.push_back({k, amount});
    }
    return ops;
}

// One simulated machine with the program on it. Runs a sequence and reports the first broken
// rule, or nothing.
class Machine {
public:
    // counted: the system keeps a suspended count, else sleeps are measured on the wall clock.
    explicit Machine(bool counted) {
        fp.clock.uptimeMs = 20 * kMinute;
        if (counted) {
            fp.clock.suspendedMs = 0;
        }
        start();
    }

    std::optional<std::string> run(const std::vector<Op>& ops) {
        for (std::size_t i = 0; i < ops.size(); ++i) {
            apply(ops[i]);
            if (auto broken = check()) {
                return "after step " + std::to_string(i + 1) + " " + describe(ops[i]) + ": " +
                       *broken;
            }
        }
        return std::nullopt;
    }

private:
    void start() {
        form = fp.createForm();
        form->BtnExpandClick();  // the working time is kept up to date only where it is seen
        ++run_;
        seenBoxes_ = fp.dialogs.boxes.size();
        form->Timer1.tick();  // the first tick determines the start times
        tick(500);            // the next shows them in full
    }

    void stop() {
        bool canClose = true;
        form->FormCloseQuery(canClose);
        form.reset();
    }

    void tick(std::int64_t ms) {
        fp.clock.advanceMs(ms);
        form->Timer1.tick();
        takeBoxes();
    }

    void apply(const Op& op) {
        switch (op.kind) {
            case Kind::Tick:
                tick(op.amount);
                break;
            case Kind::Wait:
                for (std::int64_t left = op.amount; left > 0; left -= 7 * kMinute) {
                    tick(std::min<std::int64_t>(left, 7 * kMinute));
                }
                break;
            case Kind::Sleep:
            case Kind::DoubleResume:
            case Kind::ZoneInSleep:
            case Kind::ClockInSleep: {
                const std::int64_t totalBefore = form->clock().TotalSleepingSeconds;
                form->WMPowerBroadcast(PowerEvent::Suspend);
                fp.clock.sleepMs(op.amount);
                fp.clock.current = addMilliseconds(fp.clock.current,
                                                   op.kind == Kind::ZoneInSleep ? op.shift * kHour
                                                   : op.kind == Kind::ClockInSleep ? op.shift
                                                                                   : 0);
                resume();
                if (op.kind == Kind::DoubleResume) {
                    fp.clock.advanceMs(kSecond);
                    resume();
                }
                sleepCheck_ = checkSleepTotal();
                const std::int64_t added = form->clock().TotalSleepingSeconds - totalBefore;
                if (!sleepCheck_ && added * kSecond > op.amount + 2 * kSecond) {
                    sleepCheck_ = "a sleep of " + std::to_string(op.amount) + " ms added " +
                                  std::to_string(added) + " s";
                }
                tick(500);
                break;
            }
            case Kind::LoneResume:
                resume();
                sleepCheck_ = checkSleepTotal();
                tick(500);
                break;
            case Kind::ClockJump:
                fp.clock.current = addMilliseconds(fp.clock.current, op.amount);
                tick(500);
                break;
            case Kind::ZoneChange:
                fp.clock.current = addMilliseconds(fp.clock.current, op.amount * kHour);
                tick(500);
                break;
            case Kind::RestartSameBoot:
                stop();
                fp.clock.advanceMs(3 * kSecond);
                start();
                takeBoxes();
                break;
            case Kind::Reboot:
                stop();
                fp.clock.current = addMilliseconds(fp.clock.current, op.amount);
                fp.clock.uptimeMs = static_cast<std::uint64_t>(op.amount / 2);
                if (fp.clock.suspendedMs) {
                    fp.clock.suspendedMs = 0;
                }
                workStartUptimeMs_ = 0;
                start();
                takeBoxes();
                break;
            case Kind::Interval:
                form->MenuMsgHourClick(
                    *form->menu.MenuMsgHour[static_cast<std::size_t>(op.amount)]);
                tick(500);
                break;
            case Kind::Toggle:
                switch (op.amount) {
                    case 0:
                        form->MenuShowHourMsgClick();
                        break;
                    case 1:
                        form->MenuShowRunedMsgClick();
                        break;
                    case 2:
                        form->MenuBalloonHintClick();
                        break;
                    default:
                        // The box stays on: the notices given are read from the boxes.
                        form->MenuVoiceClick();
                        break;
                }
                tick(500);
                break;
        }
    }

    void resume() {
        form->WMPowerBroadcast(PowerEvent::Resume);
        ++workPeriod_;
        workStartUptimeMs_ = fp.clock.uptimeMs;
    }

    std::optional<std::string> checkSleepTotal() {
        const ClockValues& v = form->clock();
        if (v.SystemStartTime <= 0) {
            return std::nullopt;
        }
        const std::int64_t run = secondsBetween(v.SystemStartTime, fp.clock.now());
        if (v.TotalSleepingSeconds < 0 || v.TotalSleepingSeconds > run) {
            return "sleep total " + std::to_string(v.TotalSleepingSeconds) + " s outside 0.." +
                   std::to_string(run) + " s right after the resume";
        }
        return std::nullopt;
    }

    // Notices by what they announce: the daily ones per run of the program, the hourly ones per
    // work period within it.
    void takeBoxes() {
        static const std::regex daily("PC起動から([0-9]+)日経ちました。");
        static const std::regex hourly("PC作業開始から([0-9]+)時間経ちました。");
        // The boot estimate and the following of the wall clock are exact to 2 s.
        constexpr std::int64_t kToleranceMs = 3 * kSecond;
        const auto early = [&](const char* what, std::int64_t count, std::int64_t unitMs,
                               std::uint64_t sinceMs) {
            const auto passed = static_cast<std::int64_t>(fp.clock.uptimeMs - sinceMs);
            if (!earlyNotice_ && passed + kToleranceMs < count * unitMs) {
                earlyNotice_ = std::string(what) + std::to_string(count) + " given after " +
                               std::to_string(passed) + " ms";
            }
        };
        for (; seenBoxes_ < fp.dialogs.boxes.size(); ++seenBoxes_) {
            const std::string& text = fp.dialogs.boxes[seenBoxes_].text;
            std::smatch m;
            if (std::regex_match(text, m, daily)) {
                given_.push_back({'D', run_, 0, std::stoll(m[1])});
                early("the daily notice ", std::stoll(m[1]), kMsPerDay, 0);
            } else if (std::regex_match(text, m, hourly)) {
                given_.push_back({'H', run_, workPeriod_, std::stoll(m[1])});
                early("the hourly notice ", std::stoll(m[1]), kHour, workStartUptimeMs_);
            }
        }
    }

    std::optional<std::string> check() {
        if (sleepCheck_) {
            return sleepCheck_;
        }
        if (earlyNotice_) {
            return earlyNotice_;
        }
        const ClockValues& v = form->clock();
        const DateTime now = fp.clock.now();
        if (v.SystemStartTime <= 0) {
            return std::nullopt;
        }
        // The uptime counter is the time that really passed since the boot.
        if (v.TotalSleepingSeconds * kSecond > static_cast<std::int64_t>(fp.clock.uptimeMs)) {
            return "sleep total " + std::to_string(v.TotalSleepingSeconds) + " s beyond the " +
                   std::to_string(fp.clock.uptimeMs) + " ms since the boot";
        }
        const std::int64_t run = secondsBetween(v.SystemStartTime, now);
        if (v.TotalSleepingSeconds < 0 || v.TotalSleepingSeconds > run) {
            return "sleep total " + std::to_string(v.TotalSleepingSeconds) + " s outside 0.." +
                   std::to_string(run) + " s";
        }
        if (v.SleepEndTime < v.SystemStartTime || v.SleepEndTime < v.LastLogOnTime) {
            return std::string("the work start lies before the boot or the log-on");
        }
        if (v.SleepEndTime > now) {
            return std::string("the work start lies in the future");
        }

        // The texts read back to the whole units they were made from.
        const ElapsedParts sinceBoot = SplitElapsed(v.SystemStartTime, now);
        const std::int64_t sinceWork = secondsBetween(v.SleepEndTime, now);
        const std::string headline = "PC起動から　　　" + runningTimeText(sinceBoot) +
                                     "\r\nPC作業開始から　" +
                                     workStartText(sinceWork, WorkHistory::Kept);
        if (form->controls.Label1->caption() != headline) {
            return "headline \"" + form->controls.Label1->caption() + "\", expected \"" + headline +
                   "\"";
        }
        static const std::regex working(
            "実稼働時間: 最大([0-9]+)日([0-9]+)時間([0-9]+)分([0-9]+)秒");
        std::smatch m;
        const std::string& workingText = form->controls.LblWorkTime->caption();
        if (!std::regex_match(workingText, m, working)) {
            return "working time \"" + workingText + "\" does not parse";
        }
        const std::int64_t shown =
            ((std::stoll(m[1]) * 24 + std::stoll(m[2])) * 60 + std::stoll(m[3])) * 60 +
            std::stoll(m[4]);
        if (shown != run - v.TotalSleepingSeconds) {
            return "working time shows " + std::to_string(shown) + " s, the account " +
                   std::to_string(run - v.TotalSleepingSeconds) + " s";
        }

        // Each notice at most once per count, within one run of the program.
        std::set<std::tuple<char, int, std::int64_t, std::int64_t>> once;
        for (const auto& g : given_) {
            if (!once.insert(g).second) {
                return std::string("a notice was given twice: ") + std::get<0>(g) +
                       std::to_string(std::get<3>(g));
            }
        }

        // The notice that is due has been given by now.
        const ReminderOptions& o = form->reminderOptions();
        if (o.daily) {
            const std::int64_t days = daysBetween(v.SystemStartTime, now);
            if (days >= 1 && !once.count({'D', run_, 0, days})) {
                return "the daily notice for day " + std::to_string(days) + " is missing";
            }
        }
        if (o.hourly) {
            const std::int64_t hours = hoursBetween(v.SleepEndTime, now);
            if (hours >= o.interval && hours % o.interval == 0 &&
                !once.count({'H', run_, workPeriod_, hours})) {
                return "the hourly notice for hour " + std::to_string(hours) + " is missing";
            }
        }
        return std::nullopt;
    }

    FakePlatform fp;
    std::unique_ptr<MainForm> form;
    int run_ = 0;
    std::int64_t workPeriod_ = 0;  // a new one starts at each resume: the hours count again
    std::size_t seenBoxes_ = 0;
    std::optional<std::string> sleepCheck_;
    std::optional<std::string> earlyNotice_;
    std::uint64_t workStartUptimeMs_ = 0;  // the real work start, on the uptime counter
    std::vector<std::tuple<char, int, std::int64_t, std::int64_t>> given_;
};

std::optional<std::string> runOnFreshMachine(const std::vector<Op>& ops, bool counted) {
    Machine m(counted);
    return m.run(ops);
}

// Removes steps, one chunk at a time, while the sequence still fails.
std::vector<Op> shrink(std::vector<Op> ops, bool counted) {
    for (std::size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2) {
        bool removed = true;
        while (removed) {
            removed = false;
            for (std::size_t at = 0; at + chunk <= ops.size(); ++at) {
                std::vector<Op> shorter = ops;
                shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(at),
                              shorter.begin() + static_cast<std::ptrdiff_t>(at + chunk));
                if (runOnFreshMachine(shorter, counted)) {
                    ops = std::move(shorter);
                    removed = true;
                    break;
                }
            }
        }
    }
    return ops;
}

TEST(ClockProperties, HoldAfterEveryStepOfRandomSequences) {
    constexpr std::uint64_t kSeed = 20261216;
    constexpr int kSequences = 10'000;
    std::mt19937_64 rng(kSeed);
    int steps = 0;
    for (int n = 0; n < kSequences; ++n) {
        const std::vector<Op> ops = randomSequence(rng);
        // Half the machines count their suspended time; the others leave it to the wall clock.
        const bool counted = n % 2 == 0;
        steps += static_cast<int>(ops.size());
        if (const auto broken = runOnFreshMachine(ops, counted)) {
            const std::vector<Op> small = shrink(ops, counted);
            std::ostringstream text;
            for (const Op& op : small) {
                text << describe(op) << ' ';
            }
            FAIL() << "seed " << kSeed << ", sequence " << n
                   << (counted ? " (suspended time counted)" : " (sleeps on the wall clock)")
                   << ": " << *broken << "\nshrunk to " << small.size() << " steps: " << text.str()
                   << "\n"
                   << *runOnFreshMachine(small, counted);
        }
    }
    std::printf("clock properties: %d sequences, %d steps, seed %llu\n", kSequences, steps,
                static_cast<unsigned long long>(kSeed));
}

}  // namespace
}  // namespace mk
