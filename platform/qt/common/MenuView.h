#pragma once
// A QMenu built from a popup menu model: radio items of one group in one exclusive action
// group, check marks drawn from the model, "&" accelerators kept, submenus for items with
// children. The model has no observer of its own, so the marks are drawn again whenever a menu
// is about to show and after every choice.

#include <QMenu>

#include <map>
#include <memory>

#include "core/forms/Menu.h"
#include "platform/qt/common/ControlViews.h"

namespace mk::qt {

class MenuView {
public:
    MenuView(PopupMenu& model, CoreCall call);

    QMenu* menu() { return &root_; }
    // Draws the model's captions, check marks and enabled states again.
    void sync();
    // The action of a model item; null for separators, submenus and unknown items.
    QAction* action(const MenuItem* item) const;

private:
    void fill(QMenu& menu, MenuItem& parent);

    CoreCall call_;
    QMenu root_;
    std::vector<std::unique_ptr<QMenu>> submenus_;
    std::map<QAction*, MenuItem*> items_;
};

// A radio item always belongs to its group's exclusive choice; any other item shows a mark only
// while the model checks it, so an unchecked option has no empty box beside it.
bool isCheckable(const MenuItem& item);

}  // namespace mk::qt
