// SPDX-License-Identifier: GPL-3.0-or-later
// The field tables: names are unique and findable, and integers read and store as the pages do.
#include "item/ItemFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace {

TEST(ItemFields, NamesAreUniquePerRecord)
{
    // insert() reports false for a name already in the set. Find() is compared by address, so it
    // must return the table's own entry and not an equal one.
    for (auto table : {ItemFields::Header(), ItemFields::Ability(), ItemFields::Effect()}) {
        std::set<std::string_view> names;
        for (const ItemField& f : table) {
            EXPECT_TRUE(names.insert(f.name).second) << f.name;
            EXPECT_EQ(ItemFields::Find(table, f.name), &f);
        }
    }
    EXPECT_EQ(ItemFields::Find(ItemFields::Header(), "nope"), nullptr);
}

TEST(ItemFields, TablesAgreeWithTheRecordAccessors)
{
    // The table and the struct are checked against each other in both directions: stored through
    // the table and read from the struct, then the reverse. Negative values also show a wrong sign
    // or width.
    ItemHeader h{};
    ItemFields::SetInteger(*ItemFields::Find(ItemFields::Header(), "price"), RecordBytes(h), -5);
    EXPECT_EQ(h.price, -5);
    ItemEffect e{};
    e.saveBonus = -7;
    EXPECT_EQ(ItemFields::GetInteger(*ItemFields::Find(ItemFields::Effect(), "saveBonus"),
                                     RecordBytes(e)),
              -7);
    ItemAbility a{};
    a.quickIcon.SetText("ABC");
    const ItemField* icon = ItemFields::Find(ItemFields::Ability(), "quickIcon");
    EXPECT_EQ(icon->kind, FieldKind::ResourceName);
    EXPECT_EQ(RecordBytes(a)[icon->offset + 2], 'C');
}

TEST(ItemFields, IntegersReadWithTheirSignAndStoreLowBits)
{
    // Storing keeps the low bytes and the kind decides the sign on reading: 70000 in a U16 comes
    // back as 4464, and 0xFFFF in an S16 as -1. A StringRef reads -1 back as -1, unlike a U32.
    const struct {
        FieldKind kind;
        std::size_t size;
        std::int64_t stored; // what is written
        std::int64_t read;   // what comes back
    } cases[] = {
        {FieldKind::U8, 1, 255, 255},        {FieldKind::U8, 1, 256 + 7, 7},
        {FieldKind::U16, 2, 0xFFFF, 65535},  {FieldKind::U16, 2, 70000, 70000 - 65536},
        {FieldKind::S16, 2, 0xFFFF, -1},     {FieldKind::S16, 2, -32768, -32768},
        {FieldKind::U32, 4, -1, 4294967295}, {FieldKind::S32, 4, 0x80000000LL, -2147483648LL},
        {FieldKind::StringRef, 4, -1, -1},
    };
    for (const auto& c : cases) {
        // The field starts at offset 1, so it is unaligned and has a marker byte on either side. A
        // 4-byte field takes bytes 1 to 4 and must leave 0 and 5 alone.
        std::uint8_t record[8];
        std::fill(std::begin(record), std::end(record), std::uint8_t{0xEE});
        const ItemField f{"x", 1, c.size, c.kind};
        ItemFields::SetInteger(f, record, c.stored);
        EXPECT_EQ(ItemFields::GetInteger(f, record), c.read)
            << ItemFields::KindName(c.kind) << " " << c.stored;
        EXPECT_EQ(record[0], 0xEE) << "neighbours untouched";
        EXPECT_EQ(record[1 + c.size], 0xEE) << "neighbours untouched";
    }
}

} // namespace
