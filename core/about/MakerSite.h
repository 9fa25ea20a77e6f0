#pragma once
// The maker's web site address: compiled in, overridable in Config.ini (tests point it at a
// server on this machine).

#include <optional>
#include <string>

namespace mk {

inline constexpr const char* DefaultMakerSiteUrl = "https://www.tessolbu.example/";
inline constexpr const char* MakerSiteSection = "Update";
inline constexpr const char* MakerSiteKey = "SiteUrl";

// The configured address when it is an http:// or https:// address (a missing final "/" is
// added, since file names are appended to it); the default otherwise.
std::string makerSiteUrl(const std::optional<std::string>& configured);

// The version digits of a version caption: every "Ver" removed, blanks and control characters
// trimmed, every "." removed ("Ver 1.22 " gives "122").
std::string versionDigits(const std::string& caption);

}  // namespace mk
