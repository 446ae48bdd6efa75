// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CRestrictionsView.h"

#include "framework/CDataExchange.h"
#include "item/COrvandelDoc.h"
#include "views/PageSupport.h"
#include "names/RestrictionsTables.h"

#include <algorithm>
#include <span>

IMPLEMENT_DYNCREATE(CRestrictionsView, CFormView)

BEGIN_MESSAGE_MAP(CRestrictionsView, CFormView)
    ON_EN_CHANGE(1037, OnChangeMinCharisma)
    ON_EN_CHANGE(1019, OnChangeMinConstitution)
    ON_EN_CHANGE(1017, OnChangeMinDexterity)
    ON_EN_CHANGE(1036, OnChangeMinStrengthBonus)
    ON_EN_CHANGE(1034, OnChangeMinIntelligence)
    ON_EN_CHANGE(1033, OnChangeMinStrength)
    ON_EN_CHANGE(1035, OnChangeMinWisdom)
    ON_NOTIFY(LVN_ITEMCHANGED, 1032, OnItemChangedUsableBy)
    ON_NOTIFY(LVN_ITEMCHANGED, 1038, OnItemChangedUsableBy)
    ON_NOTIFY(LVN_ITEMCHANGED, 1031, OnItemChangedUsableBy)
    ON_NOTIFY(LVN_ITEMCHANGED, 1030, OnItemChangedUsableBy)
END_MESSAGE_MAP()

namespace {
constexpr int kSpinIds[] = {1009, 1012, 1014, 1016, 1018, 1020, 1022};
constexpr int kSpinUpper = 32676;

// One usability list with its table and the name of its (never shown) column.
struct UsabilityList {
    CListCtrl& list;
    std::span<const UsabilityRow> rows;
    const char* column;
};
} // namespace

CRestrictionsView::CRestrictionsView() : CFormView(IDD) {}

CRestrictionsView::~CRestrictionsView() = default;

COrvandelDoc* CRestrictionsView::GetItemDocument() const { return ItemDocumentOf(this); }

void CRestrictionsView::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, 1038, m_listAlignmentSuffix);
    DDX_Control(pDX, 1032, m_listAlignmentPrefix);
    DDX_Control(pDX, 1030, m_listRace);
    DDX_Control(pDX, 1031, m_listClass);
    DDX_Text(pDX, 1037, m_nMinCharisma);
    DDX_Text(pDX, 1019, m_nMinConstitution);
    DDX_Text(pDX, 1017, m_nMinDexterity);
    DDX_Text(pDX, 1036, m_nMinStrengthBonus);
    DDX_Text(pDX, 1034, m_nMinIntelligence);
    DDX_Text(pDX, 1033, m_nMinStrength);
    DDX_Text(pDX, 1035, m_nMinWisdom);
}

