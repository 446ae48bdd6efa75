// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CAbilityView.h"

#include "dialogs/CAbilityUnknownsDlg.h"
#include "dialogs/CEffectPropertiesDlg.h"
#include "framework/CDataExchange.h"
#include "item/COrvandelDoc.h"
#include "names/AbilityTables.h"
#include "views/PageSupport.h"
#include "views/RecordChangeGuard.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

IMPLEMENT_DYNCREATE(CAbilityView, CFormView)

BEGIN_MESSAGE_MAP(CAbilityView, CFormView)
    ON_NOTIFY(NM_CLICK, 1029, OnClickAbilityList)
    ON_BN_CLICKED(1011, OnNewAbility)
    ON_BN_CLICKED(1012, OnDeleteAbility)
    ON_BN_CLICKED(1013, OnAbilityUnknowns)
    ON_BN_CLICKED(1034, OnNewEffect)
    ON_BN_CLICKED(1035, OnDeleteEffect)
    ON_BN_CLICKED(1036, OnEffectProperties)
    ON_NOTIFY(NM_DBLCLK, 1033, OnDblclkEffectList)
    ON_CBN_SELENDOK(1042, OnSelendokAttackType)
    ON_CBN_SELENDOK(1043, OnSelendokTarget)
    ON_CBN_SELENDOK(1017, OnSelendokAmmoType)
    ON_CBN_SELENDOK(1020, OnSelendokProjectile)
    ON_EN_CHANGE(1015, OnChangeRange)
    ON_EN_CHANGE(1044, OnChangeSpeed)
    ON_EN_CHANGE(1022, OnChangeThac0Modifier)
    ON_EN_CHANGE(1045, OnChangeDamageDiceCount)
    ON_EN_CHANGE(1046, OnChangeDamageDiceSides)
    ON_EN_CHANGE(1030, OnChangeDamageBonus)
    ON_EN_CHANGE(1024, OnChangeDamageType)
    ON_EN_CHANGE(1021, OnChangeCharges)
    ON_EN_CHANGE(1027, OnChangeQuickIcon)
    ON_BN_CLICKED(1048, OnForceIdentify)
END_MESSAGE_MAP()

namespace {
constexpr int kSpinButtons[] = {1016, 1019, 1023, 1025, 1028, 1031, 1032};
constexpr int kSpinUpper = 32676;

CString RowText(const char* format, int index)
{
    CString text;
    text.Format(format, index);
    return text;
}

std::uint16_t Low16(int value) { return static_cast<std::uint16_t>(value); }
} // namespace

CAbilityView::CAbilityView() : CFormView(IDD) {}

CAbilityView::~CAbilityView() = default;

COrvandelDoc* CAbilityView::ItemDoc() const { return ItemDocumentOf(this); }

ItemAbility* CAbilityView::CurrentAbility() const
{
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr || m_nCurrentAbility < 0 || m_nCurrentAbility >= doc->GetAbilityCount())
        return nullptr;
    return &doc->GetAbility(m_nCurrentAbility);
}

void CAbilityView::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, 1033, m_listEffects);
    DDX_Control(pDX, 1029, m_listAbilities);
    DDX_Control(pDX, 1020, m_comboProjectile);
    DDX_CBIndex(pDX, 1017, m_nAmmoType);
    DDX_CBIndex(pDX, 1020, m_nProjectile);
    DDX_CBIndex(pDX, 1042, m_nAttackType);
    DDX_CBIndex(pDX, 1043, m_nTarget);
    DDX_Text(pDX, 1021, m_nCharges);
    DDX_Text(pDX, 1046, m_nDamageDiceSides);
    DDX_Text(pDX, 1030, m_nDamageBonus);
    DDX_Text(pDX, 1045, m_nDamageDiceCount);
    DDX_Text(pDX, 1027, m_strQuickIcon);
    DDV_MaxChars(pDX, m_strQuickIcon, 8);
    DDX_Text(pDX, 1015, m_nRange);
    DDX_Text(pDX, 1044, m_nSpeed);
    DDX_Text(pDX, 1022, m_nThac0Modifier);
    DDX_Text(pDX, 1024, m_nDamageType);
    DDX_Check(pDX, 1048, m_bForceIdentify);
}

void CAbilityView::FillProjectileCombo()
{
    // The table ascends, so one walk names every value it has; each item's index is its value.
    std::size_t row = 0;
    for (int v = 0; v < kProjectileComboCount; ++v) {
        if (row < kProjectileRows.size() && kProjectileRows[row].value == v) {
            m_comboProjectile.AddString(CString(kProjectileRows[row].name));
            ++row;
        } else {
            m_comboProjectile.AddString(RowText("Unknown Animation %d", v));
        }
    }
}

