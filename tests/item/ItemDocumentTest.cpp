// SPDX-License-Identifier: GPL-3.0-or-later
// The document's operations on its lists, and its open and save steps on real files.
#include "ItemTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace itemtest;

namespace {

// Every record's address and bytes, list by list: what "nothing changed" means for the lists.
struct Snapshot {
    // Holding raw pointers lets a comparison catch a record that was destroyed and rebuilt with
    // equal bytes. They are compared and never followed, so a snapshot may outlive the records it
    // names.
    std::vector<const void*> addresses;
    ByteVec bytes;
    // In walk order: the equipped count, the ability count, then one effect count per ability.
    // After Populate() this is 1, 2, 2, 1.
    std::vector<int> sizes;

    explicit Snapshot(COrvandelDoc& doc)
    {
        // The parameter must be a reference: taken by value, &record would be the address of a
        // short-lived copy, and two snapshots of an unchanged document could differ.
        auto take = [this](const auto& record) {
            addresses.push_back(&record);
            Append(bytes, record);
        };
        take(doc.GetHeader());
        sizes.push_back(doc.GetEquippedEffectCount());
        for (int j = 0; j < doc.GetEquippedEffectCount(); ++j)
            take(doc.GetEquippedEffect(j));
        sizes.push_back(doc.GetAbilityCount());
        for (int i = 0; i < doc.GetAbilityCount(); ++i) {
            take(doc.GetAbility(i));
            sizes.push_back(doc.GetAbilityEffectCount(i));
            for (int j = 0; j < doc.GetAbilityEffectCount(i); ++j)
                take(doc.GetAbilityEffect(i, j));
        }
    }
    // Vectors compare by length first and then element by element, so a record added, lost, moved
    // or rewritten each make two snapshots unequal.
    bool operator==(const Snapshot&) const = default;
};

// Two abilities with 2 and 1 effects and one equipped effect, each record marked.
void Populate(COrvandelDoc& doc)
{
    // Type 90 appears in no ability effect below, so an equipped effect can't be mistaken for one
    // of them.
    doc.GetEquippedEffect(doc.AddEquippedEffect()).type = 90;
    // Expects a new document: only then are the returned indexes 0 and 1 and the ranges 10 and 11.
    // The item saves as 114 + 2 * 56 + 4 * 48 = 418 bytes, a size that FailedWriteLeavesTheOldFile
    // depends on.
    for (int i = 0; i < 2; ++i) {
        int a = doc.AddAbility();
        doc.GetAbility(a).range = static_cast<std::uint16_t>(10 + a);
        // The bound 2 - i gives ability 0 two effects and ability 1 one. Their types come out as 0
        // and 1, then 10, so the type alone tells which ability and place an effect came from.
        for (int j = 0; j < 2 - i; ++j)
            doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)).type =
                static_cast<std::uint16_t>(10 * a + j);
    }
}

// The header is compared as a whole record, so a stray value in a field that no test names would
// fail here too.
TEST(ItemDocument, StartsEmpty)
{
    COrvandelDoc doc;
    EXPECT_TRUE(SameBytes(doc.GetHeader(), EmptyHeader()));
    EXPECT_EQ(doc.GetAbilityCount(), 0);
    EXPECT_EQ(doc.GetEquippedEffectCount(), 0);
    EXPECT_FALSE(doc.IsModified());
}

// Indexes count within one list. The effects of ability 1 start at 0 although ability 0 exists,
// and equipped effects start at 0 although ability effects were added before them.
TEST(ItemDocument, AddsZeroFilledRecordsAndReturnsTheirIndex)
{
    COrvandelDoc doc;
    EXPECT_EQ(doc.AddAbility(), 0);
    EXPECT_TRUE(AllZero(doc.GetAbility(0)));
    EXPECT_EQ(doc.GetAbilityEffectCount(0), 0);
    EXPECT_EQ(doc.AddAbility(), 1);
    EXPECT_EQ(doc.AddAbilityEffect(1), 0);
    EXPECT_EQ(doc.AddAbilityEffect(1), 1);
    EXPECT_TRUE(AllZero(doc.GetAbilityEffect(1, 1)));
    EXPECT_EQ(doc.GetAbilityEffectCount(0), 0);
    EXPECT_EQ(doc.AddEquippedEffect(), 0);
    EXPECT_EQ(doc.AddEquippedEffect(), 1);
    EXPECT_TRUE(AllZero(doc.GetEquippedEffect(1)));
}

