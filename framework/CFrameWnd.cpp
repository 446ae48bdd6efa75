// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CFrameWnd.h"

#include "framework/AfxRes.h"
#include "framework/CCmdUI.h"
#include "framework/CControlBar.h"
#include "framework/CDocTemplate.h"
#include "framework/CRecentFileList.h"
#include "framework/CStatusBar.h"
#include "framework/CWinApp.h"
#include "framework/MenuResource.h"
#include "framework/Resources.h"
#include "framework/core/CDocument.h"
#include "framework/widgets/ComboBoxAccessible.h"
#include "framework/widgets/MenuStyle.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QUrl>

#include <vector>

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_COMMAND(ID_VIEW_TOOLBAR, OnViewToolbar)
    ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateViewToolbar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewStatusBar)
END_MESSAGE_MAP()

namespace {
// The files a drop carries; none while a modal dialog runs, since opening a file then would
// replace the records the dialog is editing.
QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (data != nullptr && QApplication::activeModalWidget() == nullptr)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

// The frame's window: hands closing, dropped files and status tips to the frame.
class FrameWindow : public QMainWindow {
public:
    explicit FrameWindow(CFrameWnd* owner) : m_owner(owner) {}

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // The frame decides, and destroys the window itself when it closes.
        e->ignore();
        m_owner->OnClose();
    }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (!localFiles(e->mimeData()).isEmpty())
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override
    {
        const QStringList files = localFiles(e->mimeData());
        if (files.isEmpty())
            return;
        e->acceptProposedAction();
        m_owner->OnDropFiles(files);
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::StatusTip) {
            m_owner->SetMessageText(static_cast<QStatusTipEvent*>(e)->tip());
            return true;
        }
        return QMainWindow::event(e);
    }

private:
    CFrameWnd* m_owner;
};

// Watches the application's input: a press makes the view under it the active view, and any
// input refreshes the command states once the event queue is idle.
class FrameInputFilter : public QObject {
public:
    FrameInputFilter(CFrameWnd* owner, std::function<void()> schedule)
        : m_owner(owner), m_schedule(std::move(schedule))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            // A press nobody accepts travels up to the parents: only its first receiver,
            // the widget under the mouse, counts.
            auto* me = static_cast<QMouseEvent*>(e);
            if (watched->isWidgetType() && (me != m_lastPress || me->timestamp() != m_lastTime)) {
                m_lastPress = me;
                m_lastTime = me->timestamp();
                m_owner->OnMousePressIn(static_cast<QWidget*>(watched));
            }
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return TakeFileDrop(watched, static_cast<QDropEvent*>(e));
        case QEvent::ShortcutOverride:
            // An accelerator acts on the states of now, not on those of the last idle moment:
            // a click just before may have enabled its command.
            m_owner->UpdateCommandUI();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
            m_schedule();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Files dropped anywhere on an accepting main window open there, as on the window itself:
    // an edit box under the mouse would otherwise take the file's address as typed text.
    // Every other window (the dialogs, also the file and print dialogs) refuses files dragged
    // in from another program, so no edit box of theirs types a dropped file's address.
    bool TakeFileDrop(QObject* watched, QDropEvent* e)
    {
        QWidget* frame = m_owner->GetSafeHwnd();
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() != frame &&
            e->source() == nullptr && e->mimeData() != nullptr && e->mimeData()->hasUrls()) {
            e->ignore();
            return true;
        }
        if (!watched->isWidgetType() || watched == frame || frame == nullptr ||
            !frame->acceptDrops() || static_cast<QWidget*>(watched)->window() != frame)
            return false;
        const QStringList files = localFiles(e->mimeData());
        if (files.isEmpty())
            return false;
        e->acceptProposedAction();
        if (e->type() == QEvent::Drop)
            m_owner->OnDropFiles(files);
        return true;
    }

    CFrameWnd* m_owner;
    std::function<void()> m_schedule;
    const QMouseEvent* m_lastPress = nullptr;
    quint64 m_lastTime = 0;
};
} // namespace

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    delete m_pFilter;
    if (!m_bDestroying && m_pTemplate != nullptr)
        m_pTemplate->OnFrameDestroyed(this);
    delete GetSafeHwnd();
}

