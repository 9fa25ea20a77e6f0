/*
 * Keeps radio items exclusive, carries out menu clicks and reports tray icon changes to the icon's
 * observer, which learns only the kind of change and reads the new value back from the icon.
 */
#include "core/forms/Menu.h"

namespace mk {

void MenuItem::setChecked(bool c) {
    checked_ = c;
    if (c && radioItem && parent_ != nullptr) {
        // Siblings are cleared through the field, not the setter. Unchecking an item never checks
        // another, so a group may have none checked.
        for (const auto& sibling : parent_->items_) {
            if (sibling.get() != this && sibling->radioItem && sibling->groupIndex == groupIndex) {
                sibling->checked_ = false;
            }
        }
    }
}

MenuItem& MenuItem::add(std::unique_ptr<MenuItem> item) {
    item->parent_ = this;
    items_.push_back(std::move(item));
    return *items_.back();
}

void MenuItem::click() {
    if (autoCheck) {
        // A radio item stays checked when chosen again; others flip.
        setChecked(radioItem ? true : !checked_);
    }
    if (onClick) {
        onClick(*this);
    }
}

MenuItem* MenuItem::findCommand(int command) {
    // Zero is shared by submenu items, so it never counts as a match.
    if (command != 0 && command_ == command) {
        return this;
    }
    for (const auto& child : items_) {
        if (MenuItem* found = child->findCommand(command)) {
            return found;
        }
    }
    return nullptr;
}

void TrayIcon::setHint(const std::string& h) {
    if (h == hint_) {
        return;
    }
    hint_ = h;
    changed(Event::Hint);
}

void TrayIcon::setPopupMenu(PopupMenu* m) {
    // Unlike the hint and visibility, setting the same menu again still notifies.
    popupMenu_ = m;
    changed(Event::PopupMenu);
}

void TrayIcon::setVisible(bool v) {
    if (v == visible_) {
        return;
    }
    visible_ = v;
    changed(Event::Visible);
}

void TrayIcon::showBalloonHint() {
    changed(Event::Balloon);
}

}  // namespace mk
