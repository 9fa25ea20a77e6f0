// Reliability seen from outside: the program killed again and again in the middle of writing
// Config.ini leaves the old or the new file and no pile of temporaries, and of ten copies
// started at once exactly one runs while the others refuse and end with 0. Both print what
// they tried; MK_SEED repeats a run's kill moments.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <vector>

#include "core/app/StoredForm.h"
#include "tests/integration/Driver.h"

namespace mk::it {
namespace {

// The number of kills in the first test, then the number of rounds and of copies per round in the
// second.
constexpr int kKills = 200;
constexpr int kRounds = 20;
constexpr int kCopies = 10;
// Compared as a whole with the text in the box, so the carriage return between the two sentences
// counts too.
constexpr wchar_t kRefusal[] =
    L"「Mirokane?」は既に起動しています。\rタスクトレイを確認してください。";

// One key of Config.ini. seeded is written before the first start; valid is a regular expression
// that the whole value must match after each kill.
struct Expected {
    const char* section;
    const char* key;
    const char* seeded;
    const char* valid;
};
// The hour may have one digit or two, as in the seeded "8:30:00" and "12:00:00".
constexpr char kDateTime[] = "[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{1,2}:[0-9]{2}:[0-9]{2}";
// Every key the program keeps, the value it starts from and what a valid value looks like.
// Only [NoShowDialogOnPower] Value (the first) is toggled: it changes nothing a start does, so
// no reminder or balloon comes between the kills. Every other value must come through as is.
const Expected kKeys[] = {
    {"NoShowDialogOnPower", "Value", "1", "[01]"},
    {"ShowHourMsg", "Value", "0", "[01]"},
    {"ShowHourMsg", "Interval", "3", "[1-9]|1[0-2]"},
    {"ShowRunedMsg", "Value", "0", "[01]"},
    {"MsgShowStyle", "MsgBox", "0", "[01]"},
    {"MsgShowStyle", "BalloonHint", "1", "[01]"},
    {"MsgShowStyle", "Voice", "0", "[01]"},
    {"NoShowInfoWindowOnResume", "Value", "0", "[01]"},
    {"SystemStartTime", "Value", "2026/01/05 8:30:00", kDateTime},
    {"TotalSleepingSeconds", "Value", "125", "[0-9]+"},
    {"SleepEndTime", "Value", "2026/01/05 12:00:00", kDateTime},
};

void report(const std::string& line) {
    std::printf("  .. %s\n", line.c_str());
    // Flushed line by line, so progress appears during the long run and is not lost in a buffer if
    // the test process dies.
    std::fflush(stdout);
}

std::wstring configFolder() {
    return documentsFolder() + L"\\Tessolbu\\KadriloData";
}

// Every name in the folder except "." and "..", so temporaries are counted along with Config.ini.
// A folder that cannot be opened gives an empty list.
std::vector<std::string> folderFiles() {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW((configFolder() + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(narrow(name));
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        out += (out.empty() ? "" : ", ") + p;
    }
    return out;
}

// Reads Config.ini through the profile functions from a copy under a name never read before:
// this process's profile cache knows a file by its name and time stamp, which a quick series of
// replacements can repeat.
class Snapshot {
public:
    // The process id and n together make the name new, so each Snapshot in a run needs its own n.
    // The copy is made here, once, and every later check reads that same state.
    explicit Snapshot(int n) {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"mirokane-check-" + std::to_wstring(GetCurrentProcessId()) +
                L"-" + std::to_wstring(n) + L".ini";
        copied_ = CopyFileW(configPath().c_str(), path_.c_str(), FALSE) != FALSE;
    }
    ~Snapshot() { DeleteFileW(path_.c_str()); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // \x01 as the default marks a missing key, so an empty value is still returned as a value.
    std::optional<std::string> value(const char* section, const char* key) const {
        wchar_t buffer[512] = {};
        GetPrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), L"\x01", buffer, 512,
                                 path_.c_str());
        if (lstrcmpW(buffer, L"\x01") == 0) {
            return std::nullopt;
        }
        return narrow(buffer);
    }

    // What is wrong with the file as a complete old or new version; empty when nothing.
    std::vector<std::string> problems() const {
        // Without a copy every further check would fail as well, so this one finding stands for
        // them all.
        if (!copied_) {
            return {"Config.ini is gone"};
        }
        std::vector<std::string> found;
        // The raw bytes are needed for this check because the profile functions hand out values
        // without their line ends: a file cut right after its last value would look complete
        // through them.
        const std::string raw = bytes();
        if (raw.size() < 2 || raw.substr(raw.size() - 2) != "\r\n") {
            found.push_back("the last line is cut");
        }
        // The set merges repeated names, so the eleven keys give eight sections. Comparing whole
        // sets catches an unknown section as well as a lost one.
        std::set<std::string> expectedSections;
        for (const Expected& e : kKeys) {
            expectedSections.insert(e.section);
        }
        const std::set<std::string> present = sections();
        if (present != expectedSections) {
            found.push_back("sections " + joined({present.begin(), present.end()}));
        }
        for (const Expected& e : kKeys) {
            const auto v = value(e.section, e.key);
            const std::string name = std::string("[") + e.section + "] " + e.key;
            // regex_match takes the whole value, so an Interval of 12 passes and 13 does not. A
            // key that is well formed must also still equal its seed, except the first entry,
            // recognised by its address, which the test keeps toggling.
            if (!v || !std::regex_match(*v, std::regex(e.valid))) {
                found.push_back(name + "=" + v.value_or("(missing)"));
            } else if (&e != &kKeys[0] && *v != e.seeded) {
                found.push_back(name + " changed to " + *v);
            }
        }
        return found;
    }

private:
    // The names come back one after another, each ended by a null, and n leaves out the final
    // extra null. For "A", null, "BC", null, n is 5: the loop reads "A" at 0 and "BC" at 2, then
    // stops at 5.
    std::set<std::string> sections() const {
        std::wstring names(4096, L'\0');
        const DWORD n = GetPrivateProfileSectionNamesW(names.data(), 4096, path_.c_str());
        std::set<std::string> out;
        for (std::size_t at = 0; at < n;) {
            const std::size_t end = names.find(L'\0', at);
            out.insert(narrow(names.substr(at, end - at)));
            at = end + 1;
        }
        return out;
    }

    std::string bytes() const {
        std::string out;
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return out;
        }
        char chunk[4096];
        DWORD got = 0;
        // A successful read of zero bytes is the end of the file.
        while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
            out.append(chunk, got);
        }
        CloseHandle(file);
        return out;
    }

