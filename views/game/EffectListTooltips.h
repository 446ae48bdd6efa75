// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class CFormView;
class QAbstractItemView;
struct ItemEffect;

// The tooltip of each row of a page's effect list: the effect the row stands for, read as its
// sentence in the current game family. The rows' texts stay as they are; the tooltip is made
// when it is asked for, so it follows every edit of the record.
class EffectListTooltips : public QObject {
    Q_OBJECT
public:
    // The pages' hook: the "Statistics/Effects" and "Abilities" pages get tooltips on their
    // effect lists; other pages nothing.
    static void AttachTo(CFormView* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EffectListTooltips(CFormView* page, QAbstractItemView* list, bool bAbilityEffects);
    // The record row stands for, or nullptr.
    const ItemEffect* EffectAt(int row) const;

    CFormView* m_page;
    QAbstractItemView* m_list;
    bool m_bAbilityEffects;
};
