// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The constant tables of the "Abilities" page: attack types, targets, ammunition kinds and the
// projectile animations. Plain data without Qt, so that tools which print an ability's fields
// can name them the way the page does.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// One item of a fixed combo box: its text and the stored value it stands for.
struct AbilityChoiceRow {
    const char* text;
    std::uint16_t value;
};

// One named projectile animation: the stored ItemAbility.projectileAnimation value and its name.
struct ProjectileRow {
    std::uint16_t value;
    const char* name;
};

// ItemAbility.attackType: the index is the stored value.
inline constexpr std::array<AbilityChoiceRow, 5> kAttackTypeRows = {{
    {"Default", 0},
    {"Melee", 1},
    {"Missile", 2},
    {"Magic", 3},
    {"Bow/Sling/X-bow", 4},
}};

// ItemAbility.target is 1-based: the stored value is the index + 1.
inline constexpr std::array<AbilityChoiceRow, 5> kAbilityTargetRows = {{
    {"Single object", 1},
    {"Inventory item", 2},
    {"Dead player", 3},
    {"Area", 4},
    {"Self", 5},
}};

// ItemAbility.ammoType: the index is the stored value.
inline constexpr std::array<AbilityChoiceRow, 4> kAmmoTypeRows = {{
    {"Melee", 0},
    {"Arrow", 1},
    {"Bolt", 2},
    {"Bullet", 3},
}};

// The named projectile animations in ascending order of value. The names are kept exactly as
// modders know them, trailing blanks and spelling included.
inline constexpr std::array<ProjectileRow, 78> kProjectileRows = {{
    {0, "Throwing Axe melee"},
    {1, "None"},
    {2, "Arrow of Slaying/Acid/Biting/Dispelling/Piercing"},
    {3, "Arrow of Detonation "},
    {4, "Arrow of Fire "},
    {5, "Normal/Poisoned Arrow "},
    {10, "Throwing Axe "},
    {12, "Bolt +1/+2/Biting/Polymorphing "},
    {15, "Bolt "},
    {16, "Bolt of Lightning "},
    {17, "Bullet +1/+2 "},
    {18, "(previous) smokin' bullet "},
    {20, "Bullet "},
    {22, "Burning Hands "},
    {23, "SPWI999 "},
    {24, "Chromatic Orb "},
    {25, "Cone of Cold "},
    {27, "Throwing Dagger "},
    {32, "Dart +1/Stunning/Wounding "},
    {35, "Dart "},
    {37, "Wand of Magic Missiles "},
    {38, "(previous) Fireball "},
    {40, "Wand of Lightning "},
    {42, "Sleep "},
    {47, "Wand of Paralyzation "},
    {48,
     "Command Word: Die, Charm Person/or Mammal, Miscast Magic, Rigid Thinking, Luck, Dire Charm "},
    {49, "Ring of Animal Friendship "},
    {50, "Larloch's Minor Drain "},
    {53, "Antichickenator "},
    {55, "Wand of polymorphing/acid mist "},
    {64, "Magical web "},
    {65, "second/fourth Basilisk Gaze "},
    {66, "Draw Upon Holy Might "},
    {67, "Wand of the Heavens "},
    {68, "Magic Missile (I) "},
    {69, "Magic Missile (II) "},
    {70, "Magic Missile (III) "},
    {71, "Magic Missile (IV) "},
    {72, "Magic Missile (V) "},
    {73, "SPWI998 (One of the Godkills) "},
    {80, "Eagle Bow "},
    {85, "Call Lightning "},
    {86, "Call Lightning (II) "},
    {87, "Call Lightning (III) "},
    {92, "Ligntning Bolt "},
    {94, "Detect Evil/Invisibility "},
    {95, "Stinking Cloud "},
    {96, "Skull Trap "},
    {97, "Color Spray "},
    {98, "Ice Storm "},
    {100, "Glyph of Warding "},
    {101, "Grease "},
    {102, "Melf's Acid Arrow "},
    {103, "Arrow of Ice "},
    {105, "Winter Wolf (Ranged) "},
    {108, "Ankheg acid "},
    {109, "(previous) Fireray "},
    {149, "Silence 15' Radius "},
    {153, "Basilisk Gaze "},
    {157, "Dispel Magic, Remove Paralysis "},
    {158, "Haste "},
    {159, "Slow "},
    {162, "Bless, Chant "},
    {168, "Remove/Resist Fear "},
    {169, "Entangle, Horror "},
    {170, "Wand of Fear/Sleep "},
    {184, "Blindness "},
    {185, "Know Alignment "},
    {186, "Find Traps "},
    {187, "Cloud Kill "},
    {188, "Magical cold, Winter Wolf melee "},
    {189, "Cursed Wand of Magic Missiles (Summoning?) "},
    {190, "Hold Person/Animal "},
    {191, "Wand of Frost "},
    {192, "Jelly Mold attack "},
    {193, "Ooze attack "},
    {194, "Jelly Mold attack II (Ranged) "},
    {195, "SPWI985"},
}};

// The animation combo box offers one item per value from 0 up to this bound (exclusive); values
// the table does not name read "Unknown Animation %d".
inline constexpr int kProjectileComboCount = 255;

// The table's name of a projectile value, or nothing when the table has none.
constexpr std::optional<std::string_view> ProjectileName(unsigned value)
{
    for (const ProjectileRow& row : kProjectileRows)
        if (row.value == value)
            return std::string_view(row.name);
    return std::nullopt;
}

// The combo-box texts of a choice table, in table order (for the dialog template).
template <std::size_t N>
constexpr std::array<const char*, N> ChoiceTexts(const std::array<AbilityChoiceRow, N>& rows)
{
    std::array<const char*, N> texts{};
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = rows[i].text;
    return texts;
}

namespace ability_tables_detail {
constexpr bool ProjectileRowsAscendAndFit()
{
    for (std::size_t i = 0; i < kProjectileRows.size(); ++i) {
        if (kProjectileRows[i].value >= kProjectileComboCount)
            return false;
        if (i > 0 && kProjectileRows[i].value <= kProjectileRows[i - 1].value)
            return false;
    }
    return true;
}
template <std::size_t N>
constexpr bool ChoiceIndexIsValue(const std::array<AbilityChoiceRow, N>& rows, int offset)
{
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].value != static_cast<int>(i) + offset)
            return false;
    return true;
}
} // namespace ability_tables_detail

// The page relies on these: an item's index is its value (the target's value is index + 1), and
// the animation items are built by walking the table once.
static_assert(ability_tables_detail::ProjectileRowsAscendAndFit());
static_assert(ability_tables_detail::ChoiceIndexIsValue(kAttackTypeRows, 0));
static_assert(ability_tables_detail::ChoiceIndexIsValue(kAbilityTargetRows, 1));
static_assert(ability_tables_detail::ChoiceIndexIsValue(kAmmoTypeRows, 0));
static_assert(kProjectileComboCount - static_cast<int>(kProjectileRows.size()) == 177);
