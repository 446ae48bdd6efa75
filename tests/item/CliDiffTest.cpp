// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli diff: field-level differences between two items, records added and removed.
#include "CliTestSupport.h"

#include "item/ItemFields.h"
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
    // The header reference is finished with before the first record is added. The saved item has
    // its effects at 114 + 56 = 170, and the ability's first effect index is 1, after the equipped
    // effect; the expected lines below start from these values.
    ItemHeader& h = doc.GetHeader();
    h.price = 100;
    h.itemType = static_cast<std::uint16_t>(0x10);
    h.groundIcon.SetText("GSW1");
    doc.AddEquippedEffect();
    int a = doc.AddAbility();
    // The Add calls return the index of the new record, which is passed straight on to the getter.
    // The second effect keeps its default fields, so the two differ in type and cannot be paired
    // with each other.
    doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)).type = 12;
    doc.AddAbilityEffect(a);
}

// The lines of a diff without the field lines of added and removed records ("+ x.speed = 3").
std::vector<std::string> Summary(const std::string& out)
{
    std::vector<std::string> lines;
    for (const std::string& line : Lines(out)) {
        // Both conditions are needed. "+ abilities[1] (1 effect)" has the sign but no " = ", so it
        // stays; "header.price: 100 -> 120" has no sign and stays too.
        const bool recordField = (line.rfind("+ ", 0) == 0 || line.rfind("- ", 0) == 0) &&
                                 line.find(" = ") != std::string::npos;
        if (!recordField)
            lines.push_back(line);
    }
    return lines;
}

// The same base item is saved as A, and with one edit as B. Derived fields change along with the
// edit: a second ability moves the effects from 170 to 114 + 2 * 56 = 226, and a second equipped
// effect pushes the ability's first effect index from 1 to 2. Values print in decimal, while the
// names after # begin with the hexadecimal value, so 16 is "10 Dagger".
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
        // Effects pair only with effects of their type: another type is another effect.
        {"effect type",
         [](COrvandelDoc& d) { d.GetAbilityEffect(0, 0).type = 13; },
         {"- abilities[0].effects[0]", "+ abilities[0].effects[0]"}},
        {"effect field",
         [](COrvandelDoc& d) { d.GetAbilityEffect(0, 0).probability = 50; },
         {"abilities[0].effects[0].probability: 0 -> 50"}},
        {"ability added",
         [](COrvandelDoc& d) { d.AddAbilityEffect(d.AddAbility()); },
         {"header.abilityCount: 1 -> 2", "header.effectOffset: 170 -> 226",
          "+ abilities[1] (1 effect)", "+ abilities[1].effects[0]"}},
        {"ability removed",
         [](COrvandelDoc& d) { d.DeleteAbility(0); },
         {"header.abilityCount: 1 -> 0", "header.effectOffset: 170 -> 114",
          "- abilities[0] (2 effects)", "- abilities[0].effects[0]", "- abilities[0].effects[1]"}},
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
        // Built afresh for each case, so that edits do not add up.
        COrvandelDoc doc;
        MakeBase(doc);
        c.edit(doc);
        ASSERT_TRUE(doc.OnSaveDocument(b));
        Result r = RunCli({"diff", a, b});
        // As with the diff command, 0 means no difference and 1 means some.
        EXPECT_EQ(r.code, c.lines.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(Summary(r.out), c.lines) << c.what;
        EXPECT_TRUE(r.err.empty()) << c.what;
        // The other way round, added becomes removed and old and new swap.
        Result back = RunCli({"diff", b, a});
        EXPECT_EQ(back.code, r.code) << c.what;
        // Only the number of lines is compared, with the field lines of added and removed records
        // included, as the texts themselves differ by direction.
        EXPECT_EQ(Lines(back.out).size(), Lines(r.out).size()) << c.what;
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
    // The five entries are itemType, groundIcon, the header's abilityCount and effectOffset, which
    // follow from the new ability, and the ability itself at index 4. The count is fatal because
    // the entries are then read by index.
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
    EXPECT_EQ(list[4]["record"], "abilities[1]");
    EXPECT_EQ(list[4]["change"], "added");
    // In the diff this is the number of effects the ability has, not a list of them.
    EXPECT_EQ(list[4]["effects"], 0);
    // An added record carries its fields as dump --json shows them.
    Json added = Json::parse(RunCli({"dump", "--json", (dir / "b.itm").string()}).out)["abilities"][1];
    // dump nests the list of effects inside the ability, while the diff entry's fields leave it
    // out, so it has to go before the two can be equal.
    added.erase("effects");
    EXPECT_EQ(list[4]["fields"], added);
    // Written one element at a time, laid out as the whole list would be; text and hex values
    // nest one level deeper.
    b.GetHeader().descriptionIcon.bytes[6] = 'Q';
    ASSERT_TRUE(b.OnSaveDocument((dir / "b.itm").string()));
    r = RunCli({"diff", "--json", (dir / "a.itm").string(), (dir / "b.itm").string()});
    // Parsing the output and dumping it with an indent of 2 must give the same bytes back, which
    // pins spacing, commas and the final newline.
    EXPECT_EQ(r.out, Json::parse(r.out).dump(2, ' ', false) + "\n");
    // Six spaces of indent: two for the list element, four for its keys and six for the keys of a
    // nested value.
    EXPECT_NE(r.out.find("\n      \"hex\": "), std::string::npos) << r.out;
    r = RunCli({"diff", "--json", (dir / "a.itm").string(), (dir / "a.itm").string()});
    // With no differences the output is still a complete JSON document.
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
    // A file that cannot be read gives 3 and wrong usage gives 2, so neither can be taken for the
    // 1 of a difference. The missing file is tried on both sides and must give the same message.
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
        // Standard output stays empty on failure, so a script never receives part of a diff.
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(RunCli({"diff", a, a}).code, 0);
}

