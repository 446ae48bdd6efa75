// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The constant table of the "Graphics" page: the animation codes a character shows while it
// wears or wields the item. Plain data without Qt, for the page and for tools alike.

#include <array>
#include <cstddef>

// One row of the animation list: its text and the two characters stored in
// ItemHeader.animationType (no terminator in the field).
struct AnimationRow {
    const char* text;
    const char* code; // exactly two characters
};

// Row 0's code is two blanks: what clicking "None" stores.
inline constexpr std::array<AnimationRow, 34> kAnimationRows = {{
    {"None", "  "},
    {"Leather Armor", "2A"},
    {"Chainmail", "3A"},
    {"Plate Mail", "4A"},
    {"Robe Type 1", "2W"},
    {"Robe Type 2", "3W"},
    {"Robe Type 3", "4W"},
    {"Axe", "AX"},
    {"Bow", "BW"},
    {"Crossbow", "CB"},
    {"Club", "CL"},
    {"Buckler", "D1"},
    {"Small Shield", "D2"},
    {"Medium Shield", "D3"},
    {"Large Shield", "D4"},
    {"Dagger", "DD"},
    {"Flail", "FL"},
    {"Flame Sword", "FS"},
    {"Helm Type 1", "H0"},
    {"Helm Type 2", "H1"},
    {"Helm Type 3", "H2"},
    {"Helm Type 4", "H3"},
    {"Helm Type 5", "H4"},
    {"Helm Type 6", "H5"},
    {"Halberd", "HB"},
    {"Mace", "MC"},
    {"Morning Star", "MS"},
    {"Quarter Staff", "QS"},
    {"1-Handed Sword", "S1"},
    {"2-Handed Sword", "S2"},
    {"Sling", "SL"},
    {"Spear", "SP"},
    {"Short Sword", "SS"},
    {"Warhammer", "WH"},
}};

// The row whose code equals the two stored bytes, compared byte for byte and case-sensitively;
// -1 when no row has them.
constexpr int FindAnimationRow(unsigned char first, unsigned char second)
{
    for (std::size_t i = 0; i < kAnimationRows.size(); ++i)
        if (static_cast<unsigned char>(kAnimationRows[i].code[0]) == first &&
            static_cast<unsigned char>(kAnimationRows[i].code[1]) == second)
            return static_cast<int>(i);
    return -1;
}

namespace GraphicsTablesCheck {
constexpr bool codesAreDistinctPairs()
{
    for (std::size_t i = 0; i < kAnimationRows.size(); ++i) {
        const char* c = kAnimationRows[i].code;
        if (c[0] == 0 || c[1] == 0 || c[2] != 0)
            return false;
        if (FindAnimationRow(static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1])) !=
            static_cast<int>(i))
            return false;
    }
    return true;
}
static_assert(codesAreDistinctPairs());
} // namespace GraphicsTablesCheck
