// SPDX-License-Identifier: GPL-3.0-or-later
// The effect families' tables, row by row; effects read as sentences and dump comments; and every
// effect of the corpus items named in every family that knows its type.
#include "names/EffectMeanings.h"
#include "names/EffectTypeNames.h"
#include "item/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr EffectFamily kFamilies[] = {EffectFamily::BaldursGate, EffectFamily::BaldursGate2,
                                      EffectFamily::EnhancedEdition};

void ExpectValueList(std::uint16_t type, const char* field, const EffectParamMeaning& m)
{
    std::set<std::uint32_t> values;
    std::set<std::string> names;
    for (const EffectValueName& v : m.values) {
        EXPECT_TRUE(v.name && *v.name) << "type " << type << ' ' << field;
        EXPECT_TRUE(values.insert(v.value).second)
            << "type " << type << ' ' << field << " lists " << v.value << " twice";
        EXPECT_TRUE(names.insert(v.name).second)
            << "type " << type << ' ' << field << " names " << v.name << " twice";
    }
    switch (m.kind) {
    case EffectParamKind::Mode:
    case EffectParamKind::ValueList:
    case EffectParamKind::Bits:
    case EffectParamKind::DamageType:
    case EffectParamKind::IdsFile:
        EXPECT_FALSE(m.values.empty()) << "type " << type << ' ' << field << " has no values";
        break;
    case EffectParamKind::Amount:
        EXPECT_TRUE(m.label && *m.label) << "type " << type << ' ' << field << " says not of what";
        break;
    default:
        EXPECT_TRUE(m.values.empty()) << "type " << type << ' ' << field;
        break;
    }
    if (m.kind == EffectParamKind::Bits) {
        for (const EffectValueName& v : m.values) {
            EXPECT_TRUE(v.value == 0 || (v.value & (v.value - 1)) == 0)
                << "type " << type << ' ' << field << ": " << v.value << " is no single bit";
        }
    }
}

ItemEffect Effect(std::uint16_t type, std::int32_t p1, std::int32_t p2, std::string_view res = {},
                  std::int32_t diceCount = 0, std::int32_t diceSides = 0, std::uint32_t special = 0)
{
    ItemEffect e{};
    e.type = type;
    e.parameter1 = p1;
    e.parameter2 = p2;
    e.resource.SetText(res);
    e.diceCount = diceCount;
    e.diceSides = diceSides;
    for (int i = 0; i < 4; ++i)
        e.unknown2C.bytes[i] = static_cast<std::uint8_t>(special >> (8 * i));
    return e;
}

} // namespace

TEST(EffectTables, FamiliesAreNestedAndNamed)
{
    int last = -1;
    std::set<std::string> names, keywords;
    for (const EffectFamilyRow& row : kEffectFamilyRows) {
        EXPECT_EQ(&EffectFamilyInfo(row.family), &row);
        EXPECT_GT(row.lastType, last) << row.name;
        last = row.lastType;
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_TRUE(keywords.insert(row.keyword).second);
        EXPECT_EQ(EffectFamilyFromKeyword(row.keyword), row.family);
    }
    EXPECT_EQ(static_cast<std::size_t>(last) + 1, kEffectTypeNames.size());
    EXPECT_EQ(EffectFamilyFromKeyword("EE"), EffectFamily::EnhancedEdition);
    EXPECT_FALSE(EffectFamilyFromKeyword("bg3").has_value());
    EXPECT_FALSE(EffectFamilyFromKeyword("").has_value());
}

TEST(EffectTables, EveryTypeHasOneNameOfItsOwn)
{
    std::set<std::string> seen;
    for (std::size_t type = 0; type < kEffectTypeNames.size(); ++type) {
        const std::string name = kEffectTypeNames[type];
        EXPECT_FALSE(name.empty()) << type;
        EXPECT_EQ(name.find_first_of("{}"), std::string::npos) << type;
        EXPECT_NE(name.back(), ' ') << type;
        EXPECT_TRUE(seen.insert(name).second) << type << " repeats " << name;
    }
    for (EffectFamily family : kFamilies) {
        const int last = EffectFamilyInfo(family).lastType;
        EXPECT_EQ(EffectMeanings::TypeName(family, last), kEffectTypeNames[last]);
        EXPECT_EQ(EffectMeanings::TypeName(family, last + 1), "");
        EXPECT_EQ(EffectMeanings::TypeName(family, -1), "");
    }
}