// One equipped effect and one ability of five effects, each of its own type and content; with
// extra, another ability (speed 4, one effect) before or after it.
enum class Extra { None, Before, After };
// The effect types are 10 to 14 with parameter1 from 100 to 104, so no two of the five can be
// confused when records are paired. With Before, the extra ability takes index 0 and the one with
// five effects becomes index 1; otherwise the five belong to ability 0.
void MakeFive(COrvandelDoc& doc, Extra extra = Extra::None)
{
    doc.GetEquippedEffect(doc.AddEquippedEffect()).type = 99;
    auto addExtra = [&doc] {
        const int k = doc.AddAbility();
        doc.GetAbility(k).speed = 4;
        doc.GetAbilityEffect(k, doc.AddAbilityEffect(k)).type = 77;
    };
    if (extra == Extra::Before)
        addExtra();
    const int a = doc.AddAbility();
    for (int j = 0; j < 5; ++j) {
        ItemEffect& e = doc.GetAbilityEffect(a, doc.AddAbilityEffect(a));
        e.type = static_cast<std::uint16_t>(10 + j);
        e.parameter1 = 100 + j;
    }
    if (extra == Extra::After)
        addExtra();
}

// A new effect of a type the list does not have.
ItemEffect NewEffect()
{
    // The braces clear the remaining fields. Type 50 is used by no record of MakeFive, so this
    // effect finds no partner and must show up as added.
    ItemEffect e{};
    e.type = 50;
    e.parameter1 = 7;
    return e;
}

// Works on ability 0; at may run from 0 to the old number of effects. An effect is appended, then
// the others shift up from the back, so that none is overwritten before it is copied. For at = 2
// in a list of five: 4 goes to 5, 3 to 4, 2 to 3, and slot 2 takes the new one. At the end nothing
// shifts.
void InsertEffect(COrvandelDoc& doc, int at)
{
    const int n = doc.AddAbilityEffect(0);
    for (int j = n; j > at; --j)
        doc.GetAbilityEffect(0, j) = doc.GetAbilityEffect(0, j - 1);
    doc.GetAbilityEffect(0, at) = NewEffect();
}

