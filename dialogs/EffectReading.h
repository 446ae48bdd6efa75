// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "names/EffectFamily.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct ItemEffect;

// The game family the editor reads effects by, found when first needed from whoever knows it
// (the game session: the chosen game, or the family its folder holds) and found again after
// it says the game changed; with each effect read as its sentence in that family.
class EffectReading : public QObject {
    Q_OBJECT
public:
    static EffectReading& Instance();

    // Who decides the family: given whether it may open the game to find out, the family, or
    // nothing when it could tell only by opening the game.
    using Source = std::function<std::optional<EffectFamily>(bool bMayOpenGame)>;

    // The family, asked of the source once after each change (which may open the game); the
    // Enhanced Editions without a source.
    EffectFamily Family();
    // The family if it is known without opening the game, for what only shows it.
    std::optional<EffectFamily> KnownFamily();
    // Who decides the family from now on (an empty function: nobody).
    void SetSource(Source source);
    // The game or the choice changed: the family is asked for again when next needed.
    void Invalidate();

    // The effect as its sentence in the current family.
    static QString Sentence(const ItemEffect& effect);

signals:
    // The family may have changed; whoever shows it asks for it again.
    void FamilyChanged();

private:
    EffectReading() = default;

    Source m_source;
    std::optional<EffectFamily> m_family;
};
