// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CWnd.h"

#include <QRect>

class TabControlWidget;

// Handle on a tab control: tabs with a text and an item value, the selection, the display area.
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    // Inserts a tab; returns the position the control reports, or -1.
    int InsertItem(int nItem, const CString& text, LPARAM lParam);
    int GetItemCount() const;
    int GetCurSel() const;
    int SetCurSel(int nItem);
    // The item value of tab nItem (0 when there is none).
    LPARAM GetItemData(int nItem) const;
    // bLarger false: the display area of a window rectangle; true: the reverse.
    void AdjustRect(bool bLarger, QRect* pRect) const;
    // Keeps the page window at its rectangle, cut to the display area as the control shrinks
    // (the page then scrolls), and back as it grows.
    void KeepPageInDisplayArea(CWnd* pPage);

private:
    TabControlWidget* Widget() const;
};
