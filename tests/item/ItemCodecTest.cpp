// SPDX-License-Identifier: GPL-3.0-or-later
// The reader and writer of item files, driven through Serialize over a memory device.
#include "ItemTestSupport.h"

#include "framework/core/CFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

using namespace itemtest;

namespace {

// Byte positions inside the saved header, read straight from the output so that the checks do not
// depend on the ItemHeader struct. The offsets take four bytes and the counts two. The bytes of
// unknown6E sit between the effect offset and the equipped count, which ends at 0x72, the 114
// bytes of the header.
constexpr std::size_t kAbilityOffsetAt = 0x64;
constexpr std::size_t kAbilityCountAt = 0x68;
constexpr std::size_t kEffectOffsetAt = 0x6A;
constexpr std::size_t kEquippedCountAt = 0x70;

// Gives every effect a type that names its owner, so the file order can be read back.
constexpr std::uint16_t kEquippedMark = 1000;
// Effect j of ability i gets 2000 + 100 * i + j, so the second effect of ability 1 is 2101. The
// marks stay distinct only while an ability has at most 100 effects and fewer than 1000 effects
// are equipped; larger layout cases need wider gaps.
std::uint16_t AbilityMark(int i) { return static_cast<std::uint16_t>(2000 + 100 * i); }

TEST(ItemWriter, EmptyItemIsBareHeader)
{
    COrvandelDoc doc;
    ByteVec out = Save(doc);
    ASSERT_EQ(out.size(), 114u);
    ByteVec expected(114, 0);
    std::memcpy(expected.data(), "ITM V1  ", 8);
    // The offset is stored low byte first and 114 fits in one byte, so setting the first byte is
    // enough and the other three stay zero. With no abilities, the effect table starts at the same
    // place as the ability table.
    expected[kAbilityOffsetAt] = 114;
    expected[kEffectOffsetAt] = 114;
    EXPECT_EQ(out, expected);
}

// One item shape and the layout the writer must give it. firstEffectIndex needs one entry for each
// entry of effectsPerAbility, because the test walks both with the same index.
struct LayoutCase {
    const char* name;
    int equipped;
    std::vector<int> effectsPerAbility;
    // Expected file size: 114 for the header, 56 for each ability and 48 for each effect, equipped
    // or not.
    std::size_t size;
    // Where the effect table must start, right behind the last ability: 114 + 56 * abilities.
    std::uint32_t effectOffset;
    // A running index into the one shared effect table: the equipped effects plus the effects of
    // all earlier abilities. An ability without effects still gets the running value.
    std::vector<std::uint16_t> firstEffectIndex;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class ItemWriterLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(ItemWriterLayout, RecomputesCountsOffsetsAndOrder)
{
    const LayoutCase& c = GetParam();
    COrvandelDoc doc;
    // Add returns the index of the new record, which is used at once to mark it. Equipped effects
    // are marked from 1000 up, in list order.
    for (int j = 0; j < c.equipped; ++j)
        doc.GetEquippedEffect(doc.AddEquippedEffect()).type =
            static_cast<std::uint16_t>(kEquippedMark + j);
    for (std::size_t i = 0; i < c.effectsPerAbility.size(); ++i) {
        int a = doc.AddAbility();
        for (int j = 0; j < c.effectsPerAbility[i]; ++j)
            doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)).type =
                static_cast<std::uint16_t>(AbilityMark(a) + j);
    }
    // Stale values that the writer must replace.
    doc.GetHeader().abilityOffset = 999u;
    // The item has far fewer abilities than 77, so a writer that trusted the header would fail the
    // size check as well as the count check.
    doc.GetHeader().abilityCount = 77;
    doc.GetHeader().effectOffset = 5u;
    doc.GetHeader().equippedEffectCount = 9;

