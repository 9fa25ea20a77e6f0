#include "platform/win32/app/MainWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>

#include "core/app/StoredForm.h"
#include "platform/win32/common/MessageLoop.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

constexpr wchar_t kMainClass[] = L"MirokaneMainWindow";
constexpr wchar_t kContainerClass[] = L"MirokaneContainer";
constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTrayId = 1;

// The program's own dark look: a blue-grey client area; the coloured labels and the teal power
// group keep their own colours.
constexpr COLORREF kBackground = RGB(0x26, 0x2D, 0x3A);
constexpr COLORREF kPanelEdgeLight = RGB(0x4A, 0x55, 0x69);
constexpr COLORREF kPanelEdgeDark = RGB(0x12, 0x16, 0x1E);

}  // namespace

void MainWindow::registerClasses(HINSTANCE instance) {
    const WNDCLASSEXW main{
        .cbSize = sizeof(WNDCLASSEXW),
        .style = CS_HREDRAW | CS_VREDRAW,
        .lpfnWndProc = &MainWindow::windowProc,
        .hInstance = instance,
        .hIcon = LoadIconW(instance, L"MAINICON"),
        .hCursor = LoadCursorW(nullptr, IDC_ARROW),
        .hbrBackground = nullptr,
        .lpszClassName = kMainClass,
        .hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, 16, 16, 0)),
    };
    RegisterClassExW(&main);
    const WNDCLASSEXW container{
        .cbSize = sizeof(WNDCLASSEXW),
        .style = CS_HREDRAW | CS_VREDRAW,
        .lpfnWndProc = &MainWindow::containerProc,
        .hInstance = instance,
        .hCursor = LoadCursorW(nullptr, IDC_ARROW),
        .lpszClassName = kContainerClass,
    };
    RegisterClassExW(&container);
}

MainWindow::MainWindow(HINSTANCE instance, FontCache& fonts) : instance_(instance), fonts_(fonts) {
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
}

MainWindow::~MainWindow() {
    if (trayAdded_) {
        NOTIFYICONDATAW nid{.cbSize = sizeof(NOTIFYICONDATAW), .hWnd = hwnd_, .uID = kTrayId};
        Shell_NotifyIconW(NIM_DELETE, &nid);
    }
    if (hwnd_ != nullptr && !destroyed_) {
        DestroyWindow(hwnd_);
    }
}

void MainWindow::create(MainForm& form) {
    form_ = &form;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    hwnd_ =
        CreateWindowExW(0, kMainClass, widen(form.Window.caption()).c_str(), style, CW_USEDEFAULT,
                        CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance_, this);
    icon_.reset(static_cast<HICON>(LoadImageW(instance_, L"MAINICON", IMAGE_ICON,
                                              GetSystemMetrics(SM_CXICON),
                                              GetSystemMetrics(SM_CYICON), 0)));
    smallIcon_.reset(static_cast<HICON>(LoadImageW(instance_, L"MAINICON", IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0)));
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(form.Window.font)), 0);

    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_,
                               nullptr, instance_, nullptr);

    int id = kFirstControlId;
    for (Control* c : form.Window.controls()) {
        createChild(*c, id++);
    }
    form.Window.setObserver([this](Form&, Prop p) { applyForm(p); });
    applyForm(Prop::Bounds);
    form.Timer1.setObserver([this](Timer&) { applyTimer(); });
    applyTimer();
    form.TrayIcon1.setObserver([this](TrayIcon&, TrayIcon::Event e) { applyTray(e); });
    addTrayIcon();
}

