// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CDialog.h"

#include <cstddef>

struct ItemHeader;

// Edits, as decimal bytes, the nine header bytes that the editor does not interpret.
class CHeaderUnknownsDlg : public CDialog {
public:
    enum { IDD = 138 };
    explicit CHeaderUnknownsDlg(CWnd* pParent = nullptr);
    ~CHeaderUnknownsDlg() override;

    // The header byte that each element of m_bytes holds, in binding order.
    static constexpr std::size_t kRecordOffsets[9] = {0x19, 0x1A, 0x1B, 0x60, 0x61,
                                                      0x62, 0x63, 0x6E, 0x6F};
    // The opener's copy before DoModal, and its copy back after IDOK (every byte).
    void CopyFrom(const ItemHeader& header);
    void CopyTo(ItemHeader& header) const;

    unsigned char m_bytes[9];

protected:
    DECLARE_MESSAGE_MAP()
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
