// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "views/game/PageExtras.h"

#include <QPointer>

#include <array>
#include <vector>

class IconPicture;

// The Graphics page's addition: a group box "Pictures" below the three graphic groups with the
// inventory, ground and description icons side by side, each following its name box.
class GraphicsPagePictures : public PageExtras {
    Q_OBJECT
public:
    explicit GraphicsPagePictures(CFormView* page);

protected:
    void Show(bool bSources) override;

private:
    struct Slot {
        int nameBox;
        const char* label;
        const char* accessibleName;
    };
    static constexpr std::array<Slot, 3> kSlots{{
        {1027, "Inventory", "Inventory icon"},
        {1025, "Ground", "Ground icon"},
        {1029, "Description", "Description icon"},
    }};

    void Build();
    void Fill(std::size_t slot);

    std::vector<QPointer<QWidget>> m_widgets;
    std::array<QPointer<IconPicture>, kSlots.size()> m_pictures;
};