QMainWindow* CFrameWnd::GetMainWindow() const { return qobject_cast<QMainWindow*>(GetSafeHwnd()); }

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

bool CFrameWnd::LoadFrame(int nIDResource, CCreateContext* pContext)
{
    CREATESTRUCT cs;
    cs.cx = 800;
    cs.cy = 600;
    if (!PreCreateWindow(cs)) {
        delete this;
        return false;
    }
    auto* w = new FrameWindow(this);
    w->setObjectName(QStringLiteral("mainframe"));
    w->resize(cs.cx, cs.cy);
    w->setWindowIcon(AfxFindIcon(nIDResource));
    Attach(w);
    SetDlgCtrlID(nIDResource);
    QObject::connect(w, &QObject::destroyed, [this] {
        Detach();
        delete this;
    });
    BuildMenu(nIDResource);
    BuildAccelerators(nIDResource);
    // Every drop-down list is named by its label, those of Qt's print and file dialogs too.
    ComboBoxAccessible::Install();
    m_pFilter = new FrameInputFilter(this, [this] { ScheduleUpdate(); });
    qApp->installEventFilter(m_pFilter);

    if (OnCreate(pContext) == -1) {
        DestroyWindow();
        return false;
    }
    OnUpdateFrameTitle();
    return true;
}

int CFrameWnd::OnCreate(CCreateContext* pContext)
{
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr &&
        CreateView(pContext, AFX_IDW_PANE_FIRST) == nullptr)
        return -1;
    return 0;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, int nID)
{
    CObject* obj = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(obj);
    if (view == nullptr) {
        delete obj;
        return nullptr;
    }
    // A view that fails to build its window deletes nothing itself.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, QRect(0, 0, 0, 0), this,
                      nID, pContext)) {
        delete view;
        return nullptr;
    }
    GetMainWindow()->setCentralWidget(view->GetSafeHwnd());
    return view;
}

void CFrameWnd::DestroyWindow()
{
    if (m_bDestroying)
        return;
    m_bDestroying = true;
    if (m_pTemplate != nullptr)
        m_pTemplate->OnFrameDestroyed(this);
    delete m_pFilter;
    m_pFilter = nullptr;
    QMainWindow* w = GetMainWindow();
    if (w == nullptr) {
        delete this;
        return;
    }
    w->hide();
    // The views go now, while their document still exists; the window itself (and this
    // object with it) once control is back in the event loop, since it may be inside one of
    // its own events.
    delete w->takeCentralWidget();
    w->deleteLater();
}

CView* CFrameWnd::GetActiveView() const
{
    if (CView* v = CView::FromWidget(m_activeView.data()))
        return v;
    // The active view went with its window (a page replaced by a tab change): the client view
    // that held it stands in.
    const QMainWindow* w = GetMainWindow();
    return w != nullptr ? CView::FromWidget(w->centralWidget()) : nullptr;
}

std::vector<CView*> CFrameWnd::ActiveViewChain() const
{
    std::vector<CView*> chain;
    CView* active = GetActiveView();
    if (active == nullptr)
        return chain;
    chain.push_back(active);
    for (QWidget* w = active->GetSafeHwnd() != nullptr ? active->GetSafeHwnd()->parentWidget()
                                                       : nullptr;
         w != nullptr && w != GetSafeHwnd(); w = w->parentWidget())
        if (CView* v = CView::FromWidget(w))
            chain.push_back(v);
    return chain;
}

void CFrameWnd::SetActiveView(CView* pView)
{
    m_activeView = pView != nullptr ? pView->GetSafeHwnd() : nullptr;
    UpdateCommandUI();
}

void CFrameWnd::OnMousePressIn(QWidget* target)
{
    if (m_bDestroying || target->window() != GetSafeHwnd())
        return;
    for (QWidget* w = target; w != nullptr && w != GetSafeHwnd(); w = w->parentWidget()) {
        if (CView* v = CView::FromWidget(w)) {
            if (v != GetActiveView())
                SetActiveView(v);
            return;
        }
    }
}

