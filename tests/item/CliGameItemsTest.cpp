// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli list, extract and find over games the tests build (archived, overridden,
// duplicated and missing-archive items), and find against a plain reading of dump's lines on
// the corpus of real items.
#include "CliTestSupport.h"

#include "game/ResourceType.h"
#include "record/ItemDump.h"
#include "support/GameFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace itemtest;
using namespace clitest;
namespace fs = std::filesystem;
using GW = GameFileWriter;
using Json = ItemDump::Json;

namespace {

// An item of the given type and price, named by string reference identified, with one ability
// whose one effect has effectType; tag, after the records, tells the copies apart.
ByteVec GameItem(std::uint16_t type, std::int32_t price, std::int32_t identified,
                 std::uint16_t effectType, const std::string& tag)
{
    RawItem item;
    item.header.itemType = type;
    item.header.price = price;
    item.header.identifiedName = identified;
    // The same reference for all items, so a search that finds one by its name must have used the
    // identified name.
    item.header.unidentifiedName = 0;
    ItemAbility a{};
    // Ties the damage type to effect type 146, so conditions on either field should pick the same
    // items.
    a.damageType = static_cast<std::uint16_t>(effectType == 146 ? 1 : 0);
    ItemEffect e{};
    e.type = effectType;
    item.abilities = {a};
    // The outer list runs parallel to the abilities: one inner list of effects for the one
    // ability.
    item.abilityEffects = {{e}};
    item.Canonicalize();
    ByteVec bytes = item.Bytes();
    // Added after the item is turned into bytes, so no header field accounts for it. A copy that
    // rebuilt the item from its records, instead of taking the stored bytes, would lose it.
    bytes.insert(bytes.end(), tag.begin(), tag.end());
    return bytes;
}

// A game of two archives (the second compressed) and a third that is missing, one item listed
// twice, override/ replacing one archived item and adding one, and a string table.
class CliGameItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = (dir / "game").string();
        // The name references in the items are positions in this table: 1 is the sword, 2 the axe,
        // 3 the potion. The tab and line break in the axe's name would split a line of list if
        // printed as they are.
        GW::WriteFile(dir / "game/dialog.tlk",
                      GW::Tlk({{"Item"}, {"Long Sword"}, {"Axe\tof\nthe North"}, {"Potion"}}));
        // The copies of one item differ in their fields, so a result shows which was read. DUPE
        // has type 1 in the first archive and 2 in the second, where its name is also in lower
        // case; the axe costs 7 here and 8 in override/.
        std::vector<GW::Archive> archives = {
            {"data\\Items.bif",
             {{"SW1H01", ResourceType::Itm, GameItem(0x14, 15, 1, 146, "sword")},
              {"DUPE", ResourceType::Itm, GameItem(1, 1, 0, 0, "first")},
              {"AX1H01", ResourceType::Itm, GameItem(0x19, 7, 2, 12, "archived axe")}}},
            {"data\\More.bif",
             {{"dupe", ResourceType::Itm, GameItem(2, 2, 0, 0, "later")},
              {"POTN01", ResourceType::Itm, GameItem(9, 50, 3, 17, "potion")}}},
            {"data\\Gone.bif", {{"RING01", ResourceType::Itm, GameItem(10, 99, 0, 0, "")}}},
        };
        GW::WriteGame(dir / "game", archives, {}, {false, true});
        // Removed after the index is written, so the index still lists RING01 but its bytes cannot
        // be had.
        fs::remove(dir / "game/data/Gone.bif");
        // One override name is in lower case and the other in upper case. The first must still
        // replace the archived AX1H01.
        GW::WriteFile(dir / "game/override/ax1h01.itm", GameItem(0x19, 8, 2, 146, "new axe"));
        GW::WriteFile(dir / "game/override/MODITEM.ITM", GameItem(0x02, 3, 0, 0, "mod item"));
        fs::create_directories(dir / "out");
        // The folder has to exist beforehand, as extract refuses a missing one instead of creating
        // it.
        out = (dir / "out").string();
    }
    // Reads the archive from the disk at each call, so a copy taken before a command can be
    // compared with the state after it.
    ByteVec Archived(const std::string& name) { return GW::ReadFile(dir / "game/data" / name); }

    TempDir dir;
    std::string game;
    std::string out;
};

} // namespace

