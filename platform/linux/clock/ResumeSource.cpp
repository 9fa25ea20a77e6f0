/*
 * Finds the latest resume from sleep in the current boot, first in the systemd journal and then in
 * a small record file the program writes itself. Both are filtered by boot id and compared in
 * local time, with 0 meaning that nothing newer was found. Writing a resume rebuilds the record
 * through a temporary file and drops the lines of other boots.
 */
#include "platform/linux/clock/ResumeSource.h"

#include <systemd/sd-id128.h>
#include <systemd/sd-journal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/linux/clock/Clock.h"

namespace mk::lnx {

namespace {

struct JournalCloser {
    void operator()(sd_journal* j) const { sd_journal_close(j); }
};
using UniqueJournal = std::unique_ptr<sd_journal, JournalCloser>;

UniqueJournal openJournal(const JournalLocation& where) {
    sd_journal* j = nullptr;
    // Starts as a failure, so a kind that matches no case gives no journal.
    int r = -1;
    switch (where.kind) {
        case JournalLocation::Kind::System:
            r = sd_journal_open(&j, SD_JOURNAL_LOCAL_ONLY | SD_JOURNAL_SYSTEM);
            break;
        case JournalLocation::Kind::File: {
            // The library finds the end of the list by its null pointer.
            const char* files[] = {where.path.c_str(), nullptr};
            r = sd_journal_open_files(&j, files, 0);
            break;
        }
        case JournalLocation::Kind::Directory:
            r = sd_journal_open_directory(&j, where.path.c_str(), 0);
            break;
    }
    return r < 0 ? nullptr : UniqueJournal(j);
}

}  // namespace

std::string currentBootId() {
    sd_id128_t id;
    if (sd_id128_get_boot(&id) < 0) {
        return {};
    }
    char text[SD_ID128_STRING_MAX];
    // The returned pointer is into the local buffer; it is copied into the string before the
    // buffer goes away.
    return sd_id128_to_string(id, text);
}

std::string defaultResumeRecordPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative path is ignored, since it would depend on the working directory.
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/mirokane/resumes";
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/state/mirokane/resumes";
}

ResumeSource::ResumeSource(JournalLocation journal, std::string bootId, std::string recordPath)
    : journal_(std::move(journal)),
      bootId_(std::move(bootId)),
      recordPath_(std::move(recordPath)) {}

SourceAnswer ResumeSource::lastResumeAfter(DateTime after) {
    // Without a boot id, resumes of earlier boots could not be told apart from those of this one.
    if (bootId_.empty()) {
        return {};
    }
    const DateTime fromJournal = newestInJournal(after);
    // The record is read when the journal cannot be opened or searched, and also when its newest
    // entry is not later than the given time.
    return {fromJournal > 0 ? fromJournal : newestRecorded(after), std::nullopt};
}

DateTime ResumeSource::newestInJournal(DateTime after) const {
    const UniqueJournal j = openJournal(journal_);
    if (!j) {
        return 0;
    }
    const std::string message = std::string("MESSAGE_ID=") + kResumeMessageId;
    const std::string boot = "_BOOT_ID=" + bootId_;
    // Matches on different fields must both hold, and a size of 0 lets the library measure the
    // text. The matches are set before the first step, so that it lands on a matching entry.
    if (sd_journal_add_match(j.get(), message.c_str(), 0) < 0 ||
        sd_journal_add_match(j.get(), boot.c_str(), 0) < 0 || sd_journal_seek_tail(j.get()) < 0) {
        return 0;
    }
    // Entries come newest first, so the first one is the answer if any is.
    if (sd_journal_previous(j.get()) <= 0) {
        return 0;
    }
    std::uint64_t usec = 0;
    if (sd_journal_get_realtime_usec(j.get(), &usec) < 0) {
        return 0;
    }
    // The journal counts in microseconds: 1797388448123456 becomes 1797388448123 ms.
    const DateTime time = localFromUnixMilliseconds(static_cast<std::int64_t>(usec / 1000));
    return time > after ? time : 0;
}

// The record holds one line per resume: the boot id and the local time in milliseconds since
// 1899-12-30.
DateTime ResumeSource::newestRecorded(DateTime after) const {
    std::ifstream in(recordPath_);
    std::string boot;
    std::int64_t ms = 0;
    DateTime newest = 0;
    // A missing file gives no lines, and reading ends at the first line that does not parse.
    while (in >> boot >> ms) {
        const DateTime time = fromMilliseconds(ms);
        // Lines may be in whatever order, so the largest time is kept rather than the last one.
        if (boot == bootId_ && time > after && time > newest) {
            newest = time;
        }
    }
    return newest;
}

bool ResumeSource::recordResume(DateTime time) {
    if (bootId_.empty()) {
        return false;
    }
    // The kept lines are held in memory and the input is closed before anything is written.
    std::ostringstream kept;
    {
        std::ifstream in(recordPath_);
        std::string boot;
        std::int64_t ms = 0;
        while (in >> boot >> ms) {
            if (boot == bootId_) {
                kept << boot << ' ' << ms << '\n';
            }
        }
    }
    kept << bootId_ << ' ' << toMilliseconds(time) << '\n';

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(recordPath_).parent_path(), ec);
    const std::string temporary = recordPath_ + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << kept.str();
        // Closing flushes the buffer, so a full disk shows up in the check below, before the old
        // record is replaced.
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            return false;
        }
    }
    // The temporary file lies in the same folder, so the rename swaps the record in one step and a
    // reader sees either the old one or the new one.
    fs::rename(temporary, recordPath_, ec);
    return !ec;
}

}  // namespace mk::lnx
