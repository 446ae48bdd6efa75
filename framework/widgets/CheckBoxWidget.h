// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/widgets/ControlSite.h"

#include <QCheckBox>

// An automatic check box that shows the indeterminate state it is given, while a click only
// ever ticks or clears it (from indeterminate it ticks). BN_CLICKED after the state changed.
class CheckBoxWidget : public QCheckBox {
    Q_OBJECT
public:
    CheckBoxWidget(const ControlSite& site, const QString& text, QWidget* parent);

    ControlSite site;
    // 0 cleared, 1 ticked, 2 indeterminate; any other value shows cleared.
    void setCheckValue(int value);
    int checkValue() const;

protected:
    void nextCheckState() override;
};