void CFrameWnd::SendInitialUpdate(QWidget* widget)
{
    QPointer<QWidget> guard(widget);
    if (CView* v = CView::FromWidget(widget))
        v->OnInitialUpdate();
    if (guard.isNull())
        return;
    // Children as they are after the parent's update: a page it created gets one too.
    std::vector<QPointer<QWidget>> children;
    for (QObject* o : widget->children())
        if (o->isWidgetType())
            children.emplace_back(static_cast<QWidget*>(o));
    for (const QPointer<QWidget>& c : children)
        if (!c.isNull() && !c->isWindow())
            SendInitialUpdate(c.data());
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible)
{
    m_pDocument = pDoc;
    QMainWindow* w = GetMainWindow();
    if (GetActiveView() == nullptr && w != nullptr)
        m_activeView = w->centralWidget();
    if (w != nullptr && w->centralWidget() != nullptr)
        SendInitialUpdate(w->centralWidget());
    if (bMakeVisible)
        ActivateFrame();
    OnUpdateFrameTitle();
    UpdateCommandUI();
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    QWidget* w = GetSafeHwnd();
    CWinApp* app = AfxGetApp();
    if (nCmdShow == -1)
        nCmdShow = app != nullptr ? app->m_nCmdShow : SW_SHOW;
    if (w == nullptr || nCmdShow == SW_HIDE)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

void CFrameWnd::OnUpdateFrameTitle()
{
    QWidget* w = GetSafeHwnd();
    if (w == nullptr)
        return;
    QString appTitle =
        m_pTemplate != nullptr ? m_pTemplate->GetDocString(CDocTemplate::windowTitle) : QString();
    if (appTitle.isEmpty() && AfxGetApp() != nullptr)
        appTitle = AfxGetApp()->m_pszAppName;
    if (m_pDocument != nullptr)
        w->setWindowTitle(QFile::decodeName(QByteArray::fromStdString(m_pDocument->GetTitle())) +
                          QStringLiteral(" - ") + appTitle);
    else
        w->setWindowTitle(appTitle);
}

void CFrameWnd::DragAcceptFiles(bool bAccept)
{
    if (QWidget* w = GetSafeHwnd())
        w->setAcceptDrops(bAccept);
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || app->m_pMainWnd != this) {
        DestroyWindow();
        return;
    }
    if (!app->SaveAllModified())
        return;
    app->CloseAllDocuments(false);
    app->EndRun();
}

void CFrameWnd::OnDropFiles(const QStringList& files)
{
    if (QWidget* w = GetSafeHwnd())
        w->activateWindow();
    CWinApp* app = AfxGetApp();
    for (const QString& f : files) {
        if (app == nullptr || m_bDestroying)
            break;
        // Cancel to "Save changes?" keeps the document, for the rest of the drop too.
        CDocTemplate* tmpl = app->GetFirstDocTemplate();
        if (app->OpenDocumentFile(f) == nullptr && tmpl != nullptr && tmpl->SaveModifiedDeclined())
            break;
    }
}

// --- commands ---------------------------------------------------------------------------

bool CFrameWnd::OnCmdMsg(MsgKind kind, int id, int code, void* arg, LRESULT* result)
{
    if (kind == MsgKind::Notify)
        return CWnd::OnCmdMsg(kind, id, code, arg, result);
    for (CView* view : ActiveViewChain())
        if (view->OnCmdMsg(kind, id, code, arg, result))
            return true;
    if (m_pDocument != nullptr && m_pTemplate != nullptr &&
        m_pTemplate->GetDocCommandTarget()->OnCmdMsg(kind, id, code, arg, result))
        return true;
    if (CWnd::OnCmdMsg(kind, id, code, arg, result))
        return true;
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->OnCmdMsg(kind, id, code, arg, result))
        return true;
    return false;
}

