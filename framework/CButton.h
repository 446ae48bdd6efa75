// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CWnd.h"

// Handle on a push button or check box.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int GetCheck() const;
    void SetCheck(int nCheck);
    // Clicks the button as the user would.
    void Click();
};
