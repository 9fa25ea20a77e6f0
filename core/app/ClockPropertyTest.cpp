// Random sequences of ticks, sleeps, clock changes, restarts and option changes, checked after
// every step against what must always hold. A failing sequence is shrunk before it is reported,
// with the seed that made it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
    Hide,             // the window goes to the tray, or comes back (driven machines only)
};

struct Op {
    Kind kind;
    std::int64_t amount;     // milliseconds, hours or an item, by kind
    std::int64_t shift = 0;  // the change inside a sleep: hours of zone, milliseconds of clock
};

std::string describe(const Op& op) {
    static const char* const names[] = {
        "tick",       "wait",          "sleep",          "double-resume", "lone-resume",
        "clock-jump", "zone-change",   "restart",        "reboot",        "interval",
        "toggle",     "zone-in-sleep", "clock-in-sleep", "hide"};
    std::string text =
        std::string(names[static_cast<int>(op.kind)]) + "(" + std::to_string(op.amount);
    if (op.kind == Kind::ZoneInSleep || op.kind == Kind::ClockInSleep) {
        text += ", " + std::to_string(op.shift);
    }
    return text + ")";
}

// waitLimitMs: the longest a wait lasts; the machines driven by a timer tick through it.
std::vector<Op> randomSequence(std::mt19937_64& rng, std::int64_t waitLimitMs = 30 * kHour,
                               bool hiding = false) {
    std::uniform_int_distribution<int> length(5, 40);
    std::discrete_distribution<int> kind =
        hiding ? std::discrete_distribution<int>({30, 12, 8, 3, 3, 4, 2, 4, 3, 4, 6, 3, 3, 6})
               : std::discrete_distribution<int>({30, 12, 8, 3, 3, 4, 2, 4, 3, 4, 6, 3, 3});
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
                amount = std::uniform_int_distribution<std::int64_t>(kMinute, waitLimitMs)(rng);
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

// Who ticks: the steps themselves, a fixed timer of 500 ms, or the single-shot timer armed for
// the delay each tick plans, as the platforms do.
enum class Drive { ByHand, Fixed, Planned };

// A notice as the user meets it: what it says and when, on the wall clock.
struct GivenNotice {
    std::string text;
    std::int64_t atMs;
};

// One simulated machine with the program on it. Runs a sequence and reports the first broken
// rule, or nothing.
class Machine {
public:
    // counted: the system keeps a suspended count, else sleeps are measured on the wall clock.
    explicit Machine(bool counted, Drive drive = Drive::ByHand, TipState tip = TipState::Unknown,
                     std::uint64_t uptimeMs = 20 * kMinute)
        : drive_(drive), tip_(tip) {
        fp.clock.uptimeMs = uptimeMs;
        if (counted) {
            fp.clock.suspendedMs = 0;
        }
        start();
        if (drive_ != Drive::ByHand) {
            form->MenuShowHourMsgClick();
            form->MenuShowRunedMsgClick();
            form->replan();
        }
    }

    // Steps on, and ticks as the timer says, for ms.
    void runFor(std::int64_t ms) {
        while (armedMs_ && *armedMs_ <= ms) {
            const std::int64_t d = *armedMs_;
            fp.clock.advanceMs(d);
            ms -= d;
            // The fixed timer fires on; the single-shot one waits for the next plan.
            armedMs_ = drive_ == Drive::Fixed ? std::optional<std::int64_t>(form->Timer1.interval())
                                              : std::nullopt;
            form->Timer1.tick();
            wallSet_ = false;
            takeBoxes();
            if (++ticks_ > 50'000'000) {
                std::abort();  // a timer that spins
            }
        }
        fp.clock.advanceMs(ms);
        if (armedMs_) {
            *armedMs_ -= ms;
        }
    }
    void step(const Op& op) { apply(op); }
    // The time until the timer fires next, 0 when it is off.
    std::int64_t armedMs() const { return armedMs_.value_or(0); }
    const std::vector<GivenNotice>& notices() const { return log_; }
    std::optional<std::string> broken() const { return lookCheck_; }
    std::int64_t ticks() const { return ticks_; }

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
        if (drive_ != Drive::ByHand) {
            armedMs_ = form->Timer1.interval();
            armedEnabled_ = true;
            form->Timer1.setObserver([this](Timer& t) { armed(t); });
            if (hidden_) {
                form->Window.setWindowState(WindowState::Minimized);
            }
            form->TrayTipChanged(tip_);
            runFor(1000);  // the first tick determines the start times, the next shows them
            return;
        }
        form->Timer1.tick();  // the first tick determines the start times
        tick(500);            // the next shows them in full
    }

    // What the platform does when the timer model changes.
    void armed(Timer& t) {
        if (drive_ == Drive::Fixed) {
            if (t.enabled() != armedEnabled_) {
                armedEnabled_ = t.enabled();
                armedMs_ = t.enabled() ? std::optional<std::int64_t>(t.interval()) : std::nullopt;
            }
            return;
        }
        armedMs_ = t.enabled() ? std::optional<std::int64_t>(t.nextDelayMs()) : std::nullopt;
    }

    // What a user sees who looks now: the texts that were true a moment ago at the most (the
    // tick meets a turn of the seconds just after it), unless the wall clock was set since the
    // last tick.
    void look() {
        if (drive_ != Drive::Planned || lookCheck_ || wallSet_ ||
            form->clock().SystemStartTime <= 0 || form->clock().TempSystemStartTime > 0) {
            return;
        }
        const bool shown = !hidden_;
        if (!shown && tip_ == TipState::Closed) {
            return;
        }
        const ClockValues& v = form->clock();
        const std::int64_t now = toMilliseconds(fp.clock.now());
        for (std::int64_t ago = 0; ago <= 3; ++ago) {
            const DateTime t = fromMilliseconds(now - ago);
            const std::string running = runningTimeText(SplitElapsed(v.SystemStartTime, t));
            const std::string work =
                workStartText(secondsBetween(v.SleepEndTime, t), WorkHistory::Kept);
            const std::string expected =
                shown ? "PC起動から　　　" + running + "\r\nPC作業開始から　" + work
                      : trayHintText(running, work);
            if ((shown ? form->controls.Label1->caption() : form->TrayIcon1.hint()) == expected) {
                return;
            }
        }
        lookCheck_ = std::string(shown ? "the window" : "the tray's tip") + " shows " +
                     (shown ? form->controls.Label1->caption() : form->TrayIcon1.hint()) + " at " +
                     std::to_string(now);
    }

    void stop() {
        bool canClose = true;
        form->FormCloseQuery(canClose);
        form.reset();
    }

    void tick(std::int64_t ms) {
        if (drive_ != Drive::ByHand) {
            runFor(ms);
            look();
            return;
        }
        fp.clock.advanceMs(ms);
        form->Timer1.tick();
        takeBoxes();
    }

    // The platform plans again after each event it delivered.
    void delivered() {
        if (drive_ != Drive::ByHand) {
            form->replan();
        }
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
                wallSet_ = wallSet_ || op.shift != 0;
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
                wallSet_ = true;
                tick(500);
                break;
            case Kind::ZoneChange:
                fp.clock.current = addMilliseconds(fp.clock.current, op.amount * kHour);
                wallSet_ = true;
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
                delivered();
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
                delivered();
                tick(500);
                break;
            case Kind::Hide:
                hidden_ = !hidden_;
                form->Window.setWindowState(hidden_ ? WindowState::Minimized : WindowState::Normal);
                delivered();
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
            log_.push_back({text, toMilliseconds(fp.clock.now())});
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

    Drive drive_;
    TipState tip_;
    bool hidden_ = false;
    std::optional<std::int64_t> armedMs_;  // until the platform's timer fires; none while off
    bool armedEnabled_ = false;
    bool wallSet_ = false;  // the wall clock was set since the last tick
    std::int64_t ticks_ = 0;
    std::vector<GivenNotice> log_;
    std::optional<std::string> lookCheck_;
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

// The planned wakes give the notices of the fixed tick of 500 ms, each at the same moment give
// or take that tick, and what is seen is right whenever it is looked at; the window comes and
// goes, and the tray's tip is open, closed or cannot tell.
TEST(ClockProperties, PlannedWakesGiveTheNoticesOfTheFixedTick) {
    constexpr std::uint64_t kSeed = 20261217;
    constexpr int kSequences = 60;
    std::mt19937_64 rng(kSeed);
    std::int64_t fixedTicks = 0;
    std::int64_t plannedTicks = 0;
    std::size_t notices = 0;
    for (int n = 0; n < kSequences; ++n) {
        // Waits are short here: the fixed timer ticks through them.
        const std::vector<Op> ops = randomSequence(rng, 2 * kHour, true);
        const bool counted = n % 2 == 0;
        const TipState tip = n % 3 == 0   ? TipState::Closed
                             : n % 3 == 1 ? TipState::Shown
                                          : TipState::Unknown;
        // Close to a day after the boot, so that the daily notice comes too.
        constexpr std::uint64_t kUptime = 23 * kHour + 50 * kMinute;
        Machine fixed(counted, Drive::Fixed, tip, kUptime);
        Machine planned(counted, Drive::Planned, tip, kUptime);
        std::string steps;
        for (const Op& op : ops) {
            // What the fixed tick has due is given before the next event, which may be a
            // sleep or the program's end.
            const std::int64_t catchUp = fixed.armedMs() + 3;
            fixed.runFor(catchUp);
            planned.runFor(catchUp);
            fixed.step(op);
            planned.step(op);
            steps += describe(op) + ' ';
        }
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", sequence " + std::to_string(n) + ": " +
                     steps);
        ASSERT_FALSE(planned.broken()) << *planned.broken();
        const auto& a = fixed.notices();
        const auto& b = planned.notices();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].text, b[i].text) << "notice " << i;
            // The planned wake meets an instant 2 ms after it; the fixed tick up to 500 ms.
            EXPECT_LE(b[i].atMs, a[i].atMs + 2) << a[i].text;
            EXPECT_LE(a[i].atMs - b[i].atMs, 500) << a[i].text;
        }
        notices += a.size();
        fixedTicks += fixed.ticks();
        plannedTicks += planned.ticks();
    }
    EXPECT_GT(notices, 0u);
    std::printf("planned wakes: %zu notices alike, %lld ticks against %lld of the fixed timer\n",
                notices, static_cast<long long>(plannedTicks), static_cast<long long>(fixedTicks));
}

}  // namespace
}  // namespace mk