void MainWindow::createChild(Control& c, int id) {
    HWND parent = hwnd_;
    if (c.parent() != nullptr) {
        parent = windows_.at(c.parent());
    }
    const std::wstring text = widen(c.caption());
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    const wchar_t* cls = L"STATIC";
    switch (c.kind()) {
        case ControlKind::Label: {
            const auto& label = static_cast<Label&>(c);
            style |= SS_NOTIFY | (label.wordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP);
            break;
        }
        case ControlKind::Button:
            cls = L"BUTTON";
            style |=
                BS_PUSHBUTTON | WS_TABSTOP | (static_cast<Button&>(c).wordWrap ? BS_MULTILINE : 0);
            break;
        case ControlKind::Panel:
        case ControlKind::GroupBox:
            cls = kContainerClass;
            style |= WS_CLIPCHILDREN;
            break;
        default:
            break;
    }
    HWND child = CreateWindowExW(
        0, cls, text.c_str(), style, c.left(), c.top(), c.width(), c.height(), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SetWindowLongPtrW(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    windows_[&c] = child;
    controls_[child] = &c;
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(c.font())), FALSE);
    EnableWindow(child, c.enabled());
    if (!c.hint().empty() && c.showHint()) {
        std::wstring tip = widen(c.hint());
        TTTOOLINFOW ti{.cbSize = sizeof(TTTOOLINFOW),
                       .uFlags = TTF_IDISHWND | TTF_SUBCLASS,
                       .hwnd = parent,
                       .uId = reinterpret_cast<UINT_PTR>(child),
                       .lpszText = tip.data()};
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    ShowWindow(child, c.visible() ? SW_SHOWNA : SW_HIDE);
    c.setObserver([this](Control& changed, Prop p) { applyControl(changed, p); });
}

void MainWindow::applyControl(Control& c, Prop p) {
    HWND w = windows_.at(&c);
    switch (p) {
        case Prop::Caption:
            SetWindowTextW(w, widen(c.caption()).c_str());
            InvalidateRect(w, nullptr, TRUE);
            break;
        case Prop::Bounds:
            SetWindowPos(w, nullptr, c.left(), c.top(), c.width(), c.height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            InvalidateRect(w, nullptr, TRUE);
            break;
        case Prop::Visible:
            ShowWindow(w, c.visible() ? SW_SHOWNA : SW_HIDE);
            break;
        case Prop::Enabled:
            EnableWindow(w, c.enabled());
            InvalidateRect(w, nullptr, TRUE);
            break;
        case Prop::Hint: {
            std::wstring tip = widen(c.hint());
            TTTOOLINFOW ti{.cbSize = sizeof(TTTOOLINFOW),
                           .uFlags = TTF_IDISHWND,
                           .hwnd = GetParent(w),
                           .uId = reinterpret_cast<UINT_PTR>(w),
                           .lpszText = tip.data()};
            SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
            break;
        }
        case Prop::Font:
            SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(c.font())), TRUE);
            break;
        default:
            InvalidateRect(w, nullptr, TRUE);
            break;
    }
}

