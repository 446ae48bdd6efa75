// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CControlBar.h"

#include "framework/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::~CControlBar()
{
    if (m_pDockSite != nullptr)
        m_pDockSite->UnregisterControlBar(this);
}

bool CControlBar::AttachBar(CFrameWnd* pFrame, QWidget* widget, int nID)
{
    if (pFrame == nullptr || widget == nullptr)
        return false;
    m_pDockSite = pFrame;
    m_pParentWnd = pFrame;
    Attach(widget);
    SetDlgCtrlID(nID);
    widget->setObjectName(QString::number(nID));
    pFrame->RegisterControlBar(this);
    return true;
}

bool CControlBar::IsVisible() const
{
    QWidget* w = m_band ? m_band.data() : GetSafeHwnd();
    return w != nullptr && !w->isHidden();
}

void CControlBar::SetVisible(bool bShow)
{
    if (QWidget* w = m_band ? m_band.data() : GetSafeHwnd())
        w->setVisible(bShow);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*) {}
