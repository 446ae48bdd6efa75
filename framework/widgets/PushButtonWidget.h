#pragma once

#include "framework/widgets/ControlSite.h"

#include <QPushButton>

// A push button; BN_CLICKED when it is pressed.
class PushButtonWidget : public QPushButton {
    Q_OBJECT
public:
    PushButtonWidget(const ControlSite& site, const QString& text, QWidget* parent);

    ControlSite site;
};
