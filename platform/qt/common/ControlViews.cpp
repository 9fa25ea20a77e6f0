/*
 * Builds a Qt widget for each core Control it is given and keeps the two in step. Changes flow
 * from model to widget through an observer that marks the changed property; marks collect until a
 * zero-delay timer or a hover flushes them, and apply() then copies each from the model. User
 * input flows the other way through the CoreCall: clicks are posted to run later, hovers are
 * passed on at once. Controls must be listed parents first, since a child looks up its parent's
 * widget when it is created, and the models must outlive the widgets that refer to them.
 */
#include "platform/qt/common/ControlViews.h"

#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>
#include <QTimer>

#include "core/forms/FocusOrder.h"
#include "core/forms/Theme.h"
#include "platform/qt/common/FormServices.h"

namespace mk::qt {

namespace {

// A label that reports clicks and the pointer's coming and going.
class LabelView : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;
    std::function<void(bool)> hovered;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it. On a label 100 pixels wide, a release at x = 120 therefore arrives here and is not a
        // click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked) {
            clicked();
        }
        QLabel::mouseReleaseEvent(e);
    }
    void enterEvent(QEnterEvent* e) override {
        if (hovered) {
            hovered(true);
        }
        QLabel::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        if (hovered) {
            hovered(false);
        }
        QLabel::leaveEvent(e);
    }
};

// A panel: its colour and a one-pixel raised edge.
class PanelView : public QWidget {
public:
    // The model is kept by reference and its colour read at every paint, so a new colour needs no
    // more than an update().
    PanelView(QWidget* parent, const Control& model) : QWidget(parent), model_(model) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, colorOf(model_.color()));
        p.setPen(colorOf(kDarkTheme.panelEdgeLight));
        // The dark lines are drawn last, so the two corners shared by both colours, top right and
        // bottom left, end up dark.
        p.drawLine(r.bottomLeft(), r.topLeft());
        p.drawLine(r.topLeft(), r.topRight());
        p.setPen(colorOf(kDarkTheme.panelEdgeDark));
        p.drawLine(r.topRight(), r.bottomRight());
        p.drawLine(r.bottomRight(), r.bottomLeft());
    }

private:
    const Control& model_;
};

// The logo: scaled to fit with its proportions kept, never enlarged, at the top left.
class ImageView : public QWidget {
public:
    ImageView(QWidget* parent, QPixmap pixmap) : QWidget(parent), pixmap_(std::move(pixmap)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (pixmap_.isNull()) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QSize size = pixmap_.size();
        // A 200 × 100 picture in a 100 × 100 widget becomes 100 × 50; a 50 × 50 one is drawn at
        // its own size.
        if (size.width() > width() || size.height() > height()) {
            size.scale(this->size(), Qt::KeepAspectRatio);
        }
        p.drawPixmap(QRect(QPoint(0, 0), size), pixmap_);
    }

private:
    QPixmap pixmap_;
};

// Falls back to the control's name, so that a picture or panel without a caption is still
// announced as something.
QString accessibleNameOf(const Control& c) {
    return c.caption().empty() ? QString::fromStdString(c.name()) : toQt(c.caption());
}

// Starts from the widget's present palette and replaces just the roles its kind of control uses.
// It is run again after font and colour changes, so it must give the same result however often it
// is called.
void applyColors(QWidget& w, const Control& c) {
    const ControlColors look = controlColors(kDarkTheme, c, colors::BtnFace);
    QPalette pal = w.palette();
    switch (c.kind()) {
        case ControlKind::Button:
            pal.setColor(QPalette::Button, colorOf(look.background));
            pal.setColor(QPalette::ButtonText, colorOf(look.text));
            // Setting a role without naming a group sets it for all groups, disabled included, so
            // the disabled colour has to come after the normal one here and in the cases below.
            pal.setColor(QPalette::Disabled, QPalette::ButtonText, colorOf(look.disabledText));
            break;
        case ControlKind::GroupBox:
        case ControlKind::Panel:
            pal.setColor(QPalette::Window, colorOf(look.background));
            pal.setColor(QPalette::WindowText, colorOf(look.text));
            pal.setColor(QPalette::Disabled, QPalette::WindowText, colorOf(look.disabledText));
            break;
        default:
            // A label is transparent: its parent paints the background.
            pal.setColor(QPalette::WindowText, colorOf(look.text));
            pal.setColor(QPalette::Disabled, QPalette::WindowText, colorOf(look.disabledText));
            break;
    }
    w.setPalette(pal);
}

}  // namespace

