// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CStatsView.h"

#include "dialogs/CEffectPropertiesDlg.h"
#include "dialogs/CHeaderUnknownsDlg.h"
#include "framework/CDataExchange.h"
#include "item/COrvandelDoc.h"
#include "views/PageSupport.h"
#include "views/RecordChangeGuard.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

IMPLEMENT_DYNCREATE(CStatsView, CFormView)

BEGIN_MESSAGE_MAP(CStatsView, CFormView)
    ON_BN_CLICKED(1017, OnNewEffect)
    ON_BN_CLICKED(1019, OnEffectProperties)
    ON_BN_CLICKED(1018, OnDeleteEffect)
    ON_NOTIFY(NM_DBLCLK, 1028, OnDblclkEffectList)
    ON_EN_CHANGE(1013, OnChangeLoreToIdentify)
    ON_EN_CHANGE(1039, OnChangeMaxQuantity)
    ON_EN_CHANGE(1038, OnChangePrice)
    ON_EN_CHANGE(1041, OnChangeReplacementItem)
    ON_EN_CHANGE(1040, OnChangeWeight)
    ON_BN_CLICKED(1011, OnHeaderUnknowns)
END_MESSAGE_MAP()

namespace {
constexpr int kSpinButtons[] = {1009, 1012, 1014, 1016};
constexpr int kSpinUpper = 32676;

CString EffectRowText(int index)
{
    CString text;
    text.Format("Effect %d", index);
    return text;
}
} // namespace

CStatsView::CStatsView() : CFormView(IDD) {}

CStatsView::~CStatsView() = default;

COrvandelDoc* CStatsView::ItemDoc() const { return ItemDocumentOf(this); }

void CStatsView::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, 1028, m_listEffects);
    DDX_Text(pDX, 1013, m_nLoreToIdentify);
    DDX_Text(pDX, 1039, m_nMaxQuantity);
    DDX_Text(pDX, 1038, m_nPrice);
    DDX_Text(pDX, 1041, m_strReplacementItem);
    DDV_MaxChars(pDX, m_strReplacementItem, 8);
    DDX_Text(pDX, 1040, m_nWeight);
}

void CStatsView::OnUpdate(CView*, LPARAM, CObject*)
{
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr)
        return;
    SetUpDownRanges(kSpinButtons, 0, kSpinUpper);

    ItemHeader& header = doc->GetHeader();
    m_nLoreToIdentify = header.loreToIdentify.get();
    m_nMaxQuantity = header.maxQuantity.get();
    m_nPrice = header.price.get();
    m_strReplacementItem = CString::FromBytes(header.replacementItem.GetText());
    m_nWeight = header.weight.get();

    if (m_listEffects.GetHeaderCtrl()->GetItemCount() == 0)
        m_listEffects.InsertColumn(0, CString("Effects"), LVCFMT_LEFT);
    m_listEffects.DeleteAllItems();
    const int count = doc->GetEquippedEffectCount();
    for (int i = 0; i < count; ++i)
        m_listEffects.InsertItem(i, EffectRowText(i));
    m_listEffects.SetColumnWidth(0, LVSCW_AUTOSIZE);

    UpdateData(false);
}

template <typename Store>
void CStatsView::StoreHeaderField(Store store)
{
    // Notifications raised before the first exchange attached the controls are not edits.
    if (m_listEffects.GetSafeHwnd() == nullptr)
        return;
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr)
        return;
    // A failed read-back leaves the members of the invalid control and those after it as they
    // were; the field is stored from its member all the same, as the page always did.
    UpdateData(true);
    StoreIntoHeader(doc, store);
}

void CStatsView::OnChangeLoreToIdentify()
{
    StoreHeaderField([this](ItemHeader& h) {
        h.loreToIdentify = static_cast<std::uint16_t>(m_nLoreToIdentify);
    });
}

void CStatsView::OnChangeMaxQuantity()
{
    StoreHeaderField(
        [this](ItemHeader& h) { h.maxQuantity = static_cast<std::uint16_t>(m_nMaxQuantity); });
}

void CStatsView::OnChangePrice()
{
    StoreHeaderField([this](ItemHeader& h) { h.price = static_cast<std::int32_t>(m_nPrice); });
}

void CStatsView::OnChangeReplacementItem()
{
    StoreHeaderField(
        [this](ItemHeader& h) { h.replacementItem.SetText(m_strReplacementItem.GetBytes()); });
}

void CStatsView::OnChangeWeight()
{
    StoreHeaderField([this](ItemHeader& h) { h.weight = static_cast<std::int32_t>(m_nWeight); });
}

int CStatsView::SelectedEffect() const { return m_listEffects.GetNextItem(-1, LVNI_SELECTED); }

void CStatsView::OnNewEffect()
{
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr)
        return;
    const int n = doc->AddEquippedEffect();
    if (n < 0)
        return; // the item cannot hold another effect
    doc->SetModifiedFlag(true);
    m_listEffects.InsertItem(n, EffectRowText(n));
    m_listEffects.SetColumnWidth(0, LVSCW_AUTOSIZE);
    m_listEffects.SetItemState(n, LVIS_SELECTED, LVIS_SELECTED);
}

void CStatsView::OnEffectProperties()
{
    const int i = SelectedEffect();
    if (i < 0)
        return;
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr || i >= doc->GetEquippedEffectCount())
        return;
    ItemEffect& effect = doc->GetEquippedEffect(i);
    EditEffectInPlace(this, doc, effect);
}

void CStatsView::OnDblclkEffectList(NMHDR*, LRESULT* pResult)
{
    OnEffectProperties();
    if (pResult != nullptr)
        *pResult = 0;
}

void CStatsView::OnDeleteEffect()
{
    const int i = SelectedEffect();
    if (i < 0)
        return;
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr || i >= doc->GetEquippedEffectCount())
        return;
    doc->DeleteEquippedEffect(i);
    doc->SetModifiedFlag(true);
    m_listEffects.DeleteItem(i);
    m_listEffects.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
}

void CStatsView::OnHeaderUnknowns()
{
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr)
        return;
    ItemHeader& header = doc->GetHeader();
    CHeaderUnknownsDlg dlg(this);
    dlg.CopyFrom(header);
    RecordChangeGuard<ItemHeader> guard(doc, header, "Header Unknowns");
    if (dlg.DoModal() == IDOK)
        dlg.CopyTo(header);
}
