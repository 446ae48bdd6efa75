// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CWnd.h"

// Handle on an edit control.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    // Selects characters start to end (-1: to the end).
    void SetSel(int start, int end);
    // Limits what the user can type or paste (0 lifts the limit).
    void SetLimitText(int nMax);
    int GetLimitText() const;
};