void MoveEffect(COrvandelDoc& doc, int from, int to)
{
    // Has to be a copy, because the first step of the loop overwrites this slot.
    const ItemEffect moving = doc.GetAbilityEffect(0, from);
    // The effects between the two places close up by one towards the gap. From 4 to 2, slot 4
    // takes 3, slot 3 takes 2, and slot 2 takes the saved effect. The length stays the same, so a
    // move changes no count.
    const int step = from < to ? 1 : -1;
    for (int j = from; j != to; j += step)
        doc.GetAbilityEffect(0, j) = doc.GetAbilityEffect(0, j + step);
    doc.GetAbilityEffect(0, to) = moving;
}

// Records are paired by what they hold: an insertion, a removal, a move or a change at the start,
// in the middle or at the end of a list is that one difference, not a change of every record
// after it.
TEST(CliDiff, RecordsArePairedByWhatTheyHold)
{
    using Edit = std::function<void(COrvandelDoc&)>;
    const std::string e = "abilities[0].effects";
    const struct {
        const char* what;
        Edit edit;
        std::vector<std::string> lines; // without the field lines of added and removed records
    } cases[] = {
        {"insert at the start", [](COrvandelDoc& d) { InsertEffect(d, 0); },
         {"abilities[0].effectCount: 5 -> 6", "+ " + e + "[0]"}},
        {"insert in the middle", [](COrvandelDoc& d) { InsertEffect(d, 2); },
         {"abilities[0].effectCount: 5 -> 6", "+ " + e + "[2]"}},
        {"insert at the end", [](COrvandelDoc& d) { InsertEffect(d, 5); },
         {"abilities[0].effectCount: 5 -> 6", "+ " + e + "[5]"}},
        {"remove at the start", [](COrvandelDoc& d) { d.DeleteAbilityEffect(0, 0); },
         {"abilities[0].effectCount: 5 -> 4", "- " + e + "[0]"}},
        {"remove in the middle", [](COrvandelDoc& d) { d.DeleteAbilityEffect(0, 2); },
         {"abilities[0].effectCount: 5 -> 4", "- " + e + "[2]"}},
        {"remove at the end", [](COrvandelDoc& d) { d.DeleteAbilityEffect(0, 4); },
         {"abilities[0].effectCount: 5 -> 4", "- " + e + "[4]"}},
        {"move the first to the end", [](COrvandelDoc& d) { MoveEffect(d, 0, 4); },
         {"~ moved from " + e + "[0] to " + e + "[4]"}},
        {"move the middle one to the start", [](COrvandelDoc& d) { MoveEffect(d, 2, 0); },
         {"~ moved from " + e + "[2] to " + e + "[0]"}},
        {"move the last to the middle", [](COrvandelDoc& d) { MoveEffect(d, 4, 2); },
         {"~ moved from " + e + "[4] to " + e + "[2]"}},
        {"change at the start", [](COrvandelDoc& d) { d.GetAbilityEffect(0, 0).parameter2 = 9; },
         {e + "[0].parameter2: 0 -> 9"}},
        {"change in the middle", [](COrvandelDoc& d) { d.GetAbilityEffect(0, 2).parameter2 = 9; },
         {e + "[2].parameter2: 0 -> 9"}},
        {"change at the end", [](COrvandelDoc& d) { d.GetAbilityEffect(0, 4).parameter2 = 9; },
         {e + "[4].parameter2: 0 -> 9"}},
        {"remove one and change the next",
         [](COrvandelDoc& d) {
             // After the deletion the old effect 2 stands at index 1, and that is the one changed.
             // It is reported under its new index and not as moved, since it keeps its order among
             // the effects that remain.
             d.DeleteAbilityEffect(0, 1);
             d.GetAbilityEffect(0, 1).parameter2 = 9;
         },
         {"abilities[0].effectCount: 5 -> 4", "- " + e + "[1]", e + "[1].parameter2: 0 -> 9"}},
        {"moved and changed",
         [](COrvandelDoc& d) {
             // The move comes first, so the change is made at index 4. The type is untouched,
             // which lets the effect still find its partner at the old index 0.
             MoveEffect(d, 0, 4);
             d.GetAbilityEffect(0, 4).parameter2 = 9;
         },
         {"~ moved from " + e + "[0] to " + e + "[4]", e + "[4].parameter2: 0 -> 9"}},
        // Equipped effects are a list of their own; the ability's first index follows them.
        {"equipped effect inserted at the start",
         [](COrvandelDoc& d) {
             d.AddEquippedEffect();
             // The old effect is copied into the new last slot before its own slot is overwritten;
             // the other order would lose it.
             d.GetEquippedEffect(1) = d.GetEquippedEffect(0);
             d.GetEquippedEffect(0) = NewEffect();
         },
         {"header.equippedEffectCount: 1 -> 2", "+ equippedEffects[0]",
          "abilities[0].firstEffectIndex: 1 -> 2"}},
    };
    TempDir dir;
    const std::string a = (dir / "a.itm").string();
    const std::string b = (dir / "b.itm").string();
    COrvandelDoc base;
    MakeFive(base);
    ASSERT_TRUE(base.OnSaveDocument(a));
    for (const auto& c : cases) {
        COrvandelDoc doc;
        MakeFive(doc);
        c.edit(doc);
        ASSERT_TRUE(doc.OnSaveDocument(b));
        const Result r = RunCli({"diff", a, b});
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_EQ(Summary(r.out), c.lines) << c.what << "\n" << r.out;
        // An added or removed effect comes with each of its fields, the type first.
        const std::vector<std::string> all = Lines(r.out);
        // Stops one short of the end because the line after a record line is read too. Only lines
        // that the case expects and that start with + or - are picked, so field lines and moves
        // are passed over.
        for (std::size_t i = 0; i + 1 < all.size(); ++i)
            if (std::find(c.lines.begin(), c.lines.end(), all[i]) != c.lines.end() &&
                (all[i][0] == '+' || all[i][0] == '-')) {
                EXPECT_EQ(all[i + 1].rfind(all[i] + ".type = ", 0), 0u) << c.what << all[i + 1];
                EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                        [&](const std::string& l) {
                                            // The dot after the record name keeps the record's own
                                            // line out of the count, leaving just its field lines.
                                            return l.rfind(all[i] + '.', 0) == 0;
                                        }),
                          static_cast<std::ptrdiff_t>(ItemFields::Effect().size()))
                    << c.what;
            }
    }

    // Abilities pair by their fields and effects, not by their derived counts and indexes: one
    // inserted before another is one added ability, and a swap of two is one move.
    COrvandelDoc after;
    // Here the ability with five effects comes first and the extra one second; the document below
    // has them the other way round.
    MakeFive(after, Extra::After);
    ASSERT_TRUE(after.OnSaveDocument(a));
    COrvandelDoc before;
    MakeFive(before, Extra::Before);
    ASSERT_TRUE(before.OnSaveDocument(b));
    Result r = RunCli({"diff", a, b});
    EXPECT_EQ(r.code, 1);
    // With one equipped effect, the extra ability's effects start at 1 + 5 = 6 in A and at 1 in B.
    // The ability with five effects goes from 1 to 2, behind the extra one's single effect. Field
    // lines use the place in B, and just one of the two swapped abilities is called moved.
    EXPECT_EQ(Summary(r.out),
              (std::vector<std::string>{"abilities[0].firstEffectIndex: 6 -> 1",
                                        "~ moved from abilities[0] to abilities[1]",
                                        "abilities[1].firstEffectIndex: 1 -> 2"}))
        << r.out;
    COrvandelDoc five;
    // A is now the item without the extra ability, while B still has it in front. The ability with
    // five effects is matched at its new index 1 with no move line, as it only gave way to an
    // insertion.
    MakeFive(five);
    ASSERT_TRUE(five.OnSaveDocument(a));
    r = RunCli({"diff", a, b});
    EXPECT_EQ(Summary(r.out),
              (std::vector<std::string>{"header.abilityCount: 1 -> 2",
                                        "header.effectOffset: 170 -> 226", "+ abilities[0] (1 effect)",
                                        "+ abilities[0].effects[0]",
                                        "abilities[1].firstEffectIndex: 1 -> 2"}))
        << r.out;
}