TEST(EffectTables, EveryMeaningRowIsWhole)
{
    int previous = -1;
    std::set<EffectParamKind> kinds;
    std::set<EffectResourceKind> resources;
    for (const EffectMeaningRow& row : kEffectMeaningRows) {
        EXPECT_GT(row.type, previous) << "rows out of order or repeated at " << row.type;
        previous = row.type;
        EXPECT_LT(row.type, kEffectTypeNames.size());
        EXPECT_TRUE(row.sentence && *row.sentence) << row.type;
        ExpectValueList(row.type, "parameter1", row.parameter1);
        ExpectValueList(row.type, "parameter2", row.parameter2);
        ExpectValueList(row.type, "special", row.special);
        // An IDS value without a file of its own takes it from the other parameter.
        if (row.parameter1.kind == EffectParamKind::IdsValue && !row.parameter1.label) {
            EXPECT_EQ(row.parameter2.kind, EffectParamKind::IdsFile) << row.type;
        }
        if (row.parameter2.kind == EffectParamKind::IdsValue && !row.parameter2.label) {
            EXPECT_EQ(row.parameter1.kind, EffectParamKind::IdsFile) << row.type;
        }
        // Every placeholder is one the sentence builder fills, and {r} only with a resource.
        const std::string s = row.sentence;
        for (std::size_t open = s.find('{'); open != std::string::npos;
             open = s.find('{', open + 1)) {
            const std::size_t close = s.find('}', open);
            ASSERT_NE(close, std::string::npos) << row.type;
            const std::string key = s.substr(open + 1, close - open - 1);
            EXPECT_TRUE(std::set<std::string>({"1", "+1", "2", "s", "r", "m", "d", "n"}).count(key))
                << row.type << " has {" << key << "}";
            if (key == "r") {
                EXPECT_NE(row.resource, EffectResourceKind::None) << row.type;
            }
            if (key == "2") {
                EXPECT_NE(row.parameter2.kind, EffectParamKind::None) << row.type;
            }
            if (key == "s") {
                EXPECT_NE(row.special.kind, EffectParamKind::None) << row.type;
            }
        }
        for (const EffectParamMeaning* m : {&row.parameter1, &row.parameter2, &row.special})
            kinds.insert(m->kind);
        resources.insert(row.resource);
        EXPECT_EQ(
            EffectMeanings::Sentence(EffectFamily::EnhancedEdition, Effect(row.type, 1, 2, "ABC"))
                .find_first_of("{}"),
            std::string::npos)
            << row.type;
    }
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kEffectParamKindCount))
        << "some kind of parameter is used by no row";
    for (int k = 1; k < kEffectResourceKindCount; ++k)
        EXPECT_STRNE(EffectMeanings::ResourceKindName(static_cast<EffectResourceKind>(k)), "") << k;
}

struct SentenceCase {
    EffectFamily family;
    ItemEffect effect;
    const char* sentence;
};

TEST(EffectTables, EffectsReadAsSentences)
{
    using F = EffectFamily;
    const SentenceCase cases[] = {
        // damage type bits and dice
        {F::EnhancedEdition, Effect(12, 10, 0x80000), "Damage: 10 fire damage"},
        {F::BaldursGate, Effect(12, 3, 0, {}, 2, 6), "Damage: 2d6+3 crushing damage"},
        {F::BaldursGate2, Effect(12, 5, 0x30000), "Damage: 5 acid, cold damage"},
        // modifier with its mode
        {F::EnhancedEdition, Effect(44, 2, 0), "Strength +2"},
        {F::EnhancedEdition, Effect(44, 18, 1), "Strength set to 18"},
        {F::BaldursGate, Effect(54, -2, 0), "THAC0 -2"},
        {F::EnhancedEdition, Effect(126, 150, 2), "Movement rate at 150%"},
        // value list and amount
        {F::EnhancedEdition, Effect(146, 10, 0, "SPWI304"), "Cast spell SPWI304 at level 10"},
        {F::BaldursGate2, Effect(232, 0, 2, "spin101"), "Cast spell SPIN101 below half hit points"},
        {F::EnhancedEdition, Effect(16, 0, 1), "Haste (improved)"},
        {F::EnhancedEdition, Effect(16, 0, 9), "Haste (value 9)"},
        // bits with names
        {F::EnhancedEdition, Effect(0, 2, 8), "AC +2 (slashing)"},
        {F::EnhancedEdition, Effect(0, 1, 0), "AC +1 (all)"},
        {F::EnhancedEdition, Effect(13, 0, 0x24), "Kill outright (normal, frozen)"},
        // another effect's type, named by the family
        {F::EnhancedEdition, Effect(101, 0, 25), "Immunity to effect 25 (Poison)"},
        {F::BaldursGate, Effect(101, 0, 318), "Immunity to effect 318"},
        // IDS file and value
        {F::EnhancedEdition, Effect(55, 5, 5), "Slay creatures of CLASS.IDS 5"},
        {F::EnhancedEdition, Effect(55, 5, 77), "Slay creatures of IDS file 77 5"},
        {F::EnhancedEdition, Effect(328, 0, 12), "Set spell state SPLSTATE.IDS 12"},
        // string reference
        {F::EnhancedEdition, Effect(139, 1234, 0), "Display string string 1234"},
        // the special word
        {F::EnhancedEdition, Effect(344, 2, 4, {}, 0, 0, 3),
         "Enchantment +3 against creatures of RACE.IDS 2"},
        // a name alone, and types a family does not know
        {F::EnhancedEdition, Effect(2, 0, 0), "Cure sleep"},
        {F::EnhancedEdition, Effect(186, 0, 0), "Move to area"},
        {F::EnhancedEdition, Effect(420, 0, 0),
         "Effect type 420, unknown to Enhanced Edition games"},
        {F::BaldursGate, Effect(318, 0, 0), "Effect type 318, unknown to Baldur's Gate games"},
        {F::EnhancedEdition, Effect(177, 2, 4, ""),
         "Use EFF file (none) on creatures of RACE.IDS 2"},
    };
    for (const SentenceCase& c : cases)
        EXPECT_EQ(EffectMeanings::Sentence(c.family, c.effect), c.sentence)
            << "type " << c.effect.type.get();
}

