// SPDX-License-Identifier: GPL-3.0-or-later
// The names in the text dump: read from the pages' and the dialog's own tables.
#include "CliTestSupport.h"

#include "names/EffectTables.h"
#include "names/GeneralTables.h"

#include <gtest/gtest.h>

#include <functional>

using namespace itemtest;
using namespace clitest;

namespace {

// The dump line of one field after an edit of a fresh item with one ability and two effects.
std::string DumpLine(const std::function<void(COrvandelDoc&)>& edit, const std::string& field)
{
    // Builds the item, saves it to a temporary directory and runs the text dump on it, so a name
    // is checked along the whole path from saved file to printed line.
    TempDir dir;
    COrvandelDoc doc;
    int a = doc.AddAbility();
    // Together with the equipped effect added next, this makes abilities[0].effects[0] and
    // equippedEffects[0] exist, which the edits and field names rely on.
    doc.AddAbilityEffect(a);
    doc.AddEquippedEffect();
    edit(doc);
    const std::string path = (dir / "item.itm").string();
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function returning
    // void.
    EXPECT_TRUE(doc.OnSaveDocument(path));
    for (const std::string& line : Lines(RunCli({"dump", path}).out))
        if (line.rfind(field + " = ", 0) == 0)
            return line;
    // This text can never equal an expected line, so a missing field fails the comparison and the
    // message names the field.
    return "no line for " + field;
}

TEST(CliNames, TextDumpAppendsThePagesNames)
{
    using Edit = std::function<void(COrvandelDoc&)>;
    // A case pairs an edit with the full line it must produce. Flag fields are named bit by bit
    // from the lowest: 0x45 is 64 + 4 + 1, so bit 0 gives Spells, bit 2 gives Death/Poison, and
    // bit 6, having no name, is shown by its number. A line without a # part states that the value
    // gets no name, as with item type 36 or the animation "2a", whose lower-case letter does not
    // match "2A".
    const struct {
        Edit edit;
        const char* line;
    } cases[] = {
        {[](COrvandelDoc& d) { d.GetHeader().itemType = static_cast<std::uint16_t>(0x10); },
         "header.itemType = 16  # 10 Dagger"},
        {[](COrvandelDoc& d) { d.GetHeader().itemType = static_cast<std::uint16_t>(36); },
         "header.itemType = 36"},
        {[](COrvandelDoc& d) { d.GetHeader().attributes = static_cast<std::uint8_t>(0x12); },
         "header.attributes = 18  # Two-Handed, Cursed"},
        {[](COrvandelDoc& d) { d.GetHeader().attributes = static_cast<std::uint8_t>(0x28); },
         "header.attributes = 40  # Unknown (0x08), Unknown (0x20)"},
        {[](COrvandelDoc&) {}, "header.attributes = 0  # (none)"},
        {[](COrvandelDoc& d) { d.GetHeader().unusableBy = 0x20800041u; },
         "header.unusableBy = 545259585  # unusable by: Chaotic *, Bard, Elf, bit 29"},
        {[](COrvandelDoc& d) { d.GetHeader().unusableBy = 0x28u; },
         "header.unusableBy = 40  # unusable by: * Neutral, Neutral *"},
        {[](COrvandelDoc&) {}, "header.unusableBy = 0  # unusable by: (none)"},
        {[](COrvandelDoc& d) { std::memcpy(d.GetHeader().animationType.bytes, "2A", 2); },
         "header.animationType = \"2A\"  # Leather Armor"},
        {[](COrvandelDoc& d) { std::memcpy(d.GetHeader().animationType.bytes, "  ", 2); },
         "header.animationType = \"  \"  # None"},
        {[](COrvandelDoc& d) { std::memcpy(d.GetHeader().animationType.bytes, "2a", 2); },
         "header.animationType = \"2a\""},
        {[](COrvandelDoc& d) { d.GetAbility(0).attackType = static_cast<std::uint8_t>(4); },
         "abilities[0].attackType = 4  # Bow/Sling/X-bow"},
        {[](COrvandelDoc& d) { d.GetAbility(0).target = static_cast<std::uint16_t>(5); },
         "abilities[0].target = 5  # Self"},
        {[](COrvandelDoc&) {}, "abilities[0].target = 0"},
        {[](COrvandelDoc& d) { d.GetAbility(0).ammoType = static_cast<std::uint16_t>(2); },
         "abilities[0].ammoType = 2  # Bolt"},
        {[](COrvandelDoc& d) {
             d.GetAbility(0).projectileAnimation = static_cast<std::uint16_t>(10);
         },
         "abilities[0].projectileAnimation = 10  # Throwing Axe"},
        {[](COrvandelDoc& d) {
             // Value 6 still gets a text with its number in it, while 255 in the next case gets
             // none.
             d.GetAbility(0).projectileAnimation = static_cast<std::uint16_t>(6);
         },
         "abilities[0].projectileAnimation = 6  # Unknown Animation 6"},
        {[](COrvandelDoc& d) {
             d.GetAbility(0).projectileAnimation = static_cast<std::uint16_t>(255);
         },
         "abilities[0].projectileAnimation = 255"},
        {[](COrvandelDoc& d) { d.GetAbilityEffect(0, 0).type = 153; },
         "abilities[0].effects[0].type = 153  # SANCTUARY (Sanctuary)"},
        {[](COrvandelDoc& d) { d.GetEquippedEffect(0).type = 200; },
         // past the dialog's list, the Enhanced Editions' names
         "equippedEffects[0].type = 200  # Spell turning (limited)"},
        {[](COrvandelDoc& d) { d.GetEquippedEffect(0).type = 255; },
         "equippedEffects[0].type = 255  # Create item for days"},
        {[](COrvandelDoc& d) { d.GetEquippedEffect(0).type = 400; },
         "equippedEffects[0].type = 400"},
        {[](COrvandelDoc& d) { d.GetEquippedEffect(0).target = static_cast<std::uint8_t>(1); },
         "equippedEffects[0].target = 1  # Wielder (self)"},
        {[](COrvandelDoc& d) { d.GetEquippedEffect(0).timeMode = static_cast<std::uint8_t>(2); },
         "equippedEffects[0].timeMode = 2  # While equipped"},
        {[](COrvandelDoc& d) { d.GetEquippedEffect(0).timeMode = static_cast<std::uint8_t>(5); },
         "equippedEffects[0].timeMode = 5"},
        {[](COrvandelDoc&) {}, "equippedEffects[0].savingThrow = 0  # None"},
        {[](COrvandelDoc& d) { d.GetEquippedEffect(0).savingThrow = 0x45u; },
         "equippedEffects[0].savingThrow = 69  # Spells, Death/Poison, bit 6"},
        // Fields no page names keep the line they always had.
        {[](COrvandelDoc& d) { d.GetHeader().price = 7; }, "header.price = 7"},
    };
    // DumpLine starts from a new document for each case, so edits do not add up and the order of
    // the cases does not matter.
    for (const auto& c : cases) {
        const std::string expected = c.line;
        // The field is cut from the expected line itself: "header.price = 7" gives "header.price".
        // A case therefore needs " = " after its field name.
        const std::string field = expected.substr(0, expected.find(" = "));
        // The whole line is compared, so a name that should not be there fails just as a missing
        // one does.
        EXPECT_EQ(DumpLine(c.edit, field), expected);
    }
}

// Every value the type lists hold is named by exactly that list's text, trailing blank cut.
TEST(CliNames, NamesAreTheTablesOwnTexts)
{
    TempDir dir;
    COrvandelDoc doc;
    // One equipped effect is added per table entry, in table order, so an effect's index equals
    // its type value. The lines searched for below depend on this.
    for (std::size_t t = 0; t < kEffectTypeItems.size(); ++t)
        doc.GetEquippedEffect(doc.AddEquippedEffect()).type = static_cast<std::uint16_t>(t);
    // 0x23 is 35, the decimal form in which the dump prints it.
    doc.GetHeader().itemType = static_cast<std::uint16_t>(0x23);
    const std::string path = (dir / "item.itm").string();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The program runs once for the whole table, and its lines are then searched for each entry.
    const std::vector<std::string> lines = Lines(RunCli({"dump", path}).out);
    // Takes the string by value, so the table's text stays as it is. Only spaces at the end are
    // cut; those inside a name remain.
    auto trimmed = [](std::string s) {
        // The empty test must come first, because back() on an empty string is undefined.
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    };
    for (std::size_t t = 0; t < kEffectTypeItems.size(); ++t) {
        // For t = 3 this begins "equippedEffects[3].type = 3  # ", with two spaces before the # as
        // in the dump.
        const std::string line = "equippedEffects[" + std::to_string(t) +
                                 "].type = " + std::to_string(t) + "  # " +
                                 trimmed(kEffectTypeItems[t]);
        // find compares entire lines, so a blank left at the end of a name would fail. The
        // expectation is not fatal, so one run reports every entry that differs.
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    // The item type's text is compared untrimmed, exactly as the table holds it.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        std::string("header.itemType = 35  # ") + kItemTypeRows[0x23].text),
              lines.end());
}

} // namespace
