// The version dialog's window: a top-level window owned by the main window, created hidden and
// shown modally. Its children are real controls whose window texts are their captions; the
// bevel labels and the logo are owner-drawn from the core's models.
#include <windows.h>
#include <commctrl.h>

#include <map>

#include "core/about/MakerSite.h"
#include "core/about/VersionForm.h"
#include "platform/win32/Services.h"
#include "platform/win32/about/LogoBitmap.h"
#include "platform/win32/about/WinHttpHead.h"
#include "platform/win32/app/DesktopServicesWin.h"
#include "platform/win32/common/MessageLoop.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

constexpr wchar_t kDialogClass[] = L"MirokaneVersionDialog";
constexpr int kFirstControlId = 101;
constexpr UINT_PTR kHoverSubclassId = 1;

// The program's dark look (as the main window's): a blue-grey face, and the look's light text
// where a control asks for the system's window-text colour.
constexpr COLORREF kBackground = RGB(0x26, 0x2D, 0x3A);
constexpr COLORREF kLookText = RGB(0xE6, 0xEA, 0xF0);

COLORREF lookColor(Color c) {
    if (c == colors::BtnFace) {
        return kBackground;
    }
    if (c == colors::WindowText) {
        return kLookText;
    }
    return toColorRef(c);
}

class VersionDialog : public VersionDialogWindow, public IFormHost {
public:
    explicit VersionDialog(const VersionDialogDeps& deps)
        : instance_(deps.instance),
          owner_(deps.owner),
          metrics_(fonts_),
          shell_([this](DialogOwner) { return hwnd_; }),
          http_(makeWinHttpHead()),
          background_(CreateSolidBrush(kBackground)) {
        const std::string site =
            makerSiteUrl(deps.settings.readString(MakerSiteSection, MakerSiteKey));
        form_ = std::make_unique<VersionForm>(
            VersionFormDeps{*http_, shell_, metrics_, *this, deps.dpi, site});
        createWindow();
    }

    ~VersionDialog() override {
        if (hwnd_ != nullptr) {
            DestroyWindow(hwnd_);
        }
    }
    VersionDialog(const VersionDialog&) = delete;
    VersionDialog& operator=(const VersionDialog&) = delete;

    HWND hwnd() const override { return hwnd_; }

    // Disables the owner, runs the update check, shows the dialog and dispatches messages
    // (the main window's timer goes on ticking) until the dialog is hidden again.
    void showModal() override {
        if (hwnd_ == nullptr) {
            return;
        }
        if (IsWindowVisible(hwnd_)) {
            SetForegroundWindow(hwnd_);
            return;
        }
        EnableWindow(owner_, FALSE);
        // The check runs before the dialog becomes visible, as the framework's show event does.
        form_->FormShow();
        ShowWindow(hwnd_, SW_SHOW);
        SetForegroundWindow(hwnd_);
        MSG msg;
        while (hwnd_ != nullptr && IsWindowVisible(hwnd_)) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                // The program is ending: leave the quit message to the outer loop.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (got < 0) {
                break;
            }
            if (IsDialogMessageW(hwnd_, &msg)) {
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        close();
    }

    // IFormHost
    void processMessages() override { processPendingMessages(); }
    void show() override {
        ShowWindow(hwnd_, SW_SHOW);
        SetForegroundWindow(hwnd_);
    }
    void setForeground() override { SetForegroundWindow(hwnd_); }
    // Closing only hides the dialog; the owner is enabled first so that it takes the focus.
    void close() override {
        EnableWindow(owner_, TRUE);
        if (hwnd_ != nullptr && IsWindowVisible(hwnd_)) {
            ShowWindow(hwnd_, SW_HIDE);
            SetForegroundWindow(owner_);
        }
    }
    TextSize outerSize() override {
        RECT r{};
        GetWindowRect(hwnd_, &r);
        return {r.right - r.left, r.bottom - r.top};
    }
    TextSize screenSize() override {
        return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }

private:
    static void registerClass(HINSTANCE instance) {
        WNDCLASSEXW existing{.cbSize = sizeof(WNDCLASSEXW)};
        if (GetClassInfoExW(instance, kDialogClass, &existing)) {
            return;
        }
        const WNDCLASSEXW wc{.cbSize = sizeof(WNDCLASSEXW),
                             .lpfnWndProc = windowProc,
                             .hInstance = instance,
                             .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                             .lpszClassName = kDialogClass};
        RegisterClassExW(&wc);
    }

