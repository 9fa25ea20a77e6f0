#pragma once
// When the operating system was installed. Linux keeps no such record, so the first plausible
// of several traces counts: the distribution installer's records, then the birth of the root
// file system, of /lost+found, and last the first boot's /etc/machine-id.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/clock/ClockSources.h"
#include "core/common/DateTime.h"

namespace mk::lnx {

// The source names: "installer", "pacman", "rpm", "anaconda", "root-birth", "lost+found",
// "machine-id"; none when no trace was plausible.

// A file's birth time in Unix seconds; empty when the file system does not keep one.
using BirthTimeReader = std::function<std::optional<std::int64_t>(const std::string& path)>;
// Runs a program; its standard output, or empty when it cannot run or fails.
using CommandRunner = std::function<std::optional<std::string>(const std::vector<std::string>&)>;

std::optional<std::int64_t> statxBirthTime(const std::string& path);
std::optional<std::string> runIfInstalled(const std::vector<std::string>& argv);

// The first line of pacman.log in Unix seconds: "[2023-01-02T03:04:05+0000] ..." or the older
// "[2019-01-02 03:04] ..." in local time.
std::optional<std::int64_t> pacmanLogTime(const std::string& firstLine);

class InstallDateSource : public IInstallDateSource {
public:
    // root: prepended to every path ("" for the running system). nowUnixSeconds: the clock the
    // "not in the future" check uses.
    explicit InstallDateSource(std::string root = "",
                               std::function<std::int64_t()> nowUnixSeconds = nullptr,
                               BirthTimeReader birthTime = statxBirthTime,
                               CommandRunner run = runIfInstalled);

    // Looks for the traces once; later calls give the same instant in the zone of the moment.
    InstallDate installDate() override;

private:
    bool plausible(std::int64_t unixSeconds) const;
    std::optional<std::int64_t> rpmInstallTime() const;

    std::string root_;
    std::function<std::int64_t()> now_;
    BirthTimeReader birthTime_;
    CommandRunner run_;
    std::optional<std::pair<std::int64_t, const char*>> found_;  // Unix seconds, source
};

}  // namespace mk::lnx
