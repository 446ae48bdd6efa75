// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CEffectPropertiesDlg.h"

#include "dialogs/CEffectUnknownsDlg.h"
#include "dialogs/EffectMeaningLine.h"
#include "names/EffectTables.h"
#include "framework/CDataExchange.h"
#include "item/ItemRecords.h"

#include <cstdint>
#include <iterator>

namespace {
constexpr int kSpinButtons[] = {1009, 1017, 1025, 1028, 1023};
constexpr int kSpinLower = 0;
constexpr int kSpinUpper = 32676;
} // namespace

BEGIN_MESSAGE_MAP(CEffectPropertiesDlg, CDialog)
    ON_BN_CLICKED(1019, OnClickUnknown)
END_MESSAGE_MAP()

CEffectPropertiesDlg::CEffectPropertiesDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CEffectPropertiesDlg::~CEffectPropertiesDlg() = default;

void CEffectPropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1013, m_comboType);
    DDX_Control(pDX, 1047, m_listSavingThrow);
    DDX_CBIndex(pDX, 1014, m_nTarget);
    DDX_CBIndex(pDX, 1015, m_nTimeMode);
    DDX_CBIndex(pDX, 1013, m_nType);
    DDX_Text(pDX, 1026, m_nDiceSides);
    DDX_Text(pDX, 1024, m_nDiceCount);
    DDX_Text(pDX, 1018, m_strResource);
    DDV_MaxChars(pDX, m_strResource, 8);
    DDX_Text(pDX, 1010, m_nParameter1);
    DDX_Text(pDX, 1011, m_nParameter2);
    DDX_Text(pDX, 1022, m_nSaveBonus);
    DDX_Text(pDX, 1012, m_nTimeLength);
    DDX_Text(pDX, 1016, m_nProbability);
}

BOOL CEffectPropertiesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pEffect == nullptr)
        return FALSE;
    const ItemEffect& effect = *m_pEffect;

    SetUpDownRanges(kSpinButtons, kSpinLower, kSpinUpper);

    const std::uint32_t savingThrow = effect.savingThrow;
    m_listSavingThrow.SetExtendedStyle(m_listSavingThrow.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    m_listSavingThrow.InsertColumn(0, CString(), LVCFMT_LEFT);
    for (int row = 0; row < static_cast<int>(std::size(kEffectSavingThrowRows)); ++row) {
        m_listSavingThrow.InsertItem(row, CString(kEffectSavingThrowRows[row].text));
        m_listSavingThrow.SetCheck(row, (kEffectSavingThrowRows[row].value & savingThrow) != 0);
    }
    if (savingThrow == 0)
        m_listSavingThrow.SetCheck(0, true);
    m_listSavingThrow.SetColumnWidth(0, LVSCW_AUTOSIZE);

    // The template lists the named types; the others get a numbered placeholder on opening.
    for (int type = kFirstUnknownEffectType; type <= kLastUnknownEffectType; ++type) {
        CString text;
        text.Format("Unknown Effect %d", type);
        m_comboType.AddString(text);
    }

    m_nType = effect.type;
    m_nTarget = static_cast<int>(effect.target) - 1;
    m_nTimeMode = effect.timeMode;
    m_nParameter1 = effect.parameter1;
    m_nParameter2 = effect.parameter2;
    m_nTimeLength = effect.timeLength;
    m_nDiceCount = effect.diceCount;
    m_nDiceSides = effect.diceSides;
    m_nSaveBonus = effect.saveBonus;
    m_nProbability = effect.probability;
    m_strResource = CString::FromBytes(effect.resource.GetText());

    UpdateData(false);
    // What the effect means, under the described controls.
    EffectMeaningLine::AttachTo(*this);
    return TRUE;
}

void CEffectPropertiesDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_pEffect != nullptr) {
        ItemEffect& effect = *m_pEffect;
        effect.diceSides = m_nDiceSides;
        effect.diceCount = m_nDiceCount;
        effect.probability = static_cast<std::uint16_t>(m_nProbability);
        effect.saveBonus = m_nSaveBonus;
        // A combo box without a selection shows a stored value that has no item (or a target
        // of 0): the user chose nothing, so the stored value stays as it was.
        if (m_nTarget != -1)
            effect.target = static_cast<std::uint8_t>(m_nTarget + 1);
        if (m_nTimeMode != -1)
            effect.timeMode = static_cast<std::uint8_t>(m_nTimeMode);
        if (m_nType != -1)
            effect.type = static_cast<std::uint16_t>(m_nType);
        effect.parameter1 = static_cast<std::int32_t>(m_nParameter1);
        effect.parameter2 = static_cast<std::int32_t>(m_nParameter2);
        effect.timeLength = static_cast<std::int32_t>(m_nTimeLength);
        effect.resource.SetText(m_strResource.GetBytes());

        // The rows rebuild the bits they stand for; bits that no row shows are kept.
        std::uint32_t savingThrow = effect.savingThrow & ~kEffectSavingThrowBits;
        if (!m_listSavingThrow.GetCheck(0)) {
            const int rows = m_listSavingThrow.GetItemCount();
            for (int row = 0;
                 row < rows && row < static_cast<int>(std::size(kEffectSavingThrowRows)); ++row)
                if (m_listSavingThrow.GetCheck(row))
                    savingThrow |= kEffectSavingThrowRows[row].value;
        }
        effect.savingThrow = savingThrow;
    }
    EndDialog(IDOK);
}

void CEffectPropertiesDlg::OnClickUnknown()
{
    if (m_pEffect == nullptr)
        return;
    CEffectUnknownsDlg dlg(this);
    dlg.CopyFrom(*m_pEffect);
    if (dlg.DoModal() == IDOK)
        dlg.CopyTo(*m_pEffect);
}
