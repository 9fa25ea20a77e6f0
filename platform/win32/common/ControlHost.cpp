/*
 * Builds the child windows for a form's control models and carries later model changes over to
 * them. Creation subclasses the top-level window, makes the children in tab order and leaves an
 * observer on each model. A change is only noted as pending and one message is posted; when the
 * subclass receives it, the current model values are applied. Two maps lead from model to window
 * and back. The observers and the subclass hold a plain pointer to the host, so it must outlive
 * their calls.
 */
#include "platform/win32/common/ControlHost.h"

#include <commctrl.h>

#include <algorithm>

#include "core/forms/FocusOrder.h"
#include "platform/win32/common/FormServices.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

constexpr UINT_PTR kFlushSubclassId = 0x464C;  // our own subclass of the top-level window

// The request to flush, posted to the top-level window.
UINT flushMessage() {
    // A registered message number is unique across the system, so it cannot collide with the
    // window's own WM_USER or WM_APP messages. It is registered once, on first use.
    static const UINT message = RegisterWindowMessageW(L"MirokaneFlushControls");
    return message;
}

}  // namespace

ControlHost::ControlHost(HINSTANCE instance, FontCache& fonts, int firstId,
                         const wchar_t* containerClass)
    : instance_(instance), fonts_(fonts), firstId_(firstId), containerClass_(containerClass) {}

// The creation order comes from the tab sequence, the identifier from the position in the given
// list: with firstId 100, the control at index 2 gets 102 even if it is created first.
void ControlHost::create(HWND window, const std::vector<Control*>& controls) {
    window_ = window;
    SetWindowSubclass(window_, flushProc, kFlushSubclassId, reinterpret_cast<DWORD_PTR>(this));
    for (Control* c : tabSequence(controls)) {
        const auto index = std::find(controls.begin(), controls.end(), c) - controls.begin();
        createChild(*c, firstId_ + static_cast<int>(index));
    }
}

void ControlHost::createChild(Control& c, int id) {
    // A parent must come before its children in the tab sequence, because at() throws when its
    // window is not yet in the map.
    const HWND parent = c.parent() != nullptr ? views_.at(c.parent()) : window_;
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (c.visible() ? WS_VISIBLE : 0) |
                  (c.enabled() ? 0 : WS_DISABLED);
    DWORD exStyle = 0;
    switch (c.kind()) {
        case ControlKind::Label:
            // SS_NOTIFY makes a static control take mouse input; without it clicks and hovering
            // pass through to the parent, and its tooltip would not appear.
            style |= SS_NOTIFY | (static_cast<Label&>(c).wordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP);
            break;
        case ControlKind::Button:
            cls = L"BUTTON";
            style |=
                BS_PUSHBUTTON | WS_TABSTOP | (static_cast<Button&>(c).wordWrap ? BS_MULTILINE : 0);
            break;
        case ControlKind::Panel:
        case ControlKind::GroupBox:
            if (containerClass_ != nullptr) {
                cls = containerClass_;
            }
            style |= WS_CLIPCHILDREN;
            // The dialog keys go on into the buttons inside.
            exStyle |= WS_EX_CONTROLPARENT;
            break;
        case ControlKind::BevelLabel:
        case ControlKind::Image:
            style |= SS_OWNERDRAW;
            break;
    }
    const Rect& b = c.bounds();
    HWND view = CreateWindowExW(
        exStyle, cls, widen(c.caption()).c_str(), style, b.left, b.top, b.width, b.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    views_[&c] = view;
    controls_[view] = &c;
    // The window only borrows the font, so the cache must keep it for as long as the window uses
    // it.
    SendMessageW(view, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(c.font())), FALSE);
    if (c.showHint() && !c.hint().empty()) {
        addTip(view, c);
    }
    c.setObserver([this](Control& changed, Prop p) { mark(changed, p); });
}

// Many changes in a row post one message, since the flag stays set until it arrives. If posting
// fails the flag stays clear, and the next change tries again. After a direct flush() the posted
// message still comes and applies whatever was marked since.
void ControlHost::mark(Control& c, Prop p) {
    pending_.mark(c, p);
    if (!flushPosted_ && PostMessageW(window_, flushMessage(), 0, 0)) {
        flushPosted_ = true;
    }
}

