#pragma once
// Plain models of the controls the windows use. A model holds its properties and tells its view
// what changed; the core sets properties, a platform backend renders them and feeds user events
// back (clicks, timer ticks).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/forms/Color.h"
#include "core/forms/TextMetrics.h"

namespace mk {

// What changed in a model, for its view to apply.
enum class Prop {
    Caption,
    Bounds,
    Visible,
    Enabled,
    Hint,
    Font,
    BackColor,
    WindowState,  // a form's: normal, minimised or maximised
    Drawing,      // a custom-drawn control's draws: its view repaints, nothing else changed
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class ControlKind { Label, Button, Panel, GroupBox, Image, BevelLabel };

class Control {
public:
    using Observer = std::function<void(Control&, Prop)>;

    Control(ControlKind kind, std::string name, Control* parent, Rect bounds,
            std::string caption = {});
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    Control* parent() const { return parent_; }

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& text);

    const Rect& bounds() const { return bounds_; }
    int left() const { return bounds_.left; }
    int top() const { return bounds_.top; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }
    void setBounds(const Rect& r);
    void setLeft(int v) { setBounds({v, bounds_.top, bounds_.width, bounds_.height}); }
    void setTop(int v) { setBounds({bounds_.left, v, bounds_.width, bounds_.height}); }
    void setWidth(int v) { setBounds({bounds_.left, bounds_.top, v, bounds_.height}); }
    void setHeight(int v) { setBounds({bounds_.left, bounds_.top, bounds_.width, v}); }

    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);

    const std::string& hint() const { return hint_; }
    void setHint(const std::string& h);
    bool showHint() const { return showHint_; }
    void setShowHint(bool v) { showHint_ = v; }

    const FontSpec& font() const { return font_; }
    void setFont(const FontSpec& f);
    void setFontColor(Color c);
    Color color() const { return color_; }
    void setColor(Color c);

    int tabOrder() const { return tabOrder_; }
    void setTabOrder(int t) { tabOrder_ = t; }

    std::function<void()> onClick;
    void click() {
        if (onClick) {
            onClick();
        }
    }

    void setObserver(Observer o) { observer_ = std::move(o); }

protected:
    void changed(Prop p);
    virtual void captionOrFontChanged() {}

private:
    ControlKind kind_;
    std::string name_;
    Control* parent_;
    Rect bounds_;
    std::string caption_;
    bool visible_ = true;
    bool enabled_ = true;
    std::string hint_;
    bool showHint_ = false;
    FontSpec font_;
    Color color_ = colors::BtnFace;
    int tabOrder_ = -1;
    Observer observer_;
};

// Whether a label takes the size of its caption, and whether its caption wraps at words.
enum class LabelSize { Fixed, ToCaption };
enum class LabelWrap { None, Words };

// A label that can size itself to its caption (auto-size) through the platform's text metrics.
// Measuring belongs to layout: a new caption or font only marks the size as out of date, and the
// layout that reads the size asks for it with adjustSize().
class Label : public Control {
public:
    Label(std::string name, Control* parent, Rect bounds, std::string caption,
          ITextMetrics* metrics, LabelSize size, LabelWrap wrap,
          ControlKind kind = ControlKind::Label);

    bool autoSize() const { return autoSize_; }
    bool wordWrap() const { return wordWrap_; }
    // With auto-size on, measures the caption if it or the font changed since the last measure
    // and takes that size.
    void adjustSize();

protected:
    void captionOrFontChanged() override;

private:
    ITextMetrics* metrics_;
    bool autoSize_;
    bool wordWrap_;
    bool measured_ = false;
};

class Button : public Control {
public:
    Button(std::string name, Control* parent, Rect bounds, std::string caption)
        : Control(ControlKind::Button, std::move(name), parent, bounds, std::move(caption)) {}
    bool wordWrap = false;
};

class Panel : public Control {
public:
    Panel(std::string name, Control* parent, Rect bounds)
        : Control(ControlKind::Panel, std::move(name), parent, bounds) {}
};

class GroupBox : public Control {
public:
    GroupBox(std::string name, Control* parent, Rect bounds, std::string caption)
        : Control(ControlKind::GroupBox, std::move(name), parent, bounds, std::move(caption)) {}
};

class Image : public Control {
public:
    Image(std::string name, Control* parent, Rect bounds, std::string resource)
        : Control(ControlKind::Image, std::move(name), parent, bounds),
          resource_(std::move(resource)) {}
    const std::string& resource() const { return resource_; }
    bool proportional = true;
    bool transparent = true;

private:
    std::string resource_;
};

enum class WindowState { Normal, Minimized, Maximized };

// The top-level window's model. Its children are listed in creation order.
class Form {
public:
    using Observer = std::function<void(Form&, Prop)>;

    explicit Form(std::string caption) : caption_(std::move(caption)) {}

    const std::string& caption() const { return caption_; }
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    void setClientSize(int w, int h);
    void setClientWidth(int w) { setClientSize(w, clientHeight_); }
    void setClientHeight(int h) { setClientSize(clientWidth_, h); }

    int left() const { return left_; }
    int top() const { return top_; }
    void setPosition(int left, int top);
    // The user moved the window: the model follows without telling the view, so a later
    // relayout keeps the window where the user put it.
    void notePosition(int left, int top) {
        left_ = left;
        top_ = top;
    }

    WindowState windowState() const { return windowState_; }
    void setWindowState(WindowState s);

    Color color = colors::BtnFace;
    FontSpec font;

    std::vector<Control*>& controls() { return controls_; }
    const std::vector<Control*>& controls() const { return controls_; }

    void setObserver(Observer o) { observer_ = std::move(o); }

private:
    void changed(Prop p);

    std::string caption_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int left_ = 0;
    int top_ = 0;
    WindowState windowState_ = WindowState::Normal;
    std::vector<Control*> controls_;
    Observer observer_;
};

class Timer {
public:
    using Observer = std::function<void(Timer&)>;
    explicit Timer(unsigned interval) : interval_(interval) {}
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    unsigned interval() const { return interval_; }
    // A tick goes one way: onTimer updates the models, the platform's presenter then applies
    // their changes to the views and paints them (without a pass of the event loop, so nothing
    // else runs in between), and onShown follows, for what may hold the window up (a notice box)
    // once it shows the tick.
    std::function<void()> onTimer;
    std::function<void()> onShown;
    // Called by the platform on each tick. A tick forgets the plan it was armed for, so that
    // the plan made for the next one always reaches the platform.
    void tick() {
        if (!enabled_ || !onTimer) {
            return;
        }
        plannedAtMs_.reset();
        onTimer();
        if (presenter_) {
            presenter_();
        }
        if (onShown) {
            onShown();
        }
    }
    void setObserver(Observer o) { observer_ = std::move(o); }
    void setPresenter(std::function<void()> p) { presenter_ = std::move(p); }

    // The timer is single-shot: the platform arms it for nextDelayMs() each time the observer
    // is told. Enabling asks for a tick after interval(); from then on the owner plans each
    // tick, and a plan for the instant already armed is not passed on.
    void planNext(std::int64_t atMs, std::int64_t delayMs);
    std::int64_t nextDelayMs() const { return delayMs_; }

private:
    bool enabled_ = false;
    unsigned interval_;
    std::int64_t delayMs_ = 0;
    std::optional<std::int64_t> plannedAtMs_;
    Observer observer_;
    std::function<void()> presenter_;
};

}  // namespace mk
