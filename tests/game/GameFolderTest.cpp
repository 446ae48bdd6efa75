// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameFolder.h"

#include "game/ResourceType.h"
#include "game/StringTable.h"
#include "GameTestSupport.h"

#include <gtest/gtest.h>

using namespace gametest;
using GW = GameFileWriter;

namespace {

// Two archives, one in a differently cased folder and compressed, so that both readers and the
// case-insensitive path resolution take part.
void WriteTwoArchiveGame(const fs::path& dir)
{
    // The names given here are what the index stores, with backslashes and their own casing. The
    // 300 equal characters before "axe" give the compressed archive something to shrink, and they
    // make a wrong offset or length after inflating easy to see.
    std::vector<GW::Archive> archives = {
        {"data\\Items.bif",
         {{"SW1H01", ResourceType::Itm, Tagged("sword from items.bif")},
          {"isw1h01", ResourceType::Bam, SolidBam(2, 2, 1)}}},
        {"DATA\\Compressed.BIF",
         {{"AX1H01", ResourceType::Itm, Tagged(std::string(300, 'x') + "axe")},
          {"ax1h01", ResourceType::Bam, Tagged("axe icon")}}},
    };
    // The third argument says where the archives are put on disk, in another casing than the index
    // uses, and the fourth which of them are compressed. Only the second is.
    GW::WriteGame(dir, archives, {"Data/ITEMS.bif", "Data/compressed.bif"}, {false, true});
}

// Sets the location bits of archive `archive` in a chitin.key that GameFileWriter wrote.
void SetLocations(const fs::path& key, std::size_t archive, std::uint16_t bits)
{
    // Archive entries are 12 bytes each after a 24-byte header, with the location bits at +10, so
    // those of archive 1 are at byte 46. The whole 16-bit field is replaced, so bits set before
    // are lost.
    Bytes b = GW::ReadFile(key);
    GW::PutU16(b, 24 + 12 * archive + 10, bits);
    GW::WriteFile(key, b);
}

} // namespace

// The blocks share one folder and depend on their order: the first needs it empty, and the later
// ones add files to it.
TEST(GameFolder, OpenFailuresNameTheFolderAndTheReason)
{
    TempDir dir;
    {
        GameFolder::OpenResult r = GameFolder::Open(dir.Path());
        EXPECT_EQ(r.game, nullptr);
        EXPECT_EQ(r.failure, GameFolder::Failure::NoGameFiles);
        EXPECT_EQ(r.reason, dir.Path().string() + " has neither chitin.key nor dialog.tlk");
    }
    {
        GameFolder::OpenResult r = GameFolder::Open(dir / "missing");
        EXPECT_EQ(r.failure, GameFolder::Failure::NoFolder);
        EXPECT_EQ(r.reason, "No such folder: " + (dir / "missing").string());
        // NotAGame must give the same words as the reason from Open.
        EXPECT_EQ(GameFolder::NotAGame(dir / "missing"), r.reason);
    }
    {
        GW::WriteFile(dir / "file", Tagged("x"));
        GameFolder::OpenResult r = GameFolder::Open(dir / "file");
        EXPECT_EQ(r.failure, GameFolder::Failure::NoFolder);
        EXPECT_EQ(r.reason, "Not a folder: " + (dir / "file").string());
    }
    {
        GW::WriteFile(dir / "dialog.tlk", Tagged("TLK V2  "));
        GameFolder::OpenResult r = GameFolder::Open(dir.Path());
        // With no index beside it, a bad string table leaves nothing to open, so the whole folder
        // fails. The reason puts the file's path before what the table reader said.
        EXPECT_EQ(r.failure, GameFolder::Failure::Damaged);
        EXPECT_EQ(r.reason, (dir / "dialog.tlk").string() + ": not a TLK file");
    }
}

