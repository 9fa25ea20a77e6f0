#include "platform/win32/app/MainWindow.h"

#include <algorithm>
#include <exception>

#include "core/app/StoredForm.h"
#include "core/forms/Theme.h"
#include "platform/win32/common/MessageLoop.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

constexpr wchar_t kMainClass[] = L"MirokaneMainWindow";
constexpr wchar_t kContainerClass[] = L"MirokaneContainer";
constexpr UINT kTrayMessage = WM_APP + 1;
// Asks the shell to drop the taskbar button once the show or activation under way is done.
constexpr UINT kHideTaskbarButtonMessage = WM_APP + 2;
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTrayId = 1;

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

MainWindow::MainWindow(HINSTANCE instance, FontCache& fonts)
    : instance_(instance),
      fonts_(fonts),
      controls_(instance, fonts, kFirstControlId, kContainerClass) {}

MainWindow::~MainWindow() {
    tray_.reset();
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

    controls_.create(hwnd_, form.Window.controls());
    form.Window.setObserver([this](Form&, Prop p) { applyForm(p); });
    applyForm(Prop::Bounds);
    form.Timer1.setObserver([this](Timer&) { applyTimer(); });
    // Between a tick's two halves the window shows the models: their changes are applied and
    // painted now, with no message pass, before a notice may hold the window up.
    form.Timer1.setPresenter([this] {
        controls_.flush();
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    });
    applyTimer();
    form.TrayIcon1.setObserver([this](TrayIcon&, TrayIcon::Event e) { applyTray(e); });
    tray_.emplace(hwnd_, kTrayId, kTrayMessage, smallIcon_.get());
    tray_->add(form.TrayIcon1.hint());
}

