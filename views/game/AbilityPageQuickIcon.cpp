// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/game/AbilityPageQuickIcon.h"

#include "framework/DialogUnits.h"
#include "views/game/GameSession.h"
#include "views/game/IconPicture.h"

#include <QLineEdit>

#include <algorithm>

namespace {
constexpr int kQuickIconBox = 1027;
// The form has no free space for a quick icon of 40 to 80 pixels, so the picture gets a column
// of its own right of the "Ability Information" group (which ends at 328), level with the
// "Quick icon:" box; the form grows by that column and no control moves (dialog units).
constexpr int kX = 335, kY = 176, kWidth = 48, kHeight = 50, kMargin = 7;
} // namespace

AbilityPageQuickIcon::AbilityPageQuickIcon(CFormView* page) : PageExtras(page)
{
    if (auto* name = qobject_cast<QLineEdit*>(Control(kQuickIconBox)))
        connect(name, &QLineEdit::textChanged, this, &AbilityPageQuickIcon::Fill);
}

void AbilityPageQuickIcon::Show(bool bSources)
{
    if (!bSources) {
        if (!m_picture.isNull()) {
            delete m_picture.data();
            Form()->resize(m_formSize);
        }
        return;
    }
    if (m_picture.isNull()) {
        const DialogUnits du(Form()->font());
        m_formSize = Form()->size();
        Form()->resize(std::max(m_formSize.width(), du.mapX(kX + kWidth + kMargin)),
                       m_formSize.height());
        m_picture = new IconPicture(QStringLiteral("Quick icon picture"), Form());
        m_picture->setObjectName(QStringLiteral("Quick icon picture"));
        m_picture->setGeometry(du.map(kX, kY, kWidth, kHeight));
        m_picture->show();
    }
    Fill();
}

void AbilityPageQuickIcon::Fill()
{
    if (!IsShown() || m_picture.isNull())
        return;
    auto* name = qobject_cast<QLineEdit*>(Control(kQuickIconBox));
    if (name == nullptr)
        return;
    const GameSession::Picture p = GameSession::Instance().IconPicture(name->text());
    m_picture->Show(p.image, p.Tooltip());
}
