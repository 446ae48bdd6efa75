// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CDialog.h"

#include <cstddef>

struct ItemAbility;

// Edits, as decimal bytes, the twenty bytes of one ability that the editor does not interpret.
class CAbilityUnknownsDlg : public CDialog {
public:
    enum { IDD = 139 };
    explicit CAbilityUnknownsDlg(CWnd* pParent = nullptr);
    ~CAbilityUnknownsDlg() override;

    // The ability byte that each element of m_bytes holds, in binding order.
    static constexpr std::size_t kRecordOffsets[20] = {
        0x02, 0x03,                                                             // unknown02
        0x24, 0x25, 0x26, 0x27, 0x28, 0x29,                                     // unknown24
        0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, // unknown2C
    };
    // The opener's copy before DoModal, and its copy back after IDOK (every byte).
    void CopyFrom(const ItemAbility& ability);
    void CopyTo(ItemAbility& ability) const;

    unsigned char m_bytes[20];

protected:
    DECLARE_MESSAGE_MAP()
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
