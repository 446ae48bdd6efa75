// orvandel-cli with --game: string texts in dump, missing icons and replacement items and string
// references past the table in check, and a folder that is no game as a usage error.
#include "CliTestSupport.h"

#include "record/ItemDump.h"
#include "game/ResourceType.h"
#include "support/GameFileWriter.h"

#include <gtest/gtest.h>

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

// The README's CI step on the corpus's own mods, beside a game whose archives hold none of their
// icons: what the game may yet find warns, and the step passes; a stricter one fails on it.
TEST_F(CliGameTest, TheReadmeCiStepPassesOnTheCorpusMods)
{
    const fs::path corpus = fs::path(ORVANDEL_CORPUS_DIR) / "real";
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
