#pragma once
// The order the dialog keys (Tab, Shift+Tab) move the focus in, decided once for every backend.

#include <vector>

namespace mk {

class Control;

// Every control, parents before their children; siblings by their tab order, those without one
// after them in the listed order. A container is entered at its own place among its siblings.
std::vector<Control*> tabSequence(const std::vector<Control*>& controls);

// The controls that take the focus (the buttons), in the order the focus visits them.
std::vector<Control*> focusChain(const std::vector<Control*>& controls);

}  // namespace mk
