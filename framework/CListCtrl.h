// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CHeaderCtrl.h"
#include "framework/CWnd.h"

#include <optional>

// Handle on a report-view list control with one column.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    int InsertColumn(int nCol, const CString& heading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
    bool DeleteColumn(int nCol);
    // The header, which tells how many columns the list has.
    CHeaderCtrl* GetHeaderCtrl();

    // Inserts a text-only row; returns its index or -1.
    int InsertItem(int nItem, const CString& text);
    bool DeleteItem(int nItem);
    bool DeleteAllItems();
    int GetItemCount() const;
    CString GetItemText(int nItem, int nSubItem) const;
    // What a screen reader announces for row nItem instead of its text, for rows that read
    // alike on screen.
    bool SetItemSpokenText(int nItem, const CString& text);

    unsigned GetExtendedStyle() const;
    unsigned SetExtendedStyle(unsigned style);

    bool GetCheck(int nItem) const;
    bool SetCheck(int nItem, bool bCheck = true);

    // Only LVIS_SELECTED and LVIS_FOCUSED are kept by this list.
    bool SetItemState(int nItem, unsigned nState, unsigned nMask);
    unsigned GetItemState(int nItem, unsigned nMask) const;
    // With LVNI_SELECTED: the first selected row after nItem (-1: from the start), or -1.
    int GetNextItem(int nItem, int nFlags) const;
    bool EnsureVisible(int nItem, bool bPartialOK);
    // LVSCW_AUTOSIZE fits the column to its widest text.
    bool SetColumnWidth(int nCol, int cx);

private:
    std::optional<CHeaderCtrl> m_header;
};
