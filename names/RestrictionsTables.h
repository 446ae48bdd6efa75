// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The constant tables of the "Restrictions" page: the bits of ItemHeader.unusableBy, one per
// class, alignment half and race. Plain data without Qt, for the page and for tools alike.

#include <array>
#include <cstdint>

// One row of a usability list: its text and its bit of ItemHeader.unusableBy (a set bit means
// the item can NOT be used by that group).
struct UsabilityRow {
    const char* text;
    std::uint32_t mask;
};

inline constexpr std::array<UsabilityRow, 18> kClassRows = {{
    {"Bard", 0x00000040},
    {"Cleric", 0x00000080},
    {"Cleric/Mage", 0x00000100},
    {"Cleric/Thief", 0x00000200},
    {"Cleric/Ranger", 0x00000400},
    {"Fighter", 0x00000800},
    {"Fighter/Druid", 0x00001000},
    {"Fighter/Mage", 0x00002000},
    {"Fighter/Cleric", 0x00004000},
    {"Fighter/Mage/Cleric", 0x00008000},
    {"Fighter/Mage/Thief", 0x00010000},
    {"Fighter/Thief", 0x00020000},
    {"Mage", 0x00040000},
    {"Mage/Thief", 0x00080000},
    {"Paladin", 0x00100000},
    {"Ranger", 0x00200000},
    {"Thief", 0x00400000},
    {"Druid", 0x40000000},
}};

// The law-chaos half of an alignment (its first word).
inline constexpr std::array<UsabilityRow, 3> kAlignmentPrefixRows = {{
    {"Chaotic", 0x01},
    {"Neutral", 0x20},
    {"Lawful", 0x10},
}};

// The good-evil half of an alignment (its second word).
inline constexpr std::array<UsabilityRow, 3> kAlignmentSuffixRows = {{
    {"Good", 0x04},
    {"Neutral", 0x08},
    {"Evil", 0x02},
}};

inline constexpr std::array<UsabilityRow, 6> kRaceRows = {{
    {"Elf", 0x00800000},
    {"Dwarf", 0x01000000},
    {"Half-Elf", 0x02000000},
    {"Halfling", 0x04000000},
    {"Human", 0x08000000},
    {"Gnome", 0x10000000},
}};

namespace RestrictionsTablesCheck {
template <std::size_t N>
constexpr std::uint32_t addDistinct(std::uint32_t all, const std::array<UsabilityRow, N>& rows)
{
    for (const UsabilityRow& r : rows) {
        if ((r.mask & (r.mask - 1)) != 0 || (all & r.mask) != 0)
            return 0xFFFFFFFF; // not a single bit, or a bit used twice
        all |= r.mask;
    }
    return all;
}
constexpr std::uint32_t coveredBits()
{
    std::uint32_t all = addDistinct(0, kClassRows);
    all = addDistinct(all, kRaceRows);
    all = addDistinct(all, kAlignmentPrefixRows);
    return addDistinct(all, kAlignmentSuffixRows);
}
} // namespace RestrictionsTablesCheck

// The bits of unusableBy that some row shows, and those that no row has (bits 29 and 31).
inline constexpr std::uint32_t kUsabilityCoveredBits = RestrictionsTablesCheck::coveredBits();
inline constexpr std::uint32_t kUsabilityUncoveredBits = ~kUsabilityCoveredBits;
static_assert(kUsabilityCoveredBits == 0x5FFFFFFF);
