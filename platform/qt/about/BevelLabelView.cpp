#include "platform/qt/about/BevelLabelView.h"

#include <QPainter>

#include "platform/qt/common/FormServices.h"

namespace mk::qt {

BevelLabelView::BevelLabelView(QWidget* parent, const BevelLabel& model)
    : QWidget(parent), model_(model) {
    // The layers overlap by design; the widget paints its parent's face under them.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void BevelLabelView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    // The caption's layers reach past the control's top-left corner; text is placed by its top.
    for (const TextDraw& d : model_.Paint()) {
        p.setPen(colorOf(d.color));
        const QRect area = rect().translated(d.x, d.y);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextExpandTabs |
                          (d.kind == DrawKind::LabelCaption ? Qt::TextShowMnemonic : 0);
        p.drawText(area, flags, toQt(d.text));
    }
}

}  // namespace mk::qt