    ByteVec out = Save(doc);
    ASSERT_EQ(out.size(), c.size);
    EXPECT_EQ(U32At(out, kAbilityOffsetAt), 114u);
    EXPECT_EQ(U16At(out, kAbilityCountAt), c.effectsPerAbility.size());
    EXPECT_EQ(U32At(out, kEffectOffsetAt), c.effectOffset);
    EXPECT_EQ(U16At(out, kEquippedCountAt), c.equipped);
    for (std::size_t i = 0; i < c.effectsPerAbility.size(); ++i) {
        // Abilities lie back to back behind the header. Ability 2 starts at 114 + 112 = 226, and
        // its two checked fields are at 0x1E and 0x20 from there.
        const std::size_t at = 114 + 56 * i;
        EXPECT_EQ(U16At(out, at + 0x1E), c.effectsPerAbility[i]) << "effectCount of ability " << i;
        EXPECT_EQ(U16At(out, at + 0x20), c.firstEffectIndex[i])
            << "firstEffectIndex of ability " << i;
        // The writer leaves the values it wrote in memory too.
        EXPECT_EQ(doc.GetAbility(static_cast<int>(i)).firstEffectIndex, c.firstEffectIndex[i]);
        EXPECT_EQ(doc.GetAbility(static_cast<int>(i)).effectCount, c.effectsPerAbility[i]);
    }
    EXPECT_EQ(doc.GetHeader().effectOffset, c.effectOffset);

    // The order the file must have: all equipped effects first, then the effects of each ability
    // in ability order.
    std::vector<std::uint16_t> expectedTypes;
    expectedTypes.reserve(static_cast<std::size_t>(
        std::accumulate(c.effectsPerAbility.begin(), c.effectsPerAbility.end(), c.equipped)));
    for (int j = 0; j < c.equipped; ++j)
        expectedTypes.push_back(static_cast<std::uint16_t>(kEquippedMark + j));
    for (std::size_t i = 0; i < c.effectsPerAbility.size(); ++i)
        for (int j = 0; j < c.effectsPerAbility[i]; ++j)
            expectedTypes.push_back(
                static_cast<std::uint16_t>(AbilityMark(static_cast<int>(i)) + j));
    std::vector<std::uint16_t> types;
    // Reads the type at the start of each 48-byte record up to the end of the file. For three
    // equipped effects and no abilities the records start at 114, 162 and 210. Comparing whole
    // vectors catches missing and extra records as well as misplaced ones.
    for (std::size_t at = c.effectOffset; at + 48 <= out.size(); at += 48)
        types.push_back(U16At(out, at));
    EXPECT_EQ(types, expectedTypes);
}

