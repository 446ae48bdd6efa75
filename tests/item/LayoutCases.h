// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ItemTestSupport.h"

#include "item/ItemLayout.h"

#include <string>
#include <vector>

// Item files whose tables stand in other places and orders than the writer's, each with the
// records it means and how the reader must take it; shared by the reader and CLI tests.
namespace layouttest {

using itemtest::ByteVec;
using itemtest::Put16;
using itemtest::Put32;
using itemtest::RawItem;

// Two equipped effects and three abilities with two, none and one effects, every byte patterned.
inline RawItem Records()
{
    RawItem item;
    item.header = itemtest::Patterned<ItemHeader>(1);
    std::memcpy(item.header.signature.bytes, "ITM ", 4);
    std::memcpy(item.header.version.bytes, "V1  ", 4);
    item.header.unknown6E[0] = 0;
    item.header.unknown6E[1] = 0;
    std::uint8_t seed = 2;
    item.equipped = {itemtest::Patterned<ItemEffect>(seed++),
                     itemtest::Patterned<ItemEffect>(seed++)};
    for (int n : {2, 0, 1}) {
        item.abilities.push_back(itemtest::Patterned<ItemAbility>(seed++));
        item.abilityEffects.emplace_back();
        for (int j = 0; j < n; ++j)
            item.abilityEffects.back().push_back(itemtest::Patterned<ItemEffect>(seed++));
    }
    item.Canonicalize();
    return item;
}

// Where a case puts the tables.
struct Placement {
    bool effectsFirst = false;     // the effect table before the abilities
    bool equippedLast = false;     // the equipped effects after the ability effects
    std::size_t gapBefore = 0;     // bytes between the header and the first table
    bool recordGapInTable = false; // one unused record after the first range of the table
};

// The file of item's records placed as p says, with the header's offsets and indexes and the
// abilities' first indexes pointing at them.
inline ByteVec Place(RawItem item, const Placement& p)
{
    std::vector<const std::vector<ItemEffect>*> order;
    if (!p.equippedLast)
        order.push_back(&item.equipped);
    for (const auto& list : item.abilityEffects)
        order.push_back(&list);
    if (p.equippedLast)
        order.push_back(&item.equipped);

    ByteVec table;
    std::vector<std::uint16_t> firstOf(order.size(), 0);
    bool gapDone = !p.recordGapInTable;
    for (std::size_t r = 0; r < order.size(); ++r) {
        firstOf[r] = static_cast<std::uint16_t>(table.size() / kEffectSize);
        for (const ItemEffect& e : *order[r])
            itemtest::Append(table, e);
        if (!gapDone && !order[r]->empty()) {
            table.insert(table.end(), kEffectSize, 0xEE);
            gapDone = true;
        }
    }
    const std::size_t equippedSlot = p.equippedLast ? order.size() - 1 : 0;
    const std::size_t firstAbilitySlot = p.equippedLast ? 0 : 1;
    item.header.unknown6E[0] = static_cast<std::uint8_t>(firstOf[equippedSlot]);
    item.header.unknown6E[1] = static_cast<std::uint8_t>(firstOf[equippedSlot] >> 8);
    for (std::size_t k = 0; k < item.abilities.size(); ++k)
        item.abilities[k].firstEffectIndex = firstOf[firstAbilitySlot + k];

    ByteVec abilities;
    for (const ItemAbility& a : item.abilities)
        itemtest::Append(abilities, a);
    const std::size_t first = kHeaderSize + p.gapBefore;
    const std::size_t abilityOffset = p.effectsFirst ? first + table.size() : first;
    const std::size_t effectOffset = p.effectsFirst ? first : first + abilities.size();
    item.header.abilityOffset = static_cast<std::uint32_t>(abilityOffset);
    item.header.effectOffset = static_cast<std::uint32_t>(effectOffset);

    ByteVec file;
    itemtest::Append(file, item.header);
    file.insert(file.end(), p.gapBefore, 0xDD);
    const ByteVec& a = p.effectsFirst ? table : abilities;
    const ByteVec& b = p.effectsFirst ? abilities : table;
    file.insert(file.end(), a.begin(), a.end());
    file.insert(file.end(), b.begin(), b.end());
    return file;
}

struct LayoutCase {
    const char* name;
    ByteVec file;
    ItemLayout::Kind kind;
    std::size_t gaps = 0; // OtherOrder: how many gaps check reports
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

inline std::vector<LayoutCase> Cases()
{
    using Kind = ItemLayout::Kind;
    const RawItem r = Records();
    std::vector<LayoutCase> cases;
    cases.push_back({"Canonical", r.Bytes(), Kind::Sequential});
    cases.push_back({"EffectsFirst", Place(r, {true, false, 0, false}), Kind::OtherOrder});
    cases.push_back(
        {"EquippedAfterAbilityEffects", Place(r, {false, true, 0, false}), Kind::OtherOrder});
    cases.push_back(
        {"EffectsFirstEquippedLast", Place(r, {true, true, 0, false}), Kind::OtherOrder});
    cases.push_back({"GapsBetweenRecords", Place(r, {true, false, 10, true}), Kind::OtherOrder, 2});

    // Overlapping effect ranges: the second ability's range covers the first's.
    ByteVec overlap = Place(r, {false, true, 0, false});
    Put16(overlap, kHeaderSize + 2 * kAbilitySize + 0x20, 1);
    cases.push_back({"OverlappingRanges", overlap, Kind::Inconsistent});
    // The effect table starting inside the ability table.
    ByteVec tables = Place(r, {true, false, 0, false});
    Put32(tables, 0x6A, static_cast<std::uint32_t>(itemtest::U32At(tables, 0x64) + 8));
    cases.push_back({"TablesOverlap", tables, Kind::Inconsistent});
    // An effect table in the header.
    ByteVec inHeader = Place(r, {false, true, 0, false});
    Put32(inHeader, 0x6A, 40);
    cases.push_back({"EffectsInTheHeader", inHeader, Kind::Inconsistent});
    // Offsets past the end of the file.
    ByteVec outside = Place(r, {true, false, 0, false});
    Put32(outside, 0x64, 100000);
    cases.push_back({"AbilitiesOutsideTheFile", outside, Kind::Inconsistent});
    ByteVec effectsOutside = Place(r, {false, true, 0, false});
    Put32(effectsOutside, 0x6A, 0xFFFFFF00u);
    cases.push_back({"EffectsOutsideTheFile", effectsOutside, Kind::Inconsistent});
    // Another order, cut short: its last table is no longer inside the file.
    ByteVec truncated = Place(r, {true, true, 0, false});
    truncated.resize(truncated.size() - 10);
    cases.push_back({"TruncatedOtherOrder", truncated, Kind::Inconsistent});
    ByteVec cut = r.Bytes();
    cut.resize(300);
    cases.push_back({"TruncatedCanonical", cut, Kind::Sequential});
    // Stale offsets where no record depends on them read as always.
    RawItem stale = r;
    stale.abilities.clear();
    stale.abilityEffects.clear();
    stale.Canonicalize();
    stale.header.abilityOffset = 114 + 2 * 48;
    cases.push_back({"StaleOffsetWithoutAbilities", stale.Bytes(), Kind::Sequential});
    return cases;
}

} // namespace layouttest