TEST(ItemDocument, DeleteAbilityTakesItsEffectListAlong)
{
    COrvandelDoc doc;
    for (int i = 0; i < 3; ++i) {
        doc.AddAbility();
        doc.GetAbility(i).range = static_cast<std::uint16_t>(100 + i);
        // Ability i gets i + 1 effects: type 0, then 10 and 11, then 20, 21 and 22. As no two
        // lists have the same length, a list left with the wrong ability already shows in its
        // count.
        for (int j = 0; j <= i; ++j)
            doc.GetAbilityEffect(i, doc.AddAbilityEffect(i)).type =
                static_cast<std::uint16_t>(10 * i + j);
    }
    // Taken before the delete, these pointers show below that records change their index but not
    // their place in memory: ability 1 becomes ability 0 at the same address.
    ItemAbility* formerFirst = &doc.GetAbility(1);
    ItemEffect* formerEffect = &doc.GetAbilityEffect(2, 2);

    // What is left has ranges 101 and 102 with 2 and 3 effects. Had only the ability record gone,
    // ability 0 would now have the single effect of the deleted one.
    doc.DeleteAbility(0);
    ASSERT_EQ(doc.GetAbilityCount(), 2);
    EXPECT_EQ(&doc.GetAbility(0), formerFirst);
    EXPECT_EQ(doc.GetAbility(0).range, 101);
    EXPECT_EQ(doc.GetAbility(1).range, 102);
    ASSERT_EQ(doc.GetAbilityEffectCount(0), 2);
    ASSERT_EQ(doc.GetAbilityEffectCount(1), 3);
    EXPECT_EQ(doc.GetAbilityEffect(0, 1).type, 11);
    EXPECT_EQ(&doc.GetAbilityEffect(1, 2), formerEffect);
}

TEST(ItemDocument, DeletesMoveLaterRecordsDown)
{
    COrvandelDoc doc;
    Populate(doc);
    // Populate() makes one equipped effect, so a second is needed to have something that moves
    // down.
    doc.AddEquippedEffect();
    ItemEffect* second = &doc.GetEquippedEffect(1);
    doc.DeleteEquippedEffect(0);
    ASSERT_EQ(doc.GetEquippedEffectCount(), 1);
    EXPECT_EQ(&doc.GetEquippedEffect(0), second);

    // This effect has type 10 * 0 + 1 = 1. After the delete it must answer to index 0 with the
    // same address and type.
    ItemEffect* later = &doc.GetAbilityEffect(0, 1);
    doc.DeleteAbilityEffect(0, 0);
    ASSERT_EQ(doc.GetAbilityEffectCount(0), 1);
    EXPECT_EQ(&doc.GetAbilityEffect(0, 0), later);
    EXPECT_EQ(doc.GetAbilityEffect(0, 0).type, 1);
    EXPECT_EQ(doc.GetAbilityEffectCount(1), 1) << "other abilities keep their effects";
}

