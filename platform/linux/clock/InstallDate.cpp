/*
 * Dates the installation by trying a fixed list of traces in order and taking the first whose time
 * is believable. Each trace is reduced to Unix seconds or nothing, so a missing file, a failed
 * program and unreadable text all simply pass the turn to the next one. The instant found is kept
 * with its source name, and it is turned into local time on each call. File birth times and
 * program runs go through functions handed to the constructor, which lets a caller replace them.
 */
#include "platform/linux/clock/InstallDate.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/linux/clock/Clock.h"
#include "platform/linux/common/Process.h"

namespace mk::lnx {

namespace {

namespace fs = std::filesystem;

// 1991-09-17, the first Linux release: anything older is a zeroed or made-up time stamp.
constexpr std::int64_t kLinuxBirth = 685065600;

// stat follows links, so a linked path gives the time of its target.
std::optional<std::int64_t> modificationTime(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

// The oldest modification time among a folder's files, or the folder's own when it is empty.
std::optional<std::int64_t> oldestInFolder(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return std::nullopt;
    }
    std::optional<std::int64_t> oldest;
    // An error from opening or advancing ends the walk without throwing, and what was found so far
    // still counts. A failed type check skips just that entry, since increment sets ec afresh.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        const std::optional<std::int64_t> t = modificationTime(it->path().string());
        if (t && (!oldest || *t < *oldest)) {
            oldest = t;
        }
    }
    return oldest ? oldest : modificationTime(folder);
}

// The whole text must be one number once trailing spaces and newlines are gone: "1600000000\n" is
// read, while "12 34" and empty text are refused.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> statxBirthTime(const std::string& path) {
    struct statx st {};
    // The call can succeed on a file system that keeps no birth time, so the returned mask has to
    // be checked as well.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &st) != 0 ||
        (st.stx_mask & STATX_BTIME) == 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(st.stx_btime.tv_sec);
}

std::optional<std::string> runIfInstalled(const std::vector<std::string>& argv) {
    const std::optional<ProgramResult> result = runProgram(argv);
    // Output of a failed run is dropped, so an error message is not taken for an answer.
    if (!result || result->exitCode != 0) {
        return std::nullopt;
    }
    return result->output;
}

std::optional<std::int64_t> pacmanLogTime(const std::string& firstLine) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char sign = 0;
    int offset = 0;
    int used = 0;
    // %n is not counted in the result and stores its position after the closing bracket has
    // matched, so used > 0 proves the stamp is complete. %c takes the sign, leaving the offset as
    // plain digits.
    if (std::sscanf(firstLine.c_str(), "[%4d-%2d-%2dT%2d:%2d:%2d%c%4d]%n", &year, &month, &day,
                    &hour, &minute, &second, &sign, &offset, &used) == 8 &&
        used > 0 && (sign == '+' || sign == '-')) {
        const std::int64_t days = daysFromCivil(year, month, day) - kUnixEpochDays;
        // The offset is hhmm read as one number: +0530 gives 530, then 5 * 60 + 30 = 330 minutes,
        // or 19800 seconds. A zone ahead of UTC has its offset subtracted, one behind has it
        // added.
        const std::int64_t offsetSeconds = (offset / 100 * 60 + offset % 100) * 60;
        const std::int64_t utc = days * 86400 + (hour * 60 + minute) * 60 + second;
        return sign == '+' ? utc - offsetSeconds : utc + offsetSeconds;
    }
    // The first attempt may already have stored a position, for instance when the sign was wrong.
    used = 0;
    if (std::sscanf(firstLine.c_str(), "[%4d-%2d-%2d %2d:%2d]%n", &year, &month, &day, &hour,
                    &minute, &used) == 5 &&
        used > 0) {
        return unixSecondsFromLocal(encodeDateTime({year, month, day, hour, minute, 0, 0}));
    }
    return std::nullopt;
}

// An empty now falls back to the system time. The birth time reader and the command runner have no
// such fallback and are called unchecked, so they must be callable.
InstallDateSource::InstallDateSource(std::string root, std::function<std::int64_t()> now,
                                     BirthTimeReader birthTime, CommandRunner run)
    : root_(std::move(root)),
      now_(now ? std::move(now) : [] { return static_cast<std::int64_t>(std::time(nullptr)); }),
      birthTime_(std::move(birthTime)),
      run_(std::move(run)) {}

bool InstallDateSource::plausible(std::int64_t unixSeconds) const {
    // The lower limit itself is refused; the upper one allows a full day ahead, for clocks that
    // disagree.
    return unixSeconds > kLinuxBirth && unixSeconds <= now_() + 86400;
}

std::optional<std::int64_t> InstallDateSource::rpmInstallTime() const {
    std::vector<std::string> argv{"rpm"};
    if (!root_.empty()) {
        argv.insert(argv.end(), {"--root", root_});
    }
    argv.insert(argv.end(), {"-q", "--qf", "%{INSTALLTIME}", "basesystem"});
    const std::optional<std::string> output = run_(argv);
    return output ? parseInteger(*output) : std::nullopt;
}

InstallDate InstallDateSource::installDate() {
    if (found_) {
        return {localFromUnixMilliseconds(found_->first * 1000), found_->second};
    }
    const auto pacman = [this]() -> std::optional<std::int64_t> {
        std::ifstream log(root_ + "/var/log/pacman.log");
        std::string line;
        return std::getline(log, line) ? pacmanLogTime(line) : std::nullopt;
    };
    // An empty root would name no path at all, so the running system needs "/" here.
    const std::string rootDir = root_.empty() ? "/" : root_;
    // The order is the order of preference. The readers run one at a time in the loop below, so
    // rpm is not started when an earlier trace has already answered.
    const std::pair<const char*, std::function<std::optional<std::int64_t>()>> candidates[] = {
        {"installer", [&] { return oldestInFolder(root_ + "/var/log/installer"); }},
        {"pacman", pacman},
        {"rpm", [&] { return rpmInstallTime(); }},
        {"anaconda", [&] { return oldestInFolder(root_ + "/var/log/anaconda"); }},
        {"root-birth", [&] { return birthTime_(rootDir); }},
        {"lost+found", [&] { return birthTime_(root_ + "/lost+found"); }},
        {"machine-id", [&] { return modificationTime(root_ + "/etc/machine-id"); }},
    };
    for (const auto& [source, read] : candidates) {
        const std::optional<std::int64_t> seconds = read();
        if (seconds && plausible(*seconds)) {
            // The bare pointer may be kept because the source names are string literals. When
            // nothing is found, found_ stays empty and the next call searches again.
            found_.emplace(*seconds, source);
            return {localFromUnixMilliseconds(*seconds * 1000), source};
        }
    }
    return {};
}

}  // namespace mk::lnx
