/*
 * Implements the setters through which the models change and report to their views. Most setters
 * return early on an equal value, then store the new one and call the observer, which therefore
 * reads the new state. Labels add a deferred measurement, and the timer uses its observer to have
 * the platform arm the next tick.
 */
#include "core/forms/Controls.h"

namespace mk {

Control::Control(ControlKind kind, std::string name, Control* parent, Rect bounds,
                 std::string caption)
    : kind_(kind),
      name_(std::move(name)),
      parent_(parent),
      bounds_(bounds),
      caption_(std::move(caption)) {}

void Control::changed(Prop p) {
    if (observer_) {
        observer_(*this, p);
    }
}

void Control::setCaption(const std::string& text) {
    if (text == caption_) {
        return;
    }
    caption_ = text;
    // Comes before the observer is told, so a layout run from there already measures the new
    // caption.
    captionOrFontChanged();
    changed(Prop::Caption);
}

void Control::setBounds(const Rect& r) {
    if (r == bounds_) {
        return;
    }
    bounds_ = r;
    changed(Prop::Bounds);
}

void Control::setVisible(bool v) {
    if (v == visible_) {
        return;
    }
    visible_ = v;
    changed(Prop::Visible);
}

void Control::setEnabled(bool v) {
    if (v == enabled_) {
        return;
    }
    enabled_ = v;
    changed(Prop::Enabled);
}

void Control::setHint(const std::string& h) {
    if (h == hint_) {
        return;
    }
    hint_ = h;
    changed(Prop::Hint);
}

void Control::setFont(const FontSpec& f) {
    if (f == font_) {
        return;
    }
    font_ = f;
    captionOrFontChanged();
    changed(Prop::Font);
}

// Goes through setFont, so a new colour also makes a label's measured size out of date.
void Control::setFontColor(Color c) {
    FontSpec f = font_;
    f.color = c;
    setFont(f);
}

void Control::setColor(Color c) {
    if (c == color_) {
        return;
    }
    color_ = c;
    changed(Prop::BackColor);
}

Label::Label(std::string name, Control* parent, Rect bounds, std::string caption,
             ITextMetrics* metrics, LabelSize size, LabelWrap wrap, ControlKind kind)
    : Control(kind, std::move(name), parent, bounds, std::move(caption)),
      metrics_(metrics),
      autoSize_(size == LabelSize::ToCaption),
      wordWrap_(wrap == LabelWrap::Words) {}

void Label::adjustSize() {
    if (!autoSize_ || metrics_ == nullptr || measured_) {
        return;
    }
    // Set before the bounds change, so an observer that calls back into this method returns at
    // once instead of measuring again.
    measured_ = true;
    const TextSize s = metrics_->measure(caption(), font());
    setBounds({left(), top(), s.width, s.height});
}

void Label::captionOrFontChanged() {
    measured_ = false;
}

void Form::changed(Prop p) {
    if (observer_) {
        observer_(*this, p);
    }
}

void Form::setClientSize(int w, int h) {
    if (w == clientWidth_ && h == clientHeight_) {
        return;
    }
    clientWidth_ = w;
    clientHeight_ = h;
    changed(Prop::Bounds);
}

// Tells the view even when the position is the same, unlike the size and window state setters.
void Form::setPosition(int left, int top) {
    left_ = left;
    top_ = top;
    changed(Prop::Bounds);
}

void Form::setWindowState(WindowState s) {
    if (s == windowState_) {
        return;
    }
    windowState_ = s;
    changed(Prop::WindowState);
}

void Timer::setEnabled(bool e) {
    if (e == enabled_) {
        return;
    }
    enabled_ = e;
    // Drops any earlier plan, so a timer switched on again starts with its full interval. The
    // observer is told on switching off too and has to look at enabled().
    delayMs_ = interval_;
    plannedAtMs_.reset();
    if (observer_) {
        observer_(*this);
    }
}

// Only the instant is compared. Planning 5000 twice reaches the platform once, and the second
// delay is ignored; after a tick the plan is empty, so 5000 would be passed on again. A disabled
// timer takes no plan.
void Timer::planNext(std::int64_t atMs, std::int64_t delayMs) {
    if (!enabled_ || plannedAtMs_ == atMs) {
        return;
    }
    plannedAtMs_ = atMs;
    // Stored before the observer runs, because the platform reads the delay from there.
    delayMs_ = delayMs;
    if (observer_) {
        observer_(*this);
    }
}

}  // namespace mk
