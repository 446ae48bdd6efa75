// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CReBar.h"

#include "framework/CFrameWnd.h"

#include <QMainWindow>
#include <QToolBar>

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

bool CReBar::Create(CFrameWnd* pParentWnd, unsigned dwCtrlStyle, unsigned dwStyle, int nID)
{
    if (pParentWnd == nullptr || pParentWnd->GetMainWindow() == nullptr)
        return false;
    // The bands live in the frame's top area; this window only stands for the rebar.
    auto* w = new QWidget(pParentWnd->GetSafeHwnd());
    w->hide();
    m_dwStyle = dwStyle | dwCtrlStyle;
    return AttachBar(pParentWnd, w, nID);
}

bool CReBar::AddBar(CWnd* pBar, const char*, void*, unsigned dwStyle)
{
    QMainWindow* mw = m_pDockSite != nullptr ? m_pDockSite->GetMainWindow() : nullptr;
    if (mw == nullptr || pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return false;
    auto* band = new QToolBar(mw);
    band->setObjectName(QStringLiteral("band%1").arg(++m_nBands));
    band->setWindowTitle(QStringLiteral("Band %1").arg(m_nBands));
    band->setMovable((dwStyle & RBBS_GRIPPERALWAYS) != 0);
    band->setFloatable(false);
    band->setAllowedAreas(Qt::TopToolBarArea);
    // The View menu shows and hides the bars; the band's own context menu would bypass it.
    band->toggleViewAction()->setVisible(false);
    band->setContextMenuPolicy(Qt::PreventContextMenu);
    const bool visible = !pBar->GetSafeHwnd()->isHidden();
    // A toolbar band keeps room for all its buttons; the dialog bar takes what is left.
    if (auto* tools = qobject_cast<QToolBar*>(pBar->GetSafeHwnd()))
        tools->setMinimumWidth(tools->sizeHint().width());
    else
        pBar->GetSafeHwnd()->setMinimumWidth(0);
    band->addWidget(pBar->GetSafeHwnd());
    pBar->GetSafeHwnd()->show();
    mw->addToolBar(Qt::TopToolBarArea, band);
    band->setVisible(visible);
    if (auto* bar = dynamic_cast<CControlBar*>(pBar))
        bar->SetBand(band);
    return true;
}
