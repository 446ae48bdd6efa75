// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CGraphicsView.h"

#include "framework/CDataExchange.h"
#include "item/COrvandelDoc.h"
#include "names/GraphicsTables.h"
#include "views/PageSupport.h"

IMPLEMENT_DYNCREATE(CGraphicsView, CFormView)

BEGIN_MESSAGE_MAP(CGraphicsView, CFormView)
    ON_EN_CHANGE(1029, OnChangeDescriptionIcon)
    ON_EN_CHANGE(1025, OnChangeGroundIcon)
    ON_EN_CHANGE(1027, OnChangeInventoryIcon)
    ON_NOTIFY(NM_CLICK, 1030, OnClickAnimationList)
END_MESSAGE_MAP()

namespace {
// A resource name holds at most this many characters.
constexpr int kResourceNameLength = 8;
} // namespace

CGraphicsView::CGraphicsView() : CFormView(IDD) {}

CGraphicsView::~CGraphicsView() = default;

COrvandelDoc* CGraphicsView::GetItemDocument() const { return ItemDocumentOf(this); }

void CGraphicsView::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, 1030, m_listAnimation);
    DDX_Text(pDX, 1029, m_strDescriptionIcon);
    DDV_MaxChars(pDX, m_strDescriptionIcon, kResourceNameLength);
    DDX_Text(pDX, 1025, m_strGroundIcon);
    DDV_MaxChars(pDX, m_strGroundIcon, kResourceNameLength);
    DDX_Text(pDX, 1027, m_strInventoryIcon);
    DDV_MaxChars(pDX, m_strInventoryIcon, kResourceNameLength);
}

void CGraphicsView::OnUpdate(CView*, LPARAM, CObject*)
{
    COrvandelDoc* doc = GetItemDocument();
    if (doc == nullptr)
        return;
    const ItemHeader& hdr = doc->GetHeader();

    m_listAnimation.DeleteColumn(0);
    m_listAnimation.DeleteAllItems();
    m_listAnimation.SetExtendedStyle(m_listAnimation.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_listAnimation.InsertColumn(0, CString("Animation Type"), LVCFMT_LEFT);
    for (std::size_t i = 0; i < kAnimationRows.size(); ++i)
        m_listAnimation.InsertItem(static_cast<int>(i), CString(kAnimationRows[i].text));
    m_listAnimation.SetColumnWidth(0, LVSCW_AUTOSIZE);

    // An unknown code shows "None" without being changed: only a click stores a code.
    int row = FindAnimationRow(hdr.animationType[0], hdr.animationType[1]);
    if (row < 0)
        row = 0;
    m_listAnimation.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_listAnimation.EnsureVisible(row, false);

    m_strDescriptionIcon = CString::FromBytes(hdr.descriptionIcon.GetText());
    m_strGroundIcon = CString::FromBytes(hdr.groundIcon.GetText());
    m_strInventoryIcon = CString::FromBytes(hdr.inventoryIcon.GetText());

    UpdateData(false);
}

void CGraphicsView::StoreIcon(ResourceName ItemHeader::*field, const CString& member)
{
    // On a failed exchange the member keeps its value, and so does the field.
    UpdateData(true);
    StoreIntoHeader(GetItemDocument(),
                    [&](ItemHeader& hdr) { (hdr.*field).SetText(member.GetBytes()); });
}

void CGraphicsView::OnChangeDescriptionIcon()
{
    StoreIcon(&ItemHeader::descriptionIcon, m_strDescriptionIcon);
}

void CGraphicsView::OnChangeGroundIcon() { StoreIcon(&ItemHeader::groundIcon, m_strGroundIcon); }

void CGraphicsView::OnChangeInventoryIcon()
{
    StoreIcon(&ItemHeader::inventoryIcon, m_strInventoryIcon);
}

void CGraphicsView::OnClickAnimationList(NMHDR*, LRESULT* pResult)
{
    // The selection the click left; a click on empty space leaves none and stores nothing.
    const int row = m_listAnimation.GetNextItem(-1, LVNI_SELECTED);
    COrvandelDoc* doc = GetItemDocument();
    if (row >= 0 && row < static_cast<int>(kAnimationRows.size()))
        StoreIntoHeader(doc, [row](ItemHeader& hdr) {
            const char* code = kAnimationRows[static_cast<std::size_t>(row)].code;
            hdr.animationType[0] = static_cast<std::uint8_t>(code[0]);
            hdr.animationType[1] = static_cast<std::uint8_t>(code[1]);
        });
    if (pResult != nullptr)
        *pResult = 0;
}
