// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CControlBar.h"

// A bar that shows the controls of a dialog template (here an empty one).
class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar() = default;
    bool Create(CFrameWnd* pParentWnd, int nIDTemplate, unsigned nStyle, int nID);
};