void CRestrictionsView::OnUpdate(CView*, LPARAM, CObject*)
{
    COrvandelDoc* doc = GetItemDocument();
    if (doc == nullptr)
        return;
    m_bRefreshing = true;
    const ItemHeader& hdr = doc->GetHeader();

    SetUpDownRanges(kSpinIds, 0, kSpinUpper);

    m_nMinCharisma = hdr.minCharisma;
    m_nMinConstitution = hdr.minConstitution;
    m_nMinDexterity = hdr.minDexterity;
    m_nMinStrengthBonus = hdr.minStrengthBonus;
    m_nMinIntelligence = hdr.minIntelligence;
    m_nMinStrength = hdr.minStrength;
    m_nMinWisdom = hdr.minWisdom;

    // All four lists are rebuilt every time, in the order class, race, prefix, suffix; their
    // item-changed notifications are ignored meanwhile (m_bRefreshing).
    const UsabilityList lists[] = {
        {m_listClass, kClassRows, "Class"},
        {m_listRace, kRaceRows, "Race"},
        {m_listAlignmentPrefix, kAlignmentPrefixRows, "Prefix"},
        {m_listAlignmentSuffix, kAlignmentSuffixRows, "Suffix"},
    };
    for (const UsabilityList& l : lists) {
        l.list.DeleteColumn(0);
        l.list.DeleteAllItems();
    }
    for (const UsabilityList& l : lists) {
        l.list.SetExtendedStyle(l.list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
        l.list.InsertColumn(0, CString(l.column), LVCFMT_LEFT);
        for (std::size_t i = 0; i < l.rows.size(); ++i)
            l.list.InsertItem(static_cast<int>(i), CString(l.rows[i].text));
        l.list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    }
    // A checked row means usable: its bit is clear.
    const std::uint32_t unusable = hdr.unusableBy;
    for (const UsabilityList& l : lists)
        for (std::size_t i = 0; i < l.rows.size(); ++i)
            l.list.SetCheck(static_cast<int>(i), (unusable & l.rows[i].mask) == 0);

    UpdateData(false);
    m_bRefreshing = false;
}

void CRestrictionsView::StoreScore(s16 ItemHeader::*field, const short& member)
{
    // Notifications while the form is still being built come before the lists are attached.
    if (m_listAlignmentSuffix.GetSafeHwnd() == nullptr)
        return;
    // On a failed exchange the member keeps its value, and so does the field.
    UpdateData(true);
    StoreIntoHeader(GetItemDocument(), [&](ItemHeader& hdr) { (hdr.*field).set(member); });
}

void CRestrictionsView::OnChangeMinCharisma()
{
    StoreScore(&ItemHeader::minCharisma, m_nMinCharisma);
}

void CRestrictionsView::OnChangeMinConstitution()
{
    StoreScore(&ItemHeader::minConstitution, m_nMinConstitution);
}

void CRestrictionsView::OnChangeMinDexterity()
{
    StoreScore(&ItemHeader::minDexterity, m_nMinDexterity);
}

void CRestrictionsView::OnChangeMinStrengthBonus()
{
    StoreScore(&ItemHeader::minStrengthBonus, m_nMinStrengthBonus);
}

void CRestrictionsView::OnChangeMinIntelligence()
{
    StoreScore(&ItemHeader::minIntelligence, m_nMinIntelligence);
}

void CRestrictionsView::OnChangeMinStrength()
{
    StoreScore(&ItemHeader::minStrength, m_nMinStrength);
}

void CRestrictionsView::OnChangeMinWisdom() { StoreScore(&ItemHeader::minWisdom, m_nMinWisdom); }

void CRestrictionsView::OnItemChangedUsableBy(NMHDR*, LRESULT* pResult)
{
    if (m_bRefreshing) {
        if (pResult != nullptr)
            *pResult = 0;
        return;
    }
    COrvandelDoc* doc = GetItemDocument();
    if (doc == nullptr)
        return;
    ItemHeader& hdr = doc->GetHeader();
    // Bits that no row shows (29 and 31) are kept; every unchecked row sets its bit.
    std::uint32_t unusable = hdr.unusableBy & kUsabilityUncoveredBits;
    const UsabilityList lists[] = {
        {m_listClass, kClassRows, "Class"},
        {m_listRace, kRaceRows, "Race"},
        {m_listAlignmentPrefix, kAlignmentPrefixRows, "Prefix"},
        {m_listAlignmentSuffix, kAlignmentSuffixRows, "Suffix"},
    };
    for (const UsabilityList& l : lists) {
        const int rows = std::min(l.list.GetItemCount(), static_cast<int>(l.rows.size()));
        for (int i = 0; i < rows; ++i)
            if (!l.list.GetCheck(i))
                unusable |= l.rows[static_cast<std::size_t>(i)].mask;
    }
    StoreIntoHeader(doc, [unusable](ItemHeader& h) { h.unusableBy = unusable; });
    if (pResult != nullptr)
        *pResult = 0;
}
