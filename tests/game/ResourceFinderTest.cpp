// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ResourceFinder.h"

#include "game/GameFolder.h"
#include "game/ListingCache.h"
#include "game/ResourceType.h"
#include "GameTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace gametest;
using GW = GameFileWriter;

namespace {

// A mod checkout (mod/itm, mod/bam, mod/extra) next to a game with an override folder; the same
// names are placed in several places so that each test sees which one wins.
struct ModAndGame {
    TempDir dir;
    fs::path item = dir / "mod/itm/a7-sw01.itm";
    std::shared_ptr<const GameFolder> game;

    ModAndGame()
    {
        GW::WriteFile(item, Tagged("the item"));
        std::vector<GW::Archive> archives = {{"data\\items.bif",
                                              {{"INOWN", ResourceType::Bam, Tagged("archive")},
                                               {"INSIB", ResourceType::Bam, Tagged("archive")},
                                               {"INOVR", ResourceType::Bam, Tagged("archive")},
                                               {"INARC", ResourceType::Bam, Tagged("archive")}}}};
        GW::WriteGame(dir / "game", archives);
        for (const char* n : {"INOWN", "INSIB", "INOVR"})
            GW::WriteFile(dir / "game/override" / (std::string(n) + ".BAM"), Tagged("override"));
        for (const char* n : {"inown", "insib"})
            GW::WriteFile(dir / "mod/bam" / (std::string(n) + ".bam"), Tagged("sibling"));
        GW::WriteFile(dir / "mod/Extra/InSib.Bam", Tagged("later sibling"));
        GW::WriteFile(dir / "mod/itm/InOwn.BAM", Tagged("own folder"));
        game = GameFolder::Open(dir / "game").game;
    }
};

std::string FoundText(const ResourceFinder& f, const char* name)
{
    ResourceLookup r = f.Find(name, ResourceType::Bam);
    return r.IsFound() ? AsText(r.bytes) : "(" + r.reason + ")";
}

} // namespace

TEST(ResourceFinder, FirstMatchWinsInTheDescribedOrder)
{
    ModAndGame m;
    ASSERT_NE(m.game, nullptr);
    ResourceFinder f(m.game, m.item);
    EXPECT_EQ(FoundText(f, "inown"), "own folder");
    EXPECT_EQ(FoundText(f, "insib"), "sibling"); // bam/ before Extra/ in name order
    EXPECT_EQ(FoundText(f, "inovr"), "override");
    EXPECT_EQ(FoundText(f, "INARC"), "archive");
    EXPECT_EQ(FoundText(f, "nowhere"), "(Not found: NOWHERE.BAM)");
    ASSERT_GE(f.ModFolders().size(), 3u);
    EXPECT_EQ(f.ModFolders()[0], m.dir / "mod/itm");

    EXPECT_EQ(f.Find("inown", ResourceType::Bam).place, ResourceLookup::Place::ModFolder);
    EXPECT_EQ(f.Find("inovr", ResourceType::Bam).place, ResourceLookup::Place::Override);
    EXPECT_EQ(f.Find("inarc", ResourceType::Bam).place, ResourceLookup::Place::Archive);
    for (const char* n : {"inown", "insib", "inovr", "inarc"})
        EXPECT_TRUE(f.Exists(n, ResourceType::Bam)) << n;
    EXPECT_FALSE(f.Exists("nowhere", ResourceType::Bam));
    EXPECT_FALSE(f.Exists("inown", ResourceType::Itm));
}

TEST(ResourceFinder, WorksWithoutAGameAndWithoutAnItemFile)
{
    ModAndGame m;
    ResourceFinder modOnly(nullptr, m.item);
    EXPECT_EQ(FoundText(modOnly, "insib"), "sibling");
    EXPECT_EQ(FoundText(modOnly, "inarc"), "(Not found: INARC.BAM)");
    EXPECT_FALSE(modOnly.Exists("inarc", ResourceType::Bam));

    ResourceFinder gameOnly(m.game, fs::path());
    EXPECT_TRUE(gameOnly.ModFolders().empty());
    EXPECT_EQ(FoundText(gameOnly, "inown"), "override");
}

