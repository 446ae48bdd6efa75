// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CGeneralView.h"

#include "framework/CDataExchange.h"
#include "item/COrvandelDoc.h"
#include "names/GeneralTables.h"
#include "views/PageSupport.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGeneralView, CFormView)

BEGIN_MESSAGE_MAP(CGeneralView, CFormView)
    ON_EN_CHANGE(1006, OnChangeIdentifiedDescription)
    ON_EN_CHANGE(1010, OnChangeIdentifiedName)
    ON_EN_CHANGE(1020, OnChangeUnidentifiedDescription)
    ON_EN_CHANGE(1024, OnChangeUnidentifiedName)
    ON_NOTIFY(NM_CLICK, 1026, OnClickTypeList)
    ON_NOTIFY(LVN_ITEMCHANGED, 1005, OnItemChangedAttributeList)
END_MESSAGE_MAP()

namespace {
constexpr int kSpinIds[] = {1009, 1011, 1021, 1023};
constexpr int kSpinUpper = 32676;
} // namespace

CGeneralView::CGeneralView() : CFormView(IDD) {}

CGeneralView::~CGeneralView() = default;

COrvandelDoc* CGeneralView::GetItemDocument() const { return ItemDocumentOf(this); }

void CGeneralView::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, 1026, m_listType);
    DDX_Control(pDX, 1005, m_listAttributes);
    DDX_Text(pDX, 1008, m_strIdentifiedDescription);
    DDX_Text(pDX, 1006, m_nIdentifiedDescription);
    DDX_Text(pDX, 1007, m_strIdentifiedName);
    DDX_Text(pDX, 1010, m_nIdentifiedName);
    DDX_Text(pDX, 1019, m_strUnidentifiedDescription);
    DDX_Text(pDX, 1020, m_nUnidentifiedDescription);
    DDX_Text(pDX, 1025, m_strUnidentifiedName);
    DDX_Text(pDX, 1024, m_nUnidentifiedName);
}

void CGeneralView::OnUpdate(CView*, LPARAM, CObject*)
{
    COrvandelDoc* doc = GetItemDocument();
    if (doc == nullptr)
        return;
    m_bRefreshing = true;
    const ItemHeader& hdr = doc->GetHeader();

    SetUpDownRanges(kSpinIds, 0, kSpinUpper);

    m_nIdentifiedDescription = hdr.identifiedDescription;
    m_nIdentifiedName = hdr.identifiedName;
    m_nUnidentifiedDescription = hdr.unidentifiedDescription;
    m_nUnidentifiedName = hdr.unidentifiedName;

    // The attribute list is rebuilt every time; its item-changed notifications are ignored
    // meanwhile (m_bRefreshing), as the rows are checked one at a time.
    m_listAttributes.DeleteColumn(0);
    m_listAttributes.DeleteAllItems();
    m_listAttributes.SetExtendedStyle(m_listAttributes.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    m_listAttributes.InsertColumn(0, CString("Attribute Bit"), LVCFMT_LEFT);
    for (std::size_t i = 0; i < kAttributeRows.size(); ++i) {
        m_listAttributes.InsertItem(static_cast<int>(i), CString(kAttributeRows[i].text));
        if (kAttributeRows[i].spoken != nullptr)
            m_listAttributes.SetItemSpokenText(static_cast<int>(i),
                                               CString(kAttributeRows[i].spoken));
    }
    m_listAttributes.SetColumnWidth(0, LVSCW_AUTOSIZE);
    const unsigned attributes = hdr.attributes;
    for (std::size_t i = 0; i < kAttributeRows.size(); ++i)
        m_listAttributes.SetCheck(static_cast<int>(i), (attributes & kAttributeRows[i].mask) != 0);

    // The type list is filled once per page; later refreshes only move its selection.
    if (m_listType.GetHeaderCtrl()->GetItemCount() == 0) {
        m_listType.SetExtendedStyle(m_listType.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        m_listType.InsertColumn(0, CString("Type"), LVCFMT_LEFT);
        for (std::size_t i = 0; i < kItemTypeRows.size(); ++i)
            m_listType.InsertItem(static_cast<int>(i), CString(kItemTypeRows[i].text));
        m_listType.SetColumnWidth(0, LVSCW_AUTOSIZE);
    }
    // A type without a row leaves the list as it is.
    const int type = hdr.itemType;
    if (type < m_listType.GetItemCount()) {
        m_listType.SetItemState(type, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_listType.EnsureVisible(type, false);
    }

    UpdateData(false);
    m_bRefreshing = false;
}

void CGeneralView::StoreStringRef(StringRef ItemHeader::*field, const int& member)
{
    // Notifications while the form is still being built come before the lists are attached.
    if (m_listType.GetSafeHwnd() == nullptr)
        return;
    // On a failed exchange the member keeps its value, and so does the field.
    UpdateData(true);
    StoreIntoHeader(GetItemDocument(), [&](ItemHeader& hdr) { (hdr.*field).set(member); });
}

void CGeneralView::OnChangeIdentifiedDescription()
{
    StoreStringRef(&ItemHeader::identifiedDescription, m_nIdentifiedDescription);
}

void CGeneralView::OnChangeIdentifiedName()
{
    StoreStringRef(&ItemHeader::identifiedName, m_nIdentifiedName);
}

void CGeneralView::OnChangeUnidentifiedDescription()
{
    StoreStringRef(&ItemHeader::unidentifiedDescription, m_nUnidentifiedDescription);
}

void CGeneralView::OnChangeUnidentifiedName()
{
    StoreStringRef(&ItemHeader::unidentifiedName, m_nUnidentifiedName);
}

void CGeneralView::OnClickTypeList(NMHDR*, LRESULT* pResult)
{
    COrvandelDoc* doc = GetItemDocument();
    if (doc == nullptr)
        return;
    // The selection the click left; a click on empty space leaves none and stores nothing.
    const int row = m_listType.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0 && row < static_cast<int>(kItemTypeRows.size()))
        StoreIntoHeader(doc, [row](ItemHeader& hdr) {
            hdr.itemType = kItemTypeRows[static_cast<std::size_t>(row)].value;
        });
    if (pResult != nullptr)
        *pResult = 0;
}

void CGeneralView::OnItemChangedAttributeList(NMHDR*, LRESULT* pResult)
{
    if (m_bRefreshing) {
        if (pResult != nullptr)
            *pResult = 0;
        return;
    }
    COrvandelDoc* doc = GetItemDocument();
    if (doc == nullptr)
        return;
    // Selection and focus changes arrive here too; they rebuild the same value.
    unsigned attributes = 0;
    const int rows =
        std::min(m_listAttributes.GetItemCount(), static_cast<int>(kAttributeRows.size()));
    for (int i = 0; i < rows; ++i)
        if (m_listAttributes.GetCheck(i))
            attributes |= kAttributeRows[static_cast<std::size_t>(i)].mask;
    StoreIntoHeader(doc, [attributes](ItemHeader& hdr) {
        hdr.attributes = static_cast<std::uint8_t>(attributes);
    });
    if (pResult != nullptr)
        *pResult = 0;
}
