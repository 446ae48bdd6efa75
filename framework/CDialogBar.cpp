// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CDialogBar.h"

#include "framework/CFrameWnd.h"
#include "framework/DialogTemplate.h"
#include "framework/DialogUnits.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

bool CDialogBar::Create(CFrameWnd* pParentWnd, int nIDTemplate, unsigned nStyle, int nID)
{
    const DialogTemplate* tmpl = AfxFindDialogTemplate(nIDTemplate);
    if (pParentWnd == nullptr || pParentWnd->GetSafeHwnd() == nullptr || tmpl == nullptr)
        return false;
    auto* w = new QWidget(pParentWnd->GetSafeHwnd());
    CreateControls(*tmpl, w);
    w->setFixedSize(DialogUnits(w->font()).mapSize(tmpl->cx, tmpl->cy));
    m_dwStyle = nStyle;
    if (!AttachBar(pParentWnd, w, nID))
        return false;
    w->show();
    return true;
}
