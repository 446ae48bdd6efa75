// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "views/CTabCtrlView.h"

#include <memory>

class ItemSheet;
class ItemSheetExtras;

// The main window's client view: the five tabs of the item, one page at a time, and the
// print commands, which print the item's sheet.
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
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // Game texts and icons for the printed sheet, or none; not owned, and must outlive the
    // print jobs that start while it is set.
    void SetSheetExtras(const ItemSheetExtras* extras) { m_pSheetExtras = extras; }

protected:
    // Where the game's texts and pictures join the pages.
    void OnPageCreated(CView* pPage) override;

    DECLARE_MESSAGE_MAP()

private:
    // The sheet of the job being printed, laid out for its printer; only during a job.
    std::unique_ptr<ItemSheet> m_pSheet;
    const ItemSheetExtras* m_pSheetExtras = nullptr;
};
