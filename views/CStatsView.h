// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CFormView.h"
#include "framework/CListCtrl.h"
#include "framework/CString.h"

class COrvandelDoc;

// The "Statistics/Effects" page: price, stack size, lore, weight and replacement item of the
// header, the list of effects applied while the item is equipped, and the header's
// uninterpreted bytes.
class CStatsView : public CFormView {
    DECLARE_DYNCREATE(CStatsView)
public:
    enum { IDD = 133 };
    CStatsView();
    ~CStatsView() override;

    CListCtrl m_listEffects;
    int m_nLoreToIdentify = 0;
    int m_nMaxQuantity = 0;
    int m_nPrice = 0;
    CString m_strReplacementItem;
    int m_nWeight = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    void OnNewEffect();
    void OnEffectProperties();
    void OnDeleteEffect();
    void OnDblclkEffectList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnChangeLoreToIdentify();
    void OnChangeMaxQuantity();
    void OnChangePrice();
    void OnChangeReplacementItem();
    void OnChangeWeight();
    void OnHeaderUnknowns();

    DECLARE_MESSAGE_MAP()

private:
    // The document when it is the item document, else nullptr.
    COrvandelDoc* ItemDoc() const;
    // The common steps of the five edit handlers: read the page back, then store one field.
    template <typename Store>
    void StoreHeaderField(Store store);
    int SelectedEffect() const;
};
