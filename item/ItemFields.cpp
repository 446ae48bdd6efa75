// SPDX-License-Identifier: GPL-3.0-or-later
#include "item/ItemFields.h"

#include <array>

namespace {
// Offsets and sizes come from the record layouts themselves, and the name from the member, so a
// table cannot drift from ItemRecords.h; only the kind is stated by hand.
#define ITEM_FIELD(Record, member, kind)                                                           \
    ItemField { #member, offsetof(Record, member), sizeof(Record::member), FieldKind::kind }

constexpr auto kHeaderFields = std::to_array<ItemField>({
    ITEM_FIELD(ItemHeader, signature, Chars),
    ITEM_FIELD(ItemHeader, version, Chars),
    ITEM_FIELD(ItemHeader, unidentifiedName, StringRef),
    ITEM_FIELD(ItemHeader, identifiedName, StringRef),
    ITEM_FIELD(ItemHeader, replacementItem, ResourceName),
    ITEM_FIELD(ItemHeader, attributes, U8),
    ITEM_FIELD(ItemHeader, unknown19, Bytes),
    ITEM_FIELD(ItemHeader, itemType, U16),
    ITEM_FIELD(ItemHeader, unusableBy, U32),
    ITEM_FIELD(ItemHeader, animationType, Chars),
    ITEM_FIELD(ItemHeader, unknown24, Bytes),
    ITEM_FIELD(ItemHeader, minStrength, S16),
    ITEM_FIELD(ItemHeader, minStrengthBonus, S16),
    ITEM_FIELD(ItemHeader, minIntelligence, S16),
    ITEM_FIELD(ItemHeader, minDexterity, S16),
    ITEM_FIELD(ItemHeader, minWisdom, S16),
    ITEM_FIELD(ItemHeader, minConstitution, S16),
    ITEM_FIELD(ItemHeader, minCharisma, S16),
    ITEM_FIELD(ItemHeader, price, S32),
    ITEM_FIELD(ItemHeader, maxQuantity, U16),
    ITEM_FIELD(ItemHeader, inventoryIcon, ResourceName),
    ITEM_FIELD(ItemHeader, loreToIdentify, U16),
    ITEM_FIELD(ItemHeader, groundIcon, ResourceName),
    ITEM_FIELD(ItemHeader, weight, S32),
    ITEM_FIELD(ItemHeader, unidentifiedDescription, StringRef),
    ITEM_FIELD(ItemHeader, identifiedDescription, StringRef),
    ITEM_FIELD(ItemHeader, descriptionIcon, ResourceName),
    ITEM_FIELD(ItemHeader, unknown60, Bytes),
    ITEM_FIELD(ItemHeader, abilityOffset, U32),
    ITEM_FIELD(ItemHeader, abilityCount, U16),
    ITEM_FIELD(ItemHeader, effectOffset, U32),
    ITEM_FIELD(ItemHeader, unknown6E, Bytes),
    ITEM_FIELD(ItemHeader, equippedEffectCount, U16),
});

constexpr auto kAbilityFields = std::to_array<ItemField>({
    ITEM_FIELD(ItemAbility, attackType, U8),
    ITEM_FIELD(ItemAbility, forceIdentify, U8),
    ITEM_FIELD(ItemAbility, unknown02, Bytes),
    ITEM_FIELD(ItemAbility, quickIcon, ResourceName),
    ITEM_FIELD(ItemAbility, target, U16),
    ITEM_FIELD(ItemAbility, range, U16),
    ITEM_FIELD(ItemAbility, ammoType, U16),
    ITEM_FIELD(ItemAbility, speed, U16),
    ITEM_FIELD(ItemAbility, thac0Modifier, U16),
    ITEM_FIELD(ItemAbility, damageDiceSides, U16),
    ITEM_FIELD(ItemAbility, damageDiceCount, U16),
    ITEM_FIELD(ItemAbility, damageBonus, U16),
    ITEM_FIELD(ItemAbility, damageType, U16),
    ITEM_FIELD(ItemAbility, effectCount, U16),
    ITEM_FIELD(ItemAbility, firstEffectIndex, U16),
    ITEM_FIELD(ItemAbility, charges, U16),
    ITEM_FIELD(ItemAbility, unknown24, Bytes),
    ITEM_FIELD(ItemAbility, projectileAnimation, U16),
    ITEM_FIELD(ItemAbility, unknown2C, Bytes),
});

constexpr auto kEffectFields = std::to_array<ItemField>({
    ITEM_FIELD(ItemEffect, type, U16),
    ITEM_FIELD(ItemEffect, target, U8),
    ITEM_FIELD(ItemEffect, unknown03, Bytes),
    ITEM_FIELD(ItemEffect, parameter1, S32),
    ITEM_FIELD(ItemEffect, parameter2, S32),
    ITEM_FIELD(ItemEffect, timeMode, U8),
    ITEM_FIELD(ItemEffect, unknown0D, Bytes),
    ITEM_FIELD(ItemEffect, timeLength, S32),
    ITEM_FIELD(ItemEffect, probability, U16),
    ITEM_FIELD(ItemEffect, resource, ResourceName),
    ITEM_FIELD(ItemEffect, diceCount, S32),
    ITEM_FIELD(ItemEffect, diceSides, S32),
    ITEM_FIELD(ItemEffect, savingThrow, U32),
    ITEM_FIELD(ItemEffect, saveBonus, S32),
    ITEM_FIELD(ItemEffect, unknown2C, Bytes),
});

#undef ITEM_FIELD

// Every byte of each record belongs to exactly one field.
static_assert(ItemFields::CoversExactly(kHeaderFields, kHeaderSize));
static_assert(ItemFields::CoversExactly(kAbilityFields, kAbilitySize));
static_assert(ItemFields::CoversExactly(kEffectFields, kEffectSize));
} // namespace

std::span<const ItemField> ItemFields::Header() { return kHeaderFields; }
std::span<const ItemField> ItemFields::Ability() { return kAbilityFields; }
std::span<const ItemField> ItemFields::Effect() { return kEffectFields; }

const ItemField* ItemFields::Find(std::span<const ItemField> table, std::string_view name)
{
    for (const ItemField& f : table)
        if (f.name == name)
            return &f;
    return nullptr;
}

std::string_view ItemFields::KindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::U8:
        return "u8";
    case FieldKind::U16:
        return "u16";
    case FieldKind::U32:
        return "u32";
    case FieldKind::S16:
        return "s16";
    case FieldKind::S32:
        return "s32";
    case FieldKind::StringRef:
        return "StringRef";
    case FieldKind::ResourceName:
        return "ResourceName";
    case FieldKind::Bytes:
        return "bytes";
    case FieldKind::Chars:
        return "chars";
    }
    return "?";
}

std::int64_t ItemFields::GetInteger(const ItemField& field, const std::uint8_t* record)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < field.size; ++i)
        v |= static_cast<std::uint64_t>(record[field.offset + i]) << (8 * i);
    if (IsSigned(field.kind) && field.size > 0 && field.size < 8) {
        const std::uint64_t sign = std::uint64_t{1} << (8 * field.size - 1);
        if (v & sign)
            return static_cast<std::int64_t>(v) - static_cast<std::int64_t>(sign << 1);
    }
    return static_cast<std::int64_t>(v);
}

void ItemFields::SetInteger(const ItemField& field, std::uint8_t* record, std::int64_t value)
{
    auto v = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < field.size; ++i)
        record[field.offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
