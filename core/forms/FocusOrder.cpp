/*
 * Turns a flat list of parent-linked controls into visiting order by a recursive walk from the
 * parentless ones, then filters that walk down to buttons, so both results share one ordering.
 */
#include "core/forms/FocusOrder.h"

#include <algorithm>
#include <climits>

#include "core/forms/Controls.h"

namespace mk {

namespace {

void appendInTabOrder(const std::vector<Control*>& controls, const Control* parent,
                      std::vector<Control*>& out) {
    std::vector<Control*> siblings;
    for (Control* c : controls) {
        // A control whose parent is not itself reached is left out of the result.
        if (c->parent() == parent) {
            siblings.push_back(c);
        }
    }
    // A negative order becomes INT_MAX and sorts last: -1, 3 gives 3, -1. Ties keep the listed
    // order only because the sort is stable.
    const auto key = [](const Control* c) { return c->tabOrder() < 0 ? INT_MAX : c->tabOrder(); };
    std::stable_sort(siblings.begin(), siblings.end(),
                     [&](const Control* a, const Control* b) { return key(a) < key(b); });
    for (Control* c : siblings) {
        out.push_back(c);
        appendInTabOrder(controls, c, out);
    }
}

}  // namespace

std::vector<Control*> tabSequence(const std::vector<Control*>& controls) {
    std::vector<Control*> out;
    out.reserve(controls.size());
    appendInTabOrder(controls, nullptr, out);
    return out;
}

std::vector<Control*> focusChain(const std::vector<Control*>& controls) {
    std::vector<Control*> chain = tabSequence(controls);
    std::erase_if(chain, [](const Control* c) { return c->kind() != ControlKind::Button; });
    return chain;
}

}  // namespace mk
