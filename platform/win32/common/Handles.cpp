/*
 * Turns a Windows error code into UTF-8 text for messages, falling back to the number in
 * hexadecimal.
 */
#include "platform/win32/common/Handles.h"

#include "platform/win32/common/Unicode.h"

namespace mk::win {

std::string errorText(DWORD code, HMODULE messageTable) {
    // No insert arguments are passed, so placeholders such as %1 must be left as they are.
    DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    if (messageTable != nullptr) {
        flags |= FORMAT_MESSAGE_FROM_HMODULE;
    }
    wchar_t* allocated = nullptr;
    const DWORD n = FormatMessageW(flags, messageTable, code, 0,
                                   reinterpret_cast<wchar_t*>(&allocated), 0, nullptr);
    const UniqueLocal<wchar_t[]> buffer(allocated);
    std::wstring text = n != 0 && buffer ? std::wstring(buffer.get(), n) : std::wstring();
    // System messages usually end in a line break, which would split the caller's text.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    if (text.empty()) {
        wchar_t hex[32];
        wsprintfW(hex, L"0x%08X", static_cast<unsigned>(code));
        text = hex;
    }
    return narrow(text);
}

}  // namespace mk::win
