// SPDX-License-Identifier: GPL-3.0-or-later
// Items whose records stand in another valid order: the reader takes them where the header
// says when, and only when, the header describes a consistent layout.
#include "LayoutCases.h"

#include <gtest/gtest.h>

using namespace itemtest;
using namespace layouttest;

namespace {

// A device that cannot seek, so the reader takes every file strictly in sequence: the
// reading every file had before records were located by offsets.
class SequentialDevice : public CFile {
public:
    explicit SequentialDevice(const ByteVec& bytes) : m_file(bytes) {}
    std::size_t Read(void* buffer, std::size_t n) override { return m_file.Read(buffer, n); }
    void Write(const void* buffer, std::size_t n) override { m_file.Write(buffer, n); }

private:
    CMemFile m_file;
};

ByteVec LoadedImage(COrvandelDoc& doc)
{
    ByteVec out;
    Append(out, doc.GetHeader());
    for (int i = 0; i < doc.GetAbilityCount(); ++i)
        Append(out, doc.GetAbility(i));
    out.push_back(0xFF); // separates the lists, so records cannot pass from one to another
    for (int j = 0; j < doc.GetEquippedEffectCount(); ++j)
        Append(out, doc.GetEquippedEffect(j));
    for (int i = 0; i < doc.GetAbilityCount(); ++i) {
        out.push_back(0xFF);
        for (int j = 0; j < doc.GetAbilityEffectCount(i); ++j)
            Append(out, doc.GetAbilityEffect(i, j));
    }
    return out;
}

class ItemLayoutCases : public testing::TestWithParam<LayoutCase> {};

TEST_P(ItemLayoutCases, ReaderTakesRecordsWhereAConsistentHeaderPlacesThem)
{
    const LayoutCase& c = GetParam();
    const ItemLayout layout = ItemLayout::Describe(c.file.data(), c.file.size());
    ASSERT_EQ(layout.kind, c.kind);

    COrvandelDoc sequential;
    bool sequentialFails = false;
    try {
        SequentialDevice device(c.file);
        CArchive ar(device, CArchive::load);
        sequential.Serialize(ar);
    } catch (const CFileException&) {
        // Garbage taken for abilities can claim more effects than an item can hold.
        sequentialFails = true;
    }
    COrvandelDoc doc;
    if (c.kind != ItemLayout::Kind::OtherOrder && sequentialFails) {
        EXPECT_THROW(Load(doc, c.file), CFileException);
        return;
    }
    ASSERT_NO_THROW(Load(doc, c.file));
    if (c.kind != ItemLayout::Kind::OtherOrder) {
        // Byte for byte the reading of old, offsets and unknown6E included.
        EXPECT_EQ(LoadedImage(doc), LoadedImage(sequential));
        EXPECT_EQ(Save(doc), Save(sequential));
        return;
    }
    EXPECT_EQ(layout.gaps.size(), c.gaps);
    EXPECT_EQ(layout.end, c.file.size());
    const RawItem meant = Records();
    ASSERT_EQ(doc.GetAbilityCount(), 3);
    ASSERT_EQ(doc.GetEquippedEffectCount(), 2);
    for (int j = 0; j < 2; ++j)
        EXPECT_TRUE(SameBytes(doc.GetEquippedEffect(j), meant.equipped[std::size_t(j)])) << j;
    for (int i = 0; i < 3; ++i) {
        const auto& effects = meant.abilityEffects[std::size_t(i)];
        ASSERT_EQ(doc.GetAbilityEffectCount(i), static_cast<int>(effects.size())) << i;
        for (int j = 0; j < doc.GetAbilityEffectCount(i); ++j)
            EXPECT_TRUE(SameBytes(doc.GetAbilityEffect(i, j), effects[std::size_t(j)])) << i;
    }
    EXPECT_EQ(doc.GetHeader().unknown6E[0], 0);
    EXPECT_EQ(doc.GetHeader().unknown6E[1], 0);
    // Until a save the offsets are the file's; the save puts every record in the writer's place.
    EXPECT_EQ(doc.GetHeader().abilityOffset, U32At(c.file, 0x64));
    EXPECT_EQ(Save(doc), meant.Bytes());
}

INSTANTIATE_TEST_SUITE_P(Layouts, ItemLayoutCases, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ItemLayout, OpenFromDiskReadsAnotherOrderByOffsets)
{
    TempDir dir;
    const ByteVec file = Place(Records(), {true, true, 24, true});
    WriteFile(dir / "odd.itm", file);
    COrvandelDoc doc;
    CapturedErrors errors;
    ASSERT_TRUE(doc.OnOpenDocument((dir / "odd.itm").string()));
    EXPECT_EQ(Save(doc), Records().Bytes());
    EXPECT_TRUE(errors.Messages().empty());
}

} // namespace
