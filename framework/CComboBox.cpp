// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CComboBox.h"

#include <QComboBox>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {
QComboBox* combo(QWidget* w) { return qobject_cast<QComboBox*>(w); }
} // namespace

int CComboBox::AddString(const CString& text)
{
    QComboBox* c = combo(GetSafeHwnd());
    if (c == nullptr)
        return CB_ERR;
    c->addItem(text.GetQString());
    return c->count() - 1;
}

int CComboBox::GetCount() const
{
    QComboBox* c = combo(GetSafeHwnd());
    return c != nullptr ? c->count() : 0;
}

int CComboBox::GetCurSel() const
{
    QComboBox* c = combo(GetSafeHwnd());
    return c != nullptr ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int n)
{
    QComboBox* c = combo(GetSafeHwnd());
    if (c == nullptr)
        return CB_ERR;
    if (n < 0 || n >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(n);
    return n;
}

void CComboBox::ResetContent()
{
    if (QComboBox* c = combo(GetSafeHwnd()))
        c->clear();
}

CString CComboBox::GetLBText(int n) const
{
    QComboBox* c = combo(GetSafeHwnd());
    if (c == nullptr || n < 0 || n >= c->count())
        return {};
    return CString::FromQString(c->itemText(n));
}
