#pragma once
// The changes marked on controls since their views last applied them. A tick only marks; the
// view applies them once, at its end. The list keeps its room, so a steady tick allocates
// nothing.

#include <vector>

#include "core/forms/Controls.h"

namespace mk {

class PendingChanges {
public:
    void mark(Control& c, Prop p) {
        for (Entry& e : entries_) {
            if (e.control == &c) {
                e.props |= bit(p);
                return;
            }
        }
        entries_.push_back({&c, bit(p)});
    }

    bool empty() const { return entries_.empty(); }

    // Calls apply(control, prop) for each marked property of each control, in the order its
    // control was first marked. A font comes before its caption and the caption before the
    // bounds, since each may follow from the one before. Applying may mark again: those marks
    // wait for the next call.
    template <typename Apply>
    void applyAll(Apply&& apply) {
        std::vector<Entry> taken;
        taken.swap(entries_);
        for (const Entry& e : taken) {
            for (Prop p : {Prop::Font, Prop::Caption, Prop::Bounds, Prop::Visible, Prop::Enabled,
                           Prop::Hint, Prop::BackColor, Prop::Drawing, Prop::WindowState}) {
                if ((e.props & bit(p)) != 0) {
                    apply(*e.control, p);
                }
            }
        }
        taken.clear();
        if (entries_.empty()) {
            entries_.swap(taken);
        }
    }

private:
    struct Entry {
        Control* control;
        unsigned props;  // a bit per Prop
    };
    static unsigned bit(Prop p) { return 1u << static_cast<unsigned>(p); }

    std::vector<Entry> entries_;
};

}  // namespace mk