    std::wstring path_;
    bool copied_ = false;
};

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

class Reliability : public ::testing::Test {
protected:
    // Each test starts without a Config.ini, so nothing left by an earlier test decides the
    // outcome.
    void SetUp() override { removeConfig(); }
};

// Each pass starts the program, floods it with menu choices for a random time, terminates it and
// examines what is left on disk. The file is seeded only once, so every start has to cope with
// whatever the previous kill left behind.
TEST_F(Reliability, KillsInTheMiddleOfWritesLeaveACompleteFileAndNoPileOfTemporaries) {
    const char* fixed = std::getenv("MK_SEED");
    // Without MK_SEED a random seed below 1000003 is drawn. It is printed first, so a failing
    // run's sequence of delays can be repeated; the exact point a kill hits still depends on the
    // machine's timing.
    const unsigned seed = fixed != nullptr ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10))
                                           : std::random_device()() % 1000003;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 300);
    report("seed " + std::to_string(seed) + ": " + std::to_string(kKills) +
           " kills, each 0-300 ms into a stream of menu choices");
    // All keys are written before the first start, so a key missing later was lost during the
    // kills.
    for (const Expected& e : kKeys) {
        writeConfig(e.section, e.key, e.seeded);
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::size_t most = 0;
    int torn = 0;
    int sentInAll = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        const auto started = std::chrono::steady_clock::now();
        App app;
        HWND main = app.operableWindow();
        ASSERT_NE(main, nullptr) << "kill " << kill;
        const double operable = seconds(std::chrono::steady_clock::now() - started);
        const int delay = delayMs(random);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
        int sent = 0;
        // The body runs before the time is checked, so even a delay of 0 ms sends one choice. The
        // choices are posted, so the program may still have some queued when it is killed. With 3
        // ms between them, 300 ms allow about a hundred at most.
        do {
            sendMenuCommand(main, cmd::NoShowDialogOnPower);
            ++sent;
            Sleep(3);
        } while (std::chrono::steady_clock::now() < end);
        // Ends the process from outside without letting it finish a write. The wait on the next
        // line is needed because termination is asynchronous and the folder must not be read while
        // the process may still be there.
        TerminateProcess(app.process(), 1);
        ASSERT_TRUE(app.waitExit().has_value());
        sentInAll += sent;

        const std::vector<std::string> files = folderFiles();
        // The kill number makes the copy's name unique. The copy lies in the temporary folder, so
        // it does not add to the files counted here.
        const Snapshot config(kill);
        const std::vector<std::string> problems = config.problems();
        most = std::max(most, files.size());
        char line[200];
        // snprintf cuts the line at the buffer's size. The problems are appended afterwards to a
        // std::string, so they are printed in full however long the folder list is.
        std::snprintf(line, sizeof line,
                      "kill %3d (operable in %.2f s) after %3d ms, %2d choices sent: Value=%s, "
                      "folder [%s]",
                      kill, operable, delay, sent,
                      config.value("NoShowDialogOnPower", "Value").value_or("?").c_str(),
                      joined(files).c_str());
        report(line + (problems.empty() ? "" : "; " + joined(problems)));
        // Damaged files are counted and judged after the loop, so one does not end the run and
        // each is reported with its kill.
        torn += problems.empty() ? 0 : 1;
        // Temporaries a kill leaves must be taken over, never pile up.
        ASSERT_LE(files.size(), 2u) << "after kill " << kill << ": " << joined(files);
    }
    report(std::to_string(kKills) + " kills, " + std::to_string(sentInAll) + " choices sent in " +
           std::to_string(seconds(std::chrono::steady_clock::now() - t0)) +
           " s; most files at once: " + std::to_string(most));
    EXPECT_EQ(torn, 0);

    // A clean start and end after the last kill leaves the file alone in its folder.
    App app;
    HWND main = app.operableWindow();
    ASSERT_NE(main, nullptr);
    sendMenuCommand(main, cmd::End);
    // Exit code 0 shows that the program ended by itself through the menu; a terminated copy would
    // give 1.
    ASSERT_EQ(app.waitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(folderFiles(), std::vector<std::string>{"Config.ini"});
}

