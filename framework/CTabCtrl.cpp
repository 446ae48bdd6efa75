// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CTabCtrl.h"

#include "framework/widgets/TabControlWidget.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

TabControlWidget* CTabCtrl::Widget() const
{
    return dynamic_cast<TabControlWidget*>(GetSafeHwnd());
}

int CTabCtrl::InsertItem(int nItem, const CString& text, LPARAM lParam)
{
    TabControlWidget* w = Widget();
    if (w == nullptr || nItem < 0)
        return -1;
    return w->insertTab(nItem, text.GetQString(), lParam);
}

int CTabCtrl::GetItemCount() const
{
    TabControlWidget* w = Widget();
    return w != nullptr ? w->count() : 0;
}

int CTabCtrl::GetCurSel() const
{
    TabControlWidget* w = Widget();
    return w != nullptr ? w->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int nItem)
{
    TabControlWidget* w = Widget();
    if (w == nullptr || nItem < 0 || nItem >= w->count())
        return -1;
    const int old = w->currentIndex();
    w->setCurrentIndex(nItem);
    return old;
}

LPARAM CTabCtrl::GetItemData(int nItem) const
{
    TabControlWidget* w = Widget();
    return w != nullptr && nItem >= 0 && nItem < w->count() ? w->tabData(nItem) : 0;
}

void CTabCtrl::AdjustRect(bool bLarger, QRect* pRect) const
{
    if (TabControlWidget* w = Widget(); w != nullptr && pRect != nullptr)
        *pRect = w->adjustRect(bLarger, *pRect);
}

void CTabCtrl::KeepPageInDisplayArea(CWnd* pPage)
{
    if (TabControlWidget* w = Widget(); w != nullptr)
        w->keepInDisplayArea(pPage != nullptr ? pPage->GetSafeHwnd() : nullptr);
}