TEST(GameFolder, StringTableAloneIsAGameAndTextsComeAsUtf8)
{
    TempDir dir;
    // The file name's casing differs from the usual dialog.tlk, so finding it must not depend on
    // case. The last entry passes its length of 8, as the string would otherwise end at the zero
    // byte and not test it.
    GW::WriteFile(dir / "Dialog.TLK", GW::Tlk({{"Long Sword"},
                                               {"Schwert \xC3\xBC"
                                                "ber"},                         // UTF-8 as is
                                               {"\x93Quoted\x94 caf\xE9 \x80"}, // Windows-1252
                                               {"unused text", 0},              // no text flag
                                               {"", 1},
                                               {std::string("cut\0here", 8)}}));
    GameFolder::OpenResult r = GameFolder::Open(dir.Path());
    ASSERT_NE(r.game, nullptr) << r.reason;
    const GameFolder& g = *r.game;
    EXPECT_FALSE(g.HasIndex());
    EXPECT_TRUE(g.HasStrings());
    // Entries without a text still count, so the valid numbers are 0 to 5.
    EXPECT_EQ(g.StringCount(), 6u);
    EXPECT_EQ(g.ResourceCount(), 0u);
    EXPECT_EQ(g.StringText(0), "Long Sword");
    // The literal is split because b and e are hex digits and would otherwise be taken into the
    // escape before them.
    EXPECT_EQ(g.StringText(1), "Schwert \xC3\xBC"
                               "ber");
    // Bytes 0x93 and 0x94 become curly quotes, 0xE9 an accented e and 0x80 the euro sign, which
    // takes three bytes in UTF-8.
    EXPECT_EQ(g.StringText(2), "\xE2\x80\x9CQuoted\xE2\x80\x9D caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(g.StringText(3), std::nullopt);
    // An empty text is given as no text, even though its flag is set.
    EXPECT_EQ(g.StringText(4), std::nullopt);
    // The text ends at its first zero byte, although the entry states eight bytes.
    EXPECT_EQ(g.StringText(5), "cut");
    EXPECT_EQ(g.StringText(-1), std::nullopt);
    EXPECT_EQ(g.StringText(0xFFFFFFFF), std::nullopt);
    EXPECT_EQ(g.StringText(6), std::nullopt);

    // -1 means no string, so it is not reported as past the table although it has no text. -2 has
    // no such meaning and is reported, like 6, the first number after the last entry.
    EXPECT_FALSE(g.IsPastStringTable(-1));
    EXPECT_FALSE(g.IsPastStringTable(5));
    EXPECT_TRUE(g.IsPastStringTable(6));
    EXPECT_TRUE(g.IsPastStringTable(-2));
}

TEST(GameFolder, Utf8DecisionIsPerStringAndRejectsMalformedSequences)
{
    // A string that is not valid UTF-8 throughout is converted byte by byte. 0xC0 0xAF thus
    // becomes U+00C0 and U+00AF, stored as C3 80 C2 AF; it is neither decoded as an overlong slash
    // nor dropped.
    struct Case {
        const char* stored;
        const char* utf8;
    } cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9", "\xC3\xA9"},                         // valid two-byte: kept
        {"\xC3", "\xC3\x83"},                             // cut short: Windows-1252
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                 // overlong: Windows-1252
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // surrogate: Windows-1252
        {"\xF0\x9F\x97\xA1", "\xF0\x9F\x97\xA1"},         // four-byte: kept
        {"\x81\x8D", "\xC2\x81\xC2\x8D"},                 // undefined in 1252: their C1 code
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringTable::ToUtf8(c.stored), c.utf8) << c.stored;
}

