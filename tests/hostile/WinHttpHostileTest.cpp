// The update check over WinHTTP against the misbehaving servers.

#include <windows.h>

#include "platform/win32/about/WinHttpHead.h"
#include "tests/hostile/HostileWeb.h"

namespace {

// Wine's ntdll exports wine_get_version and the one in Windows does not, so the two limits apply
// under Wine only and the list is empty on Windows.
std::vector<mk::hostile::Limit> limitsHere() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) {
        return {};
    }
    return {mk::hostile::Limit::LongHeaderLines, mk::hostile::Limit::CodePageHeaders};
}

}  // namespace

MK_HOSTILE_WEB_SUITE(
    WinHttp, [] { return mk::win::makeWinHttpHead(); }, limitsHere());
