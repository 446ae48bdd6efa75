// orvandel-cli diff: field-level differences between two items, records added and removed.
#include "CliTestSupport.h"

#include "record/ItemDump.h"

#include <gtest/gtest.h>

#include <functional>

using namespace itemtest;
using namespace clitest;
namespace fs = std::filesystem;
using Json = ItemDump::Json;

namespace {

// A dagger with one equipped effect and one ability of two effects.
void MakeBase(COrvandelDoc& doc)
{
    ItemHeader& h = doc.GetHeader();
    h.price = 100;
    h.itemType = static_cast<std::uint16_t>(0x10);
    h.groundIcon.SetText("GSW1");
    doc.AddEquippedEffect();
    int a = doc.AddAbility();
    doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)).type = 12;
    doc.AddAbilityEffect(a);
}

TEST(CliDiff, CraftedPairs)
{
    using Edit = std::function<void(COrvandelDoc&)>;
    const struct {
        const char* what;
        Edit edit; // applied to the second item
        std::vector<std::string> lines;
    } cases[] = {
        {"equal", [](COrvandelDoc&) {}, {}},
        {"price", [](COrvandelDoc& d) { d.GetHeader().price = 120; }, {"header.price: 100 -> 120"}},
        {"named value",
         [](COrvandelDoc& d) { d.GetHeader().itemType = static_cast<std::uint16_t>(0x14); },
         {"header.itemType: 16 -> 20  # 10 Dagger -> 14 Large Swords"}},
        {"named on one side only",
         [](COrvandelDoc& d) { d.GetHeader().itemType = static_cast<std::uint16_t>(99); },
         {"header.itemType: 16 -> 99  # 10 Dagger -> ?"}},
        {"resource name",
         [](COrvandelDoc& d) { d.GetHeader().groundIcon.SetText("GSW2"); },
         {"header.groundIcon: \"GSW1\" -> \"GSW2\""}},
        {"effect type",
         [](COrvandelDoc& d) { d.GetAbilityEffect(0, 0).type = 13; },
         {"abilities[0].effects[0].type: 12 -> 13  # DAMAGE (Damage) -> DEATH (Death)"}},
        {"ability added",
         [](COrvandelDoc& d) { d.AddAbilityEffect(d.AddAbility()); },
         {"header.abilityCount: 1 -> 2", "header.effectOffset: 170 -> 226",
          "+ abilities[1] (1 effect)"}},
        {"ability removed",
         [](COrvandelDoc& d) { d.DeleteAbility(0); },
         {"header.abilityCount: 1 -> 0", "header.effectOffset: 170 -> 114",
          "- abilities[0] (2 effects)"}},
        {"effect removed",
         [](COrvandelDoc& d) { d.DeleteAbilityEffect(0, 1); },
         {"abilities[0].effectCount: 2 -> 1", "- abilities[0].effects[1]"}},
        {"equipped effect added",
         [](COrvandelDoc& d) { d.AddEquippedEffect(); },
         {"header.equippedEffectCount: 1 -> 2", "+ equippedEffects[1]",
          "abilities[0].firstEffectIndex: 1 -> 2"}},
    };
    TempDir dir;
    const std::string a = (dir / "a.itm").string();
    const std::string b = (dir / "b.itm").string();
    COrvandelDoc base;
    MakeBase(base);
    ASSERT_TRUE(base.OnSaveDocument(a));
    for (const auto& c : cases) {
        COrvandelDoc doc;
        MakeBase(doc);
        c.edit(doc);
        ASSERT_TRUE(doc.OnSaveDocument(b));
        Result r = RunCli({"diff", a, b});
        EXPECT_EQ(r.code, c.lines.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(Lines(r.out), c.lines) << c.what;
        EXPECT_TRUE(r.err.empty()) << c.what;
        // The other way round, added becomes removed and old and new swap.
        Result back = RunCli({"diff", b, a});
        EXPECT_EQ(back.code, r.code) << c.what;
        EXPECT_EQ(Lines(back.out).size(), c.lines.size()) << c.what;
    }
}

TEST(CliDiff, JsonNamesRecordFieldOldAndNew)
{
    TempDir dir;
    COrvandelDoc a;
    MakeBase(a);
    ASSERT_TRUE(a.OnSaveDocument((dir / "a.itm").string()));
    COrvandelDoc b;
    MakeBase(b);
    b.GetHeader().itemType = static_cast<std::uint16_t>(0x14);
    b.GetHeader().groundIcon.SetText("GSW2");
    b.AddAbility();
    ASSERT_TRUE(b.OnSaveDocument((dir / "b.itm").string()));
    Result r = RunCli({"diff", "--json", (dir / "a.itm").string(), (dir / "b.itm").string()});
    ASSERT_EQ(r.code, 1) << r.err;
    const Json list = Json::parse(r.out);
    ASSERT_EQ(list.size(), 5u) << r.out;
    EXPECT_EQ(list[0], (Json{{"record", "header"},
                             {"change", "field"},
                             {"field", "itemType"},
                             {"old", 16},
                             {"new", 20},
                             {"oldName", "10 Dagger"},
                             {"newName", "14 Large Swords"}}));
    EXPECT_EQ(list[1]["old"], "GSW1");
    EXPECT_EQ(list[1]["new"], "GSW2");
    EXPECT_EQ(list[4], (Json{{"record", "abilities[1]"}, {"change", "added"}, {"effects", 0}}));
    // Written one element at a time, laid out as the whole list would be; text and hex values
    // nest one level deeper.
    b.GetHeader().descriptionIcon.bytes[6] = 'Q';
    ASSERT_TRUE(b.OnSaveDocument((dir / "b.itm").string()));
    r = RunCli({"diff", "--json", (dir / "a.itm").string(), (dir / "b.itm").string()});
    EXPECT_EQ(r.out, Json::parse(r.out).dump(2, ' ', false) + "\n");
    EXPECT_NE(r.out.find("\n      \"hex\": "), std::string::npos) << r.out;
    r = RunCli({"diff", "--json", (dir / "a.itm").string(), (dir / "a.itm").string()});
    EXPECT_EQ(r.out, "[]\n");
}

TEST(CliDiff, UnreadableFilesAndUsage)
{
    TempDir dir;
    const std::string a = (dir / "a.itm").string();
    const std::string missing = (dir / "missing.itm").string();
    COrvandelDoc doc;
    ASSERT_TRUE(doc.OnSaveDocument(a));
    const std::string usage = "Usage: orvandel-cli diff [--json] A B\n"
                              "Run 'orvandel-cli diff --help' for more.\n";
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"diff", a, missing}, 3, missing + ": Failed to open document: no such file\n"},
        {{"diff", missing, a}, 3, missing + ": Failed to open document: no such file\n"},
        {{"diff", a}, 2, "orvandel-cli diff: missing B\n" + usage},
        {{"diff", a, a, a}, 2, "orvandel-cli diff: unexpected argument '" + a + "'\n" + usage},
        {{"diff", "--xml", a, a}, 2, "orvandel-cli diff: unknown option '--xml'\n" + usage},
    };
    for (const auto& c : cases) {
        Result r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(RunCli({"diff", a, a}).code, 0);
}

} // namespace
