// SPDX-License-Identifier: GPL-3.0-or-later
// Field paths as dump prints them, resolved on a loaded item, and the conditions of find: any
// index meets "[]", names for values, texts of resource names and of string references.
#include "CliTestSupport.h"

#include "game/GameFolder.h"
#include "game/ResourceType.h"
#include "record/ItemCondition.h"
#include "record/ItemDump.h"
#include "record/ItemFieldPath.h"
#include "support/GameFileWriter.h"

#include <gtest/gtest.h>

using namespace itemtest;
using GW = GameFileWriter;

namespace {

// A dagger with one equipped effect and two abilities: the first melee with two effects, the
// second ranged with one effect of type 146.
RawItem Dagger()
{
    RawItem item;
    item.header.itemType = static_cast<std::uint16_t>(0x10);
    item.header.price = 25;
    // Names are indexes into the string table that SetUp writes: 1 is "Dagger of Venom" and 0 is
    // "Dagger". The conditions on texts depend on this pairing.
    item.header.identifiedName = 1;
    item.header.unidentifiedName = 0;
    item.header.inventoryIcon.SetText("IDAGG01");
    ItemAbility melee{};
    melee.attackType = static_cast<std::uint8_t>(1);
    melee.speed = static_cast<std::uint16_t>(2);
    ItemAbility ranged{};
    ranged.attackType = static_cast<std::uint8_t>(2);
    ranged.speed = static_cast<std::uint16_t>(5);
    ranged.damageType = static_cast<std::uint16_t>(3);
    ItemEffect equipped{};
    equipped.type = static_cast<std::uint16_t>(0);
    // All bits set, so that a condition can find it both as -1 and as 0xFFFFFFFF.
    equipped.parameter1 = -1;
    ItemEffect a{};
    a.type = static_cast<std::uint16_t>(12);
    ItemEffect b{};
    b.type = static_cast<std::uint16_t>(25);
    ItemEffect c{};
    c.type = static_cast<std::uint16_t>(146);
    // Lower case on purpose: a condition that asks for SPWI112 must still find it.
    c.resource.SetText("spwi112");
    item.abilities = {melee, ranged};
    item.equipped = {equipped};
    // One inner list for each ability, in the same order: two effects for the first and one for
    // the second.
    item.abilityEffects = {{a, b}, {c}};
    // Fills in the effect counts and indexes, which the records above leave at zero; without it
    // the loaded abilities would have no effects.
    item.Canonicalize();
    return item;
}

// Gives each test the dagger loaded in a document and a game folder whose string table holds its
// two names.
class ItemConditionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Load(doc, Dagger().Bytes());
        GW::WriteFile(dir / "dialog.tlk", GW::Tlk({{"Dagger"}, {"Dagger of Venom"}}));
        strings = GameFolder::Open(dir.Path()).game;
        // The conditions on texts need the table, so a folder that does not open ends the setup
        // here rather than as a puzzling mismatch later.
        ASSERT_NE(strings, nullptr);
    }
    // Lists the concrete paths that one path text stands for, in the order they are visited. A
    // text that does not parse is reported as a failure and gives an empty list.
    std::vector<std::string> Paths(const std::string& text)
    {
        std::string error;
        auto path = ItemFieldPath::Parse(text, error);
        EXPECT_TRUE(path) << text << ": " << error;
        std::vector<std::string> out;
        if (path)
            path->ForEach(doc, [&out](const ItemFieldPath::Match& m) {
                out.push_back(m.Path());
                return true;
            });
        return out;
    }

    COrvandelDoc doc;
    TempDir dir;
    std::shared_ptr<const GameFolder> strings;
};

} // namespace

TEST_F(ItemConditionTest, APathStandsForEveryFieldItsIndexesAllow)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Paths("header.itemType"), V{"header.itemType"});
    EXPECT_EQ(Paths("abilities[].speed"), (V{"abilities[0].speed", "abilities[1].speed"}));
    EXPECT_EQ(Paths("abilities[1].speed"), V{"abilities[1].speed"});
    // An index past the end is not an error: the path is valid and simply stands for no field of
    // this item.
    EXPECT_EQ(Paths("abilities[2].speed"), V{});
    EXPECT_EQ(Paths("abilities[].effects[].type"),
              (V{"abilities[0].effects[0].type", "abilities[0].effects[1].type",
                 "abilities[1].effects[0].type"}));
    EXPECT_EQ(Paths("abilities[0].effects[].type"),
              (V{"abilities[0].effects[0].type", "abilities[0].effects[1].type"}));
    // Only the first ability has a second effect, so the other one drops out and the fixed index
    // does not fail for it.
    EXPECT_EQ(Paths("abilities[].effects[1].type"), V{"abilities[0].effects[1].type"});
    EXPECT_EQ(Paths("equippedEffects[].resource"), V{"equippedEffects[0].resource"});
    EXPECT_EQ(Paths("abilities[].effectCount"),
              (V{"abilities[0].effectCount", "abilities[1].effectCount"}));

    std::string error;
    EXPECT_EQ(ItemFieldPath::Parse("abilities[].effects[3].type", error)->Text(),
              "abilities[].effects[3].type");
    // Every path that dump prints is one that the parser reads back.
    for (const std::string& known : ItemFieldPath::KnownPaths())
        EXPECT_TRUE(ItemFieldPath::Parse(known, error)) << known;
    // Effect fields count twice, because they are reachable both under equippedEffects and under
    // the effects of an ability. A field added to any of the three tables must show up among the
    // known paths.
    EXPECT_EQ(ItemFieldPath::KnownPaths().size(), ItemFields::Header().size() +
                                                      ItemFields::Ability().size() +
                                                      2 * ItemFields::Effect().size());
}

