// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CControlBar.h"

// The strip at the top of the frame that holds other bars as bands, each with a gripper by
// which the user moves it.
class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)
public:
    CReBar() = default;
    bool Create(CFrameWnd* pParentWnd, unsigned dwCtrlStyle = RBS_BANDBORDERS,
                unsigned dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                   CBRS_TOP,
                int nID = 59396);
    // Adds pBar as the next band; text and bitmap are not shown.
    bool AddBar(CWnd* pBar, const char* pszText = nullptr, void* pbmp = nullptr,
                unsigned dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    int GetBandCount() const { return m_nBands; }

private:
    int m_nBands = 0;
};
