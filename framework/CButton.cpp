// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CButton.h"

#include "framework/widgets/CheckBoxWidget.h"

#include <QAbstractButton>

IMPLEMENT_DYNAMIC(CButton, CWnd)

int CButton::GetCheck() const
{
    if (auto* c = qobject_cast<CheckBoxWidget*>(GetSafeHwnd()))
        return c->checkValue();
    return BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    if (auto* c = qobject_cast<CheckBoxWidget*>(GetSafeHwnd()))
        c->setCheckValue(nCheck);
}

void CButton::Click()
{
    if (auto* b = qobject_cast<QAbstractButton*>(GetSafeHwnd()))
        b->click();
}
