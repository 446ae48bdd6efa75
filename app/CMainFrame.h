#pragma once

#include "framework/CDialogBar.h"
#include "framework/CFrameWnd.h"
#include "framework/CReBar.h"
#include "framework/CStatusBar.h"
#include "framework/CToolBar.h"

// The main window: menu, the rebar with the toolbar and the dialog bar, the status bar, and
// the item view as its client.
class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CReBar m_wndReBar;
    CDialogBar m_wndDlgBar;

protected:
    int OnCreate(CCreateContext* pContext) override;
    DECLARE_MESSAGE_MAP()
};
