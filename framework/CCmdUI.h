// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The state a command's update handler gives its menu item or toolbar button.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_nID(id) {}

    void Enable(bool bOn = true)
    {
        m_bEnabled = bOn;
        m_bEnableSet = true;
    }
    // 0 unchecked, 1 checked.
    void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
    // The menu item's text, for commands whose text names what they would do.
    void SetText(const QString& text) { m_strText = text; }

    int m_nID;
    bool m_bEnabled = false;
    bool m_bEnableSet = false;
    std::optional<int> m_nCheck;
    std::optional<QString> m_strText;
};
