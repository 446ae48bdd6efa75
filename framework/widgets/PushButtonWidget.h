// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/widgets/ControlSite.h"

#include <QPushButton>

// A push button; BN_CLICKED when it is pressed, by the mouse, the space bar, or Enter (main or
// keypad) while it has the focus, as a focused button is the default one on forms too. With the
// focus it shows a dotted frame inside its edge: the style draws the focus of a default button
// nearly as it draws the default.
class PushButtonWidget : public QPushButton {
    Q_OBJECT
public:
    PushButtonWidget(const ControlSite& site, const QString& text, QWidget* parent);

    ControlSite site;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
