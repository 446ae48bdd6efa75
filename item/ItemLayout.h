// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "item/ItemRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Where the records of an item file lie according to its header and ability table, judged
// against the file's length: the places the sequential reading assumes, another consistent
// order (the tables elsewhere, the equipped effects after the ability effects), or offsets and
// indexes that describe no layout at all.
class ItemLayout {
public:
    enum class Kind : std::uint8_t {
        // Every record stands where the sequential reading takes it (the writer's layout, or
        // offsets that are stale only where no record depends on them).
        Sequential,
        // A consistent layout whose records the sequential reading would take from elsewhere.
        OtherOrder,
        // Offsets or indexes that do not describe a consistent layout.
        Inconsistent,
    };

    // A run of effect records in the effect table, counted in records.
    struct Range {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint32_t End() const { return first + count; }
    };

    // Bytes inside the records' span that belong to no record.
    struct Gap {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };

    // abilities: the header's abilityCount records as they stand at abilityOffset, or nullptr
    // when the file does not hold that table.
    static ItemLayout Describe(const ItemHeader& header, const ItemAbility* const* abilities,
                               std::uint64_t fileSize);
    // True when every record stands where the sequential reading takes it (Kind::Sequential).
    static bool IsSequential(const ItemHeader& header, const ItemAbility* const* abilities);
    // The same for a whole file image.
    static ItemLayout Describe(const std::uint8_t* data, std::size_t size);

    // Sets the counts, offsets and first effect indexes as the writer stores them: the ability
    // table after the header, the effect table after it, the equipped effects first in it and
    // then each ability's effects. abilityAt(i) is ability i; effectCountOf(i) how many effects
    // it has. Returns the number of records in the effect table. The counts must fit the format.
    template <typename AbilityAt, typename EffectCountOf>
    static std::uint32_t StoreWriterFields(ItemHeader& header, std::size_t abilityCount,
                                           std::size_t equippedCount, AbilityAt abilityAt,
                                           EffectCountOf effectCountOf)
    {
        header.abilityOffset = static_cast<std::uint32_t>(kHeaderSize);
        header.abilityCount = static_cast<std::uint16_t>(abilityCount);
        header.effectOffset = static_cast<std::uint32_t>(kHeaderSize + kAbilitySize * abilityCount);
        header.equippedEffectCount = static_cast<std::uint16_t>(equippedCount);
        auto running = static_cast<std::uint32_t>(equippedCount);
        for (std::size_t i = 0; i < abilityCount; ++i) {
            ItemAbility& ability = abilityAt(i);
            ability.firstEffectIndex = static_cast<std::uint16_t>(running);
            ability.effectCount = static_cast<std::uint16_t>(effectCountOf(i));
            running += ability.effectCount;
        }
        return running;
    }

    Kind kind = Kind::Sequential;
    // The rest is filled for OtherOrder only.
    std::uint64_t abilityOffset = 0;
    std::uint64_t effectOffset = 0;
    Range equipped;                     // unknown6E and equippedEffectCount
    std::vector<Range> abilityEffects;  // each ability's firstEffectIndex and effectCount
    std::uint32_t effectTableCount = 0; // the largest end index of the ranges
    std::vector<Gap> gaps;              // in file order
    std::uint64_t end = 0;              // where the last record ends

    // File offset of effect record index in the effect table.
    std::uint64_t EffectAt(std::uint64_t index) const { return effectOffset + kEffectSize * index; }
};
