// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CMainFrame.h"

#include "app/GameFamilyPane.h"
#include "framework/AfxRes.h"
#include "framework/core/CDocument.h"
#include "views/game/GameSession.h"

#include <QFile>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
END_MESSAGE_MAP()

namespace {
constexpr int kIndicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};
} // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) { return CFrameWnd::PreCreateWindow(cs); }

bool CMainFrame::OnCmdMsg(MsgKind kind, int id, int code, void* arg, LRESULT* result)
{
    if (kind != MsgKind::Notify && m_editCommands.OnCmdMsg(kind, id, code, arg, result))
        return true;
    if (kind != MsgKind::Notify && m_openFromGame.OnCmdMsg(kind, id, code, arg, result))
        return true;
    return CFrameWnd::OnCmdMsg(kind, id, code, arg, result);
}

void CMainFrame::OnUpdateFrameTitle()
{
    CFrameWnd::OnUpdateFrameTitle();
    if (CDocument* doc = GetActiveDocument())
        GameSession::Instance().SetItemFile(
            QFile::decodeName(QByteArray::fromStdString(doc->GetPathName())));
}

int CMainFrame::OnCreate(CCreateContext* pContext)
{
    if (CFrameWnd::OnCreate(pContext) == -1)
        return -1;

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, QRect(),
                               AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(128))
        return -1;

    if (!m_wndDlgBar.Create(this, 128, CBRS_ALIGN_TOP, AFX_IDW_DIALOGBAR))
        return -1;

    if (!m_wndReBar.Create(this, RBS_BANDBORDERS,
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                           AFX_IDW_REBAR) ||
        !m_wndReBar.AddBar(&m_wndToolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP) ||
        !m_wndReBar.AddBar(&m_wndDlgBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP))
        return -1;

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(kIndicators[0])))
        return -1;
    // Which game family effects are read by, after the described panes.
    GameFamilyPane::AddTo(m_wndStatusBar);

    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    return 0;
}
