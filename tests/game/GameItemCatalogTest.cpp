// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameItemCatalog.h"

#include "game/GameFolder.h"
#include "game/ResourceType.h"
#include "GameTestSupport.h"

#include <gtest/gtest.h>

using namespace gametest;
using GW = GameFileWriter;

namespace {

// An item header of 114 bytes with the fields a list shows, followed by a tag that says which
// copy of the item it is.
Bytes ItemBytes(std::uint16_t type, std::uint32_t price, std::uint32_t identified,
                const std::string& icon, const std::string& tag)
{
    // Zero-filled, so a field that isn't set below reads as 0 and an icon shorter than eight
    // characters ends in NULs.
    Bytes b(114, 0);
    std::memcpy(b.data(), "ITM V1  ", 8);
    // The two name references always differ by 100, so a reader that swaps them is caught:
    // identified 1 gives unidentified 101.
    GW::PutU32(b, 0x08, identified + 100);
    GW::PutU32(b, 0x0C, identified);
    GW::PutU16(b, 0x1C, type);
    GW::PutU32(b, 0x34, price);
    // The icon field holds eight bytes. A longer name is cut there so that it can't run into the
    // bytes after it.
    std::memcpy(b.data() + 0x3A, icon.data(), std::min<std::size_t>(icon.size(), 8));
    // The tag starts at offset 114, right behind the header. Tests cut there to see which copy was
    // read.
    GW::Append(b, tag);
    return b;
}

// Throws with the folder's own reason instead of returning null, so a test stops at the cause and
// not at a later null pointer.
std::shared_ptr<const GameFolder> OpenGame(const fs::path& dir)
{
    GameFolder::OpenResult r = GameFolder::Open(dir);
    if (!r.game)
        throw std::runtime_error(r.reason);
    return r.game;
}

// Keeps the catalog's own order, so comparing the result with a list checks the sorting as well as
// the contents.
std::vector<std::string> Names(const GameItemCatalog& catalog)
{
    std::vector<std::string> names;
    for (const auto& e : catalog.Entries())
        names.push_back(e.name);
    return names;
}

// Three archives (the second compressed, the third missing from the folder), an item listed in
// two of them, items replaced from override/ in any case of their file names, and files in
// override/ that are no items.
class GameItemCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each name serves a case: DUPE is in two archives with different bytes, SW1H01 is both an
        // item and a BAM, and the archived AX1H01 costs 7 while its override copy costs 8. The
        // price or the tag therefore tells which copy won.
        std::vector<GW::Archive> archives = {
            {"data\\Items.bif",
             {{"sw1h01", ResourceType::Itm, ItemBytes(0x14, 15, 1, "isw1h01", "archived sword")},
              {"DUPE", ResourceType::Itm, ItemBytes(1, 1, 1, "", "first dupe")},
              {"SW1H01", ResourceType::Bam, SolidBam(2, 2, 1)},
              {"AX1H01", ResourceType::Itm, ItemBytes(0x19, 7, 2, "iax1h01", "archived axe")}}},
            {"DATA\\More.BIF",
             {{"Dupe", ResourceType::Itm, ItemBytes(2, 2, 2, "", "later dupe")},
              {"POTN01", ResourceType::Itm, ItemBytes(9, 50, 3, "ipotn01", "potion")}}},
            {"data\\Gone.bif", {{"RING01", ResourceType::Itm, ItemBytes(0x0A, 99, 4, "", "")}}},
        };
        // The files on disk are spelled differently from the index ("data\\Items.bif" is
        // Data/items.bif), so they are found only if case and the kind of slash are ignored.
        GW::WriteGame(dir.Path(), archives, {"Data/items.bif", "Data/more.bif", "Data/gone.bif"},
                      {false, true});
        // Removed only after the index is written, so RING01 stays listed while its archive is
        // gone.
        fs::remove(dir / "Data/gone.bif");
        GW::WriteFile(dir / "Override/Ax1H01.ItM", ItemBytes(0x19, 8, 2, "iax1h01", "new axe"));
        GW::WriteFile(dir / "Override/MODITEM.ITM", ItemBytes(0x02, 3, 5, "imod", "mod item"));
        // Just the eight signature bytes: enough to be listed as an item, too few for a summary.
        GW::WriteFile(dir / "Override/short.itm", Tagged("ITM V1  "));
        GW::WriteFile(dir / "Override/ISW1H01.BAM", SolidBam(2, 2, 1));
        // Lies one folder deeper than the catalog looks, so INNER must not turn up.
        GW::WriteFile(dir / "Override/nested/INNER.ITM", ItemBytes(1, 1, 1, "", "nested"));
        game = OpenGame(dir.Path());
    }

    // Declared before the game, and so destroyed after it: the fixture lets go of the game before
    // the folder is deleted.
    TempDir dir;
    std::shared_ptr<const GameFolder> game;
};

} // namespace

