// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CHeaderUnknownsDlg.h"

#include "dialogs/ByteEditFit.h"
#include "dialogs/ByteEditNames.h"
#include "framework/CDataExchange.h"
#include "item/ItemRecords.h"

#include <cstring>
#include <iterator>

namespace {
// Edit bound to element k of m_bytes; also the order in which the edits are validated.
constexpr int kByteEdits[] = {1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018};
} // namespace

static_assert(std::size(kByteEdits) == std::size(CHeaderUnknownsDlg::kRecordOffsets));

BEGIN_MESSAGE_MAP(CHeaderUnknownsDlg, CDialog)
END_MESSAGE_MAP()

CHeaderUnknownsDlg::CHeaderUnknownsDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    std::memset(m_bytes, 0, sizeof m_bytes);
}

CHeaderUnknownsDlg::~CHeaderUnknownsDlg() = default;

void CHeaderUnknownsDlg::CopyFrom(const ItemHeader& header)
{
    for (std::size_t k = 0; k < std::size(m_bytes); ++k)
        m_bytes[k] = RecordBytes(header)[kRecordOffsets[k]];
}

void CHeaderUnknownsDlg::CopyTo(ItemHeader& header) const
{
    for (std::size_t k = 0; k < std::size(m_bytes); ++k)
        RecordBytes(header)[kRecordOffsets[k]] = m_bytes[k];
}

void CHeaderUnknownsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (std::size_t k = 0; k < std::size(kByteEdits); ++k)
        DDX_Text(pDX, kByteEdits[k], m_bytes[k]);
}

BOOL CHeaderUnknownsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FitByteEdits(*this, kByteEdits);
    NameByteEdits(*this, kByteEdits, kRecordOffsets);
    return TRUE;
}
