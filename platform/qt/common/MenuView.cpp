/*
 * Builds the QMenus in one recursive pass over the model and keeps a map from each leaf's action
 * to its item. sync() copies state along that map, from model to action only. A choice goes
 * through callLater() to the item's click() and is followed by a sync(), since Qt has already
 * toggled a checkable action by itself.
 */
#include "platform/qt/common/MenuView.h"

#include <QActionGroup>

#include "platform/qt/common/FormServices.h"

namespace mk::qt {

bool isCheckable(const MenuItem& item) {
    return item.radioItem || item.checked();
}

MenuView::MenuView(PopupMenu& model, CoreCall call) : call_(std::move(call)) {
    fill(root_, model);
    // fill() sets no marks or enabled states on the leaf actions, so they are brought in line
    // here, before any menu is shown.
    sync();
}

void MenuView::fill(QMenu& menu, MenuItem& parent) {
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this] { sync(); });
    // The groups belong to this one menu: the same groupIndex in a submenu forms a separate
    // exclusive choice.
    std::map<int, QActionGroup*> groups;
    for (const auto& owned : parent.items()) {
        MenuItem* item = owned.get();
        if (item->isSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (!item->items().empty()) {
            // addMenu() takes no ownership, so submenus_ does. The unique_ptr keeps sub's address
            // valid when the nested fill() makes the vector grow.
            submenus_.push_back(std::make_unique<QMenu>(toQt(item->caption())));
            QMenu& sub = *submenus_.back();
            sub.menuAction()->setEnabled(item->enabled);
            menu.addMenu(&sub);
            fill(sub, *item);
            continue;
        }
        QAction* action = menu.addAction(toQt(item->caption()));
        if (item->radioItem) {
            QActionGroup*& group = groups[item->groupIndex];
            if (group == nullptr) {
                group = new QActionGroup(&menu);
                group->setExclusive(true);
            }
            group->addAction(action);
        }
        // The map and the handler below keep plain pointers, so the model's items must outlive
        // this view.
        items_[action] = item;
        QObject::connect(action, &QAction::triggered, &menu, [this, item] {
            callLater(&root_, call_, [this, item] {
                // The marks follow the model even when the handler fails.
                struct Resync {
                    MenuView& view;
                    ~Resync() { view.sync(); }
                } resync{*this};
                item->click();
            });
        });
    }
}

void MenuView::sync() {
    for (auto& [action, item] : items_) {
        action->setText(toQt(item->caption()));
        // Only a checkable action can show a mark, so this is settled before the two passes that
        // set the marks.
        action->setCheckable(isCheckable(*item));
        action->setEnabled(item->enabled);
    }
    // Unchecked first, so an exclusive group never holds two checked actions on the way.
    for (auto& [action, item] : items_) {
        if (!item->checked()) {
            action->setChecked(false);
        }
    }
    for (auto& [action, item] : items_) {
        if (item->checked()) {
            action->setChecked(true);
        }
    }
}

QAction* MenuView::action(const MenuItem* item) const {
    for (const auto& [action, model] : items_) {
        if (model == item) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace mk::qt
