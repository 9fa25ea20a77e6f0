#pragma once
// The form layer's services that every window of the program shares: fonts, colours, text
// measuring, opening files and addresses.

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "core/forms/Color.h"
#include "core/forms/Dialogs.h"
#include "core/forms/Shell.h"
#include "core/forms/Theme.h"
#include "core/forms/TextMetrics.h"
#include "platform/win32/common/Handles.h"

namespace mk::win {

// Fonts made from the form layer's font specifications, kept for the life of the program.
class FontCache {
public:
    HFONT get(const FontSpec& spec);

private:
    std::map<std::tuple<std::string, int, bool>, UniqueFont> fonts_;
};

// The look the Windows program renders.
inline constexpr const Theme& kLook = kWindowsTheme;

// The colour drawn for a form-layer colour, or for a colour the look gave, under kLook; a colour
// the look leaves to the desktop is read from the desktop's scheme.
COLORREF toColorRef(Color c);

class TextMetrics : public ITextMetrics {
public:
    explicit TextMetrics(FontCache& fonts) : fonts_(fonts) {}
    TextSize measure(const std::string& text, const FontSpec& font) override;

private:
    FontCache& fonts_;
};

// Resolves a dialog owner to its window (the version dialog registers itself later).
using OwnerResolver = std::function<HWND(DialogOwner)>;

class Shell : public IShell {
public:
    explicit Shell(OwnerResolver owners) : owners_(std::move(owners)) {}
    void open(DialogOwner owner, const std::string& fileOrUrl) override;

private:
    OwnerResolver owners_;
};

}  // namespace mk::win
