// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli with --game: string texts in dump, missing icons and replacement items and string
// references past the table in check, and a folder that is no game as a usage error.
#include "CliTestSupport.h"

#include "record/ItemDump.h"
#include "game/ResourceType.h"
#include "support/GameFileWriter.h"

#include <gtest/gtest.h>

#include <map>

using namespace itemtest;
using namespace clitest;
namespace fs = std::filesystem;
using GW = GameFileWriter;
using Json = ItemDump::Json;

namespace {

// A mod checkout beside a game: the game has a string table, an override folder and one
// archive; the mod keeps its item in itm/ and some icons in bam/.
class CliGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = (dir / "game").string();
        GW::WriteFile(
            dir / "game/dialog.tlk",
            GW::Tlk(
                {{"Long Sword"}, {"Line one\nSays \"hi\" \\ back"}, {"unused", 0}, {"caf\xE9"}}));
        std::vector<GW::Archive> archives = {
            {"data\\items.bif",
             {{"GAMEICON", ResourceType::Bam, {1, 2, 3}}, {"GAMEITEM", ResourceType::Itm, {4}}}}};
        GW::WriteGame(dir / "game", archives);
        GW::WriteFile(dir / "game/override/OVRICON.BAM", {5});
        GW::WriteFile(dir / "mod/bam/ModIcon.bam", {6});

        RawItem item;
        item.header.unidentifiedName = 0;
        item.header.identifiedName = 1;
        item.header.unidentifiedDescription = 2; // unused entry: no text, no finding
        item.header.identifiedDescription = 9;   // past the table
        item.header.replacementItem.SetText("NOITEM");
        item.header.inventoryIcon.SetText("modicon");
        item.header.groundIcon.SetText("OvrIcon");
        item.header.descriptionIcon.SetText("gameicon");
        ItemAbility a{};
        a.quickIcon.SetText("A7-I003");
        ItemAbility b{};
        b.quickIcon.SetText("GAMEICON");
        item.abilities = {a, b};
        item.abilityEffects = {{}, {}};
        item.Canonicalize();
        path = (dir / "mod/itm/sw1h01.itm").string();
        fs::create_directories(dir / "mod/itm");
        WriteFile(path, item.Bytes());
    }

    TempDir dir;
    std::string game;
    std::string path;
};

std::string LineOf(const std::string& text, const std::string& start)
{
    for (const std::string& line : Lines(text))
        if (line.rfind(start, 0) == 0)
            return line;
    return "(no line " + start + ")";
}

} // namespace

TEST_F(CliGameTest, DumpShowsStringTextsAfterTheirReferences)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dump", "--game", game, path},
          std::vector<std::string>{"--game", game, "dump", path}}) {
        Result r = RunCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(LineOf(r.out, "header.unidentifiedName "),
                  "header.unidentifiedName = 0  # \"Long Sword\"");
        EXPECT_EQ(LineOf(r.out, "header.identifiedName "),
                  "header.identifiedName = 1  # \"Line one\\nSays \\\"hi\\\" \\\\ back\"");
        EXPECT_EQ(LineOf(r.out, "header.unidentifiedDescription "),
                  "header.unidentifiedDescription = 2");
        EXPECT_EQ(LineOf(r.out, "header.identifiedDescription "),
                  "header.identifiedDescription = 9");
    }
    // Without a game, the dump is as it was.
    Result plain = RunCli({"dump", path});
    Result withGame = RunCli({"dump", "--game", game, path});
    EXPECT_EQ(LineOf(plain.out, "header.unidentifiedName "), "header.unidentifiedName = 0");
    EXPECT_EQ(Lines(plain.out).size(), Lines(withGame.out).size());
    // Windows-1252 text comes out as UTF-8.
    RawItem item;
    item.header.identifiedName = 3;
    item.Canonicalize();
    WriteFile(dir / "cafe.itm", item.Bytes());
    EXPECT_EQ(LineOf(RunCli({"dump", "--game", game, (dir / "cafe.itm").string()}).out,
                     "header.identifiedName "),
              "header.identifiedName = 3  # \"caf\xC3\xA9\"");
}

