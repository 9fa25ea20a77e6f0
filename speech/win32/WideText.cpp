/*
 * Converts between the ANSI code page, UTF-8 and UTF-16 with UTF-16 in the middle, so ANSI reaches
 * UTF-8 by fromAnsi() and then narrow(). Each conversion measures first, then fills a string of
 * that size. Null or empty input gives an empty string.
 */
#include "speech/win32/WideText.h"

#include <windows.h>

namespace mk::speech {
namespace {

std::wstring toWide(UINT codePage, const char* text, int size) {
    const int n = MultiByteToWideChar(codePage, 0, text, size, nullptr, 0);
    if (n <= 0) {
        return {};
    }
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text, size, out.data(), n);
    return out;
}

}  // namespace

std::wstring fromAnsi(const char* text) {
    std::wstring out = text ? toWide(CP_ACP, text, -1) : std::wstring();
    // "abc" arrives as 4 characters and leaves as 3; a failed conversion is empty and has nothing
    // to pop.
    if (!out.empty()) {
        out.pop_back();  // the terminating zero that the length -1 counts
    }
    return out;
}

std::wstring widen(const std::string& utf8) {
    return utf8.empty() ? std::wstring()
                        : toWide(CP_UTF8, utf8.data(), static_cast<int>(utf8.size()));
}

std::string narrow(const std::wstring& utf16) {
    if (utf16.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf16.size());
    // One kana is one UTF-16 unit but three UTF-8 bytes, so the size must be asked for.
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace mk::speech