bool CFrameWnd::RouteUpdate(CCmdUI& cmdUI)
{
    OnCmdMsg(MsgKind::UpdateCommandUI, cmdUI.m_nID, 0, &cmdUI, nullptr);
    if (cmdUI.m_bEnableSet)
        return cmdUI.m_bEnabled;
    // No update handler decided: a command is enabled exactly when something handles it.
    const int id = cmdUI.m_nID;
    for (CView* v : ActiveViewChain())
        if (v->HasHandler(MsgKind::Command, id, BN_CLICKED))
            return true;
    if (m_pDocument != nullptr && m_pTemplate != nullptr &&
        m_pTemplate->GetDocCommandTarget()->HasHandler(MsgKind::Command, id, BN_CLICKED))
        return true;
    if (HasHandler(MsgKind::Command, id, BN_CLICKED))
        return true;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->HasHandler(MsgKind::Command, id, BN_CLICKED);
}

bool CFrameWnd::IsCommandEnabled(int id)
{
    CCmdUI ui(id);
    return RouteUpdate(ui);
}

bool CFrameWnd::SendCommand(int id)
{
    if (m_bDestroying || !IsCommandEnabled(id))
        return false;
    OnCmdMsg(MsgKind::Command, id, BN_CLICKED, nullptr, nullptr);
    if (!m_bDestroying)
        UpdateCommandUI();
    return true;
}

QAction* CFrameWnd::GetCommandAction(int id)
{
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto* a = new QAction(GetSafeHwnd());
    a->setObjectName(QString::number(id));
    const QStringList prompt = AfxLoadString(id).split(u'\n');
    a->setStatusTip(prompt.value(0));
    if (prompt.size() > 1)
        a->setToolTip(prompt.value(1));
    a->setEnabled(false);
    QObject::connect(a, &QAction::triggered, a, [this, id] { SendCommand(id); });
    if (QWidget* w = GetSafeHwnd())
        w->addAction(a);
    m_actions[id] = a;
    return a;
}

void CFrameWnd::ScheduleUpdate()
{
    if (m_bUpdatePending || m_bDestroying || GetSafeHwnd() == nullptr)
        return;
    m_bUpdatePending = true;
    QTimer::singleShot(0, GetSafeHwnd(), [this] {
        m_bUpdatePending = false;
        UpdateCommandUI();
    });
}

void CFrameWnd::UpdateCommandUI()
{
    if (m_bDestroying)
        return;
    for (auto& [id, action] : m_actions) {
        CCmdUI ui(id);
        action->setEnabled(RouteUpdate(ui));
        if (ui.m_nCheck) {
            action->setCheckable(true);
            action->setChecked(*ui.m_nCheck != 0);
        }
        if (ui.m_strText && action->text() != *ui.m_strText)
            action->setText(*ui.m_strText);
    }
    if (m_pRecentAnchor != nullptr)
        if (auto* menu = qobject_cast<QMenu*>(m_pRecentAnchor->parent()))
            RebuildRecentFiles(menu);
    for (auto& [id, bar] : m_bars)
        bar->OnUpdateCmdUI(this);
}

void CFrameWnd::BuildMenu(int nIDResource)
{
    const MenuResource* res = AfxFindMenu(nIDResource);
    QMainWindow* w = GetMainWindow();
    if (res == nullptr || w == nullptr)
        return;
    auto* style = new MenuStyle(w);
    std::vector<QMenu*> stack;
    for (const MenuItemDef& item : res->items) {
        switch (item.kind) {
        case MenuItemDef::Popup: {
            QMenu* menu = stack.empty() ? w->menuBar()->addMenu(QString::fromLatin1(item.text))
                                        : stack.back()->addMenu(QString::fromLatin1(item.text));
            menu->setStyle(style);
            QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { UpdateCommandUI(); });
            stack.push_back(menu);
            break;
        }
        case MenuItemDef::PopupEnd:
            if (!stack.empty())
                stack.pop_back();
            break;
        case MenuItemDef::Separator:
            if (!stack.empty())
                stack.back()->addSeparator();
            break;
        case MenuItemDef::Item: {
            if (stack.empty())
                break;
            QAction* a = GetCommandAction(item.id);
            a->setText(QString::fromLatin1(item.text));
            stack.back()->addAction(a);
            if (item.id == ID_FILE_MRU_FILE1) {
                // Stands for the recent-file list, which takes its place once it has entries.
                m_pRecentAnchor = a;
                a->setParent(stack.back());
            }
            break;
        }
        }
    }
}

