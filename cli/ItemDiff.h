// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/ItemDump.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class COrvandelDoc;

// One difference between two items: a field that changed, a record only one side has or that
// moved, the bytes that belong to no record (between records, or after the last one), or a file
// cut short of what its counts need.
struct ItemDifference {
    enum class Change : std::uint8_t {
        Field,
        Added,
        Removed,
        TrailingBytes,
        GapBytes,
        Moved,
        Truncated
    };
    Change change;
    // "header", "abilities[1]", "abilities[1].effects[0]", ...: where the record is in the new
    // item, or for a removed one where it was in the old.
    std::string record;
    std::string field; // for Field only
    // For Field: the values as the dump shows them, and the pages' names where they have one.
    // For Truncated: "300 of 418 bytes" or "whole" for each side.
    std::string oldText, newText;
    std::string oldName, newName;
    // For Field: the values as JSON. For TrailingBytes and GapBytes: the numbers of such bytes;
    // for Truncated, the numbers of bytes each file has.
    ItemDump::Json oldValue, newValue;
    int effects = 0; // for an added or removed ability: how many effects come or go with it
    // For Added and Removed: the record's kind and bytes, shown field by field.
    RecordKind kind = RecordKind::Effect;
    std::vector<std::uint8_t> bytes{};
    std::string from{}; // for Moved: where the record was in the old item
};

// Compares two items record by record and field by field. Abilities and each list of effects are
// paired by what they hold, not by position: equal records first, then the most similar ones of
// the same attack type or effect type; the rest are added or removed, and a pair out of the
// order of the others has moved.
class ItemDiff {
public:
    using Sink = std::function<void(const ItemDifference&)>;

    // Hands each difference to sink as it is found, in order, so that two large items never
    // hold all their differences at once; returns how many there were.
    static std::size_t Compare(COrvandelDoc& a, COrvandelDoc& b, const Sink& sink);
    static std::vector<ItemDifference> Compare(COrvandelDoc& a, COrvandelDoc& b);
    // "abilities[0].speed: 5 -> 3"; "+ abilities[2] (1 effect)" followed by a line per field
    // ("+ abilities[2].speed = 3"); "~ moved from abilities[0] to abilities[1]". Without the
    // last newline.
    static std::string ToText(const ItemDifference& difference);
    static std::string ToText(const std::vector<ItemDifference>& differences);
    static ItemDump::Json ToJson(const ItemDifference& difference);
    static ItemDump::Json ToJson(const std::vector<ItemDifference>& differences);
};
