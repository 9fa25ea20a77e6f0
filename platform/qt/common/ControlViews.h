#pragma once
// Widgets for a form's control models. Each widget renders its model's properties and follows
// its changes; user input goes back to the model (a click, the pointer entering or leaving).

#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

#include "core/forms/Controls.h"
#include "core/forms/PendingChanges.h"

namespace mk::qt {

// Runs a call into the core; the program's shows an error that escapes and goes on.
using CoreCall = std::function<void(std::function<void()>)>;

// A user's action reaches the core once the input event has returned, so a handler that opens
// a box does not hold up the one who pressed (a screen reader's press waits for its reply).
void callLater(QObject* context, const CoreCall& call, std::function<void()> f);

// Fusion, with a group box's frame drawn from Fusion's own picture read by Qt's own PNG reader:
// Fusion reads it by file name, which loads every image-format plugin installed to ask each
// whether it knows the file.
class GroupFrameStyle : public QProxyStyle {
public:
    GroupFrameStyle();
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    // Read at the first frame drawn, as Fusion does: a start-up does not wait for it.
    mutable QPixmap frame_;
};

class ControlViews {
public:
    // window: the top-level widget the controls without a parent sit on. logo: what an image
    // control shows.
    ControlViews(QWidget& window, CoreCall call, QPixmap logo = {});

    // Creates the widgets in the models' order (parents come before their children) and binds
    // them; the buttons get their tab order, per parent, from the models.
    void createAll(const std::vector<Control*>& controls);

    QWidget* view(const Control* c) const;

    // Applies the models' changes since the last flush to their widgets, each property once.
    // A change only marks its control: the widgets follow once the core call that made the
    // changes has returned (the window's tick flushes at its end; otherwise the next pass of
    // the event loop does, a box's loop included).
    void flush();

    // The pointer entered (true) or left (false) a label's area.
    std::function<void(Control&, bool)> onHover;
    // Makes the view of a bevel label, which only the version dialog has and draws.
    std::function<QWidget*(QWidget* parent, const Control& c)> makeBevelLabel;

private:
    QWidget* create(Control& c);
    void mark(Control& c, Prop p);
    void apply(Control& c, Prop p);
    void applyTabOrder(const std::vector<Control*>& controls);

    QWidget& window_;
    CoreCall call_;
    QPixmap logo_;
    std::map<const Control*, QPointer<QWidget>> views_;
    PendingChanges pending_;
    QTimer flushSoon_;
};

// The window's background under our look.
void paintFormBackground(QWidget& window, Color color);

}  // namespace mk::qt
