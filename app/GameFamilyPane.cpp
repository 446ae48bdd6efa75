// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameFamilyPane.h"

#include "dialogs/EffectReading.h"
#include "framework/CStatusBar.h"

#include <QLabel>
#include <QStatusBar>

void GameFamilyPane::AddTo(CStatusBar& bar)
{
    auto* statusBar = qobject_cast<QStatusBar*>(bar.GetSafeHwnd());
    if (statusBar == nullptr)
        return;
    auto* label = new QLabel(statusBar);
    label->setObjectName(QStringLiteral("gameFamily"));
    statusBar->addPermanentWidget(label);
    new GameFamilyPane(label);
}

GameFamilyPane::GameFamilyPane(QLabel* label) : QObject(label), m_label(label)
{
    // Asked for once the frame is up and the current change is through: finding the family may
    // open the game, whose report goes to the frame's message pane.
    connect(&EffectReading::Instance(), &EffectReading::FamilyChanged, this,
            &GameFamilyPane::Refresh, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &GameFamilyPane::Refresh, Qt::QueuedConnection);
}

void GameFamilyPane::Refresh()
{
    // Only shown, so the game is not opened for it: "Automatic" until its index is read.
    const std::optional<EffectFamily> family = EffectReading::Instance().KnownFamily();
    m_label->setText(QStringLiteral("Game: ") +
                     (family ? QString::fromLatin1(EffectFamilyInfo(*family).name)
                             : QStringLiteral("Automatic")));
}