TEST_F(CliGameTest, CheckReportsWhatTheItemNamesThatIsNowhere)
{
    Result r = RunCli({"check", "--game", game, path});
    EXPECT_EQ(r.code, 1) << r.err;
    const std::vector<std::string> expected = {
        path + ": warning: header.replacementItem at offset 16: NOITEM.ITM is in none of the "
               "item's folders, the game's override/ or its archives",
        path + ": warning: abilities[0].quickIcon at offset 118: A7-I003.BAM is in none of the "
               "item's folders, the game's override/ or its archives",
        path + ": error: header.identifiedDescription at offset 84: string reference 9 is past "
               "the end of the string table (4 strings)",
    };
    EXPECT_EQ(Lines(r.out), expected);
    EXPECT_TRUE(r.err.empty()) << r.err;

    Result j = RunCli({"--game", game, "check", "--json", path});
    EXPECT_EQ(j.code, 1);
    const Json findings = Json::parse(j.out)["files"][0]["findings"];
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0]["kind"], "missingResource");
    EXPECT_EQ(findings[0]["record"], "header");
    EXPECT_EQ(findings[0]["field"], "replacementItem");
    EXPECT_EQ(findings[0]["offset"], 16);
    EXPECT_EQ(findings[0]["name"], "NOITEM");
    EXPECT_EQ(findings[1]["record"], "abilities[0]");
    EXPECT_EQ(findings[1]["name"], "A7-I003");
    EXPECT_EQ(findings[2]["kind"], "stringPastTable");
    EXPECT_EQ(findings[2]["field"], "identifiedDescription");
    EXPECT_EQ(findings[2]["found"], 9);
    EXPECT_EQ(findings[0]["severity"], "warning");
    EXPECT_EQ(findings[2]["severity"], "error");

    // What the game may yet find is a warning, which fails a run only when asked to.
    ByteVec bytes = ReadFile(path);
    bytes[0x54] = 1; // identifiedDescription: a string of the table
    WriteFile(path, bytes);
    r = RunCli({"check", "--game", game, path});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Lines(r.out).size(), 2u) << r.out;
    EXPECT_EQ(RunCli({"check", "--game", game, "--fail-on", "warning", path}).code, 1);
    EXPECT_TRUE(RunCli({"check", "--quiet", "--game", game, path}).out.empty());

    // Without a game, the game's names are no finding.
    Result plain = RunCli({"check", path});
    EXPECT_EQ(plain.code, 0) << plain.out;
    EXPECT_TRUE(plain.out.empty());
}

TEST_F(CliGameTest, AFolderThatIsNoGameIsAUsageError)
{
    fs::create_directories(dir / "empty");
    const std::string empty = (dir / "empty").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check", "--game", empty, path},
          std::vector<std::string>{"--game", empty, "dump", path}}) {
        Result r = RunCli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(empty + " has neither chitin.key nor dialog.tlk\n"), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("Usage: orvandel-cli "), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    Result missing = RunCli({"check", "--game", (dir / "nowhere").string(), path});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("--game: No such folder: " + (dir / "nowhere").string()),
              std::string::npos)
        << missing.err;
    Result other = RunCli({"--game", game, "diff", path, path});
    EXPECT_EQ(other.code, 2);
    EXPECT_EQ(other.err.rfind("orvandel-cli diff: --game is an option of dump, check, list, "
                              "extract and find: orvandel-cli dump --game DIR FILE...\n",
                              0),
              0u)
        << other.err;
    // A damaged string table is the game's fault, not the command line's.
    GW::WriteFile(dir / "game/dialog.tlk", {'T', 'L', 'K', ' ', 'V', '1', ' ', ' ', 9});
    Result damaged = RunCli({"check", "--game", game, path});
    EXPECT_EQ(damaged.code, 3);
    EXPECT_NE(damaged.err.find("dialog.tlk"), std::string::npos) << damaged.err;
}

