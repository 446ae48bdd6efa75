// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/widgets/ComboBoxWidget.h"

#include "framework/widgets/ComboBoxAccessible.h"

#include <QWheelEvent>

ComboBoxWidget::ComboBoxWidget(const ControlSite& s, QWidget* parent) : QComboBox(parent), site(s)
{
    ComboBoxAccessible::Install();
    setEditable(false);
    setInsertPolicy(NoInsert);
    connect(this, &QComboBox::activated, this,
            [this](int) { site.Notify(MsgKind::Command, CBN_SELENDOK); });
}

void ComboBoxWidget::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
