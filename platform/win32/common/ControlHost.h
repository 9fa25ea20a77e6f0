#pragma once
// The child windows of one top-level window, made from the core's control models and kept in
// step with them. Both the main window and the version dialog host their controls here.

#include <windows.h>

#include <map>
#include <vector>

#include "core/forms/Controls.h"
#include "core/forms/PendingChanges.h"
#include "platform/win32/common/Handles.h"

namespace mk::win {

class FontCache;

class ControlHost {
public:
    // Panels and group boxes become windows of containerClass; a control's child identifier is
    // firstId plus its index in the form's list.
    ControlHost(HINSTANCE instance, FontCache& fonts, int firstId,
                const wchar_t* containerClass = nullptr);
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    // Creates a child window for every control under window and follows the models' changes.
    // Siblings are created in their tab order, so that the dialog keys (Tab, Shift+Tab) move the
    // focus in that order; controls without one come last.
    void create(HWND window, const std::vector<Control*>& controls);

    // Applies the models' changes since the last flush to their windows, each property once.
    // A change only marks its control: the owner flushes at the end of a tick, and any other
    // change once the message loop runs again (a posted request, which a box's loop serves too).
    void flush();

    HWND view(const Control& c) const;  // null for a control of another form
    Control* control(HWND view) const;  // null for a window of no control
    HBRUSH brush(Color c);              // a solid brush of c as drawn, kept for the host's life

    TextSize outerSize() const;  // the top-level window's size, frame included
    static TextSize screenSize();

private:
    void createChild(Control& c, int id);
    void mark(Control& c, Prop p);
    void apply(Control& c, Prop p);
    static LRESULT CALLBACK flushProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                      DWORD_PTR self);
    void addTip(HWND view, const Control& c);

    HINSTANCE instance_;
    FontCache& fonts_;
    int firstId_;
    const wchar_t* containerClass_;
    HWND window_ = nullptr;
    HWND tooltip_ = nullptr;  // made with the first hint; destroyed with its owner window
    std::map<const Control*, HWND> views_;
    std::map<HWND, Control*> controls_;
    std::map<COLORREF, UniqueBrush> brushes_;
    PendingChanges pending_;
    bool flushPosted_ = false;
};

}  // namespace mk::win
