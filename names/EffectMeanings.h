// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "names/EffectFamily.h"
#include "names/EffectMeaningTables.h"
#include "item/ItemRecords.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reads an effect to the user by the family tables: the name of its type in a game family, a
// sentence built from its fields ("Damage: 10 fire damage", "Strength +2"), and what each of
// parameter 1, parameter 2, the resource and the special word means, for dump's comments.
class EffectMeanings {
public:
    // True when the family's engine knows the effect type.
    static bool Knows(EffectFamily family, std::int64_t type);
    // The family's name of the type, or an empty string when the family does not know it.
    static std::string TypeName(EffectFamily family, std::int64_t type);
    // The meaning row of the type in the family, or null when the family does not know the type
    // or the tables give its fields no meaning.
    static const EffectMeaningRow* Meaning(EffectFamily family, std::int64_t type);

    // The effect as one sentence: the row's sentence filled in from the fields, the type's name
    // alone where the tables have no sentence, "Effect type 420, unknown to Enhanced Edition
    // games" where the family does not know the type.
    static std::string Sentence(EffectFamily family, const ItemEffect& effect);
    // For dump: "fire damage", "mode: set", "spell" after parameter1, parameter2, resource or
    // unknown2C where the tables give the field meaning; empty for every other field.
    static std::string FieldNote(EffectFamily family, const ItemEffect& effect,
                                 std::string_view fieldName);

    // How a resource kind is named in comments and messages ("spell", "EFF file").
    static const char* ResourceKindName(EffectResourceKind kind);
    // The special word as the number it holds (little-endian, signed).
    static std::int32_t Special(const ItemEffect& effect);
    // A parameter's value as a sentence reads it; other and otherMeaning are the other
    // parameter, which names the file of an IDS value.
    static std::string ValueText(EffectFamily family, const EffectParamMeaning& meaning,
                                 std::int32_t value, const EffectParamMeaning& otherMeaning,
                                 std::int32_t other);
    // The same value as dump's comment reads it; empty where the meaning gives nothing to say.
    static std::string ValueNote(EffectFamily family, const EffectParamMeaning& meaning,
                                 std::int32_t value, const EffectParamMeaning& otherMeaning,
                                 std::int32_t other);
};