struct NoteCase {
    ItemEffect effect;
    const char* field;
    const char* note;
};

TEST(EffectTables, FieldsGetNotesWhereTheTableGivesMeaning)
{
    const NoteCase cases[] = {
        {Effect(12, 10, 0x80000), "parameter2", "fire damage"},
        {Effect(12, 10, 0x80002), "parameter2", "fire damage, set to percent"},
        {Effect(12, 10, 0), "parameter1", "damage"},
        {Effect(44, 18, 1), "parameter2", "mode: set"},
        {Effect(146, 10, 1, "SPWI304"), "resource", "spell"},
        {Effect(146, 10, 1, ""), "resource", ""},
        {Effect(146, 10, 1), "parameter2", "cast at once, at the caster's level"},
        {Effect(146, 10, 7), "parameter2", ""},
        {Effect(122, 1, 0, "POTN08"), "resource", "item"},
        {Effect(177, 2, 4, "X"), "parameter1", "value in RACE.IDS"},
        {Effect(177, 2, 4, "X"), "parameter2", "RACE.IDS"},
        {Effect(177, 2, 4, "X"), "resource", "EFF file"},
        {Effect(101, 0, 25), "parameter2", "effect: Poison"},
        {Effect(139, 5, 0), "parameter1", "string reference"},
        {Effect(13, 0, 0x24), "parameter2", "normal, frozen"},
        {Effect(344, 2, 4, {}, 0, 0, 3), "unknown2C", "enchantment"},
        {Effect(2, 5, 5), "parameter1", ""},
        {Effect(12, 10, 0x80000), "timeLength", ""},
        {Effect(420, 10, 0x80000), "parameter2", ""},
    };
    for (const NoteCase& c : cases)
        EXPECT_EQ(EffectMeanings::FieldNote(EffectFamily::EnhancedEdition, c.effect, c.field),
                  c.note)
            << "type " << c.effect.type.get() << ' ' << c.field;
}