TEST_F(CliGameItemsTest, ListShowsEveryItemSortedWithWhereTypeAndName)
{
    Result r = RunCli({"list", "--game", game});
    // Types are printed in decimal: 0x14 is 20 and 0x19 is 25. The tab and line break in the axe's
    // name come out as spaces, which keeps one line per item, and RING01 keeps its two tabs with
    // nothing in the last columns.
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                                "AX1H01\toverride\t25\tAxe of the North",
                                "DUPE\tdata\\More.bif\t2\tItem",
                                "MODITEM\toverride\t2\tItem",
                                "POTN01\tdata\\More.bif\t9\tPotion",
                                "RING01\tdata\\Gone.bif\t\t",
                                "SW1H01\tdata\\Items.bif\t20\tLong Sword",
                            }));
    // The item of the missing archive is listed, and the run says that it cannot be read.
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "RING01: data\\Gone.bif is not in the game folder\n");

    Result json = RunCli({"list", "--json", "--game", game});
    EXPECT_EQ(json.code, 3);
    const Json list = Json::parse(json.out);
    ASSERT_EQ(list.size(), 6u);
    // JSON can carry the tab and line break, so here the name is exact. In the raw literal \t and
    // \n are a backslash and a letter, just as dump() writes them. Price 8 shows that the override
    // copy was read.
    EXPECT_EQ(list[0].dump(),
              R"({"name":"AX1H01","where":"override","type":25,"price":8,)"
              R"("identifiedNameRef":2,"unidentifiedNameRef":0,)"
              R"("identifiedName":"Axe\tof\nthe North","unidentifiedName":"Item"})");
    EXPECT_EQ(list[4].dump(), R"({"name":"RING01","where":"data\\Gone.bif",)"
                              R"("reason":"data\\Gone.bif is not in the game folder"})");
    // In JSON the reason stands in the item's own entry and is not repeated on the error stream;
    // the exit code is still 3.
    EXPECT_TRUE(json.err.empty()) << json.err;
}

TEST_F(CliGameItemsTest, ListWithoutAStringTableHasNoTextsAndAWholeGameSucceeds)
{
    fs::remove(dir / "game/dialog.tlk");
    std::vector<GW::Archive> archives = {
        {"data\\Items.bif", {{"SW1H01", ResourceType::Itm, GameItem(0x14, 15, 1, 0, "")}}}};
    // Writes a new index with one archive over the one from SetUp. DUPE, POTN01 and RING01 are no
    // longer listed, while the two override files remain, which leaves three items, all readable.
    GW::WriteGame(dir / "game", archives);
    Result r = RunCli({"list", "--game", game});
    EXPECT_EQ(r.code, 0) << r.err;
    // Without texts the last column goes together with its tab, so these lines have three fields,
    // not an empty fourth.
    EXPECT_EQ(Lines(r.out),
              (std::vector<std::string>{"AX1H01\toverride\t25", "MODITEM\toverride\t2",
                                        "SW1H01\tdata\\Items.bif\t20"}));
    EXPECT_EQ(RunCli({"--game", game, "list"}).out, r.out); // --game before the command word
    const Json list = Json::parse(RunCli({"list", "--game", game, "--json"}).out);
    EXPECT_FALSE(list[0].contains("identifiedName"));
    EXPECT_EQ(list[0]["identifiedNameRef"], 2);
}