void MainWindow::applyForm(Prop p) {
    if (applyingState_ || applyingPosition_) {
        return;
    }
    Form& f = form_->Window;
    if (p == Prop::Bounds) {
        RECT r{.right = f.clientWidth(), .bottom = f.clientHeight()};
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
        RECT now{};
        GetWindowRect(hwnd_, &now);
        const bool moved = f.left() != 0 || f.top() != 0;
        applyingPosition_ = true;
        SetWindowPos(hwnd_, nullptr, moved ? f.left() : now.left, moved ? f.top() : now.top,
                     r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        applyingPosition_ = false;
    } else if (p == Prop::WindowState) {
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

// A move of the window by the user or the system becomes the form's position, so that a later
// relayout keeps the window where it is. Positions of the minimised window are not kept.
void MainWindow::formMoved(const WINDOWPOS& pos) {
    if (applyingPosition_ || (pos.flags & SWP_NOMOVE) != 0 || IsIconic(hwnd_) || IsZoomed(hwnd_)) {
        return;
    }
    form_->Window.notePosition(pos.x, pos.y);
}

// Timer1 is single-shot: armed for the delay the form planned, killed as it fires unless the
// tick armed it again.
void MainWindow::applyTimer() {
    timerApplied_ = true;
    if (form_->Timer1.enabled()) {
        SetTimer(hwnd_, kTimerId, static_cast<UINT>(form_->Timer1.nextDelayMs()), nullptr);
    } else {
        KillTimer(hwnd_, kTimerId);
    }
}

void MainWindow::applyTray(TrayIcon::Event e) {
    const TrayIcon& tray = form_->TrayIcon1;
    if (!tray_) {
        return;
    }
    if (e == TrayIcon::Event::Hint) {
        tray_->setTip(tray.hint());
    } else if (e == TrayIcon::Event::Balloon) {
        tray_->showBalloon(tray.balloonTitle, tray.balloonHint);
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

// The shell may give the window its taskbar button back whenever it is shown, restored or
// activated, or when the taskbar is made anew; it is asked to remove it then, and only then.
// The request waits for the message loop, after the show, and several collapse into one.
void MainWindow::hideTaskbarButtonSoon() {
    if (!hidePending_ && PostMessageW(hwnd_, kHideTaskbarButtonMessage, 0, 0)) {
        hidePending_ = true;
    }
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
    return controls_.outerSize();
}

TextSize MainWindow::screenSize() {
    return ControlHost::screenSize();
}

void MainWindow::showCentred() {
    controls_.flush();  // the window appears with what the form's creation set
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

// The messages that come many times a second and only draw or ask: nothing seen or due changes.
static bool onlyDraws(UINT msg) {
    switch (msg) {
        case WM_PAINT:
        case WM_ERASEBKGND:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_NCHITTEST:
        case WM_SETCURSOR:
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            return true;
        default:
            return false;
    }
}

// An error that a handler does not catch ends that handler only: it is shown in an error box
// and the program carries on, as it never may leave a window procedure.
// Any other message may change what is seen or due: the form plans its next tick after it.
LRESULT MainWindow::guarded(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    try {
        result = handle(msg, wp, lp);
        if (!destroyed_ && !onlyDraws(msg)) {
            form_->replan();
        }
    } catch (const std::exception& e) {
        showError(hwnd_, e.what());
    }
    // A call into the core (a click, a menu command, a power event) is seen once it returns.
    controls_.flush();
    return result;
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
    auto* self =
        reinterpret_cast<MainWindow*>(GetWindowLongPtrW(GetAncestor(hwnd, GA_ROOT), GWLP_USERDATA));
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
            const PaintDc paint(hwnd);
            HDC dc = paint.get();
            RECT r;
            GetClientRect(hwnd, &r);
            Control* c = self != nullptr ? self->controls_.control(hwnd) : nullptr;
            if (c != nullptr) {
                FillRect(dc, &r, self->controls_.brush(c->color()));
                if (c->kind() == ControlKind::Panel) {
                    const UniquePen light(CreatePen(PS_SOLID, 1, toColorRef(kLook.panelEdgeLight)));
                    const UniquePen dark(CreatePen(PS_SOLID, 1, toColorRef(kLook.panelEdgeDark)));
                    const SelectedObject pen(dc, light.get());
                    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
                    LineTo(dc, r.left, r.top);
                    LineTo(dc, r.right - 1, r.top);
                    pen.select(dark.get());
                    LineTo(dc, r.right - 1, r.bottom - 1);
                    LineTo(dc, r.left, r.bottom - 1);
                } else {
                    const SelectedObject font(dc, self->fonts_.get(c->font()));
                    TEXTMETRICW tm{};
                    GetTextMetricsW(dc, &tm);
                    RECT frame{.left = r.left,
                               .top = r.top + tm.tmHeight / 2,
                               .right = r.right,
                               .bottom = r.bottom};
                    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
                    const std::wstring caption = widen(c->caption());
                    const ControlColors look = controlColors(kLook, *c, self->form_->Window.color);
                    SetBkColor(dc, toColorRef(look.background));
                    SetTextColor(dc, toColorRef(c->enabled() ? look.text : look.disabledText));
                    SetBkMode(dc, OPAQUE);
                    TextOutW(dc, 8, 0, caption.c_str(), static_cast<int>(caption.size()));
                }
            }
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT MainWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    if (tray_ && tray_->readdAfterShellRestart(msg)) {
        // The shell restarted: the new taskbar may show a button for the window, and a tip
        // that was open went with the old one.
        hideTaskbarButtonSoon();
        if (tipTold_) {
            form_->TrayTipChanged(TipState::Closed);
        }
        return 0;
    }
    switch (msg) {
        case kHideTaskbarButtonMessage:
            hidePending_ = false;
            form_->HideTaskbarButton();
            return 0;
        case WM_SHOWWINDOW:
            if (wp != FALSE) {
                hideTaskbarButtonSoon();
            }
            break;
        case WM_ACTIVATE:
            if (LOWORD(wp) != WA_INACTIVE) {
                hideTaskbarButtonSoon();
            }
            break;
        case WM_TIMER:
            if (wp == kTimerId) {
                // A tick plans the next one, and SetTimer on the same id replaces this timer:
                // it is killed only when the tick planned nothing. Under Wine each call is a
                // round trip to the server, and this saves one a tick.
                timerApplied_ = false;
                form_->Timer1.tick();
                if (!timerApplied_) {
                    KillTimer(hwnd_, kTimerId);
                }
                // What the tick's notices changed follows once, now.
                controls_.flush();
            }
            return 0;
        case kTrayMessage:
            // The event is the low word of lParam in every version.
            switch (LOWORD(lp)) {
                case WM_LBUTTONUP:
                    form_->TrayIcon1.click();
                    break;
                case WM_RBUTTONUP:
                    // The fourth version follows it with WM_CONTEXTMENU: one menu.
                    if (!tray_->version4()) {
                        showPopupMenu();
                    }
                    break;
                case WM_CONTEXTMENU:
                    showPopupMenu();
                    break;
                case NIN_POPUPOPEN:
                    tipTold_ = true;
                    form_->TrayTipChanged(TipState::Shown);
                    break;
                case NIN_POPUPCLOSE:
                    if (tipTold_) {
                        form_->TrayTipChanged(TipState::Closed);
                    }
                    break;
                default:
                    break;
            }
            return 0;
        case WM_COMMAND: {
            HWND from = reinterpret_cast<HWND>(lp);
            if (from != nullptr) {
                if (HIWORD(wp) == BN_CLICKED) {
                    Control* c = controls_.control(from);
                    if (c != nullptr && c->kind() == ControlKind::Button) {
                        c->click();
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
            if (wp != SIZE_MINIMIZED && minimised_) {
                hideTaskbarButtonSoon();  // restored
            }
            minimised_ = wp == SIZE_MINIMIZED;
            if (!applyingState_) {
                applyingState_ = true;
                form_->Window.setWindowState(wp == SIZE_MINIMIZED   ? WindowState::Minimized
                                             : wp == SIZE_MAXIMIZED ? WindowState::Maximized
                                                                    : WindowState::Normal);
                applyingState_ = false;
            }
            return 0;
        case WM_WINDOWPOSCHANGED:
            formMoved(*reinterpret_cast<const WINDOWPOS*>(lp));
            break;  // the default handling sends WM_MOVE and WM_SIZE
        case DM_GETDEFID: {
            // As in a dialog, the focused button is the default one: Enter presses it.
            HWND focus = GetFocus();
            const Control* c = controls_.control(focus);
            if (c != nullptr && c->kind() == ControlKind::Button && IsWindowEnabled(focus)) {
                return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
            }
            return 0;
        }
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(hwnd_, &r);
            FillRect(reinterpret_cast<HDC>(wp), &r, controls_.brush(form_->Window.color));
            return 1;
        }
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wp);
            Control* c = controls_.control(reinterpret_cast<HWND>(lp));
            if (c == nullptr) {
                break;
            }
            // A disabled static greys its own text.
            const ControlColors look = controlColors(kLook, *c, form_->Window.color);
            SetTextColor(dc, toColorRef(look.text));
            SetBkColor(dc, toColorRef(look.background));
            return reinterpret_cast<LRESULT>(controls_.brush(look.background));
        }
        case WM_CTLCOLORBTN: {
            Control* c = controls_.control(reinterpret_cast<HWND>(lp));
            const Color back =
                c != nullptr && c->parent() != nullptr ? c->parent()->color() : form_->Window.color;
            return reinterpret_cast<LRESULT>(controls_.brush(back));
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
            tray_.reset();
            destroyed_ = true;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace mk::win