TEST_F(GameItemCatalogTest, ListsEveryItemOnceSortedWithWhereItComesFrom)
{
    GameItemCatalog catalog(game);
    // SHORT and RING01 are listed although neither can give a summary. Listing needs only a name,
    // not readable contents.
    EXPECT_EQ(Names(catalog), (std::vector<std::string>{"AX1H01", "DUPE", "MODITEM", "POTN01",
                                                        "RING01", "SHORT", "SW1H01"}));
    struct Case {
        std::string name;
        std::string where;
        bool override;
        bool listedAsReadable;
    };
    // For an archived item the place is spelled as in the index. For a replaced one it is the
    // plain word "override", although the folder here is named Override.
    for (const Case& c : std::vector<Case>{{"AX1H01", "override", true, true},
                                           {"DUPE", "DATA\\More.BIF", false, true},
                                           {"MODITEM", "override", true, true},
                                           {"POTN01", "DATA\\More.BIF", false, true},
                                           {"RING01", "data\\Gone.bif", false, false},
                                           {"SW1H01", "data\\Items.bif", false, true}}) {
        const GameItemCatalog::Entry* e = catalog.Find(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->where, c.where) << c.name;
        EXPECT_EQ(e->InOverride(), c.override) << c.name;
        EXPECT_EQ(e->reason.empty(), c.listedAsReadable) << c.name << ": " << e->reason;
    }
    // Unlike the place, the file is the real path in the spelling found on disk.
    EXPECT_EQ(catalog.Find("ax1h01")->file, dir / "Override/Ax1H01.ItM");
    EXPECT_EQ(catalog.Find("sw1h01")->file, dir / "Data/items.bif");
}

