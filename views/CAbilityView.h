// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CComboBox.h"
#include "framework/CFormView.h"
#include "framework/CListCtrl.h"
#include "framework/CString.h"

class COrvandelDoc;
struct ItemAbility;

// The "Abilities" page: the item's abilities, the fields and effects of the current one, and
// the dialogs for its effects and uninterpreted bytes.
class CAbilityView : public CFormView {
    DECLARE_DYNCREATE(CAbilityView)
public:
    enum { IDD = 134 };
    CAbilityView();
    ~CAbilityView() override;

    CListCtrl m_listEffects;
    CListCtrl m_listAbilities;
    CComboBox m_comboProjectile;
    int m_nAmmoType = -1;
    int m_nProjectile = -1;
    int m_nAttackType = -1;
    int m_nTarget = -1;
    int m_nCharges = 0;
    int m_nDamageDiceSides = 0;
    int m_nDamageBonus = 0;
    int m_nDamageDiceCount = 0;
    CString m_strQuickIcon;
    int m_nRange = 0;
    int m_nSpeed = 0;
    int m_nThac0Modifier = 0;
    int m_nDamageType = 0;
    int m_bForceIdentify = 0;
    // The ability that every field, effect operation and "Unknown..." acts on; -1 for none.
    int m_nCurrentAbility = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    void OnClickAbilityList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnNewAbility();
    void OnDeleteAbility();
    void OnAbilityUnknowns();
    void OnNewEffect();
    void OnDeleteEffect();
    void OnEffectProperties();
    void OnDblclkEffectList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelendokAttackType();
    void OnSelendokTarget();
    void OnSelendokAmmoType();
    void OnSelendokProjectile();
    void OnChangeRange();
    void OnChangeSpeed();
    void OnChangeThac0Modifier();
    void OnChangeDamageDiceCount();
    void OnChangeDamageDiceSides();
    void OnChangeDamageBonus();
    void OnChangeDamageType();
    void OnChangeCharges();
    void OnChangeQuickIcon();
    void OnForceIdentify();

    DECLARE_MESSAGE_MAP()

private:
    // The document when it is the item document, else nullptr.
    COrvandelDoc* ItemDoc() const;
    // The current ability's record, or nullptr when there is none.
    ItemAbility* CurrentAbility() const;
    // Makes the selected row of the ability list current and shows it; nothing when no row is
    // selected.
    void LoadSelectedAbility();
    // Shows that no ability is current: construction values and an empty effect list.
    void ClearAbilityFields();
    void FillProjectileCombo();
    // The common steps of the fourteen field handlers: read the page back, then store one field.
    template <typename Store>
    void StoreAbilityField(Store store);
    int SelectedEffect() const;
};
