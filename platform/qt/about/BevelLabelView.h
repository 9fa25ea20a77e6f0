#pragma once
// The bevel label's view: it executes the model's list of text draws with QPainter.

#include <QWidget>

#include "core/about/BevelLabel.h"

namespace mk::qt {

class BevelLabelView : public QWidget {
public:
    BevelLabelView(QWidget* parent, const BevelLabel& model);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const BevelLabel& model_;
};

}  // namespace mk::qt
