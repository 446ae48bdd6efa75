#include "views/game/AbilityPageQuickIcon.h"

#include "framework/DialogUnits.h"
#include "views/game/GameSession.h"
#include "views/game/IconPicture.h"

#include <QLineEdit>

namespace {
constexpr int kQuickIconBox = 1027;
// Below the "Animation:" box, right of the check box that ends at 304, inside the group that
// ends at 328 (dialog units).
constexpr int kX = 306, kY = 225, kWidth = 20, kHeight = 14;
} // namespace

AbilityPageQuickIcon::AbilityPageQuickIcon(CFormView* page) : PageExtras(page)
{
    if (auto* name = qobject_cast<QLineEdit*>(Control(kQuickIconBox)))
        connect(name, &QLineEdit::textChanged, this, &AbilityPageQuickIcon::Fill);
}

void AbilityPageQuickIcon::Show(bool bSources)
{
    if (!bSources) {
        delete m_picture.data();
        return;
    }
    if (m_picture.isNull()) {
        const DialogUnits du(Form()->font());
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
