// The version dialog's window: a top-level window owned by the main window, created hidden and
// shown modally. Its children are real controls whose window texts are their captions; the
// bevel labels and the logo are owner-drawn from the core's models.
#include <windows.h>
#include <commctrl.h>

#include "core/about/MakerSite.h"
#include "core/about/VersionForm.h"
#include "platform/win32/about/VersionDialog.h"
#include "platform/win32/about/LogoBitmap.h"
#include "platform/win32/about/WinHttpHead.h"
#include "platform/win32/common/ControlHost.h"
#include "platform/win32/common/FormServices.h"
#include "platform/win32/common/MessageLoop.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

constexpr wchar_t kDialogClass[] = L"MirokaneVersionDialog";
constexpr int kFirstControlId = 101;
// SetWindowSubclass and RemoveWindowSubclass find the subclass by procedure and id together, so
// both calls must use this value.
constexpr UINT_PTR kHoverSubclassId = 1;

// Joins the portable form to its Win32 window. The form holds the controls' models and the
// behaviour; this class turns window messages into calls on it, and controls_.flush() follows
// those calls to bring the real controls up to date. The form reaches back through IFormHost. The
// window lives as long as the object and is only hidden between showings.
class VersionDialog : public VersionDialogWindow, public IFormHost {
public:
    // The shell gets a lambda instead of a handle because hwnd_ is still null here; it is read
    // when the shell asks.
    explicit VersionDialog(const VersionDialogDeps& deps)
        : instance_(deps.instance),
          owner_(deps.owner),
          metrics_(fonts_),
          shell_([this](DialogOwner) { return hwnd_; }),
          http_(makeWinHttpHead()),
          controls_(instance_, fonts_, kFirstControlId) {
        // The address is read once, at construction, so a later change in the settings does not
        // reach this dialog.
        const std::string site =
            makerSiteUrl(deps.settings.readString(MakerSiteSection, MakerSiteKey));
        form_ = std::make_unique<VersionForm>(
            VersionFormDeps{*http_, shell_, metrics_, *this, deps.dpi, site});
        // Comes after form_ is built, since the window takes its caption, size and controls from
        // the form.
        createWindow();
    }

    ~VersionDialog() override {
        // Runs while the members still exist, because the messages sent during destruction go
        // through handle() and controls_. The handle is already null if the window went down
        // earlier together with its owner.
        if (hwnd_ != nullptr) {
            DestroyWindow(hwnd_);
        }
    }
    // The window and the label's subclass both store this object's address, so it must not be
    // copied.
    VersionDialog(const VersionDialog&) = delete;
    VersionDialog& operator=(const VersionDialog&) = delete;

    HWND hwnd() const override { return hwnd_; }