TEST(ItemDocument, InvalidIndexesChangeNothing)
{
    // Deletes return nothing, so their rows return -1 themselves and the loop can expect -1 of
    // every row. Only the two AddAbilityEffect rows pass on a real result.
    const struct {
        const char* call;
        std::function<int(COrvandelDoc&)> run; // returns what an add returned, else -1
    } cases[] = {
        {"DeleteAbility(-1)",
         [](COrvandelDoc& d) {
             d.DeleteAbility(-1);
             return -1;
         }},
        {"DeleteAbility(n)",
         [](COrvandelDoc& d) {
             // The count is the first index past the end, 2 after Populate(). Asking the document
             // for it keeps the row on that boundary if Populate() changes.
             d.DeleteAbility(d.GetAbilityCount());
             return -1;
         }},
        {"AddAbilityEffect(-1)", [](COrvandelDoc& d) { return d.AddAbilityEffect(-1); }},
        {"AddAbilityEffect(n)",
         [](COrvandelDoc& d) { return d.AddAbilityEffect(d.GetAbilityCount()); }},
        {"DeleteAbilityEffect(-1, 0)",
         [](COrvandelDoc& d) {
             d.DeleteAbilityEffect(-1, 0);
             return -1;
         }},
        {"DeleteAbilityEffect(n, 0)",
         [](COrvandelDoc& d) {
             d.DeleteAbilityEffect(d.GetAbilityCount(), 0);
             return -1;
         }},
        {"DeleteAbilityEffect(0, -1)",
         [](COrvandelDoc& d) {
             // Here the ability index is valid and only the effect index is not, so the second
             // index has to be checked on its own.
             d.DeleteAbilityEffect(0, -1);
             return -1;
         }},
        {"DeleteAbilityEffect(0, size)",
         [](COrvandelDoc& d) {
             d.DeleteAbilityEffect(0, d.GetAbilityEffectCount(0));
             return -1;
         }},
        {"DeleteEquippedEffect(-1)",
         [](COrvandelDoc& d) {
             d.DeleteEquippedEffect(-1);
             return -1;
         }},
        {"DeleteEquippedEffect(size)",
         [](COrvandelDoc& d) {
             d.DeleteEquippedEffect(d.GetEquippedEffectCount());
             return -1;
         }},
    };
    // Each row gets its own document, so damage done by one call can't hide or cause a failure in
    // the next. The snapshot also fails if a call changes something and puts back an equal record
    // elsewhere.
    for (const auto& c : cases) {
        COrvandelDoc doc;
        Populate(doc);
        const Snapshot before(doc);
        EXPECT_EQ(c.run(doc), -1) << c.call;
        EXPECT_TRUE(Snapshot(doc) == before) << c.call;
    }

    // In an empty document index 0 equals the count, so it is already out of range for every list.
    COrvandelDoc empty;
    empty.DeleteAbility(0);
    empty.DeleteEquippedEffect(0);
    empty.DeleteAbilityEffect(0, 0);
    EXPECT_EQ(empty.AddAbilityEffect(0), -1);
    EXPECT_EQ(empty.GetAbilityCount(), 0);
    EXPECT_EQ(empty.GetEquippedEffectCount(), 0);
}

TEST(ItemDocument, RecordsKeepTheirAddressWhileListsGrowAndShrink)
{
    COrvandelDoc doc;
    Populate(doc);
    // Pages may hold such pointers while lists change, so each kind of record is followed here:
    // ability, ability effect, equipped effect and header.
    ItemAbility* ability = &doc.GetAbility(1);
    ItemEffect* effect = &doc.GetAbilityEffect(1, 0);
    ItemEffect* equipped = &doc.GetEquippedEffect(0);
    ItemHeader* header = &doc.GetHeader();
    // Each round adds to the ability list, to the tracked ability's own effects and to the
    // equipped list. A container that moves its elements as it grows would do so many times in
    // 1000 rounds.
    for (int n = 0; n < 1000; ++n) {
        int a = doc.AddAbility();
        doc.AddAbilityEffect(a);
        doc.AddAbilityEffect(1);
        doc.AddEquippedEffect();
    }
    // The tracked ability moves from index 1 to 0, so it is looked up at 0 below. The equipped
    // delete is at 5, behind the tracked effect, which therefore stays at 0.
    doc.DeleteAbility(0);
    doc.DeleteEquippedEffect(5);
    EXPECT_EQ(&doc.GetAbility(0), ability);
    EXPECT_EQ(&doc.GetAbilityEffect(0, 0), effect);
    EXPECT_EQ(&doc.GetEquippedEffect(0), equipped);
    EXPECT_EQ(&doc.GetHeader(), header);
    EXPECT_EQ(doc.GetAbility(0).range, 11);
    EXPECT_EQ(doc.GetEquippedEffect(0).type, 90);
}

