// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CAbilityUnknownsDlg.h"

#include "dialogs/ByteEditFit.h"
#include "dialogs/ByteEditNames.h"
#include "framework/CDataExchange.h"
#include "item/ItemRecords.h"

#include <cstring>
#include <iterator>

namespace {
// Edit bound to element k of m_bytes; also the order in which the edits are validated.
constexpr int kByteEdits[] = {1050, 1051, 1052, 1053, 1054, 1055, 1019, 1020, 1056, 1057,
                              1058, 1059, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067};
} // namespace

static_assert(std::size(kByteEdits) == std::size(CAbilityUnknownsDlg::kRecordOffsets));

BEGIN_MESSAGE_MAP(CAbilityUnknownsDlg, CDialog)
END_MESSAGE_MAP()

CAbilityUnknownsDlg::CAbilityUnknownsDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    std::memset(m_bytes, 0, sizeof m_bytes);
}

CAbilityUnknownsDlg::~CAbilityUnknownsDlg() = default;

void CAbilityUnknownsDlg::CopyFrom(const ItemAbility& ability)
{
    for (std::size_t k = 0; k < std::size(m_bytes); ++k)
        m_bytes[k] = RecordBytes(ability)[kRecordOffsets[k]];
}

void CAbilityUnknownsDlg::CopyTo(ItemAbility& ability) const
{
    for (std::size_t k = 0; k < std::size(m_bytes); ++k)
        RecordBytes(ability)[kRecordOffsets[k]] = m_bytes[k];
}

void CAbilityUnknownsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (std::size_t k = 0; k < std::size(kByteEdits); ++k)
        DDX_Text(pDX, kByteEdits[k], m_bytes[k]);
}

BOOL CAbilityUnknownsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FitByteEdits(*this, kByteEdits);
    NameByteEdits(*this, kByteEdits, kRecordOffsets);
    return TRUE;
}
