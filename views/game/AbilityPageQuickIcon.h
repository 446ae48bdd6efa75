// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "views/game/PageExtras.h"

#include <QPointer>
#include <QSize>

class IconPicture;

// The Abilities page's addition: the current ability's quick icon, in a column of its own right
// of the "Ability Information" group, following the "Quick icon:" box.
class AbilityPageQuickIcon : public PageExtras {
    Q_OBJECT
public:
    explicit AbilityPageQuickIcon(CFormView* page);

protected:
    void Show(bool bSources) override;

private:
    void Fill();

    QPointer<IconPicture> m_picture;
    QSize m_formSize; // the form's size before the column was added
};
