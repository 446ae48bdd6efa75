// SPDX-License-Identifier: GPL-3.0-or-later
#include "item/ItemLayout.h"

#include <algorithm>
#include <cstring>

namespace {
struct Span {
    std::uint64_t begin;
    std::uint64_t end;
};

bool Overlap(const Span& a, const Span& b) { return a.begin < b.end && b.begin < a.end; }
} // namespace

bool ItemLayout::IsSequential(const ItemHeader& header, const ItemAbility* const* abilities)
{
    // The sequential reading: abilities at 114, then the effects in list order.
    const std::uint64_t abilityCount = header.abilityCount;
    const std::uint64_t equippedCount = header.equippedEffectCount;
    const std::uint64_t effectOffset = header.effectOffset.get();
    const std::uint64_t sequentialEffects = kHeaderSize + kAbilitySize * abilityCount;
    if (abilityCount > 0 && (abilities == nullptr || header.abilityOffset.get() != kHeaderSize))
        return false;
    const auto firstEquipped =
        static_cast<std::uint16_t>(header.unknown6E[0] | header.unknown6E[1] << 8);
    if (equippedCount > 0 && effectOffset + kEffectSize * firstEquipped != sequentialEffects)
        return false;
    std::uint64_t running = equippedCount;
    for (std::uint64_t k = 0; k < abilityCount; ++k) {
        const ItemAbility& a = *abilities[k];
        const std::uint64_t count = a.effectCount.get();
        if (count > 0 && effectOffset + kEffectSize * a.firstEffectIndex.get() !=
                             sequentialEffects + kEffectSize * running)
            return false;
        running += count;
    }
    return true;
}

ItemLayout ItemLayout::Describe(const ItemHeader& header, const ItemAbility* const* abilities,
                                std::uint64_t fileSize)
{
    ItemLayout layout;
    const std::uint64_t abilityCount = header.abilityCount;
    const std::uint64_t equippedCount = header.equippedEffectCount;
    const std::uint64_t abilityOffset = header.abilityOffset.get();
    const std::uint64_t effectOffset = header.effectOffset.get();
    // unknown6E read as the little-endian index of the first equipped effect.
    const auto firstEquipped =
        static_cast<std::uint16_t>(header.unknown6E[0] | header.unknown6E[1] << 8);

    if (abilityCount > 0 && abilities == nullptr) {
        layout.kind = Kind::Inconsistent;
        return layout;
    }

    if (IsSequential(header, abilities))
        return layout;

    // Another order counts only when it is consistent: every table inside the file and past
    // the header, the two tables apart, and no effect in two ranges.
    layout.kind = Kind::Inconsistent;
    layout.equipped = {firstEquipped, static_cast<std::uint32_t>(equippedCount)};
    std::vector<Range> ranges;
    ranges.reserve(abilityCount);
    std::uint32_t tableCount = layout.equipped.count > 0 ? layout.equipped.End() : 0;
    for (std::uint64_t k = 0; k < abilityCount; ++k) {
        const ItemAbility& a = *abilities[k];
        ranges.push_back({a.firstEffectIndex.get(), a.effectCount.get()});
        if (a.effectCount > 0)
            tableCount = std::max(tableCount, ranges.back().End());
    }
    const Span abilityTable{abilityOffset, abilityOffset + kAbilitySize * abilityCount};
    const Span effectTable{effectOffset, effectOffset + kEffectSize * tableCount};
    if (abilityCount > 0 && (abilityTable.begin < kHeaderSize || abilityTable.end > fileSize))
        return layout;
    if (tableCount > 0 && (effectTable.begin < kHeaderSize || effectTable.end > fileSize))
        return layout;
    if (abilityCount > 0 && tableCount > 0 && Overlap(abilityTable, effectTable))
        return layout;

    std::vector<Range> used;
    used.reserve(ranges.size() + 1);
    if (layout.equipped.count > 0)
        used.push_back(layout.equipped);
    for (const Range& r : ranges)
        if (r.count > 0)
            used.push_back(r);
    std::sort(used.begin(), used.end(),
              [](const Range& a, const Range& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < used.size(); ++i)
        if (used[i - 1].End() > used[i].first)
            return layout;

    layout.kind = Kind::OtherOrder;
    layout.abilityOffset = abilityOffset;
    layout.effectOffset = effectOffset;
    layout.abilityEffects = std::move(ranges);
    layout.effectTableCount = tableCount;

    // What the records cover, in file order; the holes between are the gaps.
    std::vector<Span> covered;
    covered.reserve(used.size() + 2);
    covered.push_back({0, kHeaderSize});
    if (abilityCount > 0)
        covered.push_back(abilityTable);
    for (const Range& r : used)
        covered.push_back({layout.EffectAt(r.first), layout.EffectAt(r.End())});
    std::sort(covered.begin(), covered.end(),
              [](const Span& a, const Span& b) { return a.begin < b.begin; });
    std::uint64_t at = 0;
    for (const Span& s : covered) {
        if (s.begin > at)
            layout.gaps.push_back({at, s.begin - at});
        at = std::max(at, s.end);
    }
    layout.end = at;
    return layout;
}

ItemLayout ItemLayout::Describe(const std::uint8_t* data, std::size_t size)
{
    ItemHeader header{};
    std::memcpy(header.signature.bytes, "ITM ", 4);
    std::memcpy(header.version.bytes, "V1  ", 4);
    if (size > 0)
        std::memcpy(RecordBytes(header), data, std::min(size, kHeaderSize));
    const std::uint64_t count = header.abilityCount;
    const std::uint64_t offset = header.abilityOffset.get();
    if (count == 0)
        return Describe(header, nullptr, size);
    if (offset > size || kAbilitySize * count > size - offset)
        return Describe(header, nullptr, size);
    std::vector<ItemAbility> abilities(count);
    std::vector<const ItemAbility*> pointers(count);
    for (std::uint64_t k = 0; k < count; ++k) {
        std::memcpy(RecordBytes(abilities[k]), data + offset + kAbilitySize * k, kAbilitySize);
        pointers[k] = &abilities[k];
    }
    return Describe(header, pointers.data(), size);
}
