#pragma once
// Text crosses the platform edge here: UTF-8 inside the core, UTF-16 for Windows.

#include <string>

namespace mk::win {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
std::string narrow(const wchar_t* utf16);

}  // namespace mk::win