// Facts checked against the public descriptions of the engines' effects, one row each: where a
// family's numbers end, names of the Enhanced Editions' late types, and parameter layouts and value
// lists that an earlier version of the tables had wrong.
TEST(EffectTables, FollowsTheEnginesPublicDescriptions)
{
    using F = EffectFamily;
    const SentenceCase sentences[] = {
        // Tales of the Sword Coast knows every type to 190; Throne of Bhaal stops at 317.
        {F::BaldursGate, Effect(186, 0, 0), "Move to area"},
        {F::BaldursGate, Effect(190, 2, 0), "Attack speed +2"},
        {F::BaldursGate, Effect(191, 1, 0), "Effect type 191, unknown to Baldur's Gate games"},
        {F::BaldursGate2, Effect(318, 0, 0), "Effect type 318, unknown to Baldur's Gate II games"},
        // the Enhanced Editions' 322 does something; 347 to 359 do nothing
        {F::EnhancedEdition, Effect(322, 0, 0), "Evade area effects"},
        {F::EnhancedEdition, Effect(359, 0, 0), "Unused 359"},
        // layouts and value lists
        {F::EnhancedEdition, Effect(25, 3, 2), "Poison: amount HP a second (amount 3)"},
        {F::EnhancedEdition, Effect(78, 0, 10), "Disease: slowed (amount 0)"},
        {F::EnhancedEdition, Effect(99, 50, 2), "Spell duration 50% (bard song)"},
        {F::EnhancedEdition, Effect(121, 0, 0, "SPFIREB"), "Visual animation (no effect)"},
        {F::EnhancedEdition, Effect(146, 0, 2, "SPWI304"), "Cast spell SPWI304 at level 0"},
        {F::EnhancedEdition, Effect(196, 0, 0), "Familiar block"},
        {F::EnhancedEdition, Effect(199, 3, 0), "Bounce spells of level 3"},
        {F::EnhancedEdition, Effect(200, 8, 4), "Bounce spells of level 4, 8 levels in all"},
        {F::EnhancedEdition, Effect(232, 0, 11, "SPIN101"), "Cast spell SPIN101 when damaged"},
        {F::EnhancedEdition, Effect(318, 0, 5, "SPWI101"),
         "Immunity to SPWI101 where SPLPROT.2DA row 5 holds"},
        {F::EnhancedEdition, Effect(332, 50, 1), "Damage taken from fire +50%"},
        {F::EnhancedEdition, Effect(332, -25, 9), "Damage taken from crushing -25%"},
        {F::EnhancedEdition, Effect(346, 2, 0, {}, 0, 0, 4), "Save vs. enchantment spells +2"},
        {F::EnhancedEdition, Effect(346, 5, 1, {}, 0, 0, 7), "Save vs. necromancy spells set to 5"},
        // modifiers whose parameter 2 is the usual mode
        {F::EnhancedEdition, Effect(73, 3, 1), "Damage bonus set to 3"},
        {F::BaldursGate2, Effect(96, 1, 0), "Level +1"},
        {F::BaldursGate, Effect(167, 150, 2), "Missile THAC0 at 150%"},
        {F::EnhancedEdition, Effect(305, -2, 0), "Off-hand THAC0 -2"},
        {F::EnhancedEdition, Effect(281, 10, 0), "Wild surge chance +10"},
        // poison resistance has no mode: added by the Enhanced Editions, set by the older engines
        {F::EnhancedEdition, Effect(173, 20, 1), "Poison resistance +20"},
        {F::BaldursGate2, Effect(173, 20, 1), "Poison resistance set to 20"},
        // the Enhanced Editions' item type restriction against the older engines'
        {F::EnhancedEdition, Effect(181, 5, 1), "Forbid using items of type ITEMCAT.IDS 5"},
        {F::BaldursGate2, Effect(181, 1234, 5), "Forbid item type ITEMCAT.IDS 5"},
        {F::BaldursGate, Effect(181, 1234, 5), "Forbid item type ITEMCAT.IDS 5"},
        // morale: a modifier except in Throne of Bhaal, which resets it
        {F::EnhancedEdition, Effect(23, 2, 0), "Morale +2"},
        {F::BaldursGate, Effect(23, 2, 0), "Morale +2"},
        {F::BaldursGate2, Effect(23, 2, 0), "Morale reset to 10"},
        // 61 fades a color only in the Enhanced Editions
        {F::EnhancedEdition, Effect(61, 0, 0), "Color fade"},
        {F::BaldursGate2, Effect(61, 0, 0), "Effect type 61, which crashes the game"},
    };
    for (const SentenceCase& c : sentences)
        EXPECT_EQ(EffectMeanings::Sentence(c.family, c.effect), c.sentence)
            << "type " << c.effect.type.get() << " in " << EffectFamilyInfo(c.family).name;

    const NoteCase notes[] = {
        {Effect(12, 10, 0x80003), "parameter2", "fire damage, reduced by percent"},
        {Effect(146, 10, 2, "SPWI304"), "parameter2", "cast at once, at the level given"},
        {Effect(148, 10, 1, "SPWI304"), "parameter2", "cast at once"},
        {Effect(148, 10, 2, "SPWI304"), "parameter2", ""},
        {Effect(121, 0, 0, "SPFIREB"), "resource", ""},
        {Effect(180, 5000, 0, "SW1H01"), "parameter1", "string reference"},
        {Effect(181, 5, 0), "parameter2", "equipping"},
        {Effect(181, 5, 0, {}, 0, 0, 77), "unknown2C", "string reference"},
        {Effect(206, 5000, 0, "SPWI101"), "parameter1", "string reference"},
        {Effect(319, 1, 10), "parameter2", "creature name"},
        {Effect(319, 1, 11), "parameter2", "script name"},
        {Effect(324, 0, 5, "SPWI101"), "parameter2", "SPLPROT.2DA row"},
        {Effect(346, 2, 1, {}, 0, 0, 4), "parameter2", "mode: set"},
        {Effect(346, 2, 1, {}, 0, 0, 4), "unknown2C", "enchantment"},
    };
    for (const NoteCase& c : notes)
        EXPECT_EQ(EffectMeanings::FieldNote(EffectFamily::EnhancedEdition, c.effect, c.field),
                  c.note)
            << "type " << c.effect.type.get() << ' ' << c.field;
}