TEST(GameFolder, EnhancedEditionTakesEnUsElseTheFirstLocale)
{
    TempDir dir;
    GW::WriteFile(dir / "lang/de_DE/dialog.tlk", GW::Tlk({{"Deutsch"}}));
    // Sorts after de_DE and is cased differently from en_US, so choosing it shows that the
    // preferred locale is matched by name and in any case.
    GW::WriteFile(dir / "lang/EN_us/DIALOG.TLK", GW::Tlk({{"English"}}));
    GW::WriteFile(dir / "lang/fr_FR/dialog.tlk", GW::Tlk({{"Fran\xC3\xA7"
                                                           "ais"}}));
    GameFolder::OpenResult r = GameFolder::Open(dir.Path());
    ASSERT_NE(r.game, nullptr) << r.reason;
    EXPECT_EQ(r.game->StringText(0), "English");

    fs::remove_all(dir / "lang/EN_us");
    // cs_CZ sorts before de_DE, so taking the first folder without looking for a table in it would
    // leave the game without texts.
    fs::create_directories(dir / "lang/cs_CZ"); // no table in it: passed over
    r = GameFolder::Open(dir.Path());
    ASSERT_NE(r.game, nullptr) << r.reason;
    EXPECT_EQ(r.game->StringText(0), "Deutsch");
    EXPECT_EQ(r.game->StringTableFile(), dir / "lang/de_DE/dialog.tlk");

    // A table in the game folder itself comes first.
    GW::WriteFile(dir / "dialog.tlk", GW::Tlk({{"Classic"}}));
    // The lang folders are still there, so this also shows which place wins when both have a
    // table.
    r = GameFolder::Open(dir.Path());
    ASSERT_NE(r.game, nullptr) << r.reason;
    EXPECT_EQ(r.game->StringText(0), "Classic");
}

TEST(GameFolder, ResourcesComeFromPlainAndCompressedArchivesInAnyCase)
{
    TempDir dir;
    WriteTwoArchiveGame(dir.Path());
    GameFolder::OpenResult r = GameFolder::Open(dir.Path());
    ASSERT_NE(r.game, nullptr) << r.reason;
    const GameFolder& g = *r.game;
    EXPECT_TRUE(g.HasIndex());
    EXPECT_FALSE(g.HasStrings());
    // Two resources from each of the two archives.
    EXPECT_EQ(g.ResourceCount(), 4u);
    EXPECT_EQ(g.ArchiveCount(), 2u);

    ResourceLookup sword = g.Find("sw1h01", ResourceType::Itm);
    ASSERT_TRUE(sword.IsFound()) << sword.reason;
    EXPECT_EQ(AsText(sword.bytes), "sword from items.bif");
    EXPECT_EQ(sword.place, ResourceLookup::Place::Archive);
    // Source and origin give the path as it is on disk, not the spelling "data\Items.bif" from the
    // index.
    EXPECT_EQ(sword.source, dir / "Data/ITEMS.bif");
    EXPECT_EQ(sword.origin, "Data/ITEMS.bif");

    // This archive is the compressed one, so the bytes come back only if inflating and the file's
    // offset in the inflated data both work.
    ResourceLookup axe = g.Find("Ax1H01", ResourceType::Itm);
    ASSERT_TRUE(axe.IsFound()) << axe.reason;
    EXPECT_EQ(AsText(axe.bytes), std::string(300, 'x') + "axe");
    ResourceLookup axeIcon = g.Find("AX1H01", ResourceType::Bam);
    ASSERT_TRUE(axeIcon.IsFound()) << axeIcon.reason;
    EXPECT_EQ(AsText(axeIcon.bytes), "axe icon");

    // The same name with another type is another resource.
    ResourceLookup none = g.Find("AX1H01", ResourceType::Spl);
    EXPECT_EQ(none.status, ResourceLookup::Status::NotFound);
    // The name is shown in capitals with the type's extension, however it was asked for.
    EXPECT_EQ(none.reason, "Not found: AX1H01.SPL");
    EXPECT_EQ(g.Find("", ResourceType::Itm).status, ResourceLookup::Status::NotFound);
}