    void createWindow() {
        registerClass(instance_);
        const Form& window = form_->Window;
        constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
        constexpr DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
        RECT r{0, 0, window.clientWidth(), window.clientHeight()};
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
        const int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
        hwnd_ = CreateWindowExW(exStyle, kDialogClass, widen(window.caption()).c_str(), style, x, y,
                                w, h, owner_, nullptr, instance_, this);
        if (hwnd_ == nullptr) {
            return;
        }
        // Only the close box: no minimise, maximise or size commands in the system menu.
        HMENU menu = GetSystemMenu(hwnd_, FALSE);
        for (UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
            DeleteMenu(menu, command, MF_BYCOMMAND);
        }

        int id = kFirstControlId;
        for (Control* c : form_->Window.controls()) {
            createChild(*c, id++);
            c->setObserver([this](Control& changed, Prop p) { apply(changed, p); });
        }
        const Rect& image = form_->Image1->bounds();
        logo_ = loadLogo(image.width, image.height);
    }

    void createChild(Control& c, int id) {
        const wchar_t* cls = L"STATIC";
        DWORD style = WS_CHILD | (c.visible() ? WS_VISIBLE : 0) | (c.enabled() ? 0 : WS_DISABLED);
        switch (c.kind()) {
            case ControlKind::Button:
                cls = L"BUTTON";
                style |= BS_PUSHBUTTON | WS_TABSTOP |
                         (static_cast<Button&>(c).wordWrap ? BS_MULTILINE : 0);
                break;
            case ControlKind::BevelLabel:
            case ControlKind::Image:
                style |= SS_OWNERDRAW;
                break;
            default:
                style |= SS_LEFTNOWORDWRAP | SS_NOTIFY;
                break;
        }
        const Rect& b = c.bounds();
        HWND view = CreateWindowExW(
            0, cls, widen(c.caption()).c_str(), style, b.left, b.top, b.width, b.height, hwnd_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
        SendMessageW(view, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(c.font())), FALSE);
        controls_[view] = &c;
        views_[&c] = view;
        if (&c == form_->LblURL.get()) {
            SetWindowSubclass(view, hoverProc, kHoverSubclassId, reinterpret_cast<DWORD_PTR>(this));
        }
    }

