// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CFormView.h"
#include "framework/CListCtrl.h"
#include "framework/CString.h"
#include "item/ItemRecords.h"

class COrvandelDoc;

// The "General" page of the item view: the four string references of the item's names and
// descriptions, its attribute bits and its item type, written into the header as they change.
class CGeneralView : public CFormView {
    DECLARE_DYNCREATE(CGeneralView)
public:
    enum { IDD = 130 };
    CGeneralView();
    ~CGeneralView() override;

    DECLARE_MESSAGE_MAP()
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    void OnChangeIdentifiedDescription();
    void OnChangeIdentifiedName();
    void OnChangeUnidentifiedDescription();
    void OnChangeUnidentifiedName();
    void OnClickTypeList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChangedAttributeList(NMHDR* pNMHDR, LRESULT* pResult);

private:
    // The view's document when it is an item document, else nullptr.
    COrvandelDoc* GetItemDocument() const;
    // Runs one exchange from the controls, then stores the member of the changed box.
    void StoreStringRef(StringRef ItemHeader::*field, const int& member);

    CListCtrl m_listType;
    CListCtrl m_listAttributes;
    CString m_strIdentifiedDescription;
    int m_nIdentifiedDescription = 0;
    CString m_strIdentifiedName;
    int m_nIdentifiedName = 0;
    CString m_strUnidentifiedDescription;
    int m_nUnidentifiedDescription = 0;
    CString m_strUnidentifiedName;
    int m_nUnidentifiedName = 0;
    bool m_bRefreshing = false;
};