void CAbilityView::OnUpdate(CView*, LPARAM, CObject*)
{
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr)
        return;
    SetUpDownRanges(kSpinButtons, 0, kSpinUpper);

    if (m_listAbilities.GetHeaderCtrl()->GetItemCount() == 0) {
        m_listAbilities.InsertColumn(0, CString("Item Ability"), LVCFMT_LEFT);
        m_listAbilities.SetExtendedStyle(m_listAbilities.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    }
    m_listAbilities.DeleteAllItems();
    const int count = doc->GetAbilityCount();
    for (int i = 0; i < count; ++i)
        m_listAbilities.InsertItem(i, RowText("Item Ability %d", i));
    m_listAbilities.SetColumnWidth(0, LVSCW_AUTOSIZE);
    m_listAbilities.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    m_nCurrentAbility = count > 0 ? 0 : -1;

    if (m_listEffects.GetHeaderCtrl()->GetItemCount() == 0) {
        m_listEffects.InsertColumn(0, CString("Item Effects"), LVCFMT_LEFT);
        m_listEffects.SetExtendedStyle(m_listEffects.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    }
    if (m_comboProjectile.GetCount() == 0)
        FillProjectileCombo();

    if (m_nCurrentAbility < 0) {
        ClearAbilityFields();
        return;
    }
    UpdateData(false);
    LoadSelectedAbility();
}

void CAbilityView::ClearAbilityFields()
{
    m_nAmmoType = -1;
    m_nProjectile = -1;
    m_nAttackType = -1;
    m_nTarget = -1;
    m_nCharges = 0;
    m_nDamageDiceSides = 0;
    m_nDamageBonus = 0;
    m_nDamageDiceCount = 0;
    m_strQuickIcon.Empty();
    m_nRange = 0;
    m_nSpeed = 0;
    m_nThac0Modifier = 0;
    m_nDamageType = 0;
    m_bForceIdentify = 0;
    m_listEffects.DeleteAllItems();
    UpdateData(false);
}

void CAbilityView::LoadSelectedAbility()
{
    const int r = m_listAbilities.GetNextItem(-1, LVNI_SELECTED);
    if (r < 0)
        return;
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr || r >= doc->GetAbilityCount())
        return;
    m_nCurrentAbility = r;

    const ItemAbility& a = doc->GetAbility(r);
    m_nAttackType = a.attackType.get();
    m_bForceIdentify = a.forceIdentify.get();
    m_strQuickIcon = CString::FromBytes(a.quickIcon.GetText());
    m_nTarget = static_cast<int>(a.target.get()) - 1;
    m_nRange = a.range.get();
    m_nAmmoType = a.ammoType.get();
    m_nSpeed = a.speed.get();
    m_nThac0Modifier = a.thac0Modifier.get();
    m_nDamageDiceSides = a.damageDiceSides.get();
    m_nDamageDiceCount = a.damageDiceCount.get();
    m_nDamageBonus = a.damageBonus.get();
    m_nDamageType = a.damageType.get();
    m_nCharges = a.charges.get();
    m_nProjectile = a.projectileAnimation.get();

    m_listEffects.DeleteAllItems();
    const int effects = doc->GetAbilityEffectCount(r);
    for (int j = 0; j < effects; ++j)
        m_listEffects.InsertItem(j, RowText("Target Effect %d", j));
    m_listEffects.SetColumnWidth(0, LVSCW_AUTOSIZE);

    UpdateData(false);
}

void CAbilityView::OnClickAbilityList(NMHDR*, LRESULT* pResult)
{
    LoadSelectedAbility();
    if (pResult != nullptr)
        *pResult = 0;
}

template <typename Store>
void CAbilityView::StoreAbilityField(Store store)
{
    // Notifications raised before the first exchange attached the controls are not edits.
    if (m_listAbilities.GetSafeHwnd() == nullptr)
        return;
    // A failed read-back leaves the members of the invalid control and those after it as they
    // were; the field is stored from its member all the same.
    UpdateData(true);
    ItemAbility* ability = CurrentAbility();
    if (ability == nullptr)
        return;
    RecordChangeGuard<ItemAbility> guard(GetDocument(), *ability);
    store(*ability);
}

void CAbilityView::OnSelendokAttackType()
{
    StoreAbilityField([this](ItemAbility& a) {
        if (m_nAttackType >= 0)
            a.attackType = static_cast<std::uint8_t>(m_nAttackType);
    });
}

void CAbilityView::OnSelendokTarget()
{
    StoreAbilityField([this](ItemAbility& a) {
        if (m_nTarget >= 0)
            a.target = Low16(m_nTarget + 1);
    });
}

void CAbilityView::OnSelendokAmmoType()
{
    StoreAbilityField([this](ItemAbility& a) {
        if (m_nAmmoType >= 0)
            a.ammoType = Low16(m_nAmmoType);
    });
}

void CAbilityView::OnSelendokProjectile()
{
    StoreAbilityField([this](ItemAbility& a) {
        if (m_nProjectile >= 0)
            a.projectileAnimation = Low16(m_nProjectile);
    });
}

void CAbilityView::OnChangeRange()
{
    StoreAbilityField([this](ItemAbility& a) { a.range = Low16(m_nRange); });
}

