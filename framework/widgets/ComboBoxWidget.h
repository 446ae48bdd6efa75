// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/widgets/ControlSite.h"

#include <QComboBox>

// A drop-down list combo box: no typing, unsorted. CBN_SELENDOK when the user accepts a choice
// (a click in the open list, Enter, or the keys or wheel on the closed box), never while the
// user browses the open list or code sets the selection. The wheel chooses only in a box that
// has the focus, as a key would; over any other box it scrolls what holds the box.
class ComboBoxWidget : public QComboBox {
    Q_OBJECT
public:
    ComboBoxWidget(const ControlSite& site, QWidget* parent);

    ControlSite site;

protected:
    void wheelEvent(QWheelEvent* event) override;
};