TEST_F(CliGameItemsTest, ExtractWritesTheGamesBytesAndNeverOverAFileWithoutForce)
{
    // Taken before the first command and compared after the last, to show that none of the runs
    // changed the game's files.
    const ByteVec key = GW::ReadFile(dir / "game/chitin.key");
    const ByteVec items = Archived("Items.bif");
    const ByteVec more = Archived("More.bif");

    // Mixes lower case, a name with its extension, an unknown name and an unreadable item.
    // Failures in the middle must not keep the later names from being written, and the files get
    // upper-case names however they were asked for.
    Result r = RunCli(
        {"extract", "--game", game, "sw1h01", "NOSUCH", "Dupe.itm", "AX1H01", "RING01", "-o", out});
    EXPECT_EQ(r.code, 3); // RING01 cannot be read; NOSUCH alone would be 1
    EXPECT_NE(r.err.find("NOSUCH: the game has no such item\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("RING01: data\\Gone.bif is not in the game folder\n"), std::string::npos);
    EXPECT_EQ(GW::ReadFile(dir / "out/SW1H01.ITM"), GameItem(0x14, 15, 1, 146, "sword"));
    EXPECT_EQ(GW::ReadFile(dir / "out/DUPE.ITM"), GameItem(2, 2, 0, 0, "later"));
    EXPECT_EQ(GW::ReadFile(dir / "out/AX1H01.ITM"), GameItem(0x19, 8, 2, 146, "new axe"));
    EXPECT_FALSE(fs::exists(dir / "out/RING01.ITM"));
    // Three files for five names: the sword, DUPE and the axe.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 3);

    // Again: every file is there already and is left as it is.
    WriteFile(dir / "out/SW1H01.ITM", {1, 2, 3});
    // The file already there is refused, but POTN01 after it is still written, and the run as a
    // whole ends with 1.
    Result again = RunCli({"extract", "--game", game, "SW1H01", "POTN01", "-o", out});
    EXPECT_EQ(again.code, 1);
    EXPECT_EQ(again.err, (dir / "out/SW1H01.ITM").string() +
                             ": exists, left as it is (--force writes over it)\n");
    EXPECT_EQ(GW::ReadFile(dir / "out/SW1H01.ITM"), (ByteVec{1, 2, 3}));
    EXPECT_EQ(GW::ReadFile(dir / "out/POTN01.ITM"), GameItem(9, 50, 3, 17, "potion"));

    Result forced = RunCli({"extract", "--game", game, "SW1H01", "--force", "-o", out});
    EXPECT_EQ(forced.code, 0) << forced.err;
    EXPECT_EQ(GW::ReadFile(dir / "out/SW1H01.ITM"), GameItem(0x14, 15, 1, 146, "sword"));
    EXPECT_EQ(forced.out, "wrote " + (dir / "out/SW1H01.ITM").string() + "\n");

    // POTN01 exists from the run before, so both names fail; the message on NOSUCH must come
    // first.
    Result missing = RunCli({"extract", "--game", game, "NOSUCH", "POTN01", "-o", out});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err.find("NOSUCH: the game has no such item\n"), 0u) << missing.err;

    // Nothing was written into the game.
    EXPECT_EQ(GW::ReadFile(dir / "game/chitin.key"), key);
    EXPECT_EQ(Archived("Items.bif"), items);
    EXPECT_EQ(Archived("More.bif"), more);
    // The two files that SetUp put there, and no third.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(dir / "game/override"), fs::directory_iterator()), 2);
}

TEST_F(CliGameItemsTest, ExtractRefusesWhatItCannotDo)
{
    // Code 2 stands for a wrong command line, which is found before any work is done; code 3 for a
    // folder that cannot be used. Texts are compared from their start only, so what follows them
    // is free.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err; // the start of its first line
    };
    for (const Case& c : std::vector<Case>{
             {{"extract", "SW1H01"}, 2, "orvandel-cli extract: missing --game DIR"},
             {{"extract", "--game", game}, 2, "orvandel-cli extract: missing NAME"},
             {{"extract", "--game", game, "SW1H01", "-o", (dir / "nowhere").string()},
              3,
              (dir / "nowhere").string() + ": no such folder"},
             {{"list"}, 2, "orvandel-cli list: missing --game DIR"},
             {{"list", "--game", game, "extra"}, 2, "orvandel-cli list: unexpected argument"},
             {{"diff", "--game", game, "a", "b"},
              2,
              "orvandel-cli diff: --game is an option of dump, check, list, extract and find"},
         }) {
        Result r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
    // The rows that got as far as naming a game and an item must not have written into the default
    // output folder of this test either.
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

// An index that names an item with a '/' must not lead extract out of its folder.
TEST_F(CliGameItemsTest, ExtractWritesNoFileOutsideItsFolder)
{
    std::vector<GW::Archive> archives = {
        {"data\\Items.bif", {{"../EVIL", ResourceType::Itm, GameItem(1, 1, 0, 0, "")}}}};
    GW::WriteGame(dir / "game", archives);
    // Run from out/sub, a name starting with "../" would land in out, so the check at the end
    // looks exactly where the stray file would be, still inside the temporary folder.
    fs::create_directories(dir / "out/sub");
    Result r = RunCli({"extract", "--game", game, "../evil", "-o", (dir / "out/sub").string()});
    EXPECT_EQ(r.code, 3);
    // The message gives the name as the index spells it, in upper case, though it was asked for in
    // lower case.
    EXPECT_EQ(r.err, "../EVIL: the index gives it a name that is no file name\n");
    EXPECT_FALSE(fs::exists(dir / "out/EVIL.ITM"));
}

TEST_F(CliGameItemsTest, FindOverTheGameReadsEveryItemOnceAndPrintsTheMatchingNames)
{
    struct Case {
        std::vector<std::string> where;
        std::vector<std::string> names;
    };
    // Several conditions must all hold. With prices 15, 2, 8, 50 and 3, the range from 8 up to but
    // not including 50 leaves the axe and the sword. Type 2 finds DUPE by its later copy, and the
    // name rows show that case does not matter for either = or ~.
    for (const Case& c : std::vector<Case>{
             {{"abilities[].effects[].type=146"}, {"AX1H01", "SW1H01"}},
             {{"abilities[].effects[].type=146", "header.itemType=0x14"}, {"SW1H01"}},
             {{"header.identifiedName~sword"}, {"SW1H01"}},
             {{"header.identifiedName~NORTH"}, {"AX1H01"}},
             {{"header.identifiedName=long sword"}, {"SW1H01"}},
             {{"header.price>=8", "header.price<50"}, {"AX1H01", "SW1H01"}},
             {{"abilities[].damageType!=0"}, {"AX1H01", "SW1H01"}},
             {{"header.itemType=2"}, {"DUPE", "MODITEM"}},
         }) {
        std::vector<std::string> args = {"find", "--game", game};
        for (const std::string& w : c.where)
            args.insert(args.end(), {"--where", w});
        Result r = RunCli(args);
        EXPECT_EQ(r.code, 3) << c.where[0]; // RING01's archive is missing
        EXPECT_EQ(r.err, "RING01: data\\Gone.bif is not in the game folder\n");
        EXPECT_EQ(Lines(r.out), c.names) << c.where[0];
    }
    Result json = RunCli({"find", "--json", "--game", game, "--where", "header.price=8"});
    // The archived axe costs 7 and the override one 8, so this match proves that the override copy
    // was judged.
    EXPECT_EQ(Json::parse(json.out).dump(), R"([{"name":"AX1H01","where":"override"}])");

    fs::remove(dir / "game/chitin.key");
    // An empty index leaves only the override files. RING01 is no longer listed, so code 3 no
    // longer covers the other results, and 1 for no match and 0 for a match can be seen.
    GW::WriteFile(dir / "game/chitin.key", GW::Key({}, {}));
    Result none = RunCli({"find", "--game", game, "--where", "header.price=12345"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.out.empty());
    Result some = RunCli({"find", "--game", game, "--where", "header.price=3"});
    EXPECT_EQ(some.code, 0);
    EXPECT_EQ(some.out, "MODITEM\n");
}

TEST_F(CliGameItemsTest, FindOverFilesPrintsTheirPathsInTheOrderGiven)
{
    const std::string a = (dir / "a.itm").string();
    const std::string b = (dir / "b.itm").string();
    WriteFile(a, GameItem(0x14, 15, 1, 146, ""));
    WriteFile(b, GameItem(0x19, 8, 2, 146, ""));
    // The files are passed as b, a, so sorted output would fail the comparison.
    Result r = RunCli({"find", "--where", "abilities[].effects[].type=146", b, a});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, b + "\n" + a + "\n");
    // With the game, its string table gives the texts.
    Result texts = RunCli({"find", "--game", game, "--where", "header.identifiedName~sword", a, b});
    EXPECT_EQ(texts.out, a + "\n");
    Result json = RunCli({"find", "--json", "--where", "header.price=8", a, b});
    EXPECT_EQ(Json::parse(json.out).dump(), Json::array({{{"file", b}}}).dump());
    Result missing =
        RunCli({"find", "--where", "header.price=8", (dir / "nothing.itm").string(), b});
    // A file that cannot be opened does not stop the search. The match in b is still printed, and
    // code 3 outranks the 0 that the match would give.
    EXPECT_EQ(missing.code, 3);
    EXPECT_EQ(missing.out, b + "\n");
    EXPECT_EQ(missing.err, (dir / "nothing.itm").string() + ": no such file\n");
}

TEST_F(CliGameItemsTest, FindRefusesConditionsItCannotJudgeAsUsageErrors)
{
    const std::string a = (dir / "a.itm").string();
    // A readable item whose type and effect exist, so the refusals below come from the condition
    // and not from the file.
    WriteFile(a, GameItem(0x14, 15, 1, 146, ""));
    struct Case {
        std::vector<std::string> args;
        std::string err; // the start of the first line
    };
    // The first two rows misspell a field, once at its end and once in its middle. The third names
    // a real field, but comparing a name's text needs a string table, and none is given without
    // --game. The last row leaves out the value of --where.
    for (const Case& c : std::vector<Case>{
             {{"find", "--where", "header.itemTyp=16", a},
              "orvandel-cli find: --where: unknown field 'header.itemTyp' (nearest known: "
              "header.itemType, "},
             {{"find", "--where", "abilities[].effect[].type=146", a},
              "orvandel-cli find: --where: unknown field 'abilities[].effect[].type' (nearest "
              "known: abilities[].effects[].type"},
             {{"find", "--where", "header.identifiedName~sword", a},
              "orvandel-cli find: --where: 'header.identifiedName~sword' compares the text"},
             {{"find", a}, "orvandel-cli find: missing --where EXPR"},
             {{"find", "--where", "header.price=1"},
              "orvandel-cli find: no FILE and no --game DIR: nothing to look in"},
             {{"find", "--where"}, "orvandel-cli find: "},
         }) {
        Result r = RunCli(c.args);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("Usage: orvandel-cli find "), std::string::npos) << r.err;
        // A refused condition must not lead to a partial search, so nothing may have been printed.
        EXPECT_TRUE(r.out.empty());
    }
}

namespace {

// One dump line, "path = value" with the value a number or a quoted text.
struct DumpLine {
    std::string path;
    std::string value;
    // Tells whether the value was quoted in the dump. Quotes are already stripped from value, so a
    // resource named "100" could not otherwise be told from the number 100.
    bool text;
};

// Splits dump's output into paths and values. A line such as abilities[0].effects[0].resource =
// "SPWI304"  # spell gives that path, the value SPWI304 and text set to true.
std::vector<DumpLine> DumpLines(const std::string& file)
{
    Result r = RunCli({"dump", file});
    std::vector<DumpLine> lines;
    for (const std::string& line : Lines(r.out)) {
        const std::size_t eq = line.find(" = ");
        std::string value = line.substr(eq + 3);
        // The trailing comment is cut off before the quotes are looked at, because a quote inside
        // the comment would otherwise be taken for the closing one.
        const std::size_t note = value.find("  # ");
        if (note != std::string::npos)
            value.resize(note);
        const bool text = !value.empty() && value[0] == '"';
        // The second argument is a length: in "SPWI304" the closing quote is at 8, so 7 characters
        // are taken. For an empty text it is at 1, which gives length 0.
        if (text)
            value = value.substr(1, value.rfind('"') - 1);
        lines.push_back({line.substr(0, eq), value, text});
    }
    return lines;
}

std::string Lower(std::string s)
{
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The condition judged on dump's lines alone: some line whose path fits FIELD ("[]" any
// index) has a value that meets OP VALUE.
bool DumpMeets(const std::vector<DumpLine>& lines, const std::string& field, const std::string& op,
               const std::string& value)
{
    // Turns the field into a regular expression: abilities[].effects[0].type becomes
    // abilities\[[0-9]+\]\.effects\[0\]\.type, so empty brackets fit any index while a written
    // index fits itself alone.
    std::string pattern;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field.compare(i, 2, "[]") == 0) {
            pattern += "\\[[0-9]+\\]";
            // Steps over the closing bracket, which the pattern for the index already includes.
            ++i;
        } else if (field[i] == '[' || field[i] == ']' || field[i] == '.') {
            pattern += std::string("\\") + field[i];
        } else {
            pattern += field[i];
        }
    }
    const std::regex re(pattern);
    for (const DumpLine& l : lines) {
        // The whole path has to fit; a field that is merely the beginning of a longer path does
        // not count.
        if (!std::regex_match(l.path, re))
            continue;
        if (l.text) {
            const std::string a = Lower(l.value);
            const std::string b = Lower(value);
            // Each line is judged by itself, so != means that some value differs, not that none is
            // equal. Damage types 0 and 1 in two abilities meet != 0. Ordering operators never
            // hold for a text.
            if ((op == "=" && a == b) || (op == "!=" && a != b) ||
                (op == "~" && a.find(b) != std::string::npos))
                return true;
            continue;
        }
        const long long a = std::stoll(l.value);
        // Base 0 accepts decimal and 0x forms, so 0x14 is read as 20. The dump's own number is
        // read as decimal.
        const long long b = std::stoll(value, nullptr, 0);
        if ((op == "=" && a == b) || (op == "!=" && a != b) || (op == "<" && a < b) ||
            (op == "<=" && a <= b) || (op == ">" && a > b) || (op == ">=" && a >= b))
            return true;
    }
    // With no line for the field, such as an effect field of an item without effects, the
    // condition fails for any operator, != included.
    return false;
}

} // namespace

