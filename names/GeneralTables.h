// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The constant tables of the "General" page: the attribute bits and the item types. Plain data
// without Qt, so that tools which print an item's fields can name them the way the page does.

#include <array>
#include <cstdint>

// One row of the attribute check list: its text, its bit of ItemHeader.attributes, and for a
// row whose text others share, what a screen reader says instead, naming the bit.
struct AttributeRow {
    const char* text;
    std::uint8_t mask;
    const char* spoken = nullptr;
};

// One row of the item type list: its text and the ItemHeader.itemType value it stands for.
struct ItemTypeRow {
    const char* text;
    std::uint16_t value;
};

// Every bit of the attribute byte has a row; the three "Unknown" rows differ only by position
// on screen, and by their bit to a listener.
inline constexpr std::array<AttributeRow, 8> kAttributeRows = {{
    {"Unknown", 0x01, "Unknown (bit 0)"},
    {"Two-Handed", 0x02},
    {"Droppable", 0x04},
    {"Unknown", 0x08, "Unknown (bit 3)"},
    {"Cursed", 0x10},
    {"Unknown", 0x20, "Unknown (bit 5)"},
    {"Magical/Indestructible", 0x40},
    {"Bow", 0x80},
}};

// A row's index is the stored type; each text starts with that value in two hex digits.
// clang-format off
inline constexpr std::array<ItemTypeRow, 36> kItemTypeRows = {{
    {"00 Book", 0x00},
    {"01 Amulet", 0x01},
    {"02 Armor", 0x02},
    {"03 Belt/Girdle", 0x03},
    {"04 Boots", 0x04},
    {"05 Arrow", 0x05},
    {"06 Bracers", 0x06},
    {"07 Helmet", 0x07},
    {"08 None", 0x08},
    {"09 Potion", 0x09},
    {"0A Ring", 0x0A},
    {"0B Scroll", 0x0B},
    {"0C Shield", 0x0C},
    {"0D Unknown", 0x0D},
    {"0E Bullet", 0x0E},
    {"0F Bow", 0x0F},
    {"10 Dagger", 0x10},
    {"11 Club/Mace", 0x11},
    {"12 Sling", 0x12},
    {"13 Short Sword", 0x13},
    {"14 Large Swords", 0x14},
    {"15 Warhammer", 0x15},
    {"16 Morning Star", 0x16},
    {"17 Flail", 0x17},
    {"18 Dart", 0x18},
    {"19 1-Handed Axe", 0x19},
    {"1A Staff", 0x1A},
    {"1B Crossbow", 0x1B},
    {"1C Unknown", 0x1C},
    {"1D Spear", 0x1D},
    {"1E Halberd", 0x1E},
    {"1F Bolt", 0x1F},
    {"20 Cloak", 0x20},
    {"21 Gold", 0x21},
    {"22 Miscellaneous", 0x22},
    {"23 Wand", 0x23},
}};
// clang-format on

namespace GeneralTablesCheck {
constexpr bool attributesCoverTheByte()
{
    unsigned all = 0;
    for (const AttributeRow& r : kAttributeRows) {
        if ((all & r.mask) != 0)
            return false;
        all |= r.mask;
    }
    return all == 0xFF;
}
constexpr bool same(const char* a, const char* b)
{
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
// A listener tells every row from the others: rows that read alike each have a spoken name.
constexpr bool rowsSoundDifferent()
{
    for (const AttributeRow& r : kAttributeRows)
        for (const AttributeRow& o : kAttributeRows)
            if (&r != &o && same(r.spoken != nullptr ? r.spoken : r.text,
                                 o.spoken != nullptr ? o.spoken : o.text))
                return false;
    return true;
}
constexpr int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }
constexpr bool typesMatchTheirPosition()
{
    for (std::size_t i = 0; i < kItemTypeRows.size(); ++i) {
        const ItemTypeRow& r = kItemTypeRows[i];
        if (r.value != i || hexDigit(r.text[0]) * 16 + hexDigit(r.text[1]) != static_cast<int>(i))
            return false;
    }
    return true;
}
static_assert(attributesCoverTheByte());
static_assert(typesMatchTheirPosition());
static_assert(rowsSoundDifferent());
} // namespace GeneralTablesCheck
