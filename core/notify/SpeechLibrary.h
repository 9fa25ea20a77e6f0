#pragma once
// Loading the speech library at run time and calling its three entry points. The entry points
// are opaque to the core; the platform knows their calling convention.

#include <cstdint>
#include <string>

namespace mk {

class ISpeechLibraryLoader {
public:
    virtual ~ISpeechLibraryLoader() = default;
    // Loads the library by its full path; 0 on failure.
    virtual std::uintptr_t load(const std::string& path) = 0;
    // Looks an entry point up by name; null when absent.
    virtual void* lookup(std::uintptr_t module, const char* name) = 0;
    virtual void unload(std::uintptr_t module) = 0;

    virtual std::uint32_t callCreate(void* entry) = 0;
    virtual std::int32_t callPlay(void* entry, std::uint32_t hMe, const std::string& koe,
                                  std::int32_t iSpeed, std::uintptr_t hWnd, std::uint32_t msg,
                                  std::uint32_t dwUser) = 0;
    virtual void callRelease(void* entry, std::uint32_t hMe) = 0;
};

// Converts UTF-8 text to the system's ANSI code page (Shift-JIS on a Japanese system).
class ICodePage {
public:
    virtual ~ICodePage() = default;
    virtual std::string toAnsi(const std::string& utf8) = 0;
};

}  // namespace mk