// Suggestions are written with empty brackets whatever index was typed, so "abilities[2].sped"
// leads to "abilities[].speed". Field names are case-sensitive: "header.itemtype" is refused, with
// the right spelling as the nearest.
TEST_F(ItemConditionTest, AnUnknownFieldIsNamedWithTheNearestKnownOnes)
{
    struct Case {
        std::string text;
        std::string nearest; // the first suggestion
    };
    for (const Case& c :
         std::vector<Case>{{"header.itemTyp", "header.itemType"},
                           {"header.itemtype", "header.itemType"},
                           {"abilities[2].sped", "abilities[].speed"},
                           {"abilities.speed", "abilities[].speed"},
                           {"ability[].speed", "abilities[].speed"},
                           {"abilities[].effect[].type", "abilities[].effects[].type"},
                           {"equippedEffect[0].type", "equippedEffects[].type"},
                           {"abilities[x].speed", "abilities[].speed"},
                           {"header.speed", "header.price"},
                           {"header", "header.price"}}) {
        std::string error;
        EXPECT_FALSE(ItemFieldPath::Parse(c.text, error)) << c.text;
        // rfind with position 0 tests for a prefix. It fixes the wording and the first suggestion
        // and leaves the rest of the list open.
        EXPECT_EQ(error.rfind("unknown field '" + c.text + "' (nearest known: " + c.nearest, 0), 0u)
            << error;
    }
    EXPECT_EQ(ItemFieldPath::Nearest("header.pric", 2),
              (std::vector<std::string>{"header.price", "header.version"}));
}

TEST_F(ItemConditionTest, StoreWritesWhatFitsAndLeavesTheFieldOtherwise)
{
    struct Case {
        std::string path;
        std::string value;
        bool stored;
        std::string dumped; // the field's value as dump prints it afterwards
    };
    // itemType has 16 bits, so 65536 is refused. Hexadecimal gives the bits of a 32-bit field, so
    // 0xFFFFFFFF is stored as -1, while 0x100000000 needs a 33rd bit. Raw bytes need exactly two
    // digits each, six for unknown19, and come back in lower case.
    for (const Case& c : std::vector<Case>{
             {"header.itemType", "0x14", true, "20"},
             {"header.itemType", "65536", false, "16"},
             {"header.itemType", "-1", false, "16"},
             {"header.itemType", "sword", false, "16"},
             {"header.price", "-5", true, "-5"},
             {"header.identifiedName", "-1", true, "-1"},
             {"header.identifiedName", "0xFFFFFFFF", true, "-1"},
             {"header.identifiedName", "0x100000000", false, "1"},
             // A decimal number past a signed field's range is refused, not stored as its bits.
             {"header.price", "4294967295", false, "25"},
             {"header.price", "2147483647", true, "2147483647"},
             {"header.inventoryIcon", "ISW1H01", true, "\"ISW1H01\""},
             {"header.inventoryIcon", "TOOLONGNAME", false, "\"IDAGG01\""},
             {"header.inventoryIcon", "", true, "\"\""},
             {"header.inventoryIcon", "caf\xC3\xA9", true, "\"caf\xC3\xA9\""},
             {"header.inventoryIcon", "\xE2\x82\xAC", false, "\"IDAGG01\""},
             {"header.unknown19", "0a0B0c", true, "0a0b0c"},
             {"header.unknown19", "0a0b", false, "000000"},
             {"header.unknown19", "0a0bzz", false, "000000"},
         }) {
        // A new document for each case, since a stored value would otherwise be the starting point
        // of the next one.
        COrvandelDoc fresh;
        Load(fresh, Dagger().Bytes());
        std::string error;
        auto path = ItemFieldPath::Parse(c.path, error);
        ASSERT_TRUE(path) << error;
        path->ForEach(fresh, [&](const ItemFieldPath::Match& m) {
            EXPECT_EQ(ItemFieldPath::Store(m, c.value, error), c.stored)
                << c.path << " = " << c.value << ": " << error;
            // Checked after refusals too: the dump must then show the dagger's old value, so a
            // half-written field such as 0a0b00 would fail.
            EXPECT_EQ(ItemDump::FormatValue(*m.field, m.record), c.dumped)
                << c.path << " = " << c.value;
            return true;
        });
    }
}

