// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/EffectTypeCheck.h"

#include "names/EffectMeanings.h"
#include "item/COrvandelDoc.h"
#include "item/ItemRecords.h"

#include <string>

// Walks the item's effects in one pass, equipped ones first and then ability by ability, and adds
// a finding for each type the chosen family does not know, while a running offset that starts at
// the header's effect offset gives each finding its place in the file.
std::vector<CheckFinding> EffectTypeCheck::Inspect(COrvandelDoc& doc, EffectFamily family)
{
    std::vector<CheckFinding> findings;
    std::uint64_t offset = doc.GetHeader().effectOffset.get();
    auto look = [&](const ItemEffect& effect, const std::string& record) {
        const int type = effect.type.get();
        if (!EffectMeanings::Knows(family, type))
            findings.push_back({CheckFinding::Kind::UnknownEffectType, record, "type", offset, type,
                                std::nullopt,
                                "effect type " + std::to_string(type) + " is not an effect of " +
                                    EffectFamilyInfo(family).name + " games"});
        // Moves on for known types too, since the offset must step over each effect visited, not
        // just the reported ones.
        offset += kEffectSize;
    };
    for (int j = 0; j < doc.GetEquippedEffectCount(); ++j)
        look(doc.GetEquippedEffect(j), "equippedEffects[" + std::to_string(j) + "]");
    for (int i = 0; i < doc.GetAbilityCount(); ++i)
        for (int j = 0; j < doc.GetAbilityEffectCount(i); ++j)
            look(doc.GetAbilityEffect(i, j),
                 "abilities[" + std::to_string(i) + "].effects[" + std::to_string(j) + "]");
    return findings;
}