TEST(ItemDocument, CountsInRecordsWaitForTheSave)
{
    RawItem item;
    // Ability 0 has one effect and ability 1 none. Canonicalize() has to run before Bytes(),
    // because the counts and offsets in the records are not set by hand here.
    item.abilities.resize(2);
    item.abilityEffects = {{ItemEffect{}}, {}};
    item.equipped.resize(1);
    item.Canonicalize();
    COrvandelDoc doc;
    Load(doc, item.Bytes());

    // The effect counts go from 1, 0 to 1, 0, 0 with the new ability, then to 2, 0, 1 with the two
    // new effects, and to 2, 1 once ability 1 is deleted. The equipped list goes from 1 to 0.
    doc.AddAbility();
    doc.AddAbilityEffect(0);
    doc.AddAbilityEffect(2);
    doc.DeleteAbility(1);
    doc.DeleteEquippedEffect(0);
    // The fields still hold what was loaded, or zero for the ability just added. Code that needs a
    // current count must ask the document's count methods, not the records.
    EXPECT_EQ(doc.GetHeader().abilityCount, 2);
    EXPECT_EQ(doc.GetHeader().equippedEffectCount, 1);
    EXPECT_EQ(doc.GetHeader().effectOffset, 114u + 112u);
    EXPECT_EQ(doc.GetAbility(0).effectCount, 1);
    EXPECT_EQ(doc.GetAbility(1).effectCount, 0);
    EXPECT_FALSE(doc.IsModified()) << "edits never set the modified flag";

    // Saving also writes the new values into the document's own records. Ability 1 now starts at
    // effect index 2: no equipped effects plus the two of ability 0.
    Save(doc);
    EXPECT_EQ(doc.GetHeader().abilityCount, 2);
    EXPECT_EQ(doc.GetHeader().equippedEffectCount, 0);
    EXPECT_EQ(doc.GetHeader().effectOffset, 114u + 112u);
    EXPECT_EQ(doc.GetAbility(0).effectCount, 2);
    EXPECT_EQ(doc.GetAbility(1).effectCount, 1);
    EXPECT_EQ(doc.GetAbility(1).firstEffectIndex, 2);
}

TEST(ItemDocument, DeleteContentsAndNewEmptyALoadedItem)
{
    // Both ways of emptying a document have to end in the same state, so the same checks run on
    // each.
    for (bool viaNew : {false, true}) {
        COrvandelDoc doc;
        RawItem item;
        item.header = Patterned<ItemHeader>(7);
        item.abilities.resize(2);
        item.abilityEffects = {{ItemEffect{}, ItemEffect{}}, {ItemEffect{}}};
        item.equipped.resize(3);
        item.Canonicalize();
        Load(doc, item.Bytes());
        ASSERT_EQ(doc.GetAbilityCount(), 2);
        if (viaNew)
            EXPECT_TRUE(doc.OnNewDocument());
        else
            doc.DeleteContents();
        EXPECT_EQ(doc.GetAbilityCount(), 0);
        EXPECT_EQ(doc.GetEquippedEffectCount(), 0);
        EXPECT_TRUE(SameBytes(doc.GetHeader(), EmptyHeader()));
        EXPECT_FALSE(doc.IsModified());
        // With both lists empty only the header is written, which is 114 bytes.
        EXPECT_EQ(Save(doc).size(), 114u);
    }
}

// Loading into a document that already holds an item (edited, so its lists own their tables, or
// just loaded, so they share one) replaces it: the result is the file's item alone.
TEST(ItemDocument, ALoadReplacesWhatTheDocumentHeld)
{
    // Each record gets a different pattern, so the final byte comparison also catches records that
    // were swapped or put in the wrong list.
    RawItem item;
    item.header = Patterned<ItemHeader>(3);
    item.abilities = {Patterned<ItemAbility>(4), Patterned<ItemAbility>(5)};
    item.abilityEffects = {{Patterned<ItemEffect>(6)},
                           {Patterned<ItemEffect>(7), Patterned<ItemEffect>(8)}};
    item.equipped = {Patterned<ItemEffect>(9), Patterned<ItemEffect>(10)};
    item.Canonicalize();
    const ByteVec bytes = item.Bytes();
    for (bool loadedBefore : {false, true}) {
        SCOPED_TRACE(loadedBefore ? "a loaded item before" : "an edited item before");
        COrvandelDoc doc;
        if (loadedBefore)
            Load(doc, bytes);
        else
            Populate(doc);
        CMemFile file(bytes);
        CArchive ar(file, CArchive::load);
        doc.Serialize(ar); // without emptying the document first
        // A load that appended would give 4 abilities in both rounds, and 3 equipped effects after
        // Populate() or 4 after the earlier load.
        EXPECT_EQ(doc.GetAbilityCount(), 2);
        EXPECT_EQ(doc.GetEquippedEffectCount(), 2);
        EXPECT_EQ(Save(doc), bytes);
    }
}

