#pragma once

#include "framework/widgets/ControlSite.h"

#include <QComboBox>

// A drop-down list combo box: no typing, unsorted. CBN_SELENDOK when the user accepts a choice
// (a click in the open list, Enter, or the keys or wheel on the closed box), never while the
// user browses the open list or code sets the selection.
class ComboBoxWidget : public QComboBox {
    Q_OBJECT
public:
    ComboBoxWidget(const ControlSite& site, QWidget* parent);

    ControlSite site;
};
