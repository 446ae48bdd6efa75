// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/game/PageExtras.h"

#include "framework/CFormView.h"
#include "views/CAbilityView.h"
#include "views/CGeneralView.h"
#include "views/CGraphicsView.h"
#include "views/game/AbilityPageQuickIcon.h"
#include "views/game/EffectListTooltips.h"
#include "views/game/GameSession.h"
#include "views/game/GeneralPageTexts.h"
#include "views/game/GraphicsPagePictures.h"

void PageExtras::AttachTo(CView* page)
{
    auto* form = dynamic_cast<CFormView*>(page);
    if (form == nullptr || form->GetFormWidget() == nullptr)
        return;
    // Effect lists read their rows' effects whether or not there is a game.
    EffectListTooltips::AttachTo(form);
    PageExtras* extras = nullptr;
    if (page->IsKindOf(RUNTIME_CLASS(CGeneralView)))
        extras = new GeneralPageTexts(form);
    else if (page->IsKindOf(RUNTIME_CLASS(CGraphicsView)))
        extras = new GraphicsPagePictures(form);
    else if (page->IsKindOf(RUNTIME_CLASS(CAbilityView)))
        extras = new AbilityPageQuickIcon(form);
    if (extras != nullptr)
        extras->Refresh();
}

PageExtras::PageExtras(CFormView* page) : QObject(page->GetFormWidget()), m_page(page)
{
    connect(&GameSession::Instance(), &GameSession::SourcesChanged, this, &PageExtras::Refresh);
}

void PageExtras::Refresh()
{
    m_bShown = GameSession::Instance().HasSources();
    Show(m_bShown);
}

QWidget* PageExtras::Form() const { return m_page->GetFormWidget(); }

QWidget* PageExtras::Control(int id) const
{
    CWnd* c = m_page->GetDlgItem(id);
    return c != nullptr ? c->GetSafeHwnd() : nullptr;
}
