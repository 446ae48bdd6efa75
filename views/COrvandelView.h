#pragma once

#include "views/CTabCtrlView.h"

// The main window's client view: the five tabs of the item, one page at a time, and the
// print commands.
class COrvandelView : public CTabCtrlView {
    DECLARE_DYNCREATE(COrvandelView)
public:
    COrvandelView();
    ~COrvandelView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    // Where the game's texts and pictures join the pages.
    void OnPageCreated(CView* pPage) override;

    DECLARE_MESSAGE_MAP()
};
