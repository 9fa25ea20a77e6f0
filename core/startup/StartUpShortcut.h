#pragma once
// The decisions of the start-up registration, apart from the shell calls that gather their
// inputs.

#include <string>
#include <vector>

namespace mk {

namespace startup {
inline constexpr const char* kArgument = "/S";
inline constexpr const char* kLinkName = "Mirokane";
inline constexpr const char* kRegisterCaption = "スタートアップに登録";
inline constexpr const char* kRemoveCaption = "スタートアップから削除";
}  // namespace startup

std::string withTrailingDelimiter(const std::string& folder, char delim);

// Everything up to and including the last delimiter; empty when there is none.
std::string folderPart(const std::string& path, char delim);

// The file name after the last delimiter, extension included.
std::string fileNamePart(const std::string& path, char delim);

// The shortcut's file name: name + ".lnk", or after the target's file name when name is empty.
std::string shortcutFileName(const std::string& name, const std::string& target, char delim);

// A launch counts as a start-up launch only while a shortcut to the program is registered and
// the first argument is exactly the start-up argument.
bool isStartUpLaunch(const std::string& linkPath, const std::vector<std::string>& arguments);

}  // namespace mk