TEST(GameFolder, OverrideReplacesArchivedResourcesOfTheSameNameAndType)
{
    TempDir dir;
    WriteTwoArchiveGame(dir.Path());
    // Folder, name and extension are cased differently from the index and from the request below.
    GW::WriteFile(dir / "Override/SW1H01.itm", Tagged("sword from override"));
    GW::WriteFile(dir / "Override/ax1h01.spl", Tagged("not an item"));
    GameFolder::OpenResult r = GameFolder::Open(dir.Path());
    ASSERT_NE(r.game, nullptr) << r.reason;
    ResourceLookup sword = r.game->Find("sw1h01", ResourceType::Itm);
    ASSERT_TRUE(sword.IsFound());
    EXPECT_EQ(AsText(sword.bytes), "sword from override");
    EXPECT_EQ(sword.place, ResourceLookup::Place::Override);
    ResourceLookup axe = r.game->Find("AX1H01", ResourceType::Itm);
    ASSERT_TRUE(axe.IsFound());
    // The override file ax1h01.spl shares the name but not the type, so it must not hide the
    // archived item.
    EXPECT_EQ(axe.place, ResourceLookup::Place::Archive);
    EXPECT_TRUE(r.game->ExistsInOverride("Sw1h01", ResourceType::Itm));
    // Being replaced does not remove a resource from the archives: both questions are answered
    // with yes for the same name.
    EXPECT_TRUE(r.game->ExistsInArchives("sw1h01", ResourceType::Itm));
    EXPECT_FALSE(r.game->ExistsInArchives("sw1h02", ResourceType::Itm));
}

// An index that names a resource twice: the later entry is the one read, as the list of the
// game's items opens it, whichever archive it is in.
TEST(GameFolder, LaterOfDuplicateIndexEntriesWins)
{
    TempDir dir;
    // The two entries differ in case and in archive, and still count as the same resource. The
    // icon shares the name too, but its type makes it separate.
    std::vector<GW::Archive> archives = {
        {"data\\First.bif", {{"SW1H01", ResourceType::Itm, Tagged("first")}}},
        {"data\\Second.bif",
         {{"sw1h01", ResourceType::Itm, Tagged("second")},
          {"SW1H01", ResourceType::Bam, Tagged("icon")}}},
    };
    GW::WriteGame(dir.Path(), archives);
    GameFolder::OpenResult r = GameFolder::Open(dir.Path());
    ASSERT_NE(r.game, nullptr) << r.reason;
    ResourceLookup sword = r.game->Find("SW1H01", ResourceType::Itm);
    ASSERT_TRUE(sword.IsFound()) << sword.reason;
    EXPECT_EQ(AsText(sword.bytes), "second");
    EXPECT_EQ(AsText(r.game->Find("sw1h01", ResourceType::Bam).bytes), "icon");
}

TEST(GameFolder, ArchivesAreReadOnlyWhenAResourceInThemIsAskedFor)
{
    TempDir dir;
    WriteTwoArchiveGame(dir.Path());
    // One archive damaged, one missing: opening the game does not touch them.
    GW::WriteFile(dir / "Data/ITEMS.bif", Tagged("BIFFV1  \xFF\xFF\xFF\xFF"));
    // The other archive keeps a good signature but states a count of 0xFFFFFFFF, so it fails while
    // being opened, not while being found.
    fs::remove(dir / "Data/compressed.bif");
    GameFolder::OpenResult r = GameFolder::Open(dir.Path());
    ASSERT_NE(r.game, nullptr) << r.reason;

    ResourceLookup sword = r.game->Find("SW1H01", ResourceType::Itm);
    EXPECT_EQ(sword.status, ResourceLookup::Status::Damaged);
    // Failures name the archive as the index spells it; for a missing one there is no path on disk
    // to give.
    EXPECT_NE(sword.reason.find("data\\Items.bif"), std::string::npos) << sword.reason;
    ResourceLookup axe = r.game->Find("AX1H01", ResourceType::Itm);
    // The index lists the resource, so a missing archive is reported as damage, not as a resource
    // that does not exist.
    EXPECT_EQ(axe.status, ResourceLookup::Status::Damaged);
    EXPECT_EQ(axe.reason, "DATA\\Compressed.BIF is not in the game folder");

    // An archive that appears later is still not looked at again: the first answer stands.
    WriteTwoArchiveGame(dir.Path());
    // The opened game remembers the failed archive, so a repaired installation is seen only after
    // opening the folder again, as the next line does.
    EXPECT_EQ(r.game->Find("AX1H01", ResourceType::Itm).status, ResourceLookup::Status::Damaged);
    EXPECT_TRUE(GameFolder::Open(dir.Path()).game->Find("AX1H01", ResourceType::Itm).IsFound());
}