TEST(ResourceFinder, NamesAreTheBytesUpToTheFirstNulAndEmptyFindsNothing)
{
    ModAndGame m;
    ResourceFinder f(m.game, m.item);
    EXPECT_EQ(FoundText(f, "InOwn"), "own folder");
    EXPECT_EQ(f.Find(std::string_view("inown\0xyz", 9), ResourceType::Bam).IsFound(), true);
    EXPECT_EQ(ResourceFinder::NameOf("ABCDEFGHIJ"), "ABCDEFGH");
    EXPECT_EQ(ResourceFinder::NameOf(std::string_view("AB\0CD", 5)), "AB");

    ResourceLookup empty = f.Find(std::string_view("\0inown", 6), ResourceType::Bam);
    EXPECT_EQ(empty.status, ResourceLookup::Status::NotFound);
    EXPECT_TRUE(empty.reason.empty());
    EXPECT_FALSE(f.Exists("", ResourceType::Bam));
    IconImage none = f.LoadIcon("");
    EXPECT_EQ(none.status, IconImage::Status::NoName);
    EXPECT_TRUE(none.reason.empty());
}

TEST(ResourceFinder, IconsDecodeOrSayWhyNot)
{
    TempDir dir;
    const fs::path item = dir / "mod/itm/x.itm";
    GW::WriteFile(item, Tagged("item"));
    GW::WriteFile(dir / "mod/bam/good.bam", SolidBam(3, 2, 1, 0xFF112233));
    GW::WriteFile(dir / "mod/bam/packed.bam", GW::Bamc(SolidBam(1, 1, 1, 0xFF445566)));
    Bytes v2 = Tagged("BAM V2  ");
    v2.resize(32);
    GW::WriteFile(dir / "mod/bam/newer.bam", v2);
    GW::WriteFile(dir / "mod/bam/broken.bam", Tagged("BAM V1  broken"));
    ResourceFinder f(nullptr, item);

    IconImage good = f.LoadIcon("GOOD");
    ASSERT_TRUE(good.IsShown()) << good.reason;
    EXPECT_EQ(good.image.width, 3);
    EXPECT_EQ(good.image.height, 2);
    EXPECT_EQ(good.image.PixelAt(2, 1), 0x112233FFu);
    IconImage packed = f.LoadIcon("packed");
    ASSERT_TRUE(packed.IsShown()) << packed.reason;
    EXPECT_EQ(packed.image.PixelAt(0, 0), 0x445566FFu);

    IconImage missing = f.LoadIcon("a7-i003");
    EXPECT_EQ(missing.status, IconImage::Status::NotFound);
    EXPECT_EQ(missing.reason, "Not found: A7-I003.BAM");
    IconImage newer = f.LoadIcon("newer");
    EXPECT_EQ(newer.status, IconImage::Status::NotShown);
    EXPECT_EQ(newer.reason, "BAM V2 is not shown");
    IconImage broken = f.LoadIcon("broken");
    EXPECT_EQ(broken.status, IconImage::Status::Damaged);
    EXPECT_EQ(broken.reason, "BROKEN.BAM: too short for a BAM header");
}

