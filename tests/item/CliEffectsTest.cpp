// SPDX-License-Identifier: GPL-3.0-or-later
// What orvandel-cli reads from effects by the game families' tables: dump's comments, --engine,
// check's unknown effect types, and with --game the resources effects need.
#include "CliTestSupport.h"

#include "record/ItemDump.h"
#include "game/ResourceType.h"
#include "support/GameFileWriter.h"

#include <gtest/gtest.h>

using namespace itemtest;
using namespace clitest;
namespace fs = std::filesystem;
using GW = GameFileWriter;

namespace {

ItemEffect Effect(std::uint16_t type, std::int32_t p1, std::int32_t p2, std::string_view res = {})
{
    ItemEffect e{};
    e.type = type;
    e.target = 1;
    e.parameter1 = p1;
    e.parameter2 = p2;
    e.resource.SetText(res);
    return e;
}

// An item with the given equipped effects and one ability with the given effects.
std::string WriteItem(const fs::path& path, std::vector<ItemEffect> equipped,
                      std::vector<ItemEffect> abilityEffects)
{
    RawItem item;
    item.equipped = std::move(equipped);
    item.abilities = {ItemAbility{}};
    item.abilityEffects = {std::move(abilityEffects)};
    item.Canonicalize();
    fs::create_directories(path.parent_path());
    WriteFile(path, item.Bytes());
    return path.string();
}

std::string LineOf(const std::string& text, const std::string& start)
{
    for (const std::string& line : Lines(text))
        if (line.rfind(start, 0) == 0)
            return line;
    return "(no line " + start + ")";
}

} // namespace

TEST(CliEffects, DumpCommentsSayWhatEffectFieldsMean)
{
    TempDir dir;
    const std::string path = WriteItem(
        dir / "a.itm", {Effect(12, 10, 0x80000), Effect(44, 18, 1)},
        {Effect(146, 10, 0, "SPWI304"), Effect(318, 5, 5, "SPWI101"), Effect(101, 0, 25)});
    const struct {
        std::vector<std::string> engine;
        const char* line;
    } cases[] = {
        {{}, "equippedEffects[0].parameter2 = 524288  # fire damage"},
        {{}, "equippedEffects[0].parameter1 = 10  # damage"},
        // the comments of the described fields stay as they were
        {{}, "equippedEffects[0].type = 12  # DAMAGE (Damage)"},
        {{}, "equippedEffects[0].target = 1  # Wielder (self)"},
        {{}, "equippedEffects[1].parameter2 = 1  # mode: set"},
        {{}, "abilities[0].effects[0].resource = \"SPWI304\"  # spell"},
        {{}, "abilities[0].effects[0].parameter2 = 0  # cast normally"},
        {{}, "abilities[0].effects[0].timeLength = 0"},
        {{}, "abilities[0].effects[1].type = 318  # Protection from resource"},
        // protection from a resource picks its creatures by a row of SPLPROT.2DA, not an IDS file
        {{}, "abilities[0].effects[1].parameter2 = 5  # SPLPROT.2DA row"},
        {{}, "abilities[0].effects[2].parameter2 = 25  # effect: Poison"},
        // a type past a family's last has no name in it, and its fields no meaning
        {{"--engine", "bg2"}, "abilities[0].effects[1].type = 318"},
        {{"--engine", "bg2"}, "abilities[0].effects[1].parameter2 = 5"},
        {{"--engine", "BG1"}, "abilities[0].effects[0].resource = \"SPWI304\"  # spell"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"dump"};
        args.insert(args.end(), c.engine.begin(), c.engine.end());
        args.push_back(path);
        const Result r = RunCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string line = c.line;
        EXPECT_EQ(LineOf(r.out, line.substr(0, line.find(" = ") + 3)), line);
    }
    const Result bad = RunCli({"dump", "--engine", "bg3", path});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err.rfind("orvandel-cli dump: --engine: 'bg3' is none of bg1, bg2 and ee\n", 0),
              0u)
        << bad.err;
    EXPECT_EQ(RunCli({"diff", "--engine", "ee", path, path}).code, 2);
}

TEST(CliEffects, CheckReportsTypesTheChosenFamilyDoesNotKnow)
{
    TempDir dir;
    const std::string path =
        WriteItem(dir / "a.itm", {Effect(420, 0, 0)}, {Effect(12, 1, 0), Effect(318, 0, 0)});
    // Without a family chosen, check reports as it did.
    EXPECT_EQ(RunCli({"check", path}).code, 0);

    // A warning: it passes by default, and fails a pipeline that asks for that.
    Result ee = RunCli({"check", "--engine", "ee", path});
    EXPECT_EQ(ee.code, 0);
    EXPECT_EQ(ee.out, path + ": warning: equippedEffects[0].type at offset 170: effect type 420 "
                             "is not an effect of Enhanced Edition games\n");
    EXPECT_EQ(RunCli({"check", "--engine", "ee", "--fail-on", "warning", path}).code, 1);

    Result bg1 = RunCli({"check", "--engine", "bg1", "--json", "--fail-on", "warning", path});
    EXPECT_EQ(bg1.code, 1);
    const auto json = ItemDump::Json::parse(bg1.out);
    const auto& findings = json["files"][0]["findings"];
    ASSERT_EQ(findings.size(), 2u) << bg1.out;
    EXPECT_EQ(findings[1]["kind"], "unknownEffectType");
    EXPECT_EQ(findings[1]["record"], "abilities[0].effects[1]");
    EXPECT_EQ(findings[1]["offset"], 170 + 2 * 48);
    EXPECT_EQ(findings[1]["found"], 318);
    EXPECT_EQ(findings[1]["message"], "effect type 318 is not an effect of Baldur's Gate games");
}

