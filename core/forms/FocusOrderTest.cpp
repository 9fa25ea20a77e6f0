/*
 * Builds small forms from rows of data and compares control names against both the full tab
 * sequence and the button-only chain. The form helper owns the controls and exposes them as raw
 * pointers in row order, which is the listed order that ties fall back on. Each case gets a form
 * of its own, so no control carries over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/forms/Controls.h"
#include "core/forms/FocusOrder.h"

namespace mk {
namespace {

// A small form: each row a control with its parent (by name, before it) and its tab order.
struct Row {
    ControlKind kind;
    std::string name;
    std::string parent;
    int tabOrder;
};

class FocusOrderForm {
public:
    explicit FocusOrderForm(const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            // Stays null for a top-level row, whose empty parent name matches no earlier control.
            // A child row must follow its parent's row, or it becomes top-level too.
            Control* parent = nullptr;
            for (auto& c : owned_) {
                if (c->name() == r.parent) {
                    parent = c.get();
                }
            }
            owned_.push_back(std::make_unique<Control>(r.kind, r.name, parent, Rect{}));
            owned_.back()->setTabOrder(r.tabOrder);
            controls.push_back(owned_.back().get());
        }
    }
    std::vector<Control*> controls;

private:
    // Held by pointer so that a control's address stays fixed while this vector grows; children
    // and the public list both keep such addresses.
    std::vector<std::unique_ptr<Control>> owned_;
};

std::vector<std::string> namesOf(const std::vector<Control*>& controls) {
    std::vector<std::string> names;
    for (const Control* c : controls) {
        names.push_back(c->name());
    }
    return names;
}

using enum ControlKind;
using Names = std::vector<std::string>;

TEST(FocusOrder, VisitsSiblingsByTabOrderAndEntersContainersInTheirPlace) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        Names sequence;
        Names chain;
    };
    // In the second case the top level sorts to First 0, Group 1, Last 2. Group's children G0 and
    // G1 are emitted right after it, before Last, and the chain then drops Group itself.
    const Case cases[] = {
        {"listed order is not tab order",
         {{Button, "B", "", 1}, {Button, "A", "", 0}},
         {"A", "B"},
         {"A", "B"}},
        {"a container's buttons come at the container's place",
         {{Button, "Last", "", 2},
          {GroupBox, "Group", "", 1},
          {Button, "First", "", 0},
          {Button, "G1", "Group", 1},
          {Button, "G0", "Group", 0}},
         {"First", "Group", "G0", "G1", "Last"},
         {"First", "G0", "G1", "Last"}},
        {"labels and panels are placed but take no focus",
         {{Label, "Text", "", -1},
          {Panel, "Panel", "", 0},
          {Label, "Inner", "Panel", -1},
          {Button, "Ok", "", 1}},
         {"Panel", "Inner", "Ok", "Text"},
         {"Ok"}},
        {"controls without a tab order follow, as listed",
         {{Button, "Free2", "", -1}, {Button, "Free1", "", -1}, {Button, "Ordered", "", 3}},
         {"Ordered", "Free2", "Free1"},
         {"Ordered", "Free2", "Free1"}},
        {"equal tab orders keep the listed order",
         {{Button, "X", "", 0}, {Button, "Y", "", 0}},
         {"X", "Y"},
         {"X", "Y"}},
    };
    for (const Case& c : cases) {
        FocusOrderForm form(c.rows);
        EXPECT_EQ(namesOf(tabSequence(form.controls)), c.sequence) << c.name;
        EXPECT_EQ(namesOf(focusChain(form.controls)), c.chain) << c.name;
    }
}

}  // namespace
}  // namespace mk