void CFrameWnd::BuildAccelerators(int nIDResource)
{
    const AcceleratorResource* res = AfxFindAccelerators(nIDResource);
    if (res == nullptr)
        return;
    std::map<int, QList<QKeySequence>> keys;
    for (const AcceleratorDef& acc : res->accelerators)
        keys[acc.id] << QKeySequence(QString::fromLatin1(acc.keys), QKeySequence::PortableText);
    for (auto& [id, list] : keys) {
        QAction* a = GetCommandAction(id);
        a->setShortcuts(list);
        a->setShortcutContext(Qt::WindowShortcut);
    }
}

void CFrameWnd::RebuildRecentFiles(QMenu* menu)
{
    CWinApp* app = AfxGetApp();
    CRecentFileList* list = app != nullptr ? app->GetRecentFileList() : nullptr;
    QStringList wanted;
    if (list != nullptr)
        for (int i = 0; i < list->GetCount(); ++i)
            wanted << list->GetDisplayName(i);
    QStringList current;
    for (QAction* a : m_recentActions)
        current << a->text();
    if (wanted == current && m_pRecentAnchor->isVisible() == wanted.isEmpty())
        return;
    for (QAction* a : m_recentActions) {
        menu->removeAction(a);
        // It may be the action whose command is running now.
        a->deleteLater();
    }
    m_recentActions.clear();
    for (int i = 0; i < wanted.size(); ++i) {
        const int id = ID_FILE_MRU_FILE1 + i;
        auto* a = new QAction(wanted.at(i), menu);
        a->setObjectName(QStringLiteral("recent%1").arg(i + 1));
        a->setStatusTip(AfxLoadString(id).split(u'\n').value(0));
        QObject::connect(a, &QAction::triggered, a, [this, id] { SendCommand(id); });
        menu->insertAction(m_pRecentAnchor, a);
        m_recentActions << a;
    }
    m_pRecentAnchor->setVisible(wanted.isEmpty());
    m_pRecentAnchor->setEnabled(false);
}

// --- bars -------------------------------------------------------------------------------

void CFrameWnd::RegisterControlBar(CControlBar* pBar) { m_bars[pBar->GetBarID()] = pBar; }

void CFrameWnd::UnregisterControlBar(CControlBar* pBar)
{
    auto it = m_bars.find(pBar->GetBarID());
    if (it != m_bars.end() && it->second == pBar)
        m_bars.erase(it);
}

CControlBar* CFrameWnd::GetControlBar(int nID) const
{
    auto it = m_bars.find(nID);
    return it != m_bars.end() ? it->second : nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, bool bShow)
{
    if (pBar != nullptr)
        pBar->SetVisible(bShow);
}

void CFrameWnd::SetMessageText(const QString& text)
{
    if (auto* bar = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)))
        bar->SetPaneText(0, text.isEmpty() ? AfxLoadString(AFX_IDS_IDLEMESSAGE) : text);
}

void CFrameWnd::OnBarCheck(int nID)
{
    if (CControlBar* bar = GetControlBar(nID))
        ShowControlBar(bar, !bar->IsVisible());
}

void CFrameWnd::OnViewToolbar() { OnBarCheck(AFX_IDW_TOOLBAR); }
void CFrameWnd::OnViewStatusBar() { OnBarCheck(AFX_IDW_STATUS_BAR); }

void CFrameWnd::OnUpdateViewToolbar(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(AFX_IDW_TOOLBAR);
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar != nullptr && bar->IsVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateViewStatusBar(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(AFX_IDW_STATUS_BAR);
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar != nullptr && bar->IsVisible() ? 1 : 0);
}
