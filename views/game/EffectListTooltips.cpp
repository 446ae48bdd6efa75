// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/game/EffectListTooltips.h"

#include "dialogs/EffectReading.h"
#include "framework/CFormView.h"
#include "item/COrvandelDoc.h"
#include "views/CAbilityView.h"
#include "views/CStatsView.h"
#include "views/PageSupport.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

void EffectListTooltips::AttachTo(CFormView* page)
{
    const bool bAbility = page->IsKindOf(RUNTIME_CLASS(CAbilityView));
    if (!bAbility && !page->IsKindOf(RUNTIME_CLASS(CStatsView)))
        return;
    // The effect lists of the two pages' templates.
    CWnd* control = page->GetDlgItem(bAbility ? 1033 : 1028);
    auto* list =
        control != nullptr ? qobject_cast<QAbstractItemView*>(control->GetSafeHwnd()) : nullptr;
    if (list != nullptr)
        new EffectListTooltips(page, list, bAbility);
}

EffectListTooltips::EffectListTooltips(CFormView* page, QAbstractItemView* list,
                                       bool bAbilityEffects)
    : QObject(list), m_page(page), m_list(list), m_bAbilityEffects(bAbilityEffects)
{
    list->viewport()->installEventFilter(this);
}

const ItemEffect* EffectListTooltips::EffectAt(int row) const
{
    COrvandelDoc* doc = ItemDocumentOf(m_page);
    if (doc == nullptr || row < 0)
        return nullptr;
    if (!m_bAbilityEffects)
        return row < doc->GetEquippedEffectCount() ? &doc->GetEquippedEffect(row) : nullptr;
    const int ability = static_cast<CAbilityView*>(m_page)->m_nCurrentAbility;
    if (ability < 0 || ability >= doc->GetAbilityCount() ||
        row >= doc->GetAbilityEffectCount(ability))
        return nullptr;
    return &doc->GetAbilityEffect(ability, row);
}

bool EffectListTooltips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    const ItemEffect* effect = EffectAt(m_list->indexAt(help->pos()).row());
    if (effect == nullptr) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), EffectReading::Sentence(*effect), m_list->viewport());
    }
    return true;
}
