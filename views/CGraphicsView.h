// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CFormView.h"
#include "framework/CListCtrl.h"
#include "framework/CString.h"
#include "item/ItemRecords.h"

class COrvandelDoc;

// The "Graphics" page of the item view: the three icon names and the animation code of the
// item, written into the header as they change.
class CGraphicsView : public CFormView {
    DECLARE_DYNCREATE(CGraphicsView)
public:
    enum { IDD = 131 };
    CGraphicsView();
    ~CGraphicsView() override;

    DECLARE_MESSAGE_MAP()
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    void OnChangeDescriptionIcon();
    void OnChangeGroundIcon();
    void OnChangeInventoryIcon();
    void OnClickAnimationList(NMHDR* pNMHDR, LRESULT* pResult);

private:
    // The view's document when it is an item document, else nullptr.
    COrvandelDoc* GetItemDocument() const;
    // Runs one exchange from the controls, then rewrites the whole 8-byte field of the box.
    void StoreIcon(ResourceName ItemHeader::*field, const CString& member);

    CListCtrl m_listAnimation;
    CString m_strDescriptionIcon;
    CString m_strGroundIcon;
    CString m_strInventoryIcon;
};
