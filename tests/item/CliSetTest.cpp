// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli set: fields of many files changed at once, '[]' for every index, += and -=,
// --where, --dry-run, and refusals that leave every file as it was.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace itemtest;
using namespace clitest;
namespace fs = std::filesystem;

namespace {

// A dagger of price 100 with two abilities of speed 5 and 6, two effects on the first.
void MakeDagger(COrvandelDoc& doc, int price)
{
    doc.GetHeader().price = price;
    // This is the type that the condition header.itemType=Dagger matches in the --where test.
    doc.GetHeader().itemType = static_cast<std::uint16_t>(0x10);
    for (int i = 0; i < 2; ++i) {
        const int a = doc.AddAbility();
        doc.GetAbility(a).speed = static_cast<std::uint16_t>(5 + i);
        // Ability 0 gets effects of probability 0 and 10, ability 1 a single one of 0: three
        // effects, unevenly spread, so an index valid for one ability can be missing in the other.
        for (int j = 0; j < 2 - i; ++j)
            doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)).probability =
                static_cast<std::uint16_t>(10 * j);
    }
}

// Two daggers that differ only in price, 100 and 5000, so that a condition or a sum can suit one
// and not the other. The bytes kept beside them are what ExpectUnchanged compares with.
class CliSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cheap = (dir / "cheap.itm").string();
        dear = (dir / "dear.itm").string();
        COrvandelDoc a;
        MakeDagger(a, 100);
        // The files are saved by the document class itself, so they already have the editor's
        // layout and any later difference comes from the set command.
        ASSERT_TRUE(a.OnSaveDocument(cheap));
        COrvandelDoc b;
        MakeDagger(b, 5000);
        ASSERT_TRUE(b.OnSaveDocument(dear));
        cheapBytes = ReadFile(cheap);
        dearBytes = ReadFile(dear);
    }
    // The bytes the editor saves for a dagger of price after edit.
    static ByteVec Saved(int price, const std::function<void(COrvandelDoc&)>& edit)
    {
        // The edit is made on a fresh document through its own accessors, so the expected bytes do
        // not depend on how set parses or applies its assignments.
        COrvandelDoc doc;
        MakeDagger(doc, price);
        edit(doc);
        return Save(doc);
    }
    // Compares with the bytes last stored in the fixture. A test that changes a file on purpose
    // must store its new bytes before calling this.
    void ExpectUnchanged(const char* why) const
    {
        EXPECT_EQ(ReadFile(cheap), cheapBytes) << why;
        EXPECT_EQ(ReadFile(dear), dearBytes) << why;
    }
    TempDir dir;
    std::string cheap;
    std::string dear;
    ByteVec cheapBytes;
    ByteVec dearBytes;
};

TEST_F(CliSetTest, ChangesEveryIndexOfEveryFileAsTheEditorSaves)
{
    // Files come first, then the assignments. The count of 8 is per field and not per assignment:
    // 2 speeds, 3 probabilities, the price, the icon and one damageBonus.
    const Result r = RunCli({"set", cheap, dear, "abilities[].speed=3",
                             "abilities[].effects[].probability=100", "header.price+=10",
                             "header.inventoryIcon=ISW1H02", "abilities[1].damageBonus+=2"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"rewrote " + cheap + ": 8 fields changed",
                                                      "rewrote " + dear + ": 8 fields changed"}));
    // Takes the price and returns the edit, because += gives each file its own result: 110 and
    // 5010.
    auto edit = [](int price) {
        return [price](COrvandelDoc& d) {
            d.GetHeader().price = price + 10;
            d.GetHeader().inventoryIcon.SetText("ISW1H02");
            for (int i = 0; i < 2; ++i) {
                d.GetAbility(i).speed = static_cast<std::uint16_t>(3);
                for (int j = 0; j < d.GetAbilityEffectCount(i); ++j)
                    d.GetAbilityEffect(i, j).probability = static_cast<std::uint16_t>(100);
            }
            // A plain value is enough for the += 2 here, as a new ability's damageBonus starts at
            // 0.
            d.GetAbility(1).damageBonus = static_cast<std::uint16_t>(2);
        };
    };
    EXPECT_EQ(ReadFile(cheap), Saved(100, edit(100)));
    EXPECT_EQ(ReadFile(dear), Saved(5000, edit(5000)));
}