// Each round creates ten suspended copies, releases them together and waits until nine show the
// refusal box. Those nine are dismissed and must exit with 0, while the copy without a box must
// show its main window and still be running.
TEST_F(Reliability, OfTenCopiesStartedAtOnceOneRunsAndTheOthersRefuse) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto roundStart = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<App>> apps;
        for (int i = 0; i < kCopies; ++i) {
            // Creating a process takes far longer than resuming one, so copies started one by one
            // would not really compete. Suspended, none runs any code until all ten exist.
            apps.push_back(std::make_unique<App>(L"", appPath(), Launch::Suspended));
        }
        // Created suspended, the copies are let go together.
        const auto released = std::chrono::steady_clock::now();
        for (auto& app : apps) {
            app->resume();
        }
        const double spread = seconds(std::chrono::steady_clock::now() - released);
        // A round in which letting go took 50 ms or more would not test a simultaneous start, so
        // it fails here.
        ASSERT_LT(spread, 0.05);

        std::vector<HWND> boxes(kCopies, nullptr);
        // Looks again only for copies whose box has not been seen yet and returns the total so
        // far. boxes runs parallel to apps: boxes[i] belongs to apps[i], and null means no refusal
        // yet.
        const auto refusals = [&] {
            int shown = 0;
            for (int i = 0; i < kCopies; ++i) {
                if (boxes[i] == nullptr) {
                    HWND box = apps[i]->findWindow(L"#32770", L"Mirokane?");
                    boxes[i] = box != nullptr && IsWindowVisible(box) ? box : nullptr;
                }
                shown += boxes[i] != nullptr ? 1 : 0;
            }
            return shown;
        };
        waitFor([&] { return refusals() == kCopies - 1; }, 30s);
        // Counted once more, so a time-out reports the actual number. A result of 10 fails too:
        // then every copy has refused and none is left to run.
        ASSERT_EQ(refusals(), kCopies - 1);
        std::set<DWORD> codes;
        App* survivor = nullptr;
        for (int i = 0; i < kCopies; ++i) {
            // With exactly nine boxes among ten copies, just one entry is null, and that copy is
            // the survivor.
            if (boxes[i] == nullptr) {
                survivor = apps[i].get();
                continue;
            }
            EXPECT_EQ(messageBoxText(boxes[i]), narrow(kRefusal));
            pressButton(boxes[i], IDOK);
        }
        // A separate loop, so all boxes are dismissed before the first wait and the copies can end
        // side by side.
        for (int i = 0; i < kCopies; ++i) {
            if (boxes[i] != nullptr) {
                const auto code = apps[i]->waitExit(15s);
                ASSERT_TRUE(code.has_value());
                codes.insert(*code);
            }
        }
        // The set drops repeats, so it equals {0} only when every refusing copy ended with 0.
        EXPECT_EQ(codes, std::set<DWORD>{0});
        ASSERT_NE(survivor, nullptr);
        // Waits for the window to become visible, so a survivor that runs but never gets as far as
        // its window fails as well.
        EXPECT_NE(survivor->mainWindow(), nullptr);
        EXPECT_TRUE(survivor->running());
        char line[160];
        std::snprintf(line, sizeof line,
                      "round %2d: let go within %2.0f ms; pid %lu runs, %d refused, exit codes "
                      "%s (%.1f s)",
                      round, spread * 1000, survivor->pid(), kCopies - 1,
                      codes == std::set<DWORD>{0} ? "all 0" : "not all 0",
                      seconds(std::chrono::steady_clock::now() - roundStart));
        report(line);
        // The survivor has to be gone before the next round, or all ten new copies would find one
        // already running.
        survivor->kill();
    }
    report(std::to_string(kRounds) + " rounds of " + std::to_string(kCopies) + " copies in " +
           std::to_string(seconds(std::chrono::steady_clock::now() - t0)) + " s");
}

}  // namespace
}  // namespace mk::it
