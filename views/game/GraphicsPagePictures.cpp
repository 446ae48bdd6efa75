// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/game/GraphicsPagePictures.h"

#include "framework/DialogUnits.h"
#include "framework/widgets/GroupBoxWidget.h"
#include "views/game/GameSession.h"
#include "views/game/IconPicture.h"

#include <QLabel>
#include <QLineEdit>

namespace {
// Free space of the form below the graphic groups (which end at 132), in dialog units.
constexpr int kGroupX = 7, kGroupY = 139, kGroupWidth = 321, kGroupHeight = 102;
constexpr int kColumnWidth = 99, kColumnGap = 6, kLabelY = 151, kPictureY = 161;
constexpr int kPictureHeight = 76;
} // namespace

GraphicsPagePictures::GraphicsPagePictures(CFormView* page) : PageExtras(page)
{
    for (std::size_t i = 0; i < kSlots.size(); ++i)
        if (auto* name = qobject_cast<QLineEdit*>(Control(kSlots[i].nameBox)))
            connect(name, &QLineEdit::textChanged, this, [this, i] { Fill(i); });
}

void GraphicsPagePictures::Show(bool bSources)
{
    if (!bSources) {
        for (QPointer<QWidget>& w : m_widgets)
            delete w.data();
        m_widgets.clear();
        return;
    }
    if (m_widgets.empty())
        Build();
    for (std::size_t i = 0; i < kSlots.size(); ++i)
        Fill(i);
}

void GraphicsPagePictures::Build()
{
    QWidget* form = Form();
    const DialogUnits du(form->font());
    auto* group = new GroupBoxWidget(QStringLiteral("Pictures"), form);
    group->setObjectName(QStringLiteral("pictures"));
    group->setFocusPolicy(Qt::NoFocus);
    group->setGeometry(du.map(kGroupX, kGroupY, kGroupWidth, kGroupHeight));
    group->show();
    m_widgets.emplace_back(group);
    // The labels and pictures are the form's, not the group box's: a group box lets the mouse
    // through to what lies on it, and the pictures' tooltips need the mouse.
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        const int x = kGroupX + kColumnGap + static_cast<int>(i) * (kColumnWidth + kColumnGap);
        auto* label = new QLabel(QString::fromLatin1(kSlots[i].label), form);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setFocusPolicy(Qt::NoFocus);
        label->setGeometry(du.map(x, kLabelY, kColumnWidth, 8));
        label->show();
        m_widgets.emplace_back(label);
        auto* picture = new IconPicture(QString::fromLatin1(kSlots[i].accessibleName), form);
        picture->setObjectName(QString::fromLatin1(kSlots[i].accessibleName));
        picture->setGeometry(du.map(x, kPictureY, kColumnWidth, kPictureHeight));
        picture->show();
        m_widgets.emplace_back(picture);
        m_pictures[i] = picture;
    }
}

void GraphicsPagePictures::Fill(std::size_t slot)
{
    if (!IsShown() || m_pictures[slot].isNull())
        return;
    auto* name = qobject_cast<QLineEdit*>(Control(kSlots[slot].nameBox));
    if (name == nullptr)
        return;
    const GameSession::Picture p = GameSession::Instance().IconPicture(name->text());
    m_pictures[slot]->Show(p.image, p.Tooltip());
}
