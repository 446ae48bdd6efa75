// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CView.h"
#include "framework/CWnd.h"

#include <QPointer>

class CFrameWnd;

// Styles of bars and of the rebar's bands.
enum : unsigned {
    CBRS_ALIGN_TOP = 1u << 0,
    CBRS_ALIGN_BOTTOM = 1u << 1,
    CBRS_TOOLTIPS = 1u << 2,
    CBRS_FLYBY = 1u << 3,
    CBRS_TOP = CBRS_ALIGN_TOP,
    CBRS_BOTTOM = CBRS_ALIGN_BOTTOM,
    TBSTYLE_FLAT = 1u << 8,
    RBS_BANDBORDERS = 1u << 9,
    RBBS_GRIPPERALWAYS = 1u << 10,
    RBBS_FIXEDBMP = 1u << 11,
    WS_CLIPSIBLINGS = 1u << 12,
    WS_CLIPCHILDREN = 1u << 13,
};

// A bar along an edge of the frame (toolbar, dialog bar, rebar, status bar), found by its id
// so that View commands can show and hide it.
class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    ~CControlBar() override;
    int GetBarID() const { return GetDlgCtrlID(); }
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
    // Shown or hidden as a whole: its band inside a rebar, or the bar itself.
    bool IsVisible() const;
    void SetVisible(bool bShow);
    // The rebar band that holds this bar, if any.
    void SetBand(QWidget* band) { m_band = band; }
    QWidget* GetBand() const { return m_band.data(); }
    // Called when the frame refreshes its commands.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget);
    unsigned GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(unsigned dwStyle) { m_dwStyle = dwStyle; }

protected:
    CControlBar() = default;
    // Takes widget as the bar's window and registers the bar with its frame under nID.
    bool AttachBar(CFrameWnd* pFrame, QWidget* widget, int nID);

    CFrameWnd* m_pDockSite = nullptr;
    unsigned m_dwStyle = 0;

private:
    QPointer<QWidget> m_band;
};