// A family's own row takes the place of the common row for the families it names, and only for
// them; it is whole like every other row.
TEST(EffectTables, FamilyRowsReplaceTheCommonRowOnlyForTheirFamilies)
{
    constexpr std::uint8_t kAll = (1U << std::size(kFamilies)) - 1U;
    int previous = -1;
    for (const EffectFamilyMeaningRow& own : kFamilyEffectMeaningRows) {
        const EffectMeaningRow& row = own.row;
        EXPECT_GT(row.type, previous) << "rows out of order or repeated at " << row.type;
        previous = row.type;
        EXPECT_NE(own.families, 0) << row.type;
        EXPECT_EQ(own.families & ~kAll, 0) << row.type;
        EXPECT_NE(own.families, kAll) << row.type << " belongs in the common table";
        ExpectValueList(row.type, "parameter1", row.parameter1);
        ExpectValueList(row.type, "parameter2", row.parameter2);
        ExpectValueList(row.type, "special", row.special);
        for (EffectFamily family : kFamilies) {
            const bool ownFamily = (own.families & EffectFamilyBit(family)) != 0;
            EXPECT_EQ(EffectMeanings::Meaning(family, row.type) == &row, ownFamily)
                << row.type << " in " << EffectFamilyInfo(family).name;
            if (ownFamily) {
                EXPECT_EQ(EffectMeanings::Sentence(family, Effect(row.type, 1, 2, "ABC"))
                              .find_first_of("{}"),
                          std::string::npos)
                    << row.type;
            }
        }
    }
}

// Every effect of the corpus items: a name in every family that knows its type and a sentence
// from the tables; the types without a meaning row are listed.
TEST(EffectTables, EveryCorpusEffectIsRead)
{
    const fs::path dir = ORVANDEL_CORPUS_DIR;
    if (!fs::is_directory(dir))
        GTEST_SKIP() << "no corpus at " << dir;
    std::map<int, int> withoutRow;
    int effects = 0;
    int items = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".itm")
            continue;
        ++items;
        COrvandelDoc doc;
        itemtest::Load(doc, itemtest::ReadFile(entry.path()));
        std::vector<const ItemEffect*> all;
        for (int j = 0; j < doc.GetEquippedEffectCount(); ++j)
            all.push_back(&doc.GetEquippedEffect(j));
        for (int i = 0; i < doc.GetAbilityCount(); ++i)
            for (int j = 0; j < doc.GetAbilityEffectCount(i); ++j)
                all.push_back(&doc.GetAbilityEffect(i, j));
        for (const ItemEffect* e : all) {
            ++effects;
            const int type = e->type.get();
            for (EffectFamily family : kFamilies) {
                if (!EffectMeanings::Knows(family, type))
                    continue;
                EXPECT_FALSE(EffectMeanings::TypeName(family, type).empty());
                const std::string sentence = EffectMeanings::Sentence(family, *e);
                EXPECT_FALSE(sentence.empty());
                EXPECT_EQ(sentence.find_first_of("{}"), std::string::npos) << sentence;
            }
            ASSERT_TRUE(EffectMeanings::Knows(EffectFamily::EnhancedEdition, type))
                << entry.path().filename() << " type " << type;
            if (!EffectMeanings::Meaning(EffectFamily::EnhancedEdition, type))
                ++withoutRow[type];
        }
    }
    EXPECT_EQ(items, 279);
    EXPECT_GT(effects, 2000);
    std::string list;
    for (const auto& [type, count] : withoutRow)
        list += " " + std::to_string(type) + " (" + std::to_string(count) + ")";
    EXPECT_TRUE(withoutRow.empty()) << "types without a meaning row:" << list;
}