void CAbilityView::OnChangeSpeed()
{
    StoreAbilityField([this](ItemAbility& a) { a.speed = Low16(m_nSpeed); });
}

void CAbilityView::OnChangeThac0Modifier()
{
    StoreAbilityField([this](ItemAbility& a) { a.thac0Modifier = Low16(m_nThac0Modifier); });
}

void CAbilityView::OnChangeDamageDiceCount()
{
    StoreAbilityField([this](ItemAbility& a) { a.damageDiceCount = Low16(m_nDamageDiceCount); });
}

void CAbilityView::OnChangeDamageDiceSides()
{
    StoreAbilityField([this](ItemAbility& a) { a.damageDiceSides = Low16(m_nDamageDiceSides); });
}

void CAbilityView::OnChangeDamageBonus()
{
    StoreAbilityField([this](ItemAbility& a) { a.damageBonus = Low16(m_nDamageBonus); });
}

void CAbilityView::OnChangeDamageType()
{
    StoreAbilityField([this](ItemAbility& a) { a.damageType = Low16(m_nDamageType); });
}

void CAbilityView::OnChangeCharges()
{
    StoreAbilityField([this](ItemAbility& a) { a.charges = Low16(m_nCharges); });
}

void CAbilityView::OnChangeQuickIcon()
{
    StoreAbilityField([this](ItemAbility& a) { a.quickIcon.SetText(m_strQuickIcon.GetBytes()); });
}

void CAbilityView::OnForceIdentify()
{
    StoreAbilityField([this](ItemAbility& a) {
        a.forceIdentify = static_cast<std::uint8_t>(m_bForceIdentify == BST_CHECKED ? 1 : 0);
    });
}

void CAbilityView::OnNewAbility()
{
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr)
        return;
    const int n = doc->AddAbility();
    if (n < 0)
        return; // the item cannot hold another ability
    doc->SetModifiedFlag(true);
    m_listAbilities.InsertItem(n, RowText("Item Ability %d", doc->GetAbilityCount() - 1));
    m_listAbilities.SetColumnWidth(0, LVSCW_AUTOSIZE);
    m_listAbilities.SetItemState(n, LVIS_SELECTED, LVIS_SELECTED);
    m_nCurrentAbility = n;
    LoadSelectedAbility();
}

void CAbilityView::OnDeleteAbility()
{
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr || CurrentAbility() == nullptr)
        return;
    doc->DeleteAbility(m_nCurrentAbility);
    doc->SetModifiedFlag(true);
    m_listAbilities.DeleteItem(m_nCurrentAbility);
    if (doc->GetAbilityCount() == 0) {
        m_nCurrentAbility = -1;
        ClearAbilityFields();
        return;
    }
    m_listAbilities.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    m_nCurrentAbility = 0;
    LoadSelectedAbility();
}

int CAbilityView::SelectedEffect() const { return m_listEffects.GetNextItem(-1, LVNI_SELECTED); }

void CAbilityView::OnNewEffect()
{
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr || CurrentAbility() == nullptr)
        return;
    const int j = doc->AddAbilityEffect(m_nCurrentAbility);
    if (j < 0)
        return; // the item cannot hold another effect
    doc->SetModifiedFlag(true);
    m_listEffects.InsertItem(j, RowText("Target Effect %d", j));
    m_listEffects.SetColumnWidth(0, LVSCW_AUTOSIZE);
    m_listEffects.SetItemState(j, LVIS_SELECTED, LVIS_SELECTED);
}

void CAbilityView::OnDeleteEffect()
{
    const int j = SelectedEffect();
    COrvandelDoc* doc = ItemDoc();
    if (j < 0 || doc == nullptr || CurrentAbility() == nullptr ||
        j >= doc->GetAbilityEffectCount(m_nCurrentAbility))
        return;
    doc->DeleteAbilityEffect(m_nCurrentAbility, j);
    doc->SetModifiedFlag(true);
    m_listEffects.DeleteItem(j);
    m_listEffects.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
}

void CAbilityView::OnEffectProperties()
{
    const int j = SelectedEffect();
    COrvandelDoc* doc = ItemDoc();
    if (j < 0 || doc == nullptr || CurrentAbility() == nullptr ||
        j >= doc->GetAbilityEffectCount(m_nCurrentAbility))
        return;
    ItemEffect& effect = doc->GetAbilityEffect(m_nCurrentAbility, j);
    EditEffectInPlace(this, doc, effect);
}

void CAbilityView::OnDblclkEffectList(NMHDR*, LRESULT* pResult)
{
    OnEffectProperties();
    if (pResult != nullptr)
        *pResult = 0;
}

void CAbilityView::OnAbilityUnknowns()
{
    ItemAbility* ability = CurrentAbility();
    if (ability == nullptr)
        return;
    CAbilityUnknownsDlg dlg(this);
    dlg.CopyFrom(*ability);
    RecordChangeGuard<ItemAbility> guard(GetDocument(), *ability, "Ability Unknowns");
    if (dlg.DoModal() == IDOK)
        dlg.CopyTo(*ability);
}