// "[]" means any index: the item matches when one of the fields the path stands for does.
TEST_F(ItemConditionTest, AnItemMatchesWhenAnyIndexMeetsTheCondition)
{
    struct Case {
        std::string expr;
        bool matches;
    };
    // With "[]", = and != are not opposites: speeds of 2 and 5 meet both "=5" and "!=2". On texts,
    // = wants the whole text and ~ a part of it, both ignoring case, so "idagg" does not equal
    // IDAGG01. Trailing spaces count, as the two signature cases show. A name field compares its
    // index with a number and its looked-up text with anything else.
    for (const Case& c : std::vector<Case>{
             {"header.itemType=16", true},
             {"header.itemType=0x10", true},
             {"header.itemType != 16", false},
             {"header.price<26", true},
             {"header.price<=25", true},
             {"header.price>25", false},
             {"header.price>=25", true},
             {"abilities[].speed=5", true}, // the second ability only
             {"abilities[0].speed=5", false},
             {"abilities[].speed!=2", true}, // the second ability is not 2
             {"abilities[].speed!=7", true},
             {"abilities[].damageType!=0", true},
             {"abilities[0].damageType!=0", false},
             {"abilities[].effects[].type=146", true},
             {"abilities[0].effects[].type=146", false},
             {"abilities[3].effects[].type=146", false},
             {"equippedEffects[].type=0", true},
             {"equippedEffects[].parameter1=-1", true},
             {"equippedEffects[].parameter1=0xFFFFFFFF", true},
             {"abilities[].effects[].resource=SPWI112", true},
             {"abilities[].effects[].resource~wi1", true},
             {"abilities[].effects[].resource!=spwi112", true}, // the other effects' empty names
             {"header.inventoryIcon~DAGG", true},
             {"header.inventoryIcon=idagg", false},
             {"header.replacementItem=", true},
             {"header.signature=ITM ", true},
             {"header.signature=ITM", false},
             {"header.price = 25", true},
             {"header.unknown19=000000", true},
             {"header.itemType=Dagger", true},
             {"header.itemType=dagger", true},
             {"header.itemType!=Dagger", false},
             {"header.identifiedName=1", true},
             {"header.identifiedName~venom", true},
             {"header.identifiedName~VENOM", true},
             {"header.identifiedName=dagger of venom", true},
             {"header.unidentifiedName~venom", false},
             {"header.identifiedDescription~x", false},
             {"header.identifiedDescription!=x", true},
         }) {
        std::string error;
        auto condition = ItemCondition::Parse(c.expr, true, error);
        ASSERT_TRUE(condition) << c.expr << ": " << error;
        EXPECT_EQ(condition->Matches(doc, strings.get()), c.matches) << c.expr;
    }
    // No abilities: a condition on any ability is met by none.
    COrvandelDoc bare;
    RawItem empty;
    empty.Canonicalize();
    Load(bare, empty.Bytes());
    std::string error;
    // Even != is false here, because there is no ability that could differ from 2. The string
    // table is left out, as a condition on numbers does not need it.
    EXPECT_FALSE(ItemCondition::Parse("abilities[].speed!=2", true, error)->Matches(bare));
}

// Refusals come from Parse, before any item is looked at, and each gives its own reason.
TEST_F(ItemConditionTest, ConditionsThatCannotBeJudgedAreRefusedWithAReason)
{
    struct Case {
        std::string expr;
        // Whether a string table will be available when matching. Comparing a name with a text is
        // refused without one, while a number would still be compared with the index.
        bool withStrings;
        std::string error;
    };
    // In "==16" the first = is the operator and "=16" is left as the value, which is why the
    // message quotes it that way. An empty value is refused for a number, though it is a valid
    // comparison for a resource name.
    for (const Case& c : std::vector<Case>{
             {"header.itemTyp=16", false,
              "unknown field 'header.itemTyp' (nearest known: header.itemType"},
             {"=16", false, "no field in '=16'"},
             {"header.itemType", false, "no operator in 'header.itemType'"},
             {"header.itemType==16", false, "'=16' is neither a number nor the name of a value"},
             {"header.itemType~16", false, "~ compares texts; header.itemType is a number"},
             {"header.itemType<Dagger", false, "'Dagger' is not a number"},
             {"header.itemType=Dager", false, "'Dager' is neither a number nor the name"},
             {"header.itemType=", false, "'header.itemType=' has no value"},
             {"header.price=cheap", false, "'cheap' is not a number"},
             {"header.inventoryIcon<A", false,
              "< compares numbers; header.inventoryIcon is a text"},
             {"header.identifiedName~sword", false,
              "'header.identifiedName~sword' compares the text of header.identifiedName, which "
              "needs the game's string table (--game DIR)"},
             {"header.identifiedName>sword", true, "> compares numbers; 'sword' is not one"},
         }) {
        std::string error;
        EXPECT_FALSE(ItemCondition::Parse(c.expr, c.withStrings, error)) << c.expr;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.expr << ": " << error;
    }
}