TEST_F(GameItemCatalogTest, ReadsTheBytesTheGameWouldLoad)
{
    GameItemCatalog catalog(game);
    struct Case {
        std::string name;
        std::string tag;
    };
    // Look-up takes a name in any case, with or without ".itm". DUPE gives the copy of the archive
    // listed later.
    for (const Case& c : std::vector<Case>{{"sw1h01", "archived sword"},
                                           {"Ax1h01.itm", "new axe"},
                                           {"dupe", "later dupe"},
                                           {"POTN01.ITM", "potion"},
                                           {"moditem", "mod item"}}) {
        const GameItemCatalog::Entry* e = catalog.Find(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        ResourceLookup r = catalog.Read(*e);
        ASSERT_TRUE(r.IsFound()) << c.name << ": " << r.reason;
        // Guards the next line, which steps 114 bytes into the data; a bare header with no tag
        // would fail here.
        ASSERT_GT(r.bytes.size(), 114u);
        EXPECT_EQ(AsText(Bytes(r.bytes.begin() + 114, r.bytes.end())), c.tag) << c.name;
    }
    // AX1H01 exists, but only as an item: another extension finds nothing rather than being
    // dropped from the name.
    EXPECT_EQ(catalog.Find("AX1H01.BAM"), nullptr);
    EXPECT_EQ(catalog.Find("INNER"), nullptr);
    EXPECT_EQ(catalog.Find(""), nullptr);
}

TEST_F(GameItemCatalogTest, AnItemOfAMissingOrDamagedArchiveIsListedAndCannotBeRead)
{
    // Overwrites the archive after SetUp has opened the game, so the folder is opened again below
    // for the damage to be seen.
    GW::WriteFile(dir / "Data/more.bif", Tagged("not an archive at all"));
    GameItemCatalog catalog(OpenGame(dir.Path()));
    // DUPE has an intact copy in Items.bif, yet it must fail too: the copy that wins is in the
    // damaged archive, and the catalog doesn't fall back to the earlier one.
    for (const std::string name : {"RING01", "POTN01", "DUPE"}) {
        const GameItemCatalog::Entry* e = catalog.Find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_FALSE(e->reason.empty()) << name;
        ResourceLookup r = catalog.Read(*e);
        EXPECT_EQ(r.status, ResourceLookup::Status::Damaged) << name;
        // The reason shown in the list and the one given on reading must be the same text.
        EXPECT_EQ(r.reason, e->reason) << name;
        EXPECT_FALSE(catalog.ReadSummary(*e).IsRead()) << name;
    }
    EXPECT_EQ(catalog.Find("RING01")->reason, "data\\Gone.bif is not in the game folder");
    EXPECT_NE(catalog.Find("POTN01")->reason.find("DATA\\More.BIF: "), std::string::npos);
    EXPECT_TRUE(catalog.Read(*catalog.Find("SW1H01")).IsFound());
}

TEST_F(GameItemCatalogTest, SummariesComeFromTheHeaderOfTheCopyTheGameLoads)
{
    GameItemCatalog catalog(game);
    struct Case {
        std::string name;
        std::uint16_t type;
        std::int32_t price;
        std::int32_t identified;
        std::string icon;
    };
    // Prices show the source: AX1H01 gives 8 from override and not the archived 7, and DUPE gives
    // 2 and not 1. POTN01 is read out of the compressed archive.
    for (const Case& c : std::vector<Case>{{"SW1H01", 0x14, 15, 1, "isw1h01"},
                                           {"AX1H01", 0x19, 8, 2, "iax1h01"},
                                           {"DUPE", 2, 2, 2, ""},
                                           {"POTN01", 9, 50, 3, "ipotn01"}}) {
        GameItemCatalog::Summary s = catalog.ReadSummary(*catalog.Find(c.name));
        ASSERT_TRUE(s.IsRead()) << c.name << ": " << s.reason;
        EXPECT_EQ(s.itemType, c.type) << c.name;
        EXPECT_EQ(s.price, c.price) << c.name;
        EXPECT_EQ(s.identifiedName, c.identified) << c.name;
        EXPECT_EQ(s.unidentifiedName, c.identified + 100) << c.name;
        EXPECT_EQ(s.inventoryIcon, c.icon) << c.name;
    }
    GameItemCatalog::Summary s = catalog.ReadSummary(*catalog.Find("SHORT"));
    EXPECT_FALSE(s.IsRead());
    EXPECT_EQ(s.reason, "its 8 bytes are too few for an item header");
}

// An archive entry whose stated size runs past the archive: the header that a list needs is
// still there, and only reading the whole item finds the damage.
TEST(GameItemCatalog, ASummaryReadsOnlyTheHeadersBytes)
{
    TempDir dir;
    std::vector<GW::Archive> archives = {
        {"data\\Items.bif", {{"LONG", ResourceType::Itm, ItemBytes(5, 6, 7, "", "tail")}}}};
    GW::WriteGame(dir.Path(), archives);
    Bytes bif = GW::ReadFile(dir / "data/Items.bif");
    // An archive's header takes 20 bytes and the size lies 8 bytes into a file entry, so this
    // changes the first entry. The item really has 118 bytes, 114 of header and 4 of tag.
    GW::PutU32(bif, 20 + 8, 100000);
    GW::WriteFile(dir / "data/Items.bif", bif);
    GameItemCatalog catalog(OpenGame(dir.Path()));
    const GameItemCatalog::Entry* e = catalog.Find("LONG");
    ASSERT_NE(e, nullptr);
    // Listing doesn't notice the false size; it shows only when the whole item is read below.
    EXPECT_TRUE(e->reason.empty());
    GameItemCatalog::Summary s = catalog.ReadSummary(*e);
    ASSERT_TRUE(s.IsRead()) << s.reason;
    EXPECT_EQ(s.itemType, 5);
    ResourceLookup r = catalog.Read(*e);
    EXPECT_EQ(r.status, ResourceLookup::Status::Damaged);
    EXPECT_EQ(r.reason, "data\\Items.bif: data lies outside the archive");
}

TEST_F(GameItemCatalogTest, ANewCatalogSeesOverrideFilesSavedSinceAndSaveFilesLieInOverride)
{
    GameItemCatalog before(game);
    EXPECT_EQ(before.OverrideFolder(), dir / "Override");
    // An archived item gets a new file named after its upper-case entry, while AX1H01 keeps the
    // file it already has. Saving it under another spelling would leave two files for one item
    // where case matters.
    EXPECT_EQ(before.SaveFile(*before.Find("SW1H01")), dir / "Override/SW1H01.ITM");
    EXPECT_EQ(before.SaveFile(*before.Find("AX1H01")), dir / "Override/Ax1H01.ItM");
    GW::WriteFile(dir / "Override/SW1H01.ITM", ItemBytes(0x14, 16, 1, "", "saved"));
    // Built from the same opened game, so override is looked at anew for each catalog and the game
    // need not be reopened.
    GameItemCatalog after(game);
    EXPECT_EQ(after.Find("SW1H01")->where, "override");
    EXPECT_EQ(after.ReadSummary(*after.Find("SW1H01")).price, 16);
    // The earlier catalog keeps what it saw when it was built, even after the save.
    EXPECT_EQ(before.Find("SW1H01")->where, "data\\Items.bif");
}

TEST(GameItemCatalog, GamesWithoutIndexOrOverrideHaveWhatTheyHold)
{
    TempDir dir;
    GW::WriteFile(dir / "dialog.tlk", GW::Tlk({{"text"}}));
    GameItemCatalog none(OpenGame(dir.Path()));
    EXPECT_TRUE(none.Entries().empty());
    // With no such folder on disk the lower-case name is used; an existing folder keeps its own
    // spelling.
    EXPECT_EQ(none.OverrideFolder(), dir / "override");
    GW::WriteFile(dir / "override/a.itm", ItemBytes(1, 2, 3, "", ""));
    GameItemCatalog one(OpenGame(dir.Path()));
    EXPECT_EQ(Names(one), std::vector<std::string>{"A"});
    // A null game is allowed and gives an empty catalog.
    EXPECT_TRUE(GameItemCatalog(nullptr).Entries().empty());
}

// An index may name an item "../X" or "A\B": it is listed and read, but never saved under a
// name that leads out of override/.
TEST(GameItemCatalog, NamesThatAreNoFileNamesHaveNoSaveFile)
{
    TempDir dir;
    std::vector<GW::Archive> archives = {
        {"data\\Items.bif",
         {{"../EVIL", ResourceType::Itm, ItemBytes(1, 1, 1, "", "")},
          {"A\\B", ResourceType::Itm, ItemBytes(1, 1, 1, "", "")},
          {"PLAIN", ResourceType::Itm, ItemBytes(1, 1, 1, "", "")}}}};
    GW::WriteGame(dir.Path(), archives);
    GameItemCatalog catalog(OpenGame(dir.Path()));
    ASSERT_EQ(Names(catalog), (std::vector<std::string>{"../EVIL", "A\\B", "PLAIN"}));
    EXPECT_TRUE(catalog.Read(*catalog.Find("../evil")).IsFound());
    // An empty path means the item can't be saved, so a caller must check for it before writing.
    // Joined to override/, "../EVIL" would land in the game folder itself.
    EXPECT_EQ(catalog.SaveFile(*catalog.Find("../evil")), fs::path());
    EXPECT_EQ(catalog.SaveFile(*catalog.Find("a\\b")), fs::path());
    EXPECT_EQ(catalog.SaveFile(*catalog.Find("plain")), dir / "override/PLAIN.ITM");
}