TEST_F(CliGameTest, JsonFindingsCarryTypeTableSizeAndTheNameAsItsBytes)
{
    Result j = RunCli({"check", "--json", "--game", game, path});
    const Json findings = Json::parse(j.out)["files"][0]["findings"];
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0]["type"], "ITM");
    EXPECT_EQ(findings[1]["type"], "BAM");
    EXPECT_EQ(findings[2]["tableSize"], 4);
    EXPECT_FALSE(findings[2].contains("type"));

    // A name's bytes are Windows-1252, in the name and in the message alike; the text output
    // shows a control byte escaped.
    RawItem item;
    item.header.inventoryIcon.SetText("a\x01\x80\xE9");
    item.Canonicalize();
    const std::string odd = (dir / "mod/itm/odd.itm").string();
    WriteFile(odd, item.Bytes());
    Result oj = RunCli({"check", "--json", "--game", game, odd});
    const Json f = Json::parse(oj.out)["files"][0]["findings"][0];
    EXPECT_EQ(f["name"], "a\x01\xE2\x82\xAC\xC3\xA9");
    EXPECT_EQ(f["message"].get<std::string>().rfind("A\x01\xE2\x82\xAC\xC3\xA9.BAM is in none", 0),
              0u)
        << f["message"];
    Result ot = RunCli({"check", "--game", game, odd});
    EXPECT_EQ(ot.out, odd + ": warning: header.inventoryIcon at offset 58: A\\x01\xE2\x82\xAC\xC3\xA9.BAM is in "
                            "none of the item's folders, the game's override/ or its archives\n");
}

TEST_F(CliGameTest, DumpRefusesJsonWithAGame)
{
    Result r = RunCli({"dump", "--json", "--game", game, path});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err.rfind("orvandel-cli dump: --game adds texts to the text dump only", 0), 0u)
        << r.err;
    EXPECT_EQ(RunCli({"check", "--read-resources", path}).code, 2);
}

// A game folder of a CI job may hold only the string table: missing icons are reported from the
// places it has, and the messages do not claim that archives were searched. A damaged index is
// said on standard error as well.
TEST_F(CliGameTest, WithoutAReadableIndexOnlyThePlacesThereAreAreNamed)
{
    fs::remove(dir / "game/chitin.key");
    Result r = RunCli({"check", "--game", game, path});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.empty()) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out; // GAMEICON twice now, too
    EXPECT_EQ(lines[0], path + ": warning: header.replacementItem at offset 16: NOITEM.ITM is in none of "
                               "the item's folders or the game's override/ (its archives were "
                               "not searched: no chitin.key)");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("its archives\n"), std::string::npos);

    GW::WriteFile(dir / "game/CHITIN.KEY", {'K', 'E', 'Y', ' '});
    Result damaged = RunCli({"check", "--game", game, path});
    EXPECT_EQ(damaged.code, 1);
    const std::string problem = (dir / "game/CHITIN.KEY").string() + ": not a KEY file";
    EXPECT_EQ(damaged.err, "warning: --game: " + problem + "; the archives are not searched\n");
    EXPECT_NE(damaged.out.find("(its archives were not searched: " + problem + ")"),
              std::string::npos)
        << damaged.out;
}