TEST(GameFolder, IndexEntriesThatPointNowhereAreReportedNotRead)
{
    TempDir dir;
    std::vector<GW::Archive> archives = {
        {"data/one.bif", {{"FIRST", ResourceType::Itm, Tagged("first")}}}};
    GW::WriteGame(dir.Path(), archives);
    Bytes key = GW::ReadFile(dir / "chitin.key");
    // The entry's locator names file 5 of archive 0, then archive 3.
    const std::size_t locator = 24 + 12 + 10;
    // The low bits of the locator are the file number and the archive number starts at bit 20, so
    // a plain 5 means file 5 of archive 0.
    GW::PutU32(key, locator, 5);
    GW::WriteFile(dir / "chitin.key", key);
    // Moves the game out of the result, which is itself gone at the end of this line.
    auto g = GameFolder::Open(dir.Path()).game;
    ASSERT_NE(g, nullptr);
    ResourceLookup r = g->Find("first", ResourceType::Itm);
    EXPECT_EQ(r.status, ResourceLookup::Status::Damaged);
    EXPECT_EQ(r.reason, "data/one.bif: holds no file 5");

    // 3 << 20 is file 0 of archive 3, while the index lists a single archive.
    GW::PutU32(key, locator, 3u << 20);
    GW::WriteFile(dir / "chitin.key", key);
    // The key was rewritten on disk, so the folder is opened again to take in the new entry.
    g = GameFolder::Open(dir.Path()).game;
    r = g->Find("first", ResourceType::Itm);
    EXPECT_EQ(r.status, ResourceLookup::Status::Damaged);
    EXPECT_NE(r.reason.find("archive 3"), std::string::npos) << r.reason;

    // Type in the archive differs from the index's.
    GW::PutU32(key, locator, 0);
    // The 16-bit type sits just before the locator. The index now calls the resource a spell while
    // the archive still holds an item.
    GW::PutU16(key, locator - 2, ResourceType::Spl);
    GW::WriteFile(dir / "chitin.key", key);
    g = GameFolder::Open(dir.Path()).game;
    // The lookup must ask for the spell, or the index would have no match and the archive's type
    // would never be compared.
    r = g->Find("first", ResourceType::Spl);
    EXPECT_EQ(r.status, ResourceLookup::Status::Damaged);
    EXPECT_NE(r.reason.find("another type"), std::string::npos) << r.reason;
}

// A damaged or missing index leaves the string table and override/ working; what is looked for in
// the archives then says why they were not searched.
TEST(GameFolder, DamagedOrMissingIndexKeepsOverrideAndStrings)
{
    // Both rounds use the same strings and override file; only the damaged round writes a
    // chitin.key.
    for (const bool damaged : {true, false}) {
        TempDir dir;
        if (damaged)
            GW::WriteFile(dir / "Chitin.key", Tagged("KEY V2  and nothing else"));
        GW::WriteFile(dir / "dialog.tlk", GW::Tlk({{"Long Sword"}}));
        GW::WriteFile(dir / "override/OVR.BAM", Tagged("override icon"));
        GameFolder::OpenResult r = GameFolder::Open(dir.Path());
        ASSERT_NE(r.game, nullptr) << r.reason;
        const GameFolder& g = *r.game;
        EXPECT_FALSE(g.HasIndex());
        // HasIndex is false in both rounds, so this is what tells a broken index from one that is
        // not there.
        EXPECT_EQ(g.IndexDamaged(), damaged);
        EXPECT_EQ(g.StringText(0), "Long Sword");
        ResourceLookup ovr = g.Find("ovr", ResourceType::Bam);
        ASSERT_TRUE(ovr.IsFound()) << ovr.reason;
        EXPECT_EQ(ovr.origin, "override/");
        ResourceLookup missing = g.Find("nowhere", ResourceType::Bam);
        // Still NotFound, not Damaged: without an index nothing says that the resource exists. The
        // reason carries the doubt instead.
        EXPECT_EQ(missing.status, ResourceLookup::Status::NotFound);
        EXPECT_EQ(missing.reason,
                  damaged ? "NOWHERE.BAM: the archives were not searched, " +
                                (dir / "Chitin.key").string() + ": KEY version V2 is not read"
                          : std::string("Not found: NOWHERE.BAM; the game has no chitin.key"));
    }
}

