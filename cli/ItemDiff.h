#pragma once

#include "cli/ItemDump.h"

#include <string>
#include <vector>

class COrvandelDoc;

// One difference between two items: a field that changed, or a record only one side has.
struct ItemDifference {
    enum class Change : std::uint8_t { Field, Added, Removed };
    Change change;
    std::string record; // "header", "abilities[1]", "abilities[1].effects[0]", ...
    std::string field;  // for Field only
    // For Field: the values as the dump shows them, and the pages' names where they have one.
    std::string oldText, newText;
    std::string oldName, newName;
    ItemDump::Json oldValue, newValue;
    int effects = 0; // for an added or removed ability: how many effects come or go with it
};

// Compares two items record by record and field by field, by position in each list: a longer
// list on one side shows as added or removed records at its end.
class ItemDiff {
public:
    static std::vector<ItemDifference> Compare(COrvandelDoc& a, COrvandelDoc& b);
    // One line per difference: "abilities[0].speed: 5 -> 3", "+ abilities[2] (1 effect)".
    static std::string ToText(const std::vector<ItemDifference>& differences);
    static ItemDump::Json ToJson(const std::vector<ItemDifference>& differences);
};