// A mod beside an Enhanced Edition game: the game's archive holds one spell, the mod one EFF
// file and one creature.
TEST(CliEffects, CheckWithAGameReportsEffectResourcesFoundNowhere)
{
    TempDir dir;
    GW::WriteFile(dir / "game/lang/en_US/dialog.tlk", GW::Tlk({{"x"}}));
    GW::WriteGame(dir / "game", {{"data\\spells.bif", {{"SPWI304", ResourceType::Spl, {1}}}}});
    GW::WriteFile(dir / "mod/eff/modeff.eff", {2});
    GW::WriteFile(dir / "mod/cre/modcre.cre", {3});
    const std::string path = WriteItem(
        dir / "mod/itm/a.itm",
        {Effect(146, 10, 0, "SPWI304"), Effect(146, 10, 0, "NOSPELL"), Effect(177, 0, 2, "modeff")},
        {Effect(122, 1, 0, "NOITEM"), Effect(67, 0, 0, "MODCRE"), Effect(67, 0, 0, "NOCRE"),
         Effect(139, 0, 0, "IGNORED"), Effect(460, 0, 0, "IGNORED")});
    const Result r =
        RunCli({"check", "--fail-on", "warning", "--game", (dir / "game").string(), path});
    EXPECT_EQ(r.code, 1);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    // the unknown type first, with the family found from the folder
    EXPECT_NE(lines[0].find("abilities[0].effects[4].type at offset "), std::string::npos);
    EXPECT_NE(lines[0].find("effect type 460 is not an effect of Enhanced Edition games"),
              std::string::npos);
    EXPECT_EQ(lines[1], path + ": warning: equippedEffects[1].resource at offset " +
                            std::to_string(170 + 48 + 0x14) +
                            ": the spell NOSPELL.SPL of effect type 146 (Cast spell) is in none "
                            "of the item's folders, the game's override/ or its archives");
    EXPECT_NE(lines[2].find("abilities[0].effects[0].resource at offset "), std::string::npos);
    EXPECT_NE(lines[2].find("the item NOITEM.ITM of effect type 122"), std::string::npos);
    EXPECT_NE(lines[3].find("abilities[0].effects[2].resource"), std::string::npos);
    EXPECT_NE(lines[3].find("the creature NOCRE.CRE of effect type 67"), std::string::npos);
}

// Without --engine, the family is the game folder's: an Enhanced Edition by its lang/ folder,
// Baldur's Gate II when the index lists a wizard spell of the sixth level or higher, Baldur's
// Gate otherwise; --engine overrides it.
TEST(CliEffects, TheGameFolderDecidesTheFamily)
{
    TempDir dir;
    GW::WriteFile(dir / "ee/lang/de_DE/dialog.tlk", GW::Tlk({{"x"}}));
    GW::WriteFile(dir / "bg2/dialog.tlk", GW::Tlk({{"x"}}));
    GW::WriteGame(dir / "bg2", {{"data\\spells.bif", {{"SPWI905", ResourceType::Spl, {1}}}}});
    GW::WriteFile(dir / "bg1/dialog.tlk", GW::Tlk({{"x"}}));
    GW::WriteGame(dir / "bg1", {{"data\\spells.bif", {{"SPWI505", ResourceType::Spl, {1}}}}});
    const std::string path = WriteItem(dir / "a.itm", {Effect(200, 0, 0), Effect(400, 0, 0)}, {});
    const struct {
        std::vector<std::string> options;
        const char* family; // the family named in the finding on type 400
        bool knows200;
    } cases[] = {
        {{"--game", (dir / "ee").string()}, "Enhanced Edition", true},
        {{"--game", (dir / "bg2").string()}, "Baldur's Gate II", true},
        {{"--game", (dir / "bg1").string()}, "Baldur's Gate", false},
        {{"--game", (dir / "bg1").string(), "--engine", "bg2"}, "Baldur's Gate II", true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"check", "--fail-on", "warning"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(path);
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, 1) << r.err;
        const std::string unknown400 =
            std::string("effect type 400 is not an effect of ") + c.family + " games";
        EXPECT_NE(r.out.find(unknown400), std::string::npos) << r.out;
        EXPECT_EQ(Lines(r.out).size(), c.knows200 ? 1u : 2u) << r.out;
    }
}