// A document loaded from a file describing the largest lists, without their records' bytes.
void LoadAtLimits(COrvandelDoc& doc, std::uint16_t abilities, std::uint16_t equipped,
                  const std::vector<std::uint16_t>& effects)
{
    // Canonicalize() is left out on purpose: it would replace the counts set here with those of
    // the records present. The tests rely on a load giving lists as long as the counts say, even
    // where the file ends before them.
    RawItem item;
    item.header.abilityCount = abilities;
    item.header.equippedEffectCount = equipped;
    // The vector may be shorter than the ability count. Only its abilities get a record in the
    // file, and those after them start without effects.
    for (std::uint16_t n : effects) {
        item.abilities.emplace_back();
        item.abilities.back().effectCount = n;
    }
    Load(doc, item.Bytes());
}

TEST(ItemDocument, AddsThatTheFormatCannotHoldAreRefused)
{
    {
        // Counts are 16-bit, so 65535 is the last one that fits. An effect for ability 0 is still
        // possible, as it only raises the first effect index of the later abilities from 0 to 1.
        COrvandelDoc doc;
        LoadAtLimits(doc, 65535, 0, {});
        const Snapshot before(doc);
        EXPECT_EQ(doc.AddAbility(), -1) << "65536th ability";
        EXPECT_TRUE(Snapshot(doc) == before);
        EXPECT_EQ(doc.AddAbilityEffect(0), 0) << "the abilities themselves may still get effects";
    }
    {
        COrvandelDoc doc;
        LoadAtLimits(doc, 0, 65535, {});
        EXPECT_EQ(doc.AddEquippedEffect(), -1) << "65536th equipped effect";
        EXPECT_EQ(doc.GetEquippedEffectCount(), 65535);
        EXPECT_EQ(doc.AddAbility(), 0) << "its first effect index is 65535, still a 16-bit value";
        EXPECT_EQ(doc.AddAbilityEffect(0), 0) << "the last ability's own effects move no index";
    }
    {
        // Equipped effects fill the index range; a second ability's first index would pass it.
        COrvandelDoc doc;
        // An ability's first effect index is the equipped count plus the effects of all abilities
        // before it. For ability 1 that is 65534 + 1 = 65535, the highest possible, so nothing may
        // be added in front of it, while its own effects move no index.
        LoadAtLimits(doc, 2, 65534, {1, 0});
        EXPECT_EQ(doc.AddEquippedEffect(), -1);
        EXPECT_EQ(doc.AddAbilityEffect(0), -1);
        EXPECT_EQ(doc.AddAbilityEffect(1), 0);
        EXPECT_EQ(doc.AddAbility(), -1) << "its first effect index would be 65536";
        EXPECT_EQ(doc.GetEquippedEffectCount(), 65534);
        EXPECT_EQ(doc.GetAbilityEffectCount(0), 1);
        // Ability 1 now starts at 65533 + 1 = 65534, which leaves room for exactly one more effect
        // before it.
        doc.DeleteEquippedEffect(0);
        EXPECT_EQ(doc.AddAbilityEffect(0), 1) << "room again after a delete";
    }
    {
        COrvandelDoc doc;
        // This is the other limit, the ability's own 16-bit effect count. With a single ability
        // there is no later first index that could be the cause.
        LoadAtLimits(doc, 1, 0, {65535});
        EXPECT_EQ(doc.AddAbilityEffect(0), -1) << "65536th effect of one ability";
        EXPECT_EQ(doc.GetAbilityEffectCount(0), 65535);
    }
}

