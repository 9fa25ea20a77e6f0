/*
 * Carries the form layer's requests for text sizes, message boxes, file opening, taskbar changes
 * and folders to Win32. Strings are widened just before each call, and paths and arguments coming
 * back are narrowed. Measuring borrows its fonts from a shared FontCache, which must outlive it.
 * Boxes and shell opens ask a resolver for their owner at the time of the call, so a window made
 * later is still found.
 */
#include "platform/win32/app/DesktopServicesWin.h"

#include "core/forms/Theme.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "platform/win32/common/Unicode.h"

namespace mk::win {

// The cache keeps ownership: callers select the returned handle but must not delete it.
HFONT FontCache::get(const FontSpec& spec) {
    auto key = std::make_tuple(spec.family, spec.pixelSize, spec.bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        const std::wstring face = widen(spec.family);
        // A negative height asks for the character height without internal leading: a pixelSize of
        // 12 is passed as -12.
        HFONT font = CreateFontW(-spec.pixelSize, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                 FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
        it = fonts_.emplace(key, UniqueFont(font)).first;
    }
    return it->second.get();
}

// The width is that of the widest line, and each line adds the font's full height, even an empty
// one. "ab\r\nc" is cut at 2, resumes at 4 and is two lines high; empty text is one line high and
// 0 wide. A lone \n does not break a line.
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

UINT messageBoxFlags(BoxStyle style) {
    return (style.buttons == BoxButtons::YesNo ? MB_YESNO : MB_OK) |
           (style.icon == BoxIcon::Question ? MB_ICONQUESTION : MB_ICONINFORMATION) |
           (style.layer == BoxLayer::Topmost ? MB_TOPMOST : 0);
}

BoxAnswer Dialogs::messageBox(DialogOwner owner, const std::string& text,
                              const std::string& caption, BoxStyle style) {
    switch (MessageBoxW(owners_(owner), widen(text).c_str(), widen(caption).c_str(),
                        messageBoxFlags(style))) {
        case IDYES:
            return BoxAnswer::Yes;
        case IDNO:
            return BoxAnswer::No;
        default:
            return BoxAnswer::Ok;
    }
}

void Dialogs::showMessage(const std::string& text) {
    // The plain message dialog: the application's title, one OK button, the active window as
    // owner.
    HWND owner = GetActiveWindow();
    // GetActiveWindow sees only this thread's windows, so it is null while another program is in
    // front.
    if (owner == nullptr) {
        owner = owners_(DialogOwner::MainWindow);
    }
    MessageBoxW(owner, widen(text).c_str(), L"Mirokane?", MB_OK);
}

void Dialogs::showError(const std::string& text) {
    HWND owner = GetActiveWindow();
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function.
    win::showError(owner != nullptr ? owner : owners_(DialogOwner::MainWindow), text);
}

void Shell::open(DialogOwner owner, const std::string& fileOrUrl) {
    ShellExecuteW(owners_(owner), L"open", widen(fileOrUrl).c_str(), nullptr, nullptr, SW_SHOW);
}

void Taskbar::deleteTab() {
    if (!tried_) {
        // Set before the attempt, so a failure is not retried on later calls. COM must therefore
        // be initialised on this thread before the first one.
        tried_ = true;
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_ITaskbarList, list_.putVoid())) &&
            FAILED(list_->HrInit())) {
            list_.reset();
        }
    }
    if (list_) {
        list_->DeleteTab(window_());
    }
}

std::string Folders::executablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A path that does not fit returns the buffer's size: 300 characters give 260 at first,
        // then 300 once the buffer is 520. A failure returns 0 and ends as an empty string.
        if (n < buffer.size()) {
            buffer.resize(n);
            return narrow(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> Folders::commandLineArguments() {
    int argc = 0;
    const UniqueLocal<LPWSTR[]> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
    std::vector<std::string> args;
    // Starts at 1 to skip the program's own name; a failed parse leaves the list empty.
    for (int i = 1; argv && i < argc; ++i) {
        args.push_back(narrow(argv[i]));
    }
    return args;
}

std::string Folders::documentsFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return {};
    }
    return narrow(path);
}

// Missing parent folders are made too, and the path must be a full one.
void Folders::createFolders(const std::string& path) {
    SHCreateDirectoryExW(nullptr, widen(path).c_str(), nullptr);
}

COLORREF toColorRef(Color c) {
    // Both are 0x00BBGGRR.
    return static_cast<COLORREF>(resolveColor(kDarkTheme, c));
}

}  // namespace mk::win
