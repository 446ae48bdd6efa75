// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "item/ItemRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// How the bytes of one field are read: integers of a width and sign, a string-table index, a
// resource name, a fixed character code, or bytes nobody interprets.
enum class FieldKind : std::uint8_t {
    U8,
    U16,
    U32,
    S16,
    S32,
    StringRef,
    ResourceName,
    Bytes,
    Chars
};

// One field of a record: its name, where it lies in the record and how it is read.
struct ItemField {
    std::string_view name;
    std::size_t offset;
    std::size_t size;
    FieldKind kind;
};

// The field tables of the three records, so that every tool that walks the fields (dump,
// import, diff, checks) is written once over the table instead of once per field.
class ItemFields {
public:
    static std::span<const ItemField> Header();
    static std::span<const ItemField> Ability();
    static std::span<const ItemField> Effect();

    // The field called name in table, or nullptr.
    static const ItemField* Find(std::span<const ItemField> table, std::string_view name);

    static constexpr bool IsInteger(FieldKind kind)
    {
        return kind == FieldKind::U8 || kind == FieldKind::U16 || kind == FieldKind::U32 ||
               kind == FieldKind::S16 || kind == FieldKind::S32 || kind == FieldKind::StringRef;
    }
    static constexpr bool IsSigned(FieldKind kind)
    {
        return kind == FieldKind::S16 || kind == FieldKind::S32 || kind == FieldKind::StringRef;
    }
    // Width in bytes an integer kind needs; 0 for the others, which take any size.
    static constexpr std::size_t IntegerWidth(FieldKind kind)
    {
        switch (kind) {
        case FieldKind::U8:
            return 1;
        case FieldKind::U16:
        case FieldKind::S16:
            return 2;
        case FieldKind::U32:
        case FieldKind::S32:
        case FieldKind::StringRef:
            return 4;
        default:
            return 0;
        }
    }
    static std::string_view KindName(FieldKind kind);

    // The value of an integer field of record (little-endian, sign-extended when signed).
    static std::int64_t GetInteger(const ItemField& field, const std::uint8_t* record);
    // Stores the low bits of value into an integer field, as a page stores what was typed.
    static void SetInteger(const ItemField& field, std::uint8_t* record, std::int64_t value);

    // True when the fields follow one another without gap or overlap from byte 0 to recordSize,
    // with integer fields of their kind's width.
    static constexpr bool CoversExactly(std::span<const ItemField> table, std::size_t recordSize)
    {
        std::size_t next = 0;
        for (const ItemField& f : table) {
            if (f.offset != next || f.size == 0)
                return false;
            if (IsInteger(f.kind) && f.size != IntegerWidth(f.kind))
                return false;
            if (f.kind == FieldKind::ResourceName && f.size != 8)
                return false;
            next += f.size;
        }
        return next == recordSize;
    }
};
