#pragma once

#include "record/ItemDump.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class COrvandelDoc;

// One difference between two items: a field that changed, a record only one side has, or the
// bytes that belong to no record (between records, or after the last one).
struct ItemDifference {
    enum class Change : std::uint8_t { Field, Added, Removed, TrailingBytes, GapBytes };
    Change change;
    std::string record; // "header", "abilities[1]", "abilities[1].effects[0]", ...
    std::string field;  // for Field only
    // For Field: the values as the dump shows them, and the pages' names where they have one.
    // For TrailingBytes and GapBytes: the numbers of such bytes in oldValue and newValue.
    std::string oldText, newText;
    std::string oldName, newName;
    ItemDump::Json oldValue, newValue;
    int effects = 0; // for an added or removed ability: how many effects come or go with it
};

// Compares two items record by record and field by field, by position in each list: a longer
// list on one side shows as added or removed records at its end.
class ItemDiff {
public:
    using Sink = std::function<void(const ItemDifference&)>;

    // Hands each difference to sink as it is found, in order, so that two large items never
    // hold all their differences at once; returns how many there were.
    static std::size_t Compare(COrvandelDoc& a, COrvandelDoc& b, const Sink& sink);
    static std::vector<ItemDifference> Compare(COrvandelDoc& a, COrvandelDoc& b);
    // One line per difference: "abilities[0].speed: 5 -> 3", "+ abilities[2] (1 effect)".
    static std::string ToText(const ItemDifference& difference); // without the newline
    static std::string ToText(const std::vector<ItemDifference>& differences);
    static ItemDump::Json ToJson(const ItemDifference& difference);
    static ItemDump::Json ToJson(const std::vector<ItemDifference>& differences);
};
