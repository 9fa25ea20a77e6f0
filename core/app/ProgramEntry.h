#pragma once
// The start of the process: one copy per log-on session.

#include <string_view>

#include "core/forms/Dialogs.h"

namespace mk {

inline constexpr std::string_view kMutexName = "KadriloMutex";
inline constexpr std::string_view kAppTitle = "Mirokane?";
// Two lines separated by a carriage return alone.
inline constexpr std::string_view kAlreadyRunningText =
    "「Mirokane?」は既に起動しています。\rタスクトレイを確認してください。";
inline constexpr BoxStyle kAlreadyRunningStyle{
    .buttons = BoxButtons::Ok, .icon = BoxIcon::Information, .layer = BoxLayer::Topmost};

enum class GuardWait { Acquired, Abandoned, TimedOut, Failed };

// Only a copy that finds the mutex held by another living copy is refused; an abandoned mutex
// or a failed wait lets this copy start normally.
constexpr bool refuseSecondCopy(GuardWait w) {
    return w == GuardWait::TimedOut;
}

}  // namespace mk