TEST(ItemDocument, LargestItemSavesInFull)
{
    COrvandelDoc doc;
    // Only the two ends have effects. One more effect in any ability between them would push the
    // last ability's first index from 65535 to 65536.
    std::vector<std::uint16_t> effects(65535, 0);
    effects.front() = 65535;
    effects.back() = 65535;
    LoadAtLimits(doc, 65535, 0, effects);
    ASSERT_TRUE(doc.FitsFormat());
    ByteVec out = Save(doc);
    // The size is 9,961,434 bytes. The file that was loaded had no effect bytes, so this also
    // shows that effects known only by their count are written out in full.
    ASSERT_EQ(out.size(), 114 + 56 * 65535 + 48 * 131070u);
    EXPECT_EQ(U16At(out, 114 + 56 * 65534 + 0x20), 65535) << "last ability's first effect index";
    COrvandelDoc again;
    Load(again, out);
    EXPECT_EQ(again.GetAbilityEffectCount(65534), 65535);
    EXPECT_EQ(Save(again), out);
}

class ItemDocumentFiles : public testing::Test {
protected:
    // Each test runs on its own fixture object, so directory listings and whole message lists can
    // be compared exactly.
    TempDir dir;
    CapturedErrors errors;
};

TEST_F(ItemDocumentFiles, OpenAndSaveThroughFiles)
{
    RawItem item = RawItem{};
    item.header = Patterned<ItemHeader>(5);
    item.abilities.push_back(Patterned<ItemAbility>(6));
    item.abilityEffects = {{Patterned<ItemEffect>(7)}};
    item.equipped.push_back(Patterned<ItemEffect>(8));
    item.Canonicalize();
    WriteFile(dir / "in.itm", item.Bytes());

    COrvandelDoc doc;
    // Without this ability, an open that kept old content could not be noticed: one kept and one
    // loaded would make two.
    doc.AddAbility();
    ASSERT_TRUE(doc.OnOpenDocument((dir / "in.itm").string()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetAbilityCount(), 1) << "the previous content was emptied first";
    ASSERT_TRUE(doc.OnSaveDocument((dir / "out.itm").string()));
    EXPECT_EQ(ReadFile(dir / "out.itm"), item.Bytes());
    EXPECT_TRUE(errors.Messages().empty());

    // A zero-length file opens as the empty item.
    WriteFile(dir / "empty.itm", {});
    // The document still holds the item from in.itm, so the empty file has to clear it as well as
    // open.
    ASSERT_TRUE(doc.OnOpenDocument((dir / "empty.itm").string()));
    EXPECT_EQ(doc.GetAbilityCount(), 0);
    EXPECT_TRUE(SameBytes(doc.GetHeader(), EmptyHeader()));
}

TEST_F(ItemDocumentFiles, OpenFailureKeepsTheCurrentItem)
{
    std::filesystem::create_directory(dir / "folder.itm");
    // A FIFO with no writer must be refused at once, not block the program.
    ASSERT_EQ(::mkfifo((dir / "fifo.itm").c_str(), 0600), 0);
    // Each name gets its own filled document. As the snapshot includes addresses, a failed open
    // may not even swap the records for equal copies.
    for (const char* name : {"missing.itm", "folder.itm", "fifo.itm"}) {
        COrvandelDoc doc;
        Populate(doc);
        const Snapshot before(doc);
        EXPECT_FALSE(doc.OnOpenDocument((dir / name).string())) << name;
        EXPECT_TRUE(Snapshot(doc) == before) << name;
    }
    // The described message, then the file and why.
    EXPECT_EQ(errors.Messages(),
              (std::vector<std::string>{
                  "Failed to open document.\n" + (dir / "missing.itm").string() + ": no such file",
                  "Failed to open document.\n" + (dir / "folder.itm").string() + ": is a folder",
                  "Failed to open document.\n" + (dir / "fifo.itm").string() +
                      ": is not a regular file"}));
}

TEST_F(ItemDocumentFiles, SaveRefusesAReadOnlyFileAndTakesLongNames)
{
    COrvandelDoc doc;
    Populate(doc);
    const std::filesystem::path locked = dir / "locked.itm";
    WriteFile(locked, {7});
    // The mode is set after the write, since WriteFile() itself needs permission to write.
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    EXPECT_TRUE(CDocument::IsReadOnlyFile(locked.string()));
    EXPECT_FALSE(doc.OnSaveDocument(locked.string())) << "mode bits forbid it, also for root";
    EXPECT_EQ(ReadFile(locked), ByteVec{7});
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"Failed to save document."});

    // A name of 250 bytes is valid, and so must be its save.
    const std::filesystem::path longName = dir / (std::string(246, 'n') + ".itm");
    // The name has 246 + 4 = 250 bytes, and common Linux file systems allow 255. A temporary name
    // made by adding more than five bytes to it would be refused.
    ASSERT_TRUE(doc.OnSaveDocument(longName.string()));
    EXPECT_EQ(ReadFile(longName), Save(doc));
}

