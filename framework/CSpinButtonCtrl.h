// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CWnd.h"

// Handle on an up-down control.
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    void SetRange32(int nLower, int nUpper);
    void GetRange32(int& nLower, int& nUpper) const;
    // The buddy's value as the control reads it before a step.
    int GetPos32() const;
    void SetPos32(int nPos);
};
