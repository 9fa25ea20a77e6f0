#pragma once
// The last resume from sleep of this boot: from the systemd journal, or else from the
// program's own record of the resumes it saw while running.

#include <optional>
#include <string>

#include "core/clock/ClockSources.h"
#include "core/common/DateTime.h"

namespace mk::lnx {

// systemd-sleep's "returned from sleep" record.
inline constexpr const char* kResumeMessageId = "8811e6df2a8e40f58a94cea26f8ebf14";

// This boot's id as the journal writes it: 32 hex digits; empty when unknown.
std::string currentBootId();

// $XDG_STATE_HOME/mirokane/resumes (~/.local/state when unset).
std::string defaultResumeRecordPath();

// Where the journal is read from.
struct JournalLocation {
    enum class Kind { System, File, Directory } kind = Kind::System;
    std::string path;  // File and Directory only
};

class ResumeSource : public IResumeEventSource {
public:
    explicit ResumeSource(JournalLocation journal = {}, std::string bootId = currentBootId(),
                          std::string recordPath = defaultResumeRecordPath());

    // The newest resume of this boot later than `after`. A journal we may not read looks empty,
    // so that is "nothing found" too, not an error.
    SourceAnswer lastResumeAfter(DateTime after) override;

    // Remembers a resume of this boot, for when the journal has none. Records of other boots
    // are dropped. False when the record could not be written.
    bool recordResume(DateTime time);

private:
    DateTime newestInJournal(DateTime after) const;
    DateTime newestRecorded(DateTime after) const;

    JournalLocation journal_;
    std::string bootId_;
    std::string recordPath_;
};

}  // namespace mk::lnx
