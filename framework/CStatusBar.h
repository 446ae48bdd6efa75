// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CControlBar.h"

#include <QString>

#include <vector>

class QLabel;

// The bar at the bottom: the message pane (prompts, "Ready") and indicator panes such as
// "CAP", "NUM" and "SCRL", which show the lock keys' state where the platform reports it.
class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar() = default;
    bool Create(CFrameWnd* pParentWnd, unsigned dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                int nID = 59393);
    // Pane 0 for ID_SEPARATOR is the message pane; other ids show their string.
    bool SetIndicators(const int* lpIDArray, int nIDCount);
    void SetPaneText(int nIndex, const QString& text);
    QString GetPaneText(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    QLabel* GetPane(int nIndex) const;
    void OnUpdateCmdUI(CFrameWnd* pTarget) override;

private:
    struct Pane {
        int id;
        QLabel* label;
    };
    std::vector<Pane> m_panes;
};
