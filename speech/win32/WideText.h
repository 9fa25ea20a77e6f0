#pragma once
// Text at the library's edge: the caller's ANSI code page in, UTF-8 inside, UTF-16 for SAPI.

#include <string>

namespace mk::speech {

std::wstring fromAnsi(const char* text);
std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

}  // namespace mk::speech
