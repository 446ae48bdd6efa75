// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/OpenFromGameCommand.h"
#include "framework/CDialogBar.h"
#include "framework/CFrameWnd.h"
#include "framework/CReBar.h"
#include "framework/CStatusBar.h"
#include "framework/CToolBar.h"
#include "views/CEditCommands.h"

// The main window: menu, the rebar with the toolbar and the dialog bar, the status bar, and
// the item view as its client.
class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The Edit menu's commands and File, "Open from Game..." come first, then the frame's
    // usual route.
    bool OnCmdMsg(MsgKind kind, int id, int code, void* arg, LRESULT* result) override;
    // The title follows the document's name, and so does the folder its icons are looked up in
    // first (after Save As, the new one).
    void OnUpdateFrameTitle() override;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CReBar m_wndReBar;
    CDialogBar m_wndDlgBar;
    CEditCommands m_editCommands{this};
    // What the game's own items add to the File menu.
    OpenFromGameCommand m_openFromGame{this};

protected:
    int OnCreate(CCreateContext* pContext) override;
    DECLARE_MESSAGE_MAP()
};
