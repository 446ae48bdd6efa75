// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CWnd.h"

// Handle on a drop-down list combo box.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    // Appends an item (the lists are unsorted); returns its index.
    int AddString(const CString& text);
    int GetCount() const;
    // The selected index, or CB_ERR (-1) when nothing is selected.
    int GetCurSel() const;
    // Selects item n; an index with no item leaves no selection. Returns n or CB_ERR.
    int SetCurSel(int n);
    void ResetContent();
    CString GetLBText(int n) const;
};