// A classic install leaves archives on the CDs: the index's location bits say which CD, and the
// game's .ini where that CD's folder is; names in any case.
TEST(GameFolder, ArchivesAreFoundInTheCdFoldersTheIndexAndTheIniName)
{
    TempDir dir;
    std::vector<GW::Archive> archives = {
        {"data\\Area.bif", {{"AREAICON", ResourceType::Bam, Tagged("from cd2")}}},
        {"data\\Movies.bif", {{"MOVICON", ResourceType::Bam, Tagged("from disc 3")}}},
        {"data\\Lost.bif", {{"LOSTICON", ResourceType::Bam, Tagged("on no cd")}}},
    };
    // The first two archives are put in CD folders under the game folder. The third goes to x.bif,
    // a name the index does not use, so it cannot be found.
    GW::WriteGame(dir.Path(), archives, {"cd2/Data/AREA.BIF", "Disc3/data/movies.bif", "x.bif"});
    SetLocations(dir / "chitin.key", 0, 0x08); // CD2
    SetLocations(dir / "chitin.key", 1, 0x10); // CD3
    SetLocations(dir / "chitin.key", 2, 0x04); // CD1, which has no folder
    // The CD3 line under [Program Options] must be ignored, as folders are named in [Alias]. Its
    // value there lists two paths separated by a semicolon, of which the second leads to the
    // archive. The paths do not exist on the test machine, so Disc3 has to be matched by its
    // folder name inside the game folder. CD2 has no line at all and is found through the folder
    // cd2.
    GW::WriteFile(dir / "Baldur.ini", Tagged("[Program Options]\r\nCD3:=nothing\r\n[Alias]\r\n"
                                             "HD0:=C:\\Games\\BG\\\r\n"
                                             "CD1:=C:\\Games\\BG\\CD1\\;\r\n"
                                             "CD3:=D:\\;C:\\Games\\BG\\Disc3\\\r\n"));
    GameFolder::OpenResult r = GameFolder::Open(dir.Path());
    ASSERT_NE(r.game, nullptr) << r.reason;
    ResourceLookup area = r.game->Find("areaicon", ResourceType::Bam);
    ASSERT_TRUE(area.IsFound()) << area.reason;
    EXPECT_EQ(AsText(area.bytes), "from cd2");
    // The origin includes the CD folder, in the casing found on disk.
    EXPECT_EQ(area.origin, "cd2/Data/AREA.BIF");
    ResourceLookup movies = r.game->Find("MOVICON", ResourceType::Bam);
    ASSERT_TRUE(movies.IsFound()) << movies.reason;
    EXPECT_EQ(movies.origin, "Disc3/data/movies.bif");
    ResourceLookup lost = r.game->Find("losticon", ResourceType::Bam);
    EXPECT_EQ(lost.status, ResourceLookup::Status::Damaged);
    // The fault separates an archive that cannot be found from one whose contents are bad; the
    // status is Damaged for both.
    EXPECT_EQ(lost.fault, ResourceLookup::Fault::ArchiveMissing);
    EXPECT_EQ(lost.reason, "data\\Lost.bif is not in the game folder");
}