// Traced for the last case: three abilities put the effect table at 114 + 168 = 282. Two equipped
// effects come first, so ability 0 starts at index 2. Its one effect moves the next start to 3,
// and the empty ability 1 leaves it there, so ability 2 starts at 3 too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemWriterLayout,
    testing::Values(
        LayoutCase{"OneAbilityTwoEffectsOneEquipped", 1, {2}, 314, 170, {1}},
        LayoutCase{"FirstAbilityWithoutEffects", 0, {0, 1}, 114 + 112 + 48, 226, {0, 0}},
        LayoutCase{"EquippedOnly", 3, {}, 114 + 144, 114, {}},
        LayoutCase{"EmptyAbilityBetweenOthers", 2, {1, 0, 3}, 114 + 168 + 6 * 48, 282, {2, 3, 3}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A file with every byte set and a consistent layout, as the editor would have written it.
RawItem PatternedItem(int equipped, const std::vector<int>& effectsPerAbility)
{
    RawItem item;
    item.header = Patterned<ItemHeader>(1);
    // Each record takes the next seed, so neighbouring records differ and a swap shows up. The
    // seed is one byte and wraps after 255, so items with more records than that repeat patterns.
    std::uint8_t seed = 2;
    for (int j = 0; j < equipped; ++j)
        item.equipped.push_back(Patterned<ItemEffect>(seed++));
    for (int n : effectsPerAbility) {
        item.abilities.push_back(Patterned<ItemAbility>(seed++));
        // Adds a list even for an ability without effects, because abilityEffects must stay
        // parallel to abilities.
        item.abilityEffects.emplace_back();
        for (int j = 0; j < n; ++j)
            item.abilityEffects.back().push_back(Patterned<ItemEffect>(seed++));
    }
    // Must come last: the patterns also fill the counts, offsets and indexes with arbitrary
    // values, and the right ones are known only once all lists are complete.
    item.Canonicalize();
    return item;
}

TEST(ItemReader, EditorOutputLoadsAndSavesIdentically)
{
    // The shapes cover a bare header, effects of both kinds, and abilities without effects at the
    // start and in the middle of the list.
    const struct {
        int equipped;
        std::vector<int> effects;
    } shapes[] = {{0, {}}, {1, {2}}, {0, {0, 1}}, {3, {0, 2, 0, 1}}};
    for (const auto& shape : shapes) {
        RawItem item = PatternedItem(shape.equipped, shape.effects);
        // Signature, version and the bytes nobody interprets are whatever the file says.
        std::memcpy(item.header.signature.bytes, "\xffTM\x00", 4);
        std::memcpy(item.header.version.bytes, "V9\x01\x80", 4);
        const ByteVec file = item.Bytes();
        COrvandelDoc doc;
        Load(doc, file);
        EXPECT_EQ(Save(doc), file) << "shape with " << shape.effects.size() << " abilities";
        // A second round through a new document shows that the saved bytes are themselves a file
        // the reader accepts and the writer repeats.
        COrvandelDoc again;
        Load(again, Save(doc));
        EXPECT_EQ(Save(again), file);
    }
}

TEST(ItemReader, IgnoresStoredOffsetsAndIndexes)
{
    RawItem item = PatternedItem(1, {1, 1});
    // Taken before the header and indexes are spoiled, so it holds the layout that a save must
    // restore.
    const ByteVec canonical = item.Bytes();
    item.header.abilityOffset = 200u;
    item.header.effectOffset = 3u;
    // The file has three effect records, indexes 0 to 2, so a first equipped index with 0xFF in it
    // points past the table. Together with the swapped indexes below, the stored numbers describe
    // no usable layout.
    item.header.unknown6E[0] = 0xFF;
    item.abilities[0].firstEffectIndex = 2; // swapped: the position decides, not the index
    item.abilities[1].firstEffectIndex = 1;

    COrvandelDoc doc;
    Load(doc, item.Bytes());
    ASSERT_EQ(doc.GetAbilityCount(), 2);
    // The comparison includes the spoiled firstEffectIndex of 2, so it also shows that loading
    // keeps that value in memory as read.
    EXPECT_TRUE(SameBytes(doc.GetAbility(0), item.abilities[0])) << "first ability read from 114";
    EXPECT_TRUE(SameBytes(doc.GetAbilityEffect(0, 0), item.abilityEffects[0][0]));
    EXPECT_TRUE(SameBytes(doc.GetAbilityEffect(1, 0), item.abilityEffects[1][0]));
    // Until a save, the stale values are what the file said.
    EXPECT_EQ(doc.GetHeader().abilityOffset, 200u);

    ByteVec out = Save(doc);
    EXPECT_EQ(U32At(out, kAbilityOffsetAt), 114u);
    EXPECT_EQ(U32At(out, kEffectOffsetAt), U32At(canonical, kEffectOffsetAt));
    EXPECT_EQ(out[0x6E], 0xFF) << "unknown6E is carried, not recomputed";
    // One byte is the only permitted difference from the canonical file, so the save must also
    // have put the ability indexes back to 1 and 2.
    ByteVec expected = canonical;
    expected[0x6E] = 0xFF;
    EXPECT_EQ(out, expected);
}

TEST(ItemReader, AssignsEffectsByConsistentIndexesElseByPosition)
{
    // The ability's effects come first in the file and the indexes say so (unknown6E the first
    // equipped one): the reader follows them. When the indexes overlap, they describe no layout,
    // and the first equippedEffectCount records go to the equipped list by position.
    RawItem item;
    item.abilities.push_back(Patterned<ItemAbility>(3));
    item.abilityEffects.push_back({Patterned<ItemEffect>(10), Patterned<ItemEffect>(11)});
    item.equipped.push_back(Patterned<ItemEffect>(12));
    item.Canonicalize();
    // Canonicalize counted the equipped effect first and so gave the ability index 1. This test
    // puts the ability's effects at the front, which makes their first index 0.
    item.abilities[0].firstEffectIndex = 0;
    // The ability claims records 0 and 1. With the equipped effect at 2 the three records are
    // shared out without overlap. With it at 1, record 1 has two owners, so the reader falls back
    // to position.
    for (std::uint8_t firstEquipped : {2, 1}) {
        item.header.unknown6E[0] = firstEquipped;
        ByteVec file;
        // The file is put together record by record because it needs the equipped effect behind
        // the ability's effects, the reverse of the order a save produces.
        Append(file, item.header);
        Append(file, item.abilities[0]);
        Append(file, item.abilityEffects[0][0]);
        Append(file, item.abilityEffects[0][1]);
        Append(file, item.equipped[0]);

        COrvandelDoc doc;
        Load(doc, file);
        ASSERT_EQ(doc.GetEquippedEffectCount(), 1);
        ASSERT_EQ(doc.GetAbilityEffectCount(0), 2);
        if (firstEquipped == 2) {
            EXPECT_TRUE(SameBytes(doc.GetEquippedEffect(0), item.equipped[0]));
            EXPECT_TRUE(SameBytes(doc.GetAbilityEffect(0, 0), item.abilityEffects[0][0]));
            EXPECT_TRUE(SameBytes(doc.GetAbilityEffect(0, 1), item.abilityEffects[0][1]));
            // The reader already resets this on load. The lists no longer remember the file order,
            // and a save puts the equipped effects at index 0.
            EXPECT_EQ(doc.GetHeader().unknown6E[0], 0) << "the writer's place of the equipped";
        } else {
            // By position, record 0 becomes the equipped effect although it was written as the
            // ability's first, and the ability receives records 1 and 2.
            EXPECT_TRUE(SameBytes(doc.GetEquippedEffect(0), item.abilityEffects[0][0]));
            EXPECT_TRUE(SameBytes(doc.GetAbilityEffect(0, 0), item.abilityEffects[0][1]));
            EXPECT_TRUE(SameBytes(doc.GetAbilityEffect(0, 1), item.equipped[0]));
            EXPECT_EQ(doc.GetHeader().unknown6E[0], 1) << "carried as read";
        }
    }
}

TEST(ItemReader, DropsTrailingBytes)
{
    const ByteVec file = PatternedItem(1, {2}).Bytes();
    ByteVec longer = file;
    // A hundred bytes would hold two more 48-byte effects, so this also shows that the counts, not
    // the file length, decide how many records are read.
    longer.insert(longer.end(), 100, 0xAB);
    COrvandelDoc doc;
    Load(doc, longer);
    EXPECT_EQ(Save(doc), file);
}

// A file cut off somewhere inside its second ability. keep must lie between 170, where that
// ability starts, and 225, or the byte count worked out in the test makes no sense.
struct CutCase {
    const char* name;
    std::size_t keep;               // bytes of the file that remain
    int secondAbilityEffectsInFile; // effectCount of ability 1 as stored
    int expectedSecondAbilityEffects;
    friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
};

class ItemReaderCut : public testing::TestWithParam<CutCase> {};

TEST_P(ItemReaderCut, FillsMissingBytesWithZeroAndKeepsCounts)
{
    const CutCase& c = GetParam();
    // The first and third ability have one effect each. The third shows what happens to an ability
    // that lies wholly behind the cut.
    RawItem item = PatternedItem(1, {1, c.secondAbilityEffectsInFile, 1});
    ByteVec file = item.Bytes();
    ASSERT_LT(c.keep, file.size());
    file.resize(c.keep);

    COrvandelDoc doc;
    Load(doc, file);
    EXPECT_TRUE(SameBytes(doc.GetHeader(), item.header));
    ASSERT_EQ(doc.GetAbilityCount(), 3);
    EXPECT_TRUE(SameBytes(doc.GetAbility(0), item.abilities[0]));

    // The second ability holds what was there and zeros after it.
    const std::size_t have = c.keep - 114 - 56;
    const std::uint8_t* second = RecordBytes(doc.GetAbility(1));
    const std::uint8_t* stored = RecordBytes(item.abilities[1]);
    for (std::size_t b = 0; b < 56; ++b)
        ASSERT_EQ(second[b], b < have ? stored[b] : 0) << "byte " << b;

    EXPECT_TRUE(AllZero(doc.GetAbility(2)));
    // This count comes from the header, which is complete, so the effect exists although its bytes
    // are gone and it reads as zeros.
    ASSERT_EQ(doc.GetEquippedEffectCount(), 1);
    EXPECT_TRUE(AllZero(doc.GetEquippedEffect(0)));
    ASSERT_EQ(doc.GetAbilityEffectCount(0), 1);
    EXPECT_TRUE(AllZero(doc.GetAbilityEffect(0, 0)));
    ASSERT_EQ(doc.GetAbilityEffectCount(1), c.expectedSecondAbilityEffects);
    for (int j = 0; j < c.expectedSecondAbilityEffects; ++j)
        EXPECT_TRUE(AllZero(doc.GetAbilityEffect(1, j)));
    // The third ability was written with one effect, but its own count lies behind the cut and
    // reads as zero, so it ends up with none.
    EXPECT_EQ(doc.GetAbilityEffectCount(2), 0);
}

// The second case cuts between the two bytes of the count. 0x0102 is stored as 02 01; only the 02
// at 0x1E remains and the missing high byte reads as zero, which gives 2 effects instead of 258.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemReaderCut,
    testing::Values(
        // effectCount lies at 0x1E of the ability: cut before it, it reads as zero.
        CutCase{"BeforeEffectCount", 114 + 56 + 0x10, 2, 0},
        CutCase{"InsideEffectCount", 114 + 56 + 0x1F, 0x0102, 2},
        CutCase{"AfterEffectCount", 114 + 56 + 0x20, 2, 2},
        CutCase{"LastByteMissing", 114 + 56 + 55, 2, 2}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// Unlike a cut in the abilities, a cut in the header is not filled with zeros. The bytes present
// overwrite the start of an empty item's header and the rest keeps its defaults, so "AB" over "ITM
// V1  " gives "ABM V1  ".
TEST(ItemReader, ShortHeaderKeepsEmptiedState)
{
    const struct {
        ByteVec file;
        const char* signatureAndVersion;
    } cases[] = {
        {{'A', 'B'}, "ABM V1  "},
        {{'X', 'Y', 'Z', 'W', 'V', '2'}, "XYZWV2  "},
    };
    for (const auto& c : cases) {
        COrvandelDoc doc;
        Load(doc, c.file);
        ItemHeader expected = EmptyHeader();
        std::memcpy(expected.signature.bytes, c.signatureAndVersion, 8);
        EXPECT_TRUE(SameBytes(doc.GetHeader(), expected)) << c.signatureAndVersion;
        EXPECT_EQ(doc.GetAbilityCount(), 0);
    }
}

// Counts the reader must refuse, and the largest it must accept, at the edge of what 16-bit
// counts and indexes can describe. The files hold no effect records: those read as zero.
struct LimitCase {
    const char* name;
    std::uint16_t abilityCount;
    std::uint16_t equipped;
    std::vector<std::uint16_t> effectCounts; // of the first abilities; the rest have none
    bool fits;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class ItemReaderLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(ItemReaderLimits, RefusesWhatTheFormatCannotHold)
{
    const LimitCase& c = GetParam();
    RawItem item;
    // The header may promise more abilities than the file holds: the last case claims 65535 and
    // stores three. The count is therefore set by hand here and Canonicalize is not called.
    item.header.abilityCount = c.abilityCount;
    item.header.equippedEffectCount = c.equipped;
    for (std::uint16_t n : c.effectCounts) {
        ItemAbility a{};
        a.effectCount = n;
        item.abilities.push_back(a);
    }
    const ByteVec file = item.Bytes();

    // Sized by the claimed ability count, with zero for abilities the case does not list.
    // effectCounts must not be longer than abilityCount, or the copy would run past the end.
    std::vector<std::size_t> counts(c.abilityCount, 0);
    std::copy(c.effectCounts.begin(), c.effectCounts.end(), counts.begin());
    // The static check and the reader must agree on each case, so the same expected answer is used
    // for both.
    EXPECT_EQ(COrvandelDoc::FitsFormat(c.abilityCount, c.equipped, counts), c.fits);

    COrvandelDoc doc;
    if (!c.fits) {
        EXPECT_THROW(Load(doc, file), CFileException);
        return;
    }
    ASSERT_NO_THROW(Load(doc, file));
    EXPECT_EQ(doc.GetAbilityCount(), c.abilityCount);
    EXPECT_EQ(doc.GetEquippedEffectCount(), c.equipped);
    std::size_t total = 0;
    for (int i = 0; i < doc.GetAbilityCount(); ++i)
        total += static_cast<std::size_t>(doc.GetAbilityEffectCount(i));
    EXPECT_EQ(total, std::accumulate(counts.begin(), counts.end(), std::size_t{0}));
    // What loads also saves, in full.
    ByteVec out = Save(doc);
    // The effects missing from the loaded file are written out as real records. With 65535
    // equipped effects and as many on one ability, the save is 114 + 56 + 48 * 131070 = 6291530
    // bytes.
    EXPECT_EQ(out.size(), 114 + 56 * std::size_t{c.abilityCount} + 48 * (c.equipped + total));
}

// The limit is on each ability's first index, not on the total. Two abilities with 65535 effects
// each fit, because the second starts at 65535 and nothing has to index past its own effects. One
// equipped effect moves that start to 65536, which 16 bits cannot hold. An empty ability is
// refused just the same when its start is too high.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemReaderLimits,
    testing::Values(LimitCase{"MostEquippedThenEmptyAbility", 1, 65535, {0}, true},
                    LimitCase{"MostEquippedAndLastAbilityFull", 1, 65535, {65535}, true},
                    LimitCase{"FirstIndexReaches65535", 2, 0, {65535, 65535}, true},
                    LimitCase{"FirstIndexPasses65535", 2, 1, {65535, 0}, false},
                    LimitCase{"MostEquippedPushesSecondAbility", 2, 65535, {1, 0}, false},
                    LimitCase{"MostAbilitiesEachFull", 65535, 65535, {65535, 65535, 65535}, false}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(ItemReader, HugeCountsFailWithoutCreatingTheRecords)
{
    // 65535 abilities that each claim 65535 effects: 4 billion records if the reader trusted it.
    RawItem item;
    item.header.abilityCount = 65535;
    item.header.equippedEffectCount = 65535;
    // All 65535 abilities are really in the file here, so the refusal cannot come from missing
    // data; it has to come from adding up the counts.
    for (int i = 0; i < 65535; ++i) {
        ItemAbility a{};
        a.effectCount = 65535;
        item.abilities.push_back(a);
    }
    const ByteVec file = item.Bytes();
    COrvandelDoc doc;
    EXPECT_THROW(Load(doc, file), CFileException);
    // Clears whatever the abandoned load left behind, so that the second half, which opens the
    // file by path, starts from an empty document.
    doc.DeleteContents();

    TempDir dir;
    WriteFile(dir / "huge.itm", file);
    CapturedErrors errors;
    // Gives the document some content before the failing open. Without it, the zero counts checked
    // below would hold even if a failed open left the old item in place.
    doc.AddAbility();
    EXPECT_FALSE(doc.OnOpenDocument((dir / "huge.itm").string()));
    EXPECT_EQ(errors.Messages(),
              std::vector<std::string>{"Failed to open document.\n" + (dir / "huge.itm").string() +
                                       ": the item file format cannot hold this item"});
    EXPECT_EQ(doc.GetAbilityCount(), 0);
    EXPECT_EQ(doc.GetEquippedEffectCount(), 0);
    EXPECT_TRUE(SameBytes(doc.GetHeader(), EmptyHeader()));
}

TEST(ItemReader, FailingDeviceAbandonsTheLoad)
{
    // Larger than the archive's buffer, so failures can strike between device reads too.
    const ByteVec file = PatternedItem(400, {200, 100}).Bytes();
    // 700 effects and two abilities make 33826 bytes, just over two buffers of 16384. Keep the
    // item at least this large if the shape changes.
    ASSERT_GT(file.size(), 16384u * 2);
    // Stops at the very first byte, just inside the header, one byte short of its end, at and
    // beyond the first buffer, and one byte before the end of the file. A device error must throw
    // each time, whereas a file that is merely short loads with zeros.
    for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{113}, std::size_t{16384},
                              std::size_t{20000}, file.size() - 1}) {
        COrvandelDoc doc;
        CMemFile device(file);
        device.FailAfter(limit);
        CArchive ar(device, CArchive::load);
        EXPECT_THROW(doc.Serialize(ar), CFileException) << "failing after " << limit;
    }
    // A device that would fail only after the whole file delivers all of it.
    COrvandelDoc doc;
    CMemFile device(file);
    device.FailAfter(file.size());
    CArchive ar(device, CArchive::load);
    ASSERT_NO_THROW(doc.Serialize(ar));
    EXPECT_EQ(Save(doc), file);
}

TEST(ItemWriter, FailingDeviceAbandonsTheSaveAndKeepsTheItem)
{
    COrvandelDoc doc;
    Load(doc, PatternedItem(2, {1, 3}).Bytes());
    const ByteVec before = Save(doc);
    for (std::size_t limit : {std::size_t{0}, std::size_t{113}, before.size() - 1}) {
        CMemFile device;
        device.FailAfter(limit);
        CArchive ar(device, CArchive::store);
        // Flush belongs inside the checked block. This save is only 514 bytes, so it can wait in
        // the archive's buffer, and the device may not report its failure until the buffer is
        // written out.
        EXPECT_THROW(
            {
                doc.Serialize(ar);
                ar.Flush();
            },
            CFileException)
            << "failing after " << limit;
        EXPECT_EQ(Save(doc), before) << "the item in memory is unchanged";
    }
}

} // namespace

namespace {

// After each change of a loaded item's lists, a save writes exactly the records the lists hold,
// in list order: the loaded tables are no longer sent as they came in.
TEST(ItemWriter, ChangedListsOfALoadedItemSaveAsTheyStand)
{
    using Edit = std::function<void(COrvandelDoc&, RawItem&)>;
    // Each edit makes the same change twice, once through the document and once on the plain
    // records, which then serve as the expected file. Both sides must be kept in step when a case
    // is added.
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"nothing", [](COrvandelDoc&, RawItem&) {}},
        {"ability effect added",
         [](COrvandelDoc& d, RawItem& r) {
             d.GetAbilityEffect(0, d.AddAbilityEffect(0)) = Patterned<ItemEffect>(90);
             r.abilityEffects[0].push_back(Patterned<ItemEffect>(90));
         }},
        {"ability effect deleted",
         [](COrvandelDoc& d, RawItem& r) {
             d.DeleteAbilityEffect(1, 0);
             r.abilityEffects[1].erase(r.abilityEffects[1].begin());
         }},
        {"equipped effect added",
         [](COrvandelDoc& d, RawItem& r) {
             d.GetEquippedEffect(d.AddEquippedEffect()) = Patterned<ItemEffect>(91);
             r.equipped.push_back(Patterned<ItemEffect>(91));
         }},
        {"equipped effect deleted",
         [](COrvandelDoc& d, RawItem& r) {
             d.DeleteEquippedEffect(0);
             r.equipped.erase(r.equipped.begin());
         }},
        {"ability added",
         [](COrvandelDoc& d, RawItem& r) {
             d.GetAbility(d.AddAbility()) = Patterned<ItemAbility>(92);
             // The patterned ability carries an arbitrary effectCount and firstEffectIndex, while
             // its effect list is empty. The save must write the count from the list, as
             // Canonicalize does for the expected item.
             r.abilities.push_back(Patterned<ItemAbility>(92));
             r.abilityEffects.emplace_back();
         }},
        {"ability deleted",
         [](COrvandelDoc& d, RawItem& r) {
             d.DeleteAbility(0);
             r.abilities.erase(r.abilities.begin());
             r.abilityEffects.erase(r.abilityEffects.begin());
         }},
        {"record edited in place",
         [](COrvandelDoc& d, RawItem& r) {
             // Changes a record through the returned reference without adding or deleting
             // anything, so the save has to notice an edit that no list operation announced.
             d.GetAbilityEffect(1, 1).type = 4242;
             r.abilityEffects[1][1].type = 4242;
         }},
        // Undone changes put back the records, not the loaded tables they came from.
        {"ability deleted and undone",
         [](COrvandelDoc& d, RawItem&) {
             d.DeleteAbility(0);
             d.Undo();
         }},
        {"ability effect deleted and undone",
         [](COrvandelDoc& d, RawItem&) {
             d.DeleteAbilityEffect(1, 1);
             d.Undo();
         }},
        {"equipped effect deleted, undone and redone",
         [](COrvandelDoc& d, RawItem& r) {
             // Ends in the deleted state, so the expected item loses the effect too, unlike the
             // cases above that stop after Undo.
             d.DeleteEquippedEffect(1);
             d.Undo();
             d.Redo();
             r.equipped.erase(r.equipped.begin() + 1);
         }},
        {"ability and effect added and undone",
         [](COrvandelDoc& d, RawItem&) {
             d.AddAbility();
             d.AddEquippedEffect();
             // Each Undo takes back one change, so two additions need two calls.
             d.Undo();
             d.Undo();
         }},
    };
    for (const auto& c : cases) {
        RawItem item = PatternedItem(2, {1, 3});
        COrvandelDoc doc;
        Load(doc, item.Bytes());
        c.edit(doc, item);
        // Runs after the edit, because the edit changes the list lengths from which the counts,
        // offsets and indexes follow.
        item.Canonicalize();
        EXPECT_EQ(Save(doc), item.Bytes()) << c.what;
        // A second load into the same document, then a save, is the edited item again.
        const ByteVec saved = Save(doc);
        // Loads over a document that still holds edited records and, in some cases, undo steps.
        // Nothing of them may show in the next save.
        Load(doc, saved);
        EXPECT_EQ(Save(doc), saved) << c.what;
    }
}

} // namespace
