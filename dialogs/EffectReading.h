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

    // The family, asked of the source once after each change; the Enhanced Editions without one.
    EffectFamily Family();
    // Who decides the family from now on (an empty function: nobody).
    void SetSource(std::function<EffectFamily()> source);
    // The game or the choice changed: the family is asked for again when next needed.
    void Invalidate();

    // The effect as its sentence in the current family.
    static QString Sentence(const ItemEffect& effect);

signals:
    // The family may have changed; whoever shows it asks for it again.
    void FamilyChanged();

private:
    EffectReading() = default;

    std::function<EffectFamily()> m_source;
    std::optional<EffectFamily> m_family;
};
