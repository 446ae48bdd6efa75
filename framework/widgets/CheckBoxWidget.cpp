// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/widgets/CheckBoxWidget.h"

CheckBoxWidget::CheckBoxWidget(const ControlSite& s, const QString& text, QWidget* parent)
    : QCheckBox(text, parent), site(s)
{
    connect(this, &QCheckBox::clicked, this, [this] { site.Notify(MsgKind::Command, BN_CLICKED); });
}

void CheckBoxWidget::setCheckValue(int value)
{
    if (value == 2) {
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
        return;
    }
    setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
    setTristate(false);
}

int CheckBoxWidget::checkValue() const
{
    switch (checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void CheckBoxWidget::nextCheckState()
{
    bool tick = checkState() != Qt::Checked;
    setTristate(false);
    setCheckState(tick ? Qt::Checked : Qt::Unchecked);
}
