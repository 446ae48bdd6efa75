#pragma once

#include "framework/widgets/ControlSite.h"

#include <QPushButton>

// A push button; BN_CLICKED when it is pressed. With the focus it shows a dotted frame inside
// its edge: the style draws the focus of a default button nearly as it draws the default.
class PushButtonWidget : public QPushButton {
    Q_OBJECT
public:
    PushButtonWidget(const ControlSite& site, const QString& text, QWidget* parent);

    ControlSite site;

protected:
    void paintEvent(QPaintEvent* event) override;
};