// Runs f through the core call once control is back in the event loop, after the Qt event that
// asked for it has been handled. If the context object is destroyed before then, Qt drops the
// timer and f never runs.
void callLater(QObject* context, const CoreCall& call, std::function<void()> f) {
    QTimer::singleShot(0, context, [call, f = std::move(f)] { call(f); });
}

void paintFormBackground(QWidget& window, Color color) {
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, colorOf(color));
    pal.setColor(QPalette::WindowText, colorOf(colors::WindowText));
    window.setPalette(pal);
    window.setAutoFillBackground(true);
}

// The proxy takes ownership of the Fusion style it wraps.
GroupFrameStyle::GroupFrameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void GroupFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Where Fusion puts the frame: below the title, 3 pixels further.
    constexpr int kTitleGap = 3;
    // The title row is as high as the taller of the indicator and the text. With an indicator of
    // 13 and a font height of 17, the frame starts at 17 + 3 = 20 pixels from the top.
    const int top =
        std::max(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
        kTitleGap;
    // Loaded at the first paint and kept for later ones.
    if (frame_.isNull()) {
        frame_ = QPixmap::fromImage(resourcePng(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png")));
    }
    // The 6-pixel margins keep the corners of the picture unscaled while its edges and middle
    // stretch to the size of the box.
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), frame_);
}

ControlViews::ControlViews(QWidget& window, CoreCall call, QPixmap logo)
    : window_(window), call_(std::move(call)), logo_(std::move(logo)) {
    // With a single shot at zero delay, all changes made while one event is handled are applied
    // together when the loop next runs.
    flushSoon_.setSingleShot(true);
    flushSoon_.setInterval(0);
    QObject::connect(&flushSoon_, &QTimer::timeout, &window_, [this] { flush(); });
}

void ControlViews::createAll(const std::vector<Control*>& controls) {
    for (Control* c : controls) {
        create(*c);
    }
    // The tab order links pairs of existing widgets, so it waits until all of them are made.
    applyTabOrder(controls);
}

QWidget* ControlViews::view(const Control* c) const {
    auto it = views_.find(c);
    return it == views_.end() ? nullptr : it->second.data();
}

