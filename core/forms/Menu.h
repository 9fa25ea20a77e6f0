#pragma once
// Popup menu items. An auto-check item has its check mark flipped before its click handler runs;
// checking a radio item unchecks the other radio items of its group in the same submenu.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mk {

class MenuItem {
public:
    MenuItem(std::string name, std::string caption, int command = 0)
        : name_(std::move(name)), caption_(std::move(caption)), command_(command) {}
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& name() const { return name_; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c) { caption_ = std::move(c); }
    bool isSeparator() const { return caption_ == "-"; }

    // The command number the platform reports when the item is chosen (0: opens a submenu).
    int command() const { return command_; }
    void setCommand(int c) { command_ = c; }

    bool checked() const { return checked_; }
    void setChecked(bool c);

    bool radioItem = false;
    bool autoCheck = false;
    int groupIndex = 0;
    int tag = 0;
    bool enabled = true;
    std::function<void(MenuItem&)> onClick;

    MenuItem* parent() const { return parent_; }
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
    MenuItem& add(std::unique_ptr<MenuItem> item);

    // A user's choice of this item: auto-check first, then the click handler.
    void click();

    // Depth-first search for the item with this command number.
    MenuItem* findCommand(int command);

private:
    std::string name_;
    std::string caption_;
    int command_;
    bool checked_ = false;
    MenuItem* parent_ = nullptr;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

// The root of a popup menu: an item without caption whose children are the top-level items.
class PopupMenu : public MenuItem {
public:
    explicit PopupMenu(std::string name) : MenuItem(std::move(name), {}) {}
};

// The notification-area icon.
class TrayIcon {
public:
    enum class Event { Hint, Balloon, PopupMenu, Visible };
    using Observer = std::function<void(TrayIcon&, Event)>;

    const std::string& hint() const { return hint_; }
    void setHint(const std::string& h);

    PopupMenu* popupMenu() const { return popupMenu_; }
    void setPopupMenu(PopupMenu* m);

    bool visible() const { return visible_; }
    void setVisible(bool v);

    std::string balloonTitle;
    std::string balloonHint;
    // Shows balloonTitle/balloonHint with the default icon and time-out.
    void showBalloonHint();

    std::function<void()> onClick;
    // A left click, as reported by the platform.
    void click() {
        if (onClick) {
            onClick();
        }
    }

    void setObserver(Observer o) { observer_ = std::move(o); }

private:
    void changed(Event e) {
        if (observer_) {
            observer_(*this, e);
        }
    }
    std::string hint_;
    PopupMenu* popupMenu_ = nullptr;
    bool visible_ = true;
    Observer observer_;
};

}  // namespace mk
