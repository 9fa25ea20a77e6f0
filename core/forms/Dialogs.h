#pragma once
// Modal boxes, in the core's own terms. A backend maps them to its toolkit's boxes.

#include <string>

namespace mk {

// The window a box or a shell request belongs to.
enum class DialogOwner { None, MainWindow, VersionWindow };

enum class BoxButtons { Ok, YesNo };
enum class BoxIcon { Information, Question };
enum class BoxLayer { Normal, Topmost };
enum class BoxAnswer { Ok, Yes, No };

struct BoxStyle {
    BoxButtons buttons = BoxButtons::Ok;
    BoxIcon icon = BoxIcon::Information;
    BoxLayer layer = BoxLayer::Normal;
};

// Both kinds of box run a nested event loop in which timer ticks go on.
class IDialogs {
public:
    virtual ~IDialogs() = default;
    virtual BoxAnswer messageBox(DialogOwner owner, const std::string& text,
                                 const std::string& caption, BoxStyle style) = 0;
    // The plain message dialog with one OK button, owned by the active window.
    virtual void showMessage(const std::string& text) = 0;
    // The standard error box, for an error that no handler caught.
    virtual void showError(const std::string& text) = 0;
};

}  // namespace mk