    // Disables the owner, runs the update check, shows the dialog and dispatches messages
    // (the main window's timer goes on ticking) until the dialog is hidden again.
    void showModal() override {
        // Without a window nothing could end the loop below, so the owner must not be disabled.
        if (hwnd_ == nullptr) {
            return;
        }
        // A second call while the dialog is open, made from a message dispatched by the loop
        // below, only brings it forward and starts no nested loop.
        if (IsWindowVisible(hwnd_)) {
            SetForegroundWindow(hwnd_);
            return;
        }
        // Disabled before the check, so that the owner takes no clicks if messages are pumped
        // while it runs.
        EnableWindow(owner_, FALSE);
        // The check runs before the dialog becomes visible, as the framework's show event does.
        form_->FormShow();
        controls_.flush();  // the dialog opens with the check's answer in place
        ShowWindow(hwnd_, SW_SHOW);
        SetForegroundWindow(hwnd_);
        MSG msg;
        // Tested after each message: close() hides the window, and destroying it sets hwnd_ to
        // null through WM_NCDESTROY. Either ends the loop.
        while (hwnd_ != nullptr && IsWindowVisible(hwnd_)) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                // The program is ending: leave the quit message to the outer loop.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            // GetMessageW returns -1 on an error, and msg then holds nothing to dispatch.
            if (got < 0) {
                break;
            }
            if (handleDialogKey(msg)) {
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Needed for the two breaks above, which leave the dialog visible and the owner disabled.
        // After an ordinary close it merely enables the owner once more.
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
    TextSize outerSize() override { return controls_.outerSize(); }
    TextSize screenSize() override { return ControlHost::screenSize(); }

private:
    static void registerClass(HINSTANCE instance) {
        // A window class stays registered for the process, so a second dialog finds it here and
        // skips the registration.
        WNDCLASSEXW existing{.cbSize = sizeof(WNDCLASSEXW)};
        if (GetClassInfoExW(instance, kDialogClass, &existing)) {
            return;
        }
        // No background brush is given, because WM_ERASEBKGND is answered in handle().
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
        // Starts as the wanted client area at 0,0 and is grown by the frame. If the frame takes 3
        // pixels a side and the caption 25, a 300 x 200 client becomes -3,-28 to 303,203, so w =
        // 306 and h = 231; on a 1920 x 1080 screen that puts the window at 807,424.
        RECT r{.right = window.clientWidth(), .bottom = window.clientHeight()};
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
        const int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
        // The last argument reaches windowProc in WM_NCCREATE. The style lacks WS_VISIBLE, so the
        // window starts hidden.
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

        // Creates the child windows, so it must precede the subclassing, which needs the label's
        // own window.
        controls_.create(hwnd_, form_->Window.controls());
        // Mouse moves over the label go to the label's window and not to the dialog, hence the
        // subclass on it.
        SetWindowSubclass(controls_.view(*form_->LblURL), hoverProc, kHoverSubclassId,
                          reinterpret_cast<DWORD_PTR>(this));
        const Rect& image = form_->Image1->bounds();
        // The size limit comes from the form's image control. If decoding fails, logo_ stays empty
        // and paintLogo leaves plain background.
        logo_ = loadLogo(image.width, image.height);
    }

    // Executes the bevel label's list of text draws.
    void paintBevel(const BevelLabel& label, HDC dc, RECT area) {
        FillRect(dc, &area, background());
        const SelectedObject font(dc, fonts_.get(label.font()));
        SetBkMode(dc, TRANSPARENT);
        // The draws run in list order, so a later one lies over an earlier one where they overlap.
        // Their offsets count from the label's top left corner.
        for (const TextDraw& d : label.Paint()) {
            SetTextColor(dc, toColorRef(d.color));
            const std::wstring text = widen(d.text);
            // DrawTextW breaks lines and expands tabs, which TextOutW does not. The rectangle is
            // moved, not shrunk: 0,0 to 100,20 with an offset of 1,1 becomes 1,1 to 101,21, and
            // DT_NOCLIP lets the text run past it.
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
    }

    void paintLogo(HDC dc, RECT area) {
        FillRect(dc, &area, background());
        if (!logo_.bitmap) {
            return;
        }
        const UniqueMemoryDc source(CreateCompatibleDC(dc));
        const SelectedObject logo(source.get(), logo_.bitmap.get());
        // Copied pixel for pixel, since loadLogo has already scaled it; the rest of the area keeps
        // the background.
        BitBlt(dc, area.left, area.top, logo_.width, logo_.height, source.get(), 0, 0, SRCCOPY);
    }

    HBRUSH background() { return controls_.brush(colors::BtnFace); }
    Control* controlOf(HWND view) const { return controls_.control(view); }

    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
            case WM_ERASEBKGND: {
                RECT r;
                GetClientRect(hwnd_, &r);
                FillRect(reinterpret_cast<HDC>(wp), &r, background());
                return 1;
            }
            // The returned brush fills the control and the background colour fills the cells
            // behind its text, so both must be the same colour.
            case WM_CTLCOLORSTATIC: {
                HDC dc = reinterpret_cast<HDC>(wp);
                if (Control* c = controlOf(reinterpret_cast<HWND>(lp))) {
                    SetTextColor(dc, toColorRef(c->font().color));
                }
                SetBkColor(dc, toColorRef(colors::BtnFace));
                return reinterpret_cast<LRESULT>(background());
            }
            case WM_CTLCOLORBTN:
                return reinterpret_cast<LRESULT>(background());
            case WM_DRAWITEM: {
                const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
                Control* c = controlOf(item->hwndItem);
                if (c == nullptr) {
                    break;
                }
                // The kind check is what makes the cast valid. Every other owner-drawn control is
                // painted as the logo.
                if (c->kind() == ControlKind::BevelLabel) {
                    paintBevel(static_cast<const BevelLabel&>(*c), item->hDC, item->rcItem);
                } else {
                    paintLogo(item->hDC, item->rcItem);
                }
                return TRUE;
            }
            // BN_CLICKED and STN_CLICKED are both 0, so it is the comparison of the control that
            // tells the button from the label.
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
            // DefWindowProcW would destroy the window here, but it has to survive for the next
            // showModal().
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
        // Messages arrive before CreateWindowExW returns, and handle() works with hwnd_, so the
        // handle is stored here already.
        if (msg == WM_NCCREATE) {
            auto* self =
                static_cast<VersionDialog*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<VersionDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE has stored the
        // object.
        if (self == nullptr) {
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
        const LRESULT result = self->handle(msg, wp, lp);
        self->controls_.flush();  // a call into the form is seen once it returns
        return result;
    }

    // The address label tells the form when the mouse enters and leaves it.
    static LRESULT CALLBACK hoverProc(HWND view, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                      DWORD_PTR data) {
        auto* self = reinterpret_cast<VersionDialog*>(data);
        switch (msg) {
            case WM_MOUSEMOVE:
                // WM_MOUSEMOVE repeats while the mouse is over the label; the flag lets only the
                // first one through to the form. TME_LEAVE reports a single leave, so tracking is
                // requested anew on each entry.
                if (!self->hovering_) {
                    self->hovering_ = true;
                    TRACKMOUSEEVENT track{
                        .cbSize = sizeof(TRACKMOUSEEVENT), .dwFlags = TME_LEAVE, .hwndTrack = view};
                    TrackMouseEvent(&track);
                    self->form_->LblURLMouseEnter();
                    // Messages to the label bypass windowProc and its flush, so the change is
                    // flushed here.
                    self->controls_.flush();
                }
                break;
            case WM_MOUSELEAVE:
                self->hovering_ = false;
                self->form_->LblURLMouseLeave();
                self->controls_.flush();
                break;
            case WM_NCDESTROY:
                RemoveWindowSubclass(view, hoverProc, kHoverSubclassId);
                break;
            default:
                break;
        }
        return DefSubclassProc(view, msg, wp, lp);
    }

    // The order of the members matters: metrics_ and controls_ are built from fonts_, and form_ is
    // handed http_, shell_ and metrics_. Destruction runs backwards, so form_ goes before them.
    HINSTANCE instance_;
    HWND owner_;
    // Null until WM_NCCREATE, after a failed creation and after WM_NCDESTROY.
    HWND hwnd_ = nullptr;
    FontCache fonts_;
    TextMetrics metrics_;
    Shell shell_;
    std::unique_ptr<IHttpHead> http_;
    ControlHost controls_;
    std::unique_ptr<VersionForm> form_;
    ScaledLogo logo_;
    bool hovering_ = false;
};

}  // namespace

// A failed window creation is not reported here: hwnd() is then null and showModal() returns at
// once.
std::unique_ptr<VersionDialogWindow> makeVersionDialog(const VersionDialogDeps& deps) {
    return std::make_unique<VersionDialog>(deps);
}

}  // namespace mk::win