QWidget* ControlViews::create(Control& c) {
    // If the parent had no widget yet, this would be null and Qt would make the child a separate
    // top-level window.
    QWidget* parent = c.parent() != nullptr ? view(c.parent()) : &window_;
    QWidget* w = nullptr;
    Control* model = &c;
    switch (c.kind()) {
        case ControlKind::Button: {
            auto* b = new QPushButton(toQt(c.caption()), parent);
            // Enter presses the focused button as Space does.
            b->setAutoDefault(true);
            // The button is the context of both the connection and the delayed call, so a click
            // still waiting when the button is destroyed is dropped.
            QObject::connect(b, &QPushButton::clicked, b, [this, b, model] {
                callLater(b, call_, [model] { model->click(); });
            });
            w = b;
            break;
        }
        case ControlKind::GroupBox: {
            auto* g = new QGroupBox(toQt(c.caption()), parent);
            g->setAutoFillBackground(true);
            auto* style = new GroupFrameStyle;
            // setStyle() does not take ownership; as a child of the box, the style is deleted with
            // it.
            style->setParent(g);
            g->setStyle(style);
            w = g;
            break;
        }
        case ControlKind::Panel:
            w = new PanelView(parent, c);
            w->setFocusPolicy(Qt::NoFocus);
            break;
        case ControlKind::BevelLabel:
            // Without a factory a bare widget takes the place, so the shared setup below has
            // something to work on.
            w = makeBevelLabel ? makeBevelLabel(parent, c) : new QWidget(parent);
            break;
        case ControlKind::Image:
            w = new ImageView(parent, logo_);
            break;
        case ControlKind::Label: {
            auto* l = new LabelView(toQt(c.caption()), parent);
            const auto& label = static_cast<const Label&>(c);
            l->setTextFormat(Qt::PlainText);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setWordWrap(label.wordWrap());
            l->setMargin(0);
            l->setIndent(0);
            // Looked at once, at creation: a handler attached later still gets its clicks, but the
            // pointer does not change.
            if (c.onClick) {
                l->setCursor(Qt::PointingHandCursor);
            }
            l->clicked = [this, l, model] { callLater(l, call_, [model] { model->click(); }); };
            // Not delayed as a click is: the flush right after the call shows at once what the
            // handler changed in the models. onHover is tested at each event, so it may be set
            // after the widgets are made.
            l->hovered = [this, model](bool entered) {
                if (onHover) {
                    call_([this, model, entered] { onHover(*model, entered); });
                    flush();
                }
            };
            w = l;
            break;
        }
    }
    w->setObjectName(QString::fromStdString(c.name()));
    w->setFont(fontOf(c.font()));
    applyColors(*w, c);
    w->setGeometry(c.left(), c.top(), c.width(), c.height());
    w->setEnabled(c.enabled());
    w->setAccessibleName(accessibleNameOf(c));
    if (c.showHint()) {
        w->setToolTip(toQt(c.hint()));
    }
    // Set explicitly even when true, because Qt keeps a child added to an already visible parent
    // hidden until it is shown.
    w->setVisible(c.visible());
    views_[&c] = w;
    // Everything above was read from the model directly; from here on its changes arrive through
    // mark().
    c.setObserver([this](Control& changed, Prop p) { mark(changed, p); });
    return w;
}

void ControlViews::mark(Control& c, Prop p) {
    pending_.mark(c, p);
    // A timer already running is left alone, since one flush takes everything marked so far.
    if (!flushSoon_.isActive()) {
        flushSoon_.start();
    }
}

void ControlViews::flush() {
    // Stopped before applying, so that a flush by hand replaces the waiting one, while a change
    // marked during the applying can still start the timer anew.
    flushSoon_.stop();
    pending_.applyAll([this](Control& c, Prop p) { apply(c, p); });
}

void ControlViews::apply(Control& c, Prop p) {
    QWidget* w = view(&c);
    if (w == nullptr) {
        return;
    }
    switch (p) {
        case Prop::Caption:
            // Panels, pictures and bevel labels that are none of these types have no Qt text to
            // set; the update() below repaints them from their model.
            if (auto* label = qobject_cast<QLabel*>(w)) {
                label->setText(toQt(c.caption()));
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                button->setText(toQt(c.caption()));
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                group->setTitle(toQt(c.caption()));
            }
            w->setAccessibleName(accessibleNameOf(c));
            w->update();
            break;
        case Prop::Bounds:
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            break;
        case Prop::Visible:
            w->setVisible(c.visible());
            break;
        case Prop::Enabled:
            w->setEnabled(c.enabled());
            break;
        case Prop::Hint:
            if (c.showHint()) {
                w->setToolTip(toQt(c.hint()));
            }
            break;
        case Prop::Font:
            w->setFont(fontOf(c.font()));
            // The colours are worked out from the whole control, so they are renewed along with
            // the font.
            applyColors(*w, c);
            break;
        case Prop::BackColor:
            applyColors(*w, c);
            w->update();
            break;
        default:
            w->update();
            break;
    }
}

void ControlViews::applyTabOrder(const std::vector<Control*>& controls) {
    const std::vector<Control*> chain = focusChain(controls);
    // Links neighbours from front to back: A, B, C gives A→B, then B→C. A chain of one control or
    // none needs no link, and the loop does not run.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(view(chain[i - 1]), view(chain[i]));
    }
}

}  // namespace mk::qt
