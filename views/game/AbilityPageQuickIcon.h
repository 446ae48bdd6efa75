#pragma once

#include "views/game/PageExtras.h"

#include <QPointer>

class IconPicture;

// The Abilities page's addition: the current ability's quick icon, in the free corner of the
// "Ability Information" group, following the "Quick icon:" box.
class AbilityPageQuickIcon : public PageExtras {
    Q_OBJECT
public:
    explicit AbilityPageQuickIcon(CFormView* page);

protected:
    void Show(bool bSources) override;

private:
    void Fill();

    QPointer<IconPicture> m_picture;
};