// check --game reads the index only; --read-resources opens what the item names and reports
// each kind of failure with its reason.
TEST_F(CliGameTest, ReadResourcesReportsEachKindOfFailure)
{
    GW::Bytes v2 = {'B', 'A', 'M', ' ', 'V', '2', ' ', ' '};
    v2.resize(32);
    GW::Bam empty;
    empty.palette = {0xFF00FF00};
    empty.frames.push_back({});
    empty.cycles = {{0}};
    GW::Bam solid;
    solid.palette = {0xFF00FF00, 0xFF102030};
    solid.frames.push_back({2, 2, false, {1, 1, 1, 1}});
    solid.cycles = {{0}};
    GW::Bytes goodItem = {'I', 'T', 'M', ' ', 'V', '1', ' ', ' '};
    goodItem.resize(114);
    const fs::path g = dir / "ci-game";
    std::vector<GW::Archive> archives = {
        {"data\\ok.bif",
         {{"GOOD", ResourceType::Bam, GW::BamV1(solid)},
          {"V2ICON", ResourceType::Bam, v2},
          {"EMPTY", ResourceType::Bam, GW::BamV1(empty)},
          {"BADICON", ResourceType::Bam, {1, 2, 3}},
          {"GOODITEM", ResourceType::Itm, goodItem},
          {"BADITEM", ResourceType::Itm, {'C', 'R', 'E', ' '}},
          {"DROPPED", ResourceType::Bam, GW::BamV1(solid)}}},
        {"data\\gone.bif", {{"GONE", ResourceType::Bam, GW::BamV1(solid)}}},
        {"data\\broken.bif", {{"BROKEN", ResourceType::Bam, GW::BamV1(solid)}}},
    };
    GW::WriteGame(g, archives);
    fs::remove(g / "data/gone.bif");
    GW::WriteFile(g / "data/broken.bif", {'B', 'I', 'F', 'F', 'V', '9'});
    // The archive lost its last file after the index was made.
    std::vector<GW::Resource> fewer = archives[0].files;
    fewer.pop_back();
    GW::WriteFile(g / "data/ok.bif", GW::Biff(fewer));
    GW::WriteFile(g / "override/loose.bam", {9});

    RawItem item;
    item.header.inventoryIcon.SetText("GOOD");
    item.header.groundIcon.SetText("V2ICON");
    item.header.descriptionIcon.SetText("EMPTY");
    item.header.replacementItem.SetText("BADITEM");
    for (const char* quick : {"BADICON", "GONE", "BROKEN", "DROPPED", "LOOSE"}) {
        ItemAbility a{};
        a.quickIcon.SetText(quick);
        item.abilities.push_back(a);
        item.abilityEffects.emplace_back();
    }
    item.Canonicalize();
    const std::string itemPath = (dir / "ci/x.itm").string();
    fs::create_directories(dir / "ci");
    WriteFile(itemPath, item.Bytes());

    // Index only: every name is in the index or override/, so nothing to report.
    Result indexOnly = RunCli({"check", "--game", g.string(), itemPath});
    EXPECT_EQ(indexOnly.code, 0) << indexOnly.out << indexOnly.err;

    // What it finds is a fault of the game folder, so a warning; a pipeline may fail on it.
    Result r = RunCli({"check", "--json", "--read-resources", "--fail-on", "warning", "--game",
                       g.string(), itemPath});
    EXPECT_EQ(r.code, 1) << r.err;
    std::map<std::string, std::pair<std::string, std::string>> byField;
    const Json doc = Json::parse(r.out);
    for (const Json& f : doc["files"][0]["findings"])
        byField[f["record"].get<std::string>() + "." + f["field"].get<std::string>()] = {
            f["kind"].get<std::string>(), f["message"].get<std::string>()};
    using P = std::pair<std::string, std::string>;
    const std::map<std::string, P> expected = {
        {"header.groundIcon", P{"iconNotShown", "V2ICON.BAM from data/ok.bif: BAM V2 is not shown"}},
        {"header.descriptionIcon",
         P{"resourceDamaged", "EMPTY.BAM from data/ok.bif: frame 0 is 0 x 0 pixels, so there is "
                              "nothing to show"}},
        {"header.replacementItem",
         P{"resourceDamaged", "BADITEM.ITM from data/ok.bif is not an item file (ITM V1)"}},
        {"abilities[0].quickIcon",
         P{"resourceDamaged", "BADICON.BAM from data/ok.bif: too short for a BAM file"}},
        {"abilities[1].quickIcon",
         P{"archiveMissing", "GONE.BAM: data\\gone.bif is not in the game folder"}},
        {"abilities[2].quickIcon",
         P{"archiveDamaged", "BROKEN.BAM: data\\broken.bif: too short for an archive"}},
        {"abilities[3].quickIcon", P{"notInArchive", "DROPPED.BAM: data\\ok.bif: holds no file 6"}},
        {"abilities[4].quickIcon",
         P{"resourceDamaged", "LOOSE.BAM from override/: too short for a BAM file"}},
    };
    EXPECT_EQ(byField, expected);
}

// The README's CI step on the corpus's own mods, beside a game whose archives hold none of their
// icons: what the game may yet find warns, and the step passes; a stricter one fails on it.
TEST_F(CliGameTest, TheReadmeCiStepPassesOnTheCorpusMods)
{
    const fs::path corpus = ORVANDEL_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    const fs::path keyOnly = dir / "key-only";
    GW::WriteGame(keyOnly, {});
    int mods = 0;
    for (const auto& mod : fs::directory_iterator(corpus)) {
        if (!mod.is_directory())
            continue;
        std::vector<std::string> args = {"check", "--game", keyOnly.string()};
        for (const auto& file : fs::directory_iterator(mod.path()))
            if (file.path().extension() == ".itm")
                args.push_back(file.path().string());
        ++mods;
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, 0) << mod.path() << "\n" << r.out;
        EXPECT_EQ(r.out.find(": error: "), std::string::npos) << r.out;
        args.insert(args.begin() + 1, "--quiet");
        EXPECT_TRUE(RunCli(args).out.empty()) << mod.path();
    }
    EXPECT_EQ(mods, 3);
}