void MainWindow::applyForm(Prop p) {
    if (applyingState_) {
        return;
    }
    Form& f = form_->Window;
    if (p == Prop::Bounds) {
        RECT r{0, 0, f.clientWidth(), f.clientHeight()};
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
        RECT now{};
        GetWindowRect(hwnd_, &now);
        const bool moved = f.left() != 0 || f.top() != 0;
        SetWindowPos(hwnd_, nullptr, moved ? f.left() : now.left, moved ? f.top() : now.top,
                     r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (p == Prop::Other) {
        applyingState_ = true;
        switch (f.windowState()) {
            case WindowState::Minimized:
                ShowWindow(hwnd_, SW_MINIMIZE);
                break;
            case WindowState::Maximized:
                ShowWindow(hwnd_, SW_MAXIMIZE);
                break;
            case WindowState::Normal:
                if (IsIconic(hwnd_) || IsZoomed(hwnd_)) {
                    ShowWindow(hwnd_, SW_RESTORE);
                }
                break;
        }
        applyingState_ = false;
    }
}

void MainWindow::applyTimer() {
    if (form_->Timer1.enabled()) {
        SetTimer(hwnd_, kTimerId, form_->Timer1.interval(), nullptr);
    } else {
        KillTimer(hwnd_, kTimerId);
    }
}

void MainWindow::addTrayIcon() {
    NOTIFYICONDATAW nid{.cbSize = sizeof(NOTIFYICONDATAW),
                        .hWnd = hwnd_,
                        .uID = kTrayId,
                        .uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP,
                        .uCallbackMessage = kTrayMessage,
                        .hIcon = smallIcon_.get()};
    lstrcpynW(nid.szTip, widen(form_->TrayIcon1.hint()).c_str(), ARRAYSIZE(nid.szTip));
    trayAdded_ = Shell_NotifyIconW(NIM_ADD, &nid) != FALSE;
}

void MainWindow::applyTray(TrayIcon::Event e) {
    const TrayIcon& tray = form_->TrayIcon1;
    NOTIFYICONDATAW nid{.cbSize = sizeof(NOTIFYICONDATAW), .hWnd = hwnd_, .uID = kTrayId};
    if (e == TrayIcon::Event::Hint) {
        nid.uFlags = NIF_TIP;
        lstrcpynW(nid.szTip, widen(tray.hint()).c_str(), ARRAYSIZE(nid.szTip));
        Shell_NotifyIconW(NIM_MODIFY, &nid);
    } else if (e == TrayIcon::Event::Balloon) {
        nid.uFlags = NIF_INFO;
        nid.dwInfoFlags = NIIF_NONE;
        nid.uTimeout = 10000;
        lstrcpynW(nid.szInfoTitle, widen(tray.balloonTitle).c_str(), ARRAYSIZE(nid.szInfoTitle));
        lstrcpynW(nid.szInfo, widen(tray.balloonHint).c_str(), ARRAYSIZE(nid.szInfo));
        Shell_NotifyIconW(NIM_MODIFY, &nid);
    }
}

namespace {

void appendItems(HMENU menu, const MenuItem& parent) {
    for (const auto& item : parent.items()) {
        if (item->isSeparator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::wstring text = widen(item->caption());
        MENUITEMINFOW info{
            .cbSize = sizeof(MENUITEMINFOW),
            .fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING,
            .fType = static_cast<UINT>(MFT_STRING | (item->radioItem ? MFT_RADIOCHECK : 0)),
            .fState = static_cast<UINT>((item->checked() ? MFS_CHECKED : 0) |
                                        (item->enabled ? 0 : MFS_DISABLED)),
            .wID = static_cast<UINT>(item->command()),
            .dwTypeData = text.data()};
        if (!item->items().empty()) {
            HMENU sub = CreatePopupMenu();
            appendItems(sub, *item);
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = sub;
        }
        InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
    }
}

}  // namespace

void MainWindow::showPopupMenu() {
    PopupMenu* model = form_->TrayIcon1.popupMenu();
    if (model == nullptr) {
        return;
    }
    UniqueMenu menu(CreatePopupMenu());
    appendItems(menu.get(), *model);
    POINT pt{};
    GetCursorPos(&pt);
    SetForegroundWindow(hwnd_);
    const int chosen = static_cast<int>(
        TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd_, nullptr));
    PostMessageW(hwnd_, WM_NULL, 0, 0);
    if (chosen != 0) {
        chooseCommand(chosen);
    }
}

void MainWindow::chooseCommand(int command) {
    // Menu commands reach the form only through the attached popup menu.
    PopupMenu* model = form_->TrayIcon1.popupMenu();
    if (model == nullptr) {
        return;
    }
    if (MenuItem* item = model->findCommand(command)) {
        item->click();
    }
}

HBRUSH MainWindow::brushFor(Color c) {
    const COLORREF rgb = c == colors::BtnFace ? kBackground : toColorRef(c);
    auto it = brushes_.find(rgb);
    if (it == brushes_.end()) {
        it = brushes_.emplace(rgb, UniqueBrush(CreateSolidBrush(rgb))).first;
    }
    return it->second.get();
}

void MainWindow::processMessages() {
    processPendingMessages();
}

void MainWindow::show() {
    ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOW);
    BringWindowToTop(hwnd_);
}

void MainWindow::setForeground() {
    SetForegroundWindow(hwnd_);
}

void MainWindow::close() {
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

TextSize MainWindow::outerSize() {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return {r.right - r.left, r.bottom - r.top};
}

TextSize MainWindow::screenSize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void MainWindow::showCentred() {
    const TextSize outer = outerSize();
    const TextSize screen = screenSize();
    SetWindowPos(hwnd_, nullptr, (screen.width - outer.width) / 2,
                 (screen.height - outer.height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
}

LRESULT CALLBACK MainWindow::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        static_cast<MainWindow*>(cs->lpCreateParams)->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr || self->form_ == nullptr) {
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return self->guarded(msg, wp, lp);
}

// An error that a handler does not catch ends that handler only: it is shown in an error box
// and the program carries on, as it never may leave a window procedure.
LRESULT MainWindow::guarded(UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return handle(msg, wp, lp);
    } catch (const std::exception& e) {
        showError(hwnd_, e.what());
    }
    return 0;
}

PowerEvent powerEventOf(WPARAM code) {
    // A resume the user started sends both codes; only the automatic one counts, so a sleep is
    // counted once.
    switch (code) {
        case PBT_APMSUSPEND:
            return PowerEvent::Suspend;
        case PBT_APMRESUMEAUTOMATIC:
            return PowerEvent::Resume;
        default:
            return PowerEvent::Other;
    }
}

void showError(HWND owner, const std::string& text) {
    MessageBoxW(owner, widen(text).c_str(), L"Mirokane?", MB_OK | MB_ICONERROR);
}

// Panels and the power group: they paint their own background and frame and pass the
// children's notifications on to the main window.
LRESULT CALLBACK MainWindow::containerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
        case WM_COMMAND:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (self != nullptr) {
                return self->guarded(msg, wp, lp);
            }
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            Control* c = self ? self->controls_[hwnd] : nullptr;
            if (c != nullptr) {
                FillRect(dc, &r, self->brushFor(c->color()));
                if (c->kind() == ControlKind::Panel) {
                    HPEN light = CreatePen(PS_SOLID, 1, kPanelEdgeLight);
                    HPEN dark = CreatePen(PS_SOLID, 1, kPanelEdgeDark);
                    HGDIOBJ old = SelectObject(dc, light);
                    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
                    LineTo(dc, r.left, r.top);
                    LineTo(dc, r.right - 1, r.top);
                    SelectObject(dc, dark);
                    LineTo(dc, r.right - 1, r.bottom - 1);
                    LineTo(dc, r.left, r.bottom - 1);
                    SelectObject(dc, old);
                    DeleteObject(light);
                    DeleteObject(dark);
                } else {
                    HFONT font = self->fonts_.get(c->font());
                    HGDIOBJ oldFont = SelectObject(dc, font);
                    TEXTMETRICW tm{};
                    GetTextMetricsW(dc, &tm);
                    RECT frame{r.left, r.top + tm.tmHeight / 2, r.right, r.bottom};
                    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
                    const std::wstring caption = widen(c->caption());
                    SetBkColor(dc, toColorRef(c->color()));
                    SetTextColor(dc, c->enabled() ? toColorRef(c->font().color)
                                                  : GetSysColor(COLOR_GRAYTEXT));
                    SetBkMode(dc, OPAQUE);
                    TextOutW(dc, 8, 0, caption.c_str(), static_cast<int>(caption.size()));
                    SelectObject(dc, oldFont);
                }
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT MainWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == taskbarCreated_ && taskbarCreated_ != 0) {
        // The shell restarted: the tray icon must be added again.
        addTrayIcon();
        return 0;
    }
    switch (msg) {
        case WM_TIMER:
            if (wp == kTimerId) {
                form_->Timer1.tick();
            }
            return 0;
        case kTrayMessage:
            switch (LOWORD(lp)) {
                case WM_LBUTTONUP:
                    form_->TrayIcon1.click();
                    break;
                case WM_RBUTTONUP:
                case WM_CONTEXTMENU:
                    showPopupMenu();
                    break;
                default:
                    break;
            }
            return 0;
        case WM_COMMAND: {
            HWND from = reinterpret_cast<HWND>(lp);
            if (from != nullptr) {
                if (HIWORD(wp) == BN_CLICKED) {
                    auto it = controls_.find(from);
                    if (it != controls_.end() && it->second->kind() == ControlKind::Button) {
                        it->second->click();
                    }
                }
            } else if (HIWORD(wp) == 0) {
                chooseCommand(LOWORD(wp));
            }
            return 0;
        }
        case WM_POWERBROADCAST:
            form_->WMPowerBroadcast(powerEventOf(wp));
            return 0;
        case WM_SIZE:
            if (!applyingState_) {
                applyingState_ = true;
                form_->Window.setWindowState(wp == SIZE_MINIMIZED   ? WindowState::Minimized
                                             : wp == SIZE_MAXIMIZED ? WindowState::Maximized
                                                                    : WindowState::Normal);
                applyingState_ = false;
            }
            return 0;
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(hwnd_, &r);
            FillRect(reinterpret_cast<HDC>(wp), &r, brushFor(form_->Window.color));
            return 1;
        }
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wp);
            auto it = controls_.find(reinterpret_cast<HWND>(lp));
            if (it == controls_.end()) {
                break;
            }
            Control* c = it->second;
            const Color back = c->parent() != nullptr ? c->parent()->color() : form_->Window.color;
            SetTextColor(dc, toColorRef(c->font().color));
            SetBkColor(dc, back == colors::BtnFace ? kBackground : toColorRef(back));
            return reinterpret_cast<LRESULT>(brushFor(back));
        }
        case WM_CTLCOLORBTN: {
            auto it = controls_.find(reinterpret_cast<HWND>(lp));
            const Color back = it != controls_.end() && it->second->parent() != nullptr
                                   ? it->second->parent()->color()
                                   : form_->Window.color;
            return reinterpret_cast<LRESULT>(brushFor(back));
        }
        case WM_CLOSE: {
            bool canClose = true;
            form_->FormCloseQuery(canClose);
            if (canClose) {
                DestroyWindow(hwnd_);
            }
            return 0;
        }
        case WM_QUERYENDSESSION: {
            bool canClose = true;
            form_->FormCloseQuery(canClose);
            return canClose ? TRUE : FALSE;
        }
        case WM_ENDSESSION:
            if (wp != FALSE) {
                DestroyWindow(hwnd_);
            }
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd_, kTimerId);
            form_->FormDestroy();
            if (trayAdded_) {
                NOTIFYICONDATAW nid{
                    .cbSize = sizeof(NOTIFYICONDATAW), .hWnd = hwnd_, .uID = kTrayId};
                Shell_NotifyIconW(NIM_DELETE, &nid);
                trayAdded_ = false;
            }
            destroyed_ = true;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace mk::win
