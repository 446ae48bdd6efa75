// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CEffectUnknownsDlg.h"

#include "dialogs/ByteEditFit.h"
#include "dialogs/ByteEditNames.h"
#include "framework/CDataExchange.h"
#include "item/ItemRecords.h"

#include <cstring>
#include <iterator>

namespace {
// Edit bound to element k of m_bytes; also the order in which the edits are validated.
constexpr int kByteEdits[] = {1062, 1063, 1064, 1065, 1059, 1058};
} // namespace

static_assert(std::size(kByteEdits) == std::size(CEffectUnknownsDlg::kRecordOffsets));

BEGIN_MESSAGE_MAP(CEffectUnknownsDlg, CDialog)
END_MESSAGE_MAP()

CEffectUnknownsDlg::CEffectUnknownsDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    std::memset(m_bytes, 0, sizeof m_bytes);
}

CEffectUnknownsDlg::~CEffectUnknownsDlg() = default;

void CEffectUnknownsDlg::CopyFrom(const ItemEffect& effect)
{
    for (std::size_t k = 0; k < std::size(m_bytes); ++k)
        m_bytes[k] = RecordBytes(effect)[kRecordOffsets[k]];
}

void CEffectUnknownsDlg::CopyTo(ItemEffect& effect) const
{
    for (std::size_t k = 0; k < std::size(m_bytes); ++k)
        RecordBytes(effect)[kRecordOffsets[k]] = m_bytes[k];
}

void CEffectUnknownsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (std::size_t k = 0; k < std::size(kByteEdits); ++k)
        DDX_Text(pDX, kByteEdits[k], m_bytes[k]);
}

BOOL CEffectUnknownsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FitByteEdits(*this, kByteEdits);
    NameByteEdits(*this, kByteEdits, kRecordOffsets);
    return TRUE;
}
