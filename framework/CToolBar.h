// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CControlBar.h"

#include <QRect>

// A bar of buttons for commands, from a toolbar resource; each button shares its command's
// action with the menu, so both show the same enabled state.
class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() = default;
    bool CreateEx(CFrameWnd* pParentWnd, unsigned dwCtrlStyle = TBSTYLE_FLAT,
                  unsigned dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  const QRect& rcBorders = QRect(), int nID = 59392);
    // Builds the buttons of toolbar resource nIDResource; false when it does not exist.
    bool LoadToolBar(int nIDResource);
    // CBRS_TOOLTIPS shows each button's tooltip, CBRS_FLYBY its status-bar text on hover.
    void SetBarStyle(unsigned dwStyle) override;
};
