// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/FieldPlaces.h"

#include "item/ItemFields.h"

#include <array>
#include <string_view>

namespace {
struct Place {
    std::string_view field;
    const char* caption;
    int tab; // for header fields
};

constexpr int kGeneral = 0;
constexpr int kGraphics = 1;
constexpr int kRestrictions = 2;
constexpr int kStatistics = 3;
constexpr int kAbilities = 4;

constexpr auto kHeaderPlaces = std::to_array<Place>({
    {"unidentifiedName", "Unidentified Name", kGeneral},
    {"identifiedName", "Identified Name", kGeneral},
    {"unidentifiedDescription", "Unidentified Description", kGeneral},
    {"identifiedDescription", "Identified Description", kGeneral},
    {"attributes", "Attributes", kGeneral},
    {"itemType", "Type", kGeneral},
    {"inventoryIcon", "Inventory Graphic", kGraphics},
    {"groundIcon", "Ground Graphic", kGraphics},
    {"descriptionIcon", "Description Graphic", kGraphics},
    {"animationType", "Character Graphic", kGraphics},
    {"unusableBy", "Usable By", kRestrictions},
    {"minStrength", "STR", kRestrictions},
    {"minStrengthBonus", "STR Bonus", kRestrictions},
    {"minIntelligence", "INT", kRestrictions},
    {"minWisdom", "WIS", kRestrictions},
    {"minDexterity", "DEX", kRestrictions},
    {"minConstitution", "CON", kRestrictions},
    {"minCharisma", "CHA", kRestrictions},
    {"price", "Price", kStatistics},
    {"maxQuantity", "Max. Quantity", kStatistics},
    {"loreToIdentify", "Lore to ID", kStatistics},
    {"weight", "Weight", kStatistics},
    {"replacementItem", "When Destroyed Item", kStatistics},
    {"unknown19", "Header Unknowns", kStatistics},
    {"unknown24", "Header Unknowns", kStatistics},
    {"unknown60", "Header Unknowns", kStatistics},
    {"unknown6E", "Header Unknowns", kStatistics},
});

constexpr auto kAbilityPlaces = std::to_array<Place>({
    {"attackType", "Attack Type", kAbilities},
    {"forceIdentify", "Force Identification", kAbilities},
    {"quickIcon", "Quick Icon", kAbilities},
    {"target", "Target", kAbilities},
    {"range", "Range", kAbilities},
    {"ammoType", "Ammo Type", kAbilities},
    {"speed", "Speed", kAbilities},
    {"thac0Modifier", "THAC0 Modifier", kAbilities},
    {"damageDiceSides", "Damage Dice Sides", kAbilities},
    {"damageDiceCount", "Damage Dice Count", kAbilities},
    {"damageBonus", "Damage Bonus", kAbilities},
    {"damageType", "Damage Type", kAbilities},
    {"charges", "Charges", kAbilities},
    {"projectileAnimation", "Animation", kAbilities},
    {"unknown02", "Ability Unknowns", kAbilities},
    {"unknown24", "Ability Unknowns", kAbilities},
    {"unknown2C", "Ability Unknowns", kAbilities},
});

const Place* Find(RecordKind kind, std::size_t offset)
{
    for (const ItemField& f : ItemNames::Fields(kind)) {
        if (offset < f.offset || offset >= f.offset + f.size)
            continue;
        if (kind == RecordKind::Header) {
            for (const Place& p : kHeaderPlaces)
                if (p.field == f.name)
                    return &p;
        } else if (kind == RecordKind::Ability) {
            for (const Place& p : kAbilityPlaces)
                if (p.field == f.name)
                    return &p;
        }
        return nullptr;
    }
    return nullptr;
}
} // namespace

std::string FieldPlaces::Caption(RecordKind kind, std::size_t offset)
{
    if (const Place* p = Find(kind, offset))
        return p->caption;
    switch (kind) {
    case RecordKind::Header:
        return "Header";
    case RecordKind::Ability:
        return "Ability";
    case RecordKind::Effect:
        break;
    }
    return "Effect";
}

int FieldPlaces::HeaderTab(std::size_t offset)
{
    const Place* p = Find(RecordKind::Header, offset);
    return p != nullptr ? p->tab : -1;
}