// The most similar record of the same type is its partner, wherever it stands.
TEST(CliDiff, TheMostSimilarOfTheSameTypePair)
{
    TempDir dir;
    const std::string a = (dir / "a.itm").string();
    const std::string b = (dir / "b.itm").string();
    auto make = [](COrvandelDoc& doc, bool changed) {
        const int k = doc.AddAbility();
        ItemEffect first{};
        first.type = 12;
        first.parameter1 = 1;
        first.parameter2 = 5;
        ItemEffect second{};
        second.type = 12;
        second.parameter1 = 2;
        second.parameter2 = 6;
        if (changed) {
            // The second one changed and now stands first.
            second.parameter2 = 7;
            // Swapped after the change, so the changed effect is stored first.
            std::swap(first, second);
        }
        doc.GetAbilityEffect(k, doc.AddAbilityEffect(k)) = first;
        doc.GetAbilityEffect(k, doc.AddAbilityEffect(k)) = second;
    };
    COrvandelDoc docA;
    make(docA, false);
    ASSERT_TRUE(docA.OnSaveDocument(a));
    COrvandelDoc docB;
    make(docB, true);
    ASSERT_TRUE(docB.OnSaveDocument(b));
    Result r = RunCli({"diff", a, b});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Lines(r.out),
              (std::vector<std::string>{
                  "abilities[0].effects[0].parameter2: 6 -> 7",
                  "~ moved from abilities[0].effects[0] to abilities[0].effects[1]"}))
        << r.out;
    r = RunCli({"diff", "--json", a, b});
    // A moved entry gives the new place as its record and the old one under "from".
    EXPECT_EQ(Json::parse(r.out),
              Json::parse(R"([{"record": "abilities[0].effects[0]", "change": "field",
                               "field": "parameter2", "old": 6, "new": 7},
                              {"record": "abilities[0].effects[1]", "change": "moved",
                               "from": "abilities[0].effects[0]"}])"));
}