TEST_F(ItemDocumentFiles, SaveOntoImpossiblePathsFailsAndTouchesNothing)
{
    std::filesystem::create_directory(dir / "folder.itm");
    WriteFile(dir / "plain", {1, 2, 3});
    const std::string targets[] = {
        (dir / "folder.itm").string(),          // a folder where the file should be
        (dir / "plain" / "item.itm").string(),  // a file where a folder should be
        (dir / "nowhere" / "item.itm").string() // a folder that does not exist
    };
    // One document serves all three targets, so a failed save must also leave it fit for the next
    // try.
    COrvandelDoc doc;
    Populate(doc);
    for (const std::string& target : targets) {
        EXPECT_FALSE(doc.OnSaveDocument(target)) << target;
    }
    EXPECT_EQ(errors.Messages(), std::vector<std::string>(3, "Failed to save document."));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.itm"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.itm"));
    EXPECT_EQ(ReadFile(dir / "plain"), (ByteVec{1, 2, 3}));
    // Nothing but the two entries made above, so no temporary file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(ItemDocumentFiles, FailedWriteLeavesTheOldFile)
{
    const std::filesystem::path target = dir / "item.itm";
    const ByteVec old = {'o', 'l', 'd'};
    WriteFile(target, old);
    COrvandelDoc doc;
    Populate(doc);

    // Files may grow to 200 bytes only, so writing the 418-byte item fails with EFBIG.
    struct rlimit saved {};
    // The limit applies to the whole process, so the old one is kept and put back right after the
    // save.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit also raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error that the save can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. An unprivileged process can't raise a lowered hard limit
    // again.
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so the limit and the signal handler are restored
    // before any expectation reads or prints something.
    const bool saved_ok = doc.OnSaveDocument(target.string());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"Failed to save document."});
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "the temporary file is removed";
    // And the item is still whole: the next save writes all of it.
    ASSERT_TRUE(doc.OnSaveDocument(target.string()));
    EXPECT_EQ(ReadFile(target), Save(doc));
}

TEST_F(ItemDocumentFiles, SaveKeepsPermissionsOfTheFileItReplaces)
{
    COrvandelDoc doc;
    Populate(doc);
    // None of these is 0644, the mode a new file gets under a umask of 022, so a replacement made
    // with default permissions would be caught. All three let the owner write, which WriteFile()
    // needs in the next round.
    for (mode_t mode : {mode_t{0640}, mode_t{0604}, mode_t{0755}}) {
        const std::filesystem::path target = dir / "item.itm";
        WriteFile(target, {9});
        // chmod() ignores the umask, so the file has exactly this mode whatever the process is set
        // to.
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ASSERT_TRUE(doc.OnSaveDocument(target.string()));
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // The mask drops the file type bits but keeps set-user-ID, set-group-ID and sticky, so
        // none of these may appear either.
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(ReadFile(target), Save(doc));
    }
    // A new file gets the usual permissions for this process.
    const mode_t mask = ::umask(022);
    // With the umask at 022, the usual request of 0666 for a new file becomes 0644.
    ASSERT_TRUE(doc.OnSaveDocument((dir / "new.itm").string()));
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "new.itm").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t{0644});
}

} // namespace
