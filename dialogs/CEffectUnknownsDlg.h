// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CDialog.h"

#include <cstddef>

struct ItemEffect;

// Edits, as decimal bytes, the six bytes of one effect that the editor does not interpret.
class CEffectUnknownsDlg : public CDialog {
public:
    enum { IDD = 140 };
    explicit CEffectUnknownsDlg(CWnd* pParent = nullptr);
    ~CEffectUnknownsDlg() override;

    // The effect byte that each element of m_bytes holds, in binding order: the bytes at 0x2C
    // come first although their row is the last one on screen.
    static constexpr std::size_t kRecordOffsets[6] = {0x2C, 0x2D, 0x2E, 0x2F, 0x0D, 0x03};
    // The opener's copy before DoModal, and its copy back after IDOK (every byte).
    void CopyFrom(const ItemEffect& effect);
    void CopyTo(ItemEffect& effect) const;

    unsigned char m_bytes[6];

protected:
    DECLARE_MESSAGE_MAP()
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