TEST_F(CliSetTest, SumsAndDifferencesStayInTheFieldsRange)
{
    // One assignment with '[]' works from each ability's own value, so the speeds 5 and 6 become 7
    // and 8; the prices become 50 and 4950.
    Result r = RunCli({"set", cheap, dear, "abilities[].speed+=2", "header.price-=50"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto edited = [](int price) {
        return Saved(price, [price](COrvandelDoc& d) {
            d.GetHeader().price = price - 50;
            d.GetAbility(0).speed = static_cast<std::uint16_t>(7);
            d.GetAbility(1).speed = static_cast<std::uint16_t>(8);
        });
    };
    EXPECT_EQ(ReadFile(cheap), edited(100));
    EXPECT_EQ(ReadFile(dear), edited(5000));
    // The first run changed both files on purpose, so its results become the state the refusals
    // below must preserve.
    cheapBytes = ReadFile(cheap);
    dearBytes = ReadFile(dear);

    // One file's sum out of range: that file is named, and no file is written, not even the
    // one it fits.
    r = RunCli({"set", dear, cheap, "header.price+=2147480000"});
    // For dear, 4950 + 2147480000 = 2147484950 is past the 32-bit maximum of 2147483647; for
    // cheap, 50 + 2147480000 fits. The result depends on the file's contents, so this is exit 1
    // and not a usage error.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, dear + ": 2147484950 does not fit in header.price (-2147483648 to "
                            "2147483647); nothing is written\norvandel-cli set: no file was "
                            "written\n");
    EXPECT_TRUE(r.out.empty());
    ExpectUnchanged("a sum out of range in one file");
    // The speeds are 7 and 8 by now, so the first would become -1 and the second 0. One field that
    // does not fit stops the whole file, and the value does not wrap round to 65535.
    r = RunCli({"set", cheap, "abilities[].speed-=8"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("-1 does not fit in abilities[0].speed (0 to 65535)"), std::string::npos)
        << r.err;
    ExpectUnchanged("below an unsigned field's range");
}

TEST_F(CliSetTest, ValuesAndFieldsAreJudgedBeforeAnyFileIsRead)
{
    // None of these can hold for any file, whatever it contains, so they are usage errors with
    // exit 2. The last two name fields computed from the records, which set does not let anyone
    // assign.
    const struct {
        std::string assignment;
        std::string message;
    } cases[] = {
        {"abilities[].speed=70000", "70000 does not fit in abilities[].speed (0 to 65535)"},
        {"header.minStrength=-40000", "-40000 does not fit in header.minStrength (-32768 to"},
        {"header.inventoryIcon=TOOLONGNAME", "'TOOLONGNAME' is longer than header.inventoryIcon's "
                                             "8 characters"},
        {"header.unknown60=0102", "header.unknown60 takes 8 hex digits"},
        {"header.price=cheap", "'cheap' is not a number"},
        {"abilities[].sped=1", "unknown field 'abilities[].sped' (nearest known: abilities[].speed"},
        {"header.inventoryIcon+=1", "+= takes a number field; header.inventoryIcon is"},
        {"header.price+=x", "'x' is not a number"},
        {"header.abilityCount=1", "header.abilityCount follows the records"},
        {"abilities[0].firstEffectIndex=0", "abilities[0].firstEffectIndex follows the records"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli({"set", cheap, dear, c.assignment});
        EXPECT_EQ(r.code, 2) << c.assignment;
        EXPECT_EQ(r.err.rfind("orvandel-cli set: " + c.message, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("Usage: orvandel-cli set "), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    ExpectUnchanged("refused values");

    // Here the arguments themselves are wrong. An argument of the form FIELD=VALUE is not taken as
    // a file name, so the second case lacks its FILE.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } usage[] = {
        {{"set", cheap}, "missing FIELD=VALUE after the files"},
        {{"set", "header.price=1"}, "missing FILE"},
        {{"set", "-", "header.price=1"}, "'-' (standard input) cannot be changed in place"},
        {{"set", "--where", "header.prize=1", cheap, "header.price=1"},
         "--where: unknown field 'header.prize'"},
        {{"set", "--json", cheap, "header.price=1"}, "--json is an option of"},
    };
    for (const auto& c : usage) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_EQ(r.err.rfind("orvandel-cli set: " + c.message, 0), 0u) << r.err;
    }
    ExpectUnchanged("usage errors");
}

TEST_F(CliSetTest, NothingIsWrittenWhenOneFileFails)
{
    const std::string missing = (dir / "missing.itm").string();
    const std::string cut = (dir / "cut.itm").string();
    // 200 bytes end inside abilities[1], which starts at 170, so the file opens but cannot be read
    // as a whole item.
    WriteFile(cut, ByteVec(cheapBytes.begin(), cheapBytes.begin() + 200));
    const std::string readOnly = (dir / "read-only.itm").string();
    WriteFile(readOnly, cheapBytes);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    // In each case cheap comes first and could be changed without trouble, so writing file by file
    // would already have altered it before the failure. Exit 3 is for files that cannot be opened
    // or saved, 1 for contents that do not allow the change.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"set", cheap, missing, dear, "header.price=7"},
         3,
         missing + ": Failed to open document: no such file\n"},
        {{"set", cheap, dear, cut, "header.price=7"}, 1, cut + ": abilities[1] at offset 200: "},
        {{"set", cheap, readOnly, dear, "header.price=7"},
         3,
         readOnly + ": Failed to save document: the file is read-only; nothing is written\n"},
        {{"set", cheap, dear, "abilities[1].effects[1].type=5"},
         1,
         cheap + ": abilities[1].effects[1].type: the item has no such record"},
    };
    // ability 1 has one effect, at index 0, so the last case asks for a record that is not there;
    // set does not add it.
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.message;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_TRUE(r.err.ends_with("orvandel-cli set: no file was written\n")) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        ExpectUnchanged(c.message.c_str());
    }
    EXPECT_EQ(ReadFile(readOnly), cheapBytes);
}

TEST_F(CliSetTest, WherePicksTheFilesAndDryRunShowsTheChangesAsDiffDoes)
{
    // Only 5000 is above 1000. A file that is not picked is no failure: it gets no line and the
    // exit code stays 0.
    Result r = RunCli({"set", "--where", "header.price>1000", cheap, dear, "header.price=1"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "rewrote " + dear + ": 1 field changed\n");
    EXPECT_EQ(ReadFile(cheap), cheapBytes);
    // The new price goes in as the dagger's own, so no further edit is needed to build the
    // expected bytes.
    EXPECT_EQ(ReadFile(dear), Saved(1, [](COrvandelDoc&) {}));
    // Every condition must hold.
    dearBytes = ReadFile(dear);
    r = RunCli({"set", "--where", "header.itemType=Dagger", "--where", "header.price<50", cheap,
                dear, "abilities[].speed=9"});
    // Both files are daggers, but only dear, now at price 1, is below 50; cheap still costs 100.
    // The 2 changed fields are the speeds of its two abilities.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "rewrote " + dear + ": 2 fields changed\n");
    EXPECT_EQ(ReadFile(cheap), cheapBytes);
    dearBytes = ReadFile(dear);

    // --dry-run: the lines diff would print, after each file's name when there are many.
    r = RunCli({"set", "--dry-run", cheap, dear, "abilities[0].speed=2", "header.price+=1"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The lines follow the item's layout and not the order of the assignments: header.price comes
    // before the speed although it was given last. The old values for dear, 1 and 9, come from the
    // two runs above.
    EXPECT_EQ(Lines(r.out),
              (std::vector<std::string>{cheap + ":header.price: 100 -> 101",
                                        cheap + ":abilities[0].speed: 5 -> 2",
                                        dear + ":header.price: 1 -> 2",
                                        dear + ":abilities[0].speed: 9 -> 2"}));
    ExpectUnchanged("a dry run");
    r = RunCli({"set", "--dry-run", cheap, "header.price+=1"});
    EXPECT_EQ(r.out, "header.price: 100 -> 101\n");
    // A value already there changes nothing: the file is not written.
    const auto before = fs::last_write_time(cheap);
    r = RunCli({"set", cheap, "header.price=100"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(fs::last_write_time(cheap), before);
}

} // namespace
