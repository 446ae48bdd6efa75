// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CListCtrl.h"

#include "framework/core/MemoryHeadroom.h"
#include "framework/widgets/ListViewWidget.h"

// Drives a one-column list widget through row and column calls in which an index is a row's
// present position. No widget pointer is kept: each call casts the window handle afresh through
// list(), and a missing or different widget yields a failure value such as -1, false, 0 or empty
// text. Texts, check marks, selection and focus live in the widget, so what the getters return is
// its current state. Inserting or deleting a row shifts the indexes of those below it.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {
// Yields null both for a null handle and for a window of another class, so one test in the callers
// covers both.
ListViewWidget* list(QWidget* w) { return qobject_cast<ListViewWidget*>(w); }

// What a row costs the view at most, measured generously: its item, text, layout and selection.
constexpr std::size_t kBytesPerRow = 1024;
constexpr std::size_t kRowsPerMemoryCheck = 1024;
} // namespace

// Succeeds only for column 0 while the list has no column yet. A negative width leaves the width
// to the widget.
int CListCtrl::InsertColumn(int nCol, const CString& heading, int, int nWidth)
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr || nCol != 0 || l->columnCount() != 0)
        return -1;
    l->insertColumn(heading.GetQString());
    if (nWidth >= 0)
        l->setColumnWidth(0, nWidth);
    return 0;
}

bool CListCtrl::DeleteColumn(int nCol)
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr || nCol != 0 || l->columnCount() == 0)
        return false;
    l->deleteColumn();
    return true;
}

// The result is never null: without a widget it reports 0 columns. The count is a snapshot taken
// here, so call again after inserting or deleting a column; the header belongs to this object and
// must not be deleted.
CHeaderCtrl* CListCtrl::GetHeaderCtrl()
{
    ListViewWidget* l = list(GetSafeHwnd());
    m_header.emplace(l != nullptr ? l->columnCount() : 0);
    return &*m_header;
}

int CListCtrl::InsertItem(int nItem, const CString& text)
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr || nItem < 0)
        return -1;
    // The view lays out and selects its rows without checking its allocations: a list of many
    // rows is refused, every so many rows, while there is still room to say so.
    const auto rows = static_cast<std::size_t>(l->topLevelItemCount());
    // The check asks for the rows already present plus the next batch: at 0 rows 1024 * 1024 bytes
    // (1 MiB), at 1024 rows 2 MiB. It runs before the insertion, so the list is still unchanged at
    // that point.
    if (rows % kRowsPerMemoryCheck == 0)
        MemoryHeadroom::Require((rows + kRowsPerMemoryCheck) * kBytesPerRow);
    return l->insertRow(nItem, text.GetQString());
}

bool CListCtrl::DeleteItem(int nItem)
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr || nItem < 0 || nItem >= l->topLevelItemCount())
        return false;
    // Taking the item out of the tree passes its ownership to the caller, so it has to be deleted
    // here.
    delete l->takeTopLevelItem(nItem);
    return true;
}

bool CListCtrl::DeleteAllItems()
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr)
        return false;
    l->clear();
    return true;
}

int CListCtrl::GetItemCount() const
{
    ListViewWidget* l = list(GetSafeHwnd());
    return l != nullptr ? l->topLevelItemCount() : 0;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr || nSubItem != 0 || nItem < 0 || nItem >= l->topLevelItemCount())
        return {};
    return CString::FromQString(l->topLevelItem(nItem)->text(0));
}

bool CListCtrl::SetItemSpokenText(int nItem, const CString& text)
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr || nItem < 0 || nItem >= l->topLevelItemCount())
        return false;
    l->topLevelItem(nItem)->setData(0, Qt::AccessibleTextRole, text.GetQString());
    return true;
}

unsigned CListCtrl::GetExtendedStyle() const
{
    ListViewWidget* l = list(GetSafeHwnd());
    return l != nullptr ? l->extendedStyle() : 0;
}

// Replaces the whole style rather than adding bits; to add one, combine it with GetExtendedStyle()
// first.
unsigned CListCtrl::SetExtendedStyle(unsigned style)
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr)
        return 0;
    unsigned old = l->extendedStyle();
    l->setExtendedStyle(style);
    return old;
}

// False can also mean a bad index or a list without check boxes, not just an unchecked row.
bool CListCtrl::GetCheck(int nItem) const
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr || nItem < 0 || nItem >= l->topLevelItemCount() || !l->hasCheckBoxes())
        return false;
    return l->topLevelItem(nItem)->checkState(0) == Qt::Checked;
}

bool CListCtrl::SetCheck(int nItem, bool bCheck)
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr || nItem < 0 || nItem >= l->topLevelItemCount() || !l->hasCheckBoxes())
        return false;
    l->topLevelItem(nItem)->setCheckState(0, bCheck ? Qt::Checked : Qt::Unchecked);
    return true;
}

// nMask names the states to touch and nState their new values: nState 0 with nMask LVIS_SELECTED
// deselects the row and leaves the focus alone.
bool CListCtrl::SetItemState(int nItem, unsigned nState, unsigned nMask)
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr || nItem < 0 || nItem >= l->topLevelItemCount())
        return false;
    QModelIndex index = l->model()->index(nItem, 0);
    if (nMask & LVIS_SELECTED) {
        // The selection model doesn't enforce the view's selection mode, so in a single-selection
        // list the old row must be cleared explicitly.
        bool single = l->selectionMode() == QAbstractItemView::SingleSelection;
        QItemSelectionModel::SelectionFlags flags =
            (nState & LVIS_SELECTED)
                ? (single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select)
                : QItemSelectionModel::Deselect;
        l->selectionModel()->select(index, flags | QItemSelectionModel::Rows);
    }
    // NoUpdate moves the focus without changing the selection. A request to remove the focus has
    // no effect, yet still returns true.
    if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED))
        l->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return true;
}

unsigned CListCtrl::GetItemState(int nItem, unsigned nMask) const
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr || nItem < 0 || nItem >= l->topLevelItemCount())
        return 0;
    QModelIndex index = l->model()->index(nItem, 0);
    unsigned state = 0;
    if (l->selectionModel()->isSelected(index))
        state |= LVIS_SELECTED;
    if (l->selectionModel()->currentIndex() == index)
        state |= LVIS_FOCUSED;
    return state & nMask;
}

// The search starts after nItem, so passing each result back in walks the selection: with rows 1
// and 4 selected, -1 gives 1, 1 gives 4, and 4 gives -1.
int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr)
        return -1;
    for (int i = nItem + 1; i < l->topLevelItemCount(); ++i)
        if (!(nFlags & LVNI_SELECTED) || l->topLevelItem(i)->isSelected())
            return i;
    return -1;
}

bool CListCtrl::EnsureVisible(int nItem, bool)
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr || nItem < 0 || nItem >= l->topLevelItemCount())
        return false;
    l->scrollToItem(l->topLevelItem(nItem), QAbstractItemView::EnsureVisible);
    return true;
}

bool CListCtrl::SetColumnWidth(int nCol, int cx)
{
    ListViewWidget* l = list(GetSafeHwnd());
    if (l == nullptr || nCol != 0)
        return false;
    // LVSCW_AUTOSIZE is a marker rather than a width, so it must be caught before cx reaches
    // setColumnWidth.
    if (cx == LVSCW_AUTOSIZE)
        l->fitColumnToTexts();
    else
        l->setColumnWidth(0, cx);
    return true;
}
