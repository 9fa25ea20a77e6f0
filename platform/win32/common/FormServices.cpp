/*
 * Turns the form layer's fonts, colours and texts into what GDI and the Windows shell work with;
 * text is measured with the same cached fonts that the windows are given.
 */
#include "platform/win32/common/FormServices.h"

#include <shellapi.h>

#include <algorithm>

#include "platform/win32/common/Unicode.h"

namespace mk::win {

HFONT FontCache::get(const FontSpec& spec) {
    auto key = std::make_tuple(spec.family, spec.pixelSize, spec.bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        const std::wstring face = widen(spec.family);
        // A negative height asks for the character height without internal leading; a positive one
        // would mean the whole cell and give smaller letters.
        HFONT font = CreateFontW(-spec.pixelSize, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                 FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
        it = fonts_.emplace(key, UniqueFont(font)).first;
    }
    return it->second.get();
}

COLORREF toColorRef(Color c) {
    const Color drawn = resolveColor(kLook, c);
    if (isDesktopColor(drawn)) {
        // The low byte is the system colour index; it is looked up on each call, so a changed
        // scheme is picked up.
        return GetSysColor(static_cast<int>(drawn & 0xFF));
    }
    return static_cast<COLORREF>(drawn);  // both are 0x00BBGGRR
}

// Only "\r\n" breaks a line. "ab\r\ncdef" gives the wider of the two widths and twice the font's
// height; an empty text still counts as one line, with width 0.
TextSize TextMetrics::measure(const std::string& text, const FontSpec& font) {
    const UniqueMemoryDc memory(CreateCompatibleDC(nullptr));
    HDC dc = memory.get();
    const SelectedObject selected(dc, fonts_.get(font));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const std::wstring wide = widen(text);
    TextSize size{0, 0};
    std::size_t start = 0;
    while (true) {
        std::size_t end = wide.find(L"\r\n", start);
        const std::wstring line = wide.substr(start, end == std::wstring::npos ? end : end - start);
        SIZE s{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &s);
        size.width = std::max(size.width, static_cast<int>(s.cx));
        size.height += tm.tmHeight;
        if (end == std::wstring::npos) {
            break;
        }
        start = end + 2;
    }
    return size;
}

void Shell::open(DialogOwner owner, const std::string& fileOrUrl) {
    ShellExecuteW(owners_(owner), L"open", widen(fileOrUrl).c_str(), nullptr, nullptr, SW_SHOW);
}

}  // namespace mk::win
