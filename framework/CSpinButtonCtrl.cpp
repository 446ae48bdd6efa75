// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CSpinButtonCtrl.h"

#include "framework/widgets/UpDownButton.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace {
UpDownButton* upDown(QWidget* w) { return qobject_cast<UpDownButton*>(w); }
} // namespace

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    if (UpDownButton* u = upDown(GetSafeHwnd()))
        u->setRange(nLower, nUpper);
}

void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const
{
    nLower = nUpper = 0;
    if (UpDownButton* u = upDown(GetSafeHwnd())) {
        nLower = u->lower();
        nUpper = u->upper();
    }
}

int CSpinButtonCtrl::GetPos32() const
{
    UpDownButton* u = upDown(GetSafeHwnd());
    return u != nullptr ? u->position() : 0;
}

void CSpinButtonCtrl::SetPos32(int nPos)
{
    if (UpDownButton* u = upDown(GetSafeHwnd()))
        u->setPosition(nPos);
}
