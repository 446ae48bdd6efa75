// SPDX-License-Identifier: GPL-3.0-or-later
#include "names/ItemNames.h"

#include "names/EffectTables.h"
#include "names/AbilityTables.h"
#include "names/GeneralTables.h"
#include "names/GraphicsTables.h"
#include "names/RestrictionsTables.h"

#include <string_view>

namespace {
std::string Trimmed(std::string_view text) { return ItemNames::Trimmed(text); }

template <typename Rows>
std::string ChoiceText(const Rows& rows, std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(rows.size()))
        return {};
    if constexpr (requires { rows[0].text; })
        return Trimmed(rows[static_cast<std::size_t>(index)].text);
    else
        return Trimmed(rows[static_cast<std::size_t>(index)]);
}

void AppendName(std::string& list, std::string_view name)
{
    if (!list.empty())
        list += ", ";
    list += name;
}

std::string BitName(unsigned bit) { return "bit " + std::to_string(bit); }

std::string Attributes(std::uint8_t value)
{
    if (value == 0)
        return "(none)";
    std::string list;
    for (const AttributeRow& row : kAttributeRows) {
        if ((value & row.mask) == 0)
            continue;
        std::string text = row.text;
        // Three rows read "Unknown"; the bit tells them apart.
        if (text == "Unknown") {
            static constexpr char kDigits[] = "0123456789abcdef";
            text += " (0x";
            text += kDigits[row.mask >> 4];
            text += kDigits[row.mask & 0xF];
            text += ')';
        }
        AppendName(list, text);
    }
    return list;
}

template <std::size_t N>
bool FindUsability(const std::array<UsabilityRow, N>& rows, std::uint32_t mask, std::string& name)
{
    for (const UsabilityRow& row : rows)
        if (row.mask == mask) {
            name = row.text;
            return true;
        }
    return false;
}

// A set bit of unusableBy means "not usable by"; the two alignment halves share "Neutral", so
// each half shows where its word stands.
std::string UnusableBy(std::uint32_t value)
{
    std::string list;
    for (unsigned bit = 0; bit < 32; ++bit) {
        const std::uint32_t mask = std::uint32_t{1} << bit;
        if ((value & mask) == 0)
            continue;
        std::string name;
        if (!FindUsability(kClassRows, mask, name) && !FindUsability(kRaceRows, mask, name)) {
            if (FindUsability(kAlignmentPrefixRows, mask, name))
                name += " *";
            else if (FindUsability(kAlignmentSuffixRows, mask, name))
                name.insert(0, "* ");
            else
                name = BitName(bit);
        }
        AppendName(list, name);
    }
    return "unusable by: " + (list.empty() ? std::string("(none)") : list);
}

std::string SavingThrows(std::uint32_t value)
{
    if (value == 0)
        return kEffectSavingThrowRows[0].text;
    std::string list;
    for (unsigned bit = 0; bit < 32; ++bit) {
        const std::uint32_t mask = std::uint32_t{1} << bit;
        if ((value & mask) == 0)
            continue;
        std::string name = BitName(bit);
        for (const EffectSavingThrowRow& row : kEffectSavingThrowRows)
            if (row.value == mask)
                name = row.text;
        AppendName(list, name);
    }
    return list;
}

std::string Projectile(std::int64_t value)
{
    if (value < 0 || value >= kProjectileComboCount)
        return {};
    if (auto name = ProjectileName(static_cast<unsigned>(value)))
        return Trimmed(*name);
    return "Unknown Animation " + std::to_string(value);
}

std::string EffectType(std::int64_t value)
{
    if (value >= kFirstUnknownEffectType && value <= kLastUnknownEffectType)
        return "Unknown Effect " + std::to_string(value);
    return ChoiceText(kEffectTypeItems, value);
}

std::string HeaderName(std::string_view name, const ItemField& field, const std::uint8_t* record)
{
    if (name == "itemType")
        return ChoiceText(kItemTypeRows, ItemFields::GetInteger(field, record));
    if (name == "attributes")
        return Attributes(static_cast<std::uint8_t>(ItemFields::GetInteger(field, record)));
    if (name == "unusableBy")
        return UnusableBy(static_cast<std::uint32_t>(ItemFields::GetInteger(field, record)));
    if (name == "animationType") {
        int row = FindAnimationRow(record[field.offset], record[field.offset + 1]);
        return row < 0 ? std::string() : ChoiceText(kAnimationRows, row);
    }
    return {};
}

std::string AbilityName(std::string_view name, std::int64_t value)
{
    if (name == "attackType")
        return ChoiceText(kAttackTypeRows, value);
    if (name == "target")
        return ChoiceText(kAbilityTargetRows, value - 1);
    if (name == "ammoType")
        return ChoiceText(kAmmoTypeRows, value);
    if (name == "projectileAnimation")
        return Projectile(value);
    return {};
}

std::string EffectName(std::string_view name, std::int64_t value)
{
    if (name == "type")
        return EffectType(value);
    if (name == "target")
        return ChoiceText(kEffectTargetItems, value - 1);
    if (name == "timeMode")
        return ChoiceText(kEffectTimeModeItems, value);
    if (name == "savingThrow")
        return SavingThrows(static_cast<std::uint32_t>(value));
    return {};
}
} // namespace

std::string ItemNames::Describe(RecordKind kind, const ItemField& field, const std::uint8_t* record)
{
    switch (kind) {
    case RecordKind::Header:
        return HeaderName(field.name, field, record);
    case RecordKind::Ability:
        if (!ItemFields::IsInteger(field.kind))
            return {};
        return AbilityName(field.name, ItemFields::GetInteger(field, record));
    case RecordKind::Effect:
        if (!ItemFields::IsInteger(field.kind))
            return {};
        return EffectName(field.name, ItemFields::GetInteger(field, record));
    }
    return {};
}

std::string ItemNames::Describe(RecordKind kind, std::string_view fieldName,
                                const std::uint8_t* record)
{
    const ItemField* field = ItemFields::Find(Fields(kind), fieldName);
    return field == nullptr ? std::string() : Describe(kind, *field, record);
}

std::span<const ItemField> ItemNames::Fields(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Header:
        return ItemFields::Header();
    case RecordKind::Ability:
        return ItemFields::Ability();
    case RecordKind::Effect:
        return ItemFields::Effect();
    }
    return {};
}

std::string ItemNames::UsableRows(std::span<const UsabilityRow> rows, std::uint32_t unusableBy)
{
    std::string list;
    for (const UsabilityRow& row : rows)
        if ((unusableBy & row.mask) == 0)
            AppendName(list, row.text);
    return list.empty() ? std::string("(none)") : list;
}

// Some table texts end with a blank; a dump line or a printed value should not.
std::string ItemNames::Trimmed(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}
