// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/CEffectPropertiesDlg.h"
#include "framework/CView.h"
#include "item/COrvandelDoc.h"
#include "views/RecordChangeGuard.h"

// The view's document when it is the item document, else nullptr: the test every page handler
// makes before it touches the item.
inline COrvandelDoc* ItemDocumentOf(const CView* view)
{
    CDocument* doc = view->GetDocument();
    if (doc == nullptr || !doc->IsKindOf(RUNTIME_CLASS(COrvandelDoc)))
        return nullptr;
    return static_cast<COrvandelDoc*>(doc);
}

// The last step of every edit handler of the header pages: when the page's document is the
// item document, the write changes the header in place, and the document is marked modified when
// the header's bytes changed. The handler has moved its controls into its members before.
template <typename Write>
void StoreIntoHeader(COrvandelDoc* doc, Write write)
{
    if (doc == nullptr)
        return;
    ItemHeader& header = doc->GetHeader();
    RecordChangeGuard<ItemHeader> guard(doc, header);
    write(header);
}

// Runs the effect properties dialog on an effect inside the document. The dialog writes the
// record itself (its "Unknown..." even when it is then cancelled), so whatever the two dialogs
// changed is one undo step.
inline void EditEffectInPlace(CWnd* parent, CDocument* doc, ItemEffect& effect)
{
    RecordChangeGuard<ItemEffect> guard(doc, effect, "Effect Properties");
    CEffectPropertiesDlg dlg(parent);
    dlg.m_pEffect = &effect;
    dlg.DoModal();
}