namespace {

// Sets a folder's modification time an hour back, as a checkout's folders are long before a
// check runs, so that its listing is kept until it changes.
void Settle(const fs::path& folder)
{
    fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

} // namespace

// Own folder, own subfolders, then the folders beside it, but those only from a folder of items
// (named itm or items, or holding nothing but .itm files): an item in a folder of other files
// does not look through its parent's every folder.
TEST(ResourceFinder, LooksBesideTheItemOnlyFromAFolderOfItems)
{
    TempDir dir;
    GW::WriteFile(dir / "mods/modA/sword.itm", Tagged("item"));
    GW::WriteFile(dir / "mods/modA/bam/own.bam", Tagged("own subfolder"));
    GW::WriteFile(dir / "mods/modB/beside.bam", Tagged("beside"));
    GW::WriteFile(dir / "mods/modB/own.bam", Tagged("beside, later"));
    ResourceFinder top(nullptr, dir / "mods/modA/sword.itm");
    EXPECT_EQ(FoundText(top, "own"), "own subfolder");
    EXPECT_EQ(FoundText(top, "beside"), "beside");
    const std::vector<fs::path> order = {dir / "mods/modA", dir / "mods/modA/bam",
                                         dir / "mods/modB"};
    EXPECT_EQ(top.ModFolders(), order);

    GW::WriteFile(dir / "tmp/loose.itm", Tagged("item"));
    GW::WriteFile(dir / "tmp/notes.txt", Tagged("other file"));
    GW::WriteFile(dir / "tmp/sub/inner.bam", Tagged("own subfolder"));
    GW::WriteFile(dir / "elsewhere/far.bam", Tagged("beside"));
    ResourceFinder loose(nullptr, dir / "tmp/loose.itm");
    EXPECT_EQ(FoundText(loose, "inner"), "own subfolder");
    EXPECT_EQ(FoundText(loose, "far"), "(Not found: FAR.BAM)");
    EXPECT_EQ(loose.ModFolders(), (std::vector<fs::path>{dir / "tmp", dir / "tmp/sub"}));

    // A folder named items counts whatever else it holds.
    GW::WriteFile(dir / "m/Items/x.itm", Tagged("item"));
    GW::WriteFile(dir / "m/Items/readme.txt", Tagged("text"));
    GW::WriteFile(dir / "m/bam/far.bam", Tagged("beside"));
    EXPECT_EQ(FoundText(ResourceFinder(nullptr, dir / "m/Items/x.itm"), "far"), "beside");
}

// Files added, renamed and removed are found (or not) once the finder is refreshed; an unchanged
// folder is listed once however many items are looked at.
TEST(ResourceFinder, RefreshSeesChangedFoldersAndUnchangedOnesAreListedOnce)
{
    TempDir dir;
    GW::WriteFile(dir / "mod/itm/a.itm", Tagged("item"));
    fs::create_directories(dir / "mod/bam");
    ResourceFinder f(nullptr, dir / "mod/itm/a.itm");
    EXPECT_EQ(FoundText(f, "later"), "(Not found: LATER.BAM)");
    EXPECT_FALSE(f.HasModFiles(ResourceType::Bam));
    GW::WriteFile(dir / "mod/bam/Later.bam", Tagged("copied in"));
    EXPECT_TRUE(f.Refresh());
    EXPECT_EQ(FoundText(f, "later"), "copied in");
    EXPECT_TRUE(f.HasModFiles(ResourceType::Bam));
    fs::rename(dir / "mod/bam/Later.bam", dir / "mod/bam/renamed.bam");
    f.Refresh();
    EXPECT_EQ(FoundText(f, "later"), "(Not found: LATER.BAM)");
    EXPECT_EQ(FoundText(f, "renamed"), "copied in");
    GW::WriteFile(dir / "mod/newfolder/new.bam", Tagged("in a new folder"));
    f.Refresh();
    EXPECT_EQ(FoundText(f, "new"), "in a new folder");

    for (const char* folder : {"mod", "mod/itm", "mod/bam", "mod/newfolder"})
        Settle(dir / folder);
    auto listings = std::make_shared<ListingCache>();
    for (int i = 0; i < 50; ++i) {
        ResourceFinder each(nullptr, dir / "mod/itm/a.itm", listings);
        EXPECT_TRUE(each.Exists("renamed", ResourceType::Bam));
        EXPECT_FALSE(each.Exists("absent", ResourceType::Bam));
    }
    EXPECT_EQ(listings->ListingsMade(), 4u); // itm/, mod/, bam/, newfolder/
}

// A long session lists many folders: those no look-up holds are dropped once a few hundred are
// kept, and one still held stays listed once.
TEST(ResourceFinder, ListingsNoLookUpHoldsAreDropped)
{
    TempDir dir;
    ListingCache cache;
    fs::create_directories(dir / "held");
    Settle(dir / "held");
    const auto held = cache.Listing(dir / "held");
    for (int i = 0; i < 300; ++i) {
        fs::create_directories(dir / std::to_string(i));
        Settle(dir / std::to_string(i));
        cache.Listing(dir / std::to_string(i));
    }
    const std::size_t made = cache.ListingsMade();
    EXPECT_EQ(made, 301u);
    EXPECT_EQ(cache.Listing(dir / "held"), held);
    cache.Listing(dir / "0"); // dropped, so listed again
    EXPECT_EQ(cache.ListingsMade(), made + 1);
}