void ControlHost::flush() {
    // Applying sends messages but changes no model.
    pending_.applyAll([this](Control& c, Prop p) { apply(c, p); });
}

LRESULT CALLBACK ControlHost::flushProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                        DWORD_PTR self) {
    if (msg == flushMessage()) {
        auto* host = reinterpret_cast<ControlHost*>(self);
        // Cleared before applying, so that a change marked during the flush can post a new
        // request.
        host->flushPosted_ = false;
        host->flush();
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        // The subclass must be gone before the window is; the message itself still goes on down
        // the chain.
        RemoveWindowSubclass(hwnd, flushProc, kFlushSubclassId);
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

void ControlHost::addTip(HWND view, const Control& c) {
    if (tooltip_ == nullptr) {
        tooltip_ = CreateWindowExW(
            WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
    }
    std::wstring tip = widen(c.hint());
    // uId holds the window itself (TTF_IDISHWND), and TTF_SUBCLASS lets the tooltip watch its
    // mouse messages, so nobody has to relay them.
    TTTOOLINFOW ti{.cbSize = sizeof(TTTOOLINFOW),
                   .uFlags = TTF_IDISHWND | TTF_SUBCLASS,
                   .hwnd = GetParent(view),
                   .uId = reinterpret_cast<UINT_PTR>(view),
                   .lpszText = tip.data()};
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

// Reads the value from the model now, not from the time of the change: a caption set three times
// before a flush is written once, with the last text.
void ControlHost::apply(Control& c, Prop p) {
    HWND view = views_.at(&c);
    switch (p) {
        case Prop::Caption:
            SetWindowTextW(view, widen(c.caption()).c_str());
            break;
        case Prop::Bounds:
            // SWP_NOZORDER keeps the place among the siblings, which is also the tab order.
            SetWindowPos(view, nullptr, c.left(), c.top(), c.width(), c.height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case Prop::Visible:
            ShowWindow(view, c.visible() ? SW_SHOWNA : SW_HIDE);
            break;
        case Prop::Enabled:
            EnableWindow(view, c.enabled() ? TRUE : FALSE);
            break;
        case Prop::Hint:
            if (tooltip_ != nullptr) {
                std::wstring tip = widen(c.hint());
                // The tooltip finds the tool by hwnd and uId together, so both must be the same as
                // in addTip().
                TTTOOLINFOW ti{.cbSize = sizeof(TTTOOLINFOW),
                               .uFlags = TTF_IDISHWND,
                               .hwnd = GetParent(view),
                               .uId = reinterpret_cast<UINT_PTR>(view),
                               .lpszText = tip.data()};
                SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
            }
            break;
        case Prop::Font:
            SendMessageW(view, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(c.font())), FALSE);
            break;
        default:
            break;
    }
    // A static text or a button repaints itself on a new text (every second for the elapsed
    // times), a new state or visibility; our own containers and owner-drawn controls draw
    // from their models, and a new font, colour or size shows only when asked.
    const bool repaintsItself = (p == Prop::Caption && (c.kind() == ControlKind::Label ||
                                                        c.kind() == ControlKind::Button)) ||
                                p == Prop::Visible || p == Prop::Enabled || p == Prop::Hint;
    // Reached, for example, by a group box's new caption or a label's new bounds, but not by a
    // label's new caption.
    if (!repaintsItself) {
        InvalidateRect(view, nullptr, TRUE);
    }
}

HWND ControlHost::view(const Control& c) const {
    auto it = views_.find(&c);
    return it == views_.end() ? nullptr : it->second;
}

Control* ControlHost::control(HWND view) const {
    auto it = controls_.find(view);
    return it == controls_.end() ? nullptr : it->second;
}

// Keyed by the resolved colour, so form colours drawn alike share a brush. The host owns it;
// callers must not delete it.
HBRUSH ControlHost::brush(Color c) {
    const COLORREF rgb = toColorRef(c);
    auto it = brushes_.find(rgb);
    if (it == brushes_.end()) {
        it = brushes_.emplace(rgb, UniqueBrush(CreateSolidBrush(rgb))).first;
    }
    return it->second.get();
}

TextSize ControlHost::outerSize() const {
    RECT r{};
    GetWindowRect(window_, &r);
    return {r.right - r.left, r.bottom - r.top};
}

TextSize ControlHost::screenSize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace mk::win