TEST(CliFindCorpus, FindAgreesWithAPlainLoopOverDump)
{
    const fs::path corpus = ORVANDEL_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(corpus))
        if (e.path().extension() == ".itm")
            files.push_back(e.path().string());
    // Directory iteration has no fixed order. Sorting makes runs repeatable, and as find prints in
    // the order given, both results can be compared as lists.
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 100u);
    std::vector<std::vector<DumpLine>> dumps;
    dumps.reserve(files.size());
    // Dumped once per file and kept, since each row of the table goes over all files again.
    for (const std::string& f : files)
        dumps.push_back(DumpLines(f));

    // FIELD, OP, VALUE; a row of several conditions must all hold.
    using Condition = std::array<std::string, 3>;
    // The rows pair forms that are easily confused: 20 and 0x14, any index against a fixed one on
    // either level, an empty text, and numbers at both ends of a range. The last two rows join
    // conditions on different fields.
    const std::vector<std::vector<Condition>> table = {
        {{"header.itemType", "=", "20"}},
        {{"header.itemType", "!=", "0x14"}},
        {{"abilities[].damageType", "!=", "0"}},
        {{"abilities[].effects[].type", "=", "146"}},
        {{"abilities[].effects[].type", "=", "12"}},
        {{"abilities[0].effects[].type", "=", "12"}},
        {{"abilities[].effects[0].type", "=", "12"}},
        {{"equippedEffects[].type", "=", "0"}},
        {{"equippedEffects[].type", ">=", "100"}},
        {{"header.price", ">", "1000"}},
        {{"header.price", "<=", "0"}},
        {{"header.weight", "<", "3"}},
        {{"abilities[].speed", ">=", "5"}},
        {{"abilities[1].attackType", "=", "2"}},
        {{"header.inventoryIcon", "~", "a7"}},
        {{"header.inventoryIcon", "=", "ISW1H01"}},
        {{"abilities[].effects[].resource", "~", "sp"}},
        {{"equippedEffects[].resource", "!=", ""}},
        {{"header.itemType", "=", "20"}, {"abilities[].effects[].type", "=", "12"}},
        {{"header.price", ">=", "100"}, {"header.weight", "<=", "5"}},
    };
    std::size_t matched = 0;
    for (const std::vector<Condition>& row : table) {
        std::vector<std::string> args = {"find"};
        std::string label;
        for (const Condition& c : row) {
            args.insert(args.end(), {"--where", c[0] + c[1] + c[2]});
            label += c[0] + c[1] + c[2] + " ";
        }
        // Ends the options, so a path that begins with a dash is still taken as a file.
        args.push_back("--");
        args.insert(args.end(), files.begin(), files.end());
        Result r = RunCli(args);
        // Codes 0 and 1 say whether something matched. A higher one means a refused condition or
        // an unreadable file, and the list of matches would then not be worth comparing.
        ASSERT_LE(r.code, 1) << label << r.err;
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (std::all_of(row.begin(), row.end(), [&](const Condition& c) {
                    return DumpMeets(dumps[i], c[0], c[1], c[2]);
                }))
                expected.push_back(files[i]);
        EXPECT_EQ(Lines(r.out), expected) << label;
        EXPECT_EQ(r.code, expected.empty() ? 1 : 0) << label;
        matched += expected.size();
    }
    EXPECT_GT(matched, 100u); // the table is no table of empty results
}
