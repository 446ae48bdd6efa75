// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CFormView.h"
#include "framework/CListCtrl.h"
#include "item/ItemRecords.h"

class COrvandelDoc;

// The "Restrictions" page of the item view: who may use the item (by class, alignment half and
// race, shown as "usable by" and stored inverted) and the seven minimum ability scores.
class CRestrictionsView : public CFormView {
    DECLARE_DYNCREATE(CRestrictionsView)
public:
    enum { IDD = 132 };
    CRestrictionsView();
    ~CRestrictionsView() override;

    DECLARE_MESSAGE_MAP()
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    void OnChangeMinCharisma();
    void OnChangeMinConstitution();
    void OnChangeMinDexterity();
    void OnChangeMinStrengthBonus();
    void OnChangeMinIntelligence();
    void OnChangeMinStrength();
    void OnChangeMinWisdom();
    void OnItemChangedUsableBy(NMHDR* pNMHDR, LRESULT* pResult);

private:
    // The view's document when it is an item document, else nullptr.
    COrvandelDoc* GetItemDocument() const;
    // Runs one exchange from the controls, then stores the member of the changed box.
    void StoreScore(s16 ItemHeader::*field, const short& member);

    CListCtrl m_listAlignmentSuffix;
    CListCtrl m_listAlignmentPrefix;
    CListCtrl m_listRace;
    CListCtrl m_listClass;
    short m_nMinCharisma = 0;
    short m_nMinConstitution = 0;
    short m_nMinDexterity = 0;
    short m_nMinStrengthBonus = 0;
    short m_nMinIntelligence = 0;
    short m_nMinStrength = 0;
    short m_nMinWisdom = 0;
    bool m_bRefreshing = false;
};