// A file cut short differs from its whole copy, even where the missing bytes were zeros.
TEST(CliDiff, ATruncatedFileDiffersFromItsWholeCopy)
{
    TempDir dir;
    const std::string whole = (dir / "whole.itm").string();
    const std::string cut = (dir / "cut.itm").string();
    const std::string cut2 = (dir / "cut2.itm").string();
    COrvandelDoc doc;
    const int k = doc.AddAbility();
    doc.GetAbilityEffect(k, doc.AddAbilityEffect(k)).type = 12;
    doc.AddAbilityEffect(k); // all zeros
    ASSERT_TRUE(doc.OnSaveDocument(whole));
    const ByteVec bytes = ReadFile(whole);
    // 114 + 56 + 2 * 48 = 266. Taking 20 bytes off leaves the last effect with 28 of its 48, and
    // the bytes lost are zeros.
    ASSERT_EQ(bytes.size(), 266u);
    WriteFile(cut, ByteVec(bytes.begin(), bytes.end() - 20));
    WriteFile(cut2, ByteVec(bytes.begin(), bytes.end() - 20));
    Result r = RunCli({"diff", whole, cut});
    EXPECT_EQ(r.code, 1);
    // Exactly one line: the fields that can be read are equal on both sides, so the missing length
    // is the one thing to report.
    EXPECT_EQ(Lines(r.out),
              std::vector<std::string>{"file: the records are cut short (whole -> 246 of 266 bytes)"});
    // The files are given in the opposite order here, so the short length is "old" and the full
    // one "new".
    r = RunCli({"diff", "--json", cut, whole});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Json::parse(r.out),
              Json::parse(R"([{"record": "file", "change": "truncated", "old": 246, "new": 266}])"));
    // Two copies cut alike are the same.
    EXPECT_EQ(RunCli({"diff", cut, cut2}).code, 0);
}

} // namespace