    void apply(Control& c, Prop p) {
        auto it = views_.find(&c);
        if (it == views_.end()) {
            return;
        }
        HWND view = it->second;
        switch (p) {
            case Prop::Caption:
                SetWindowTextW(view, widen(c.caption()).c_str());
                break;
            case Prop::Bounds:
                MoveWindow(view, c.left(), c.top(), c.width(), c.height(), TRUE);
                break;
            case Prop::Visible:
                ShowWindow(view, c.visible() ? SW_SHOW : SW_HIDE);
                break;
            case Prop::Enabled:
                EnableWindow(view, c.enabled() ? TRUE : FALSE);
                break;
            case Prop::Font:
                SendMessageW(view, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(c.font())),
                             FALSE);
                break;
            default:
                break;
        }
        InvalidateRect(view, nullptr, TRUE);
    }

    // Executes the bevel label's list of text draws.
    void paintBevel(const BevelLabel& label, HDC dc, RECT area) {
        FillRect(dc, &area, background_.get());
        const HGDIOBJ oldFont = SelectObject(dc, fonts_.get(label.font()));
        SetBkMode(dc, TRANSPARENT);
        for (const TextDraw& d : label.Paint()) {
            SetTextColor(dc, lookColor(d.color));
            const std::wstring text = widen(d.text);
            if (d.kind == DrawKind::LabelCaption) {
                RECT r = area;
                OffsetRect(&r, d.x, d.y);
                DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                          DT_LEFT | DT_TOP | DT_EXPANDTABS | DT_NOCLIP);
            } else {
                TextOutW(dc, area.left + d.x, area.top + d.y, text.c_str(),
                         static_cast<int>(text.size()));
            }
        }
        SelectObject(dc, oldFont);
    }

    void paintLogo(HDC dc, RECT area) {
        FillRect(dc, &area, background_.get());
        if (!logo_.bitmap) {
            return;
        }
        HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(source, logo_.bitmap.get());
        BitBlt(dc, area.left, area.top, logo_.width, logo_.height, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }

    Control* controlOf(HWND view) const {
        auto it = controls_.find(view);
        return it == controls_.end() ? nullptr : it->second;
    }

    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
            case WM_ERASEBKGND: {
                RECT r;
                GetClientRect(hwnd_, &r);
                FillRect(reinterpret_cast<HDC>(wp), &r, background_.get());
                return 1;
            }
            case WM_CTLCOLORSTATIC: {
                HDC dc = reinterpret_cast<HDC>(wp);
                if (Control* c = controlOf(reinterpret_cast<HWND>(lp))) {
                    SetTextColor(dc, lookColor(c->font().color));
                }
                SetBkColor(dc, kBackground);
                return reinterpret_cast<LRESULT>(background_.get());
            }
            case WM_CTLCOLORBTN:
                return reinterpret_cast<LRESULT>(background_.get());
            case WM_DRAWITEM: {
                const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
                Control* c = controlOf(item->hwndItem);
                if (c == nullptr) {
                    break;
                }
                if (c->kind() == ControlKind::BevelLabel) {
                    paintBevel(static_cast<const BevelLabel&>(*c), item->hDC, item->rcItem);
                } else {
                    paintLogo(item->hDC, item->rcItem);
                }
                return TRUE;
            }
            case WM_COMMAND: {
                Control* c = controlOf(reinterpret_cast<HWND>(lp));
                const UINT code = HIWORD(wp);
                if (c == form_->BtnDownLoad.get() && code == BN_CLICKED) {
                    c->click();
                } else if (c == form_->LblURL.get() && code == STN_CLICKED) {
                    c->click();
                }
                return 0;
            }
            case WM_CLOSE:
                close();
                return 0;
            case WM_NCDESTROY:
                hwnd_ = nullptr;
                break;
            default:
                break;
        }
        return DefWindowProcW(hwnd_, msg, wp, lp);
    }

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_NCCREATE) {
            auto* self =
                static_cast<VersionDialog*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<VersionDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self == nullptr) {
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
        return self->handle(msg, wp, lp);
    }

    // The address label tells the form when the mouse enters and leaves it.
    static LRESULT CALLBACK hoverProc(HWND view, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                      DWORD_PTR data) {
        auto* self = reinterpret_cast<VersionDialog*>(data);
        switch (msg) {
            case WM_MOUSEMOVE:
                if (!self->hovering_) {
                    self->hovering_ = true;
                    TRACKMOUSEEVENT track{
                        .cbSize = sizeof(TRACKMOUSEEVENT), .dwFlags = TME_LEAVE, .hwndTrack = view};
                    TrackMouseEvent(&track);
                    self->form_->LblURLMouseEnter();
                }
                break;
            case WM_MOUSELEAVE:
                self->hovering_ = false;
                self->form_->LblURLMouseLeave();
                break;
            case WM_NCDESTROY:
                RemoveWindowSubclass(view, hoverProc, kHoverSubclassId);
                break;
            default:
                break;
        }
        return DefSubclassProc(view, msg, wp, lp);
    }

    HINSTANCE instance_;
    HWND owner_;
    HWND hwnd_ = nullptr;
    FontCache fonts_;
    TextMetrics metrics_;
    Shell shell_;
    std::unique_ptr<IHttpHead> http_;
    UniqueBrush background_;
    std::unique_ptr<VersionForm> form_;
    std::map<HWND, Control*> controls_;
    std::map<Control*, HWND> views_;
    ScaledLogo logo_;
    bool hovering_ = false;
};

}  // namespace

std::unique_ptr<VersionDialogWindow> makeVersionDialog(const VersionDialogDeps& deps) {
    return std::make_unique<VersionDialog>(deps);
}

}  // namespace mk::win
