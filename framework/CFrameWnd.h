// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CView.h"
#include "framework/CWnd.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class CCmdUI;
class CControlBar;
class CDocTemplate;
class CDocument;
class QAction;
class QMainWindow;
class QMenu;

// What PreCreateWindow may change before the frame's window is made.
struct CREATESTRUCT {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    unsigned style = 0;
};

// The main window: menu, accelerators, bars around one client view, the title, dropped files,
// and the route of commands (active view, document, frame, application) with the enabled and
// checked states of every menu item and toolbar button.
class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Builds the window of resource id (menu, accelerators, icon, title) and, through
    // OnCreate, its bars and the client view of the context. On failure the window and this
    // object are destroyed and false returned.
    virtual bool LoadFrame(int nIDResource, CCreateContext* pContext);
    // Destroys the window, its views and this object.
    void DestroyWindow();

    QMainWindow* GetMainWindow() const;
    // The view that was last clicked into; once its window is gone, the client view.
    CView* GetActiveView() const;
    void SetActiveView(CView* pView);
    CDocument* GetActiveDocument() const { return m_pDocument; }

    // Sends the initial update to every view below the frame, parents first, and shows the
    // frame unless the application hides it.
    void InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible);
    void ActivateFrame(int nCmdShow = -1);
    // "<document title> - <application title>".
    virtual void OnUpdateFrameTitle();
    void DragAcceptFiles(bool bAccept = true);

    // Runs command id as a menu click does, only when it is enabled; returns whether it ran.
    bool SendCommand(int id);
    // Refreshes the enabled and checked state of every command, and the status indicators.
    void UpdateCommandUI();
    // The one action of command id, shared by menu, toolbar and accelerators.
    QAction* GetCommandAction(int id);
    // Whether the command is enabled now, as its menu item and button show it.
    bool IsCommandEnabled(int id);

    void RegisterControlBar(CControlBar* pBar);
    void UnregisterControlBar(CControlBar* pBar);
    CControlBar* GetControlBar(int nID) const;
    void ShowControlBar(CControlBar* pBar, bool bShow);
    // The message pane's text; an empty text shows the idle message ("Ready").
    void SetMessageText(const QString& text);

    bool OnCmdMsg(MsgKind kind, int id, int code, void* arg, LRESULT* result) override;

    CDocTemplate* m_pTemplate = nullptr;

    // Window events, called by the frame's widget.
    void OnClose();
    void OnDropFiles(const QStringList& files);
    void OnMousePressIn(QWidget* target);

protected:
    // Base: creates the client view from the context. -1 aborts the window's creation.
    virtual int OnCreate(CCreateContext* pContext);
    CView* CreateView(CCreateContext* pContext, int nID);

    void OnViewToolbar();
    void OnViewStatusBar();
    void OnUpdateViewToolbar(CCmdUI* pCmdUI);
    void OnUpdateViewStatusBar(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void BuildMenu(int nIDResource);
    void BuildAccelerators(int nIDResource);
    void RebuildRecentFiles(QMenu* menu);
    void ScheduleUpdate();
    bool RouteUpdate(CCmdUI& cmdUI);
    // The active view, then each view that holds it (a page, then its tab view): a command the
    // inner view has no handler for goes to the one around it, so that File > Print works
    // whichever part of the view has the focus.
    std::vector<CView*> ActiveViewChain() const;
    void OnBarCheck(int nID);
    void SendInitialUpdate(QWidget* widget);

    CDocument* m_pDocument = nullptr;
    QPointer<QWidget> m_activeView;
    std::map<int, QAction*> m_actions;
    std::map<int, CControlBar*> m_bars;
    QAction* m_pRecentAnchor = nullptr;
    QList<QAction*> m_recentActions;
    QObject* m_pFilter = nullptr;
    bool m_bUpdatePending = false;
    bool m_bDestroying = false;
};
