// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CCtrlView.h"
#include "framework/CTabCtrl.h"

class CFormView;

// A view that is a tab control whose selected tab shows one page: selecting a tab destroys
// the current page and creates the page class the tab carries.
class CTabCtrlView : public CCtrlView {
    DECLARE_DYNCREATE(CTabCtrlView)
public:
    CTabCtrlView();
    ~CTabCtrlView() override;

    bool Create(const char* lpszClassName, const char* lpszWindowName, unsigned dwStyle,
                const QRect& rect, CWnd* pParentWnd, int nID,
                CCreateContext* pContext = nullptr) override;
    void OnDraw(CDC* pDC) override;

    CTabCtrl& GetTabCtrl() const { return m_tabCtrl; }
    int GetTabCount() const { return m_tabCtrl.GetItemCount(); }
    // Inserts a tab that shows pages of pPageClass; while there are fewer than two tabs,
    // shows the selected tab's page. Returns the position, or -1.
    int InsertTab(int nPos, const CString& text, const CRuntimeClass* pPageClass);
    // The page shown, or nullptr.
    CView* GetPage() const { return m_pPage; }

    void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    // Replaces the current page by a new object of pPageClass sized from the display area.
    CView* CreatePage(const CRuntimeClass* pPageClass, int nWidth, int nHeight,
                      CCreateContext* pContext);

protected:
    void OnDestroy() override;
    // Called once a new page has had its initial update; the default does nothing.
    virtual void OnPageCreated(CView* pPage);

    DECLARE_MESSAGE_MAP()

    CView* m_pPage = nullptr;

private:
    void ForgetPageIfGone();
    mutable CTabCtrl m_tabCtrl;
    QPointer<QWidget> m_pageWidget;
};
