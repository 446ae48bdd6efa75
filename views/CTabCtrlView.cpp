// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CTabCtrlView.h"

#include "framework/CFrameWnd.h"

IMPLEMENT_DYNCREATE(CTabCtrlView, CCtrlView)

BEGIN_MESSAGE_MAP(CTabCtrlView, CCtrlView)
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

CTabCtrlView::CTabCtrlView() : CCtrlView("SysTabControl32", WS_CHILD | WS_VISIBLE | WS_BORDER) {}

CTabCtrlView::~CTabCtrlView() = default;

bool CTabCtrlView::Create(const char* lpszClassName, const char* lpszWindowName, unsigned dwStyle,
                          const QRect& rect, CWnd* pParentWnd, int nID, CCreateContext* pContext)
{
    if (!CCtrlView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return false;
    m_tabCtrl.Attach(GetSafeHwnd());
    return true;
}

void CTabCtrlView::OnDraw(CDC*) {}

void CTabCtrlView::ForgetPageIfGone()
{
    if (m_pageWidget.isNull())
        m_pPage = nullptr;
}

int CTabCtrlView::InsertTab(int nPos, const CString& text, const CRuntimeClass* pPageClass)
{
    const int pos = m_tabCtrl.InsertItem(nPos, text, reinterpret_cast<LPARAM>(pPageClass));
    if (m_tabCtrl.GetItemCount() < 2) {
        LRESULT result = 0;
        OnSelChange(nullptr, &result);
    }
    return pos;
}

void CTabCtrlView::OnSelChange(NMHDR*, LRESULT* pResult)
{
    const int sel = m_tabCtrl.GetCurSel();
    // The tab's item data is the page's run-time class.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto* pageClass = reinterpret_cast<const CRuntimeClass*>(m_tabCtrl.GetItemData(sel));
    ForgetPageIfGone();
    CCreateContext context;
    context.m_pNewViewClass = pageClass;
    context.m_pCurrentDoc = GetDocument();
    context.m_pNewDocTemplate = nullptr;
    // CreatePage destroys this page first; nothing uses the pointer after that.
    context.m_pLastView = m_pPage;
    context.m_pCurrentFrame = dynamic_cast<CFrameWnd*>(GetParent());
    CreatePage(pageClass, 1024, 1024, &context);
    if (pResult != nullptr)
        *pResult = 0;
}

CView* CTabCtrlView::CreatePage(const CRuntimeClass* pPageClass, int nWidth, int nHeight,
                                CCreateContext* pContext)
{
    ForgetPageIfGone();
    if (m_pPage != nullptr) {
        // A view deletes its own object when its window goes.
        m_pPage->DestroyWindow();
        m_pPage = nullptr;
        m_pageWidget = nullptr;
    }
    if (pContext != nullptr)
        pContext->m_pLastView = nullptr;
    if (pPageClass == nullptr)
        return nullptr;
    CObject* obj = pPageClass->CreateObject();
    auto* page = dynamic_cast<CView*>(obj);
    if (page == nullptr) {
        delete obj;
        return nullptr;
    }
    QRect rect(0, 0, nWidth, nHeight);
    m_tabCtrl.AdjustRect(false, &rect);
    if (!page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL_VIEW, rect,
                      this, 0, pContext)) {
        if (page->GetSafeHwnd() != nullptr)
            page->DestroyWindow();
        else
            delete page;
        return nullptr;
    }
    m_pPage = page;
    m_pageWidget = page->GetSafeHwnd();
    m_tabCtrl.KeepPageInDisplayArea(page);
    m_pPage->OnInitialUpdate();
    OnPageCreated(m_pPage);
    return m_pPage;
}

void CTabCtrlView::OnPageCreated(CView*) {}

void CTabCtrlView::OnDestroy()
{
    ForgetPageIfGone();
    if (m_pPage != nullptr) {
        m_pPage->DestroyWindow();
        m_pPage = nullptr;
    }
}
