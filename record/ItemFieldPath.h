// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "item/ItemFields.h"
#include "names/ItemNames.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class COrvandelDoc;

// A field of an item named as `orvandel-cli dump` prints it ("header.itemType",
// "abilities[2].speed", "abilities[].effects[].type", "equippedEffects[0].resource"), where an
// empty "[]" stands for every index, resolved to the matching fields of a loaded document so
// that they can be read and written through the field tables.
//
//     std::string error;
//     auto path = ItemFieldPath::Parse("abilities[].effects[].type", error); // error names the
//     if (!path) ...                                         // field and the nearest known names
//     path->ForEach(doc, [](const ItemFieldPath::Match& m) {
//         ItemFields::GetInteger(*m.field, m.record); m.Path();  // "abilities[1].effects[0].type"
//         return true;                                            // false stops the walk
//     });
//     ItemFieldPath::Store(match, "0x92", error);  // writes a value as typed, range checked
class ItemFieldPath {
public:
    // Which records the path names.
    enum class Records : std::uint8_t { Header, EquippedEffects, Abilities, AbilityEffects };
    static constexpr int AnyIndex = -1;

    // One field of the document that the path names.
    struct Match {
        const ItemField* field = nullptr;
        RecordKind kind = RecordKind::Header;
        std::uint8_t* record = nullptr; // the record's bytes inside the document
        int ability = -1;               // the ability's index, or -1 for header and equipped
        int effect = -1;                // the effect's index in its list, or -1

        // The path as dump prints this field: "abilities[1].effects[0].type".
        std::string Path() const;
    };

    // Nothing and an error when the text names no field: "unknown field 'header.itemTyp'
    // (nearest known: header.itemType, ...)".
    static std::optional<ItemFieldPath> Parse(std::string_view text, std::string& error);

    Records Where() const { return m_records; }
    RecordKind Kind() const;
    const ItemField& Field() const { return *m_field; }
    int AbilityIndex() const { return m_ability; } // AnyIndex for "[]"
    int EffectIndex() const { return m_effect; }
    // The path as parsed, "[]" kept: "abilities[].effects[2].type".
    std::string Text() const;

    // Each matching field, in dump order, until visit returns false; returns whether it ran to
    // the end. An index past the document's records matches nothing.
    bool ForEach(COrvandelDoc& doc, const std::function<bool(const Match&)>& visit) const;

    // Writes value into the field as typed: a number (decimal, or 0x hex) within the field's
    // range for integers, up to the field's size of Latin-1 text for names and codes, the
    // field's size in hex digits for unknown bytes. False with a reason otherwise, and then the
    // field is unchanged.
    static bool Store(const Match& match, std::string_view value, std::string& error);

    // A number as a VALUE is written: decimal with an optional sign, or 0x and hex digits;
    // false for anything else or beyond 64 bits.
    static bool ParseNumber(std::string_view text, std::int64_t& value);
    // The text of a name or code field (up to its first NUL) as UTF-8.
    static std::string FieldText(const Match& match);

    // Every field there is, in dump order with "[]" for indexes: "header.signature", ...,
    // "abilities[].effects[].unknown2C".
    static const std::vector<std::string>& KnownPaths();
    // The known paths nearest to text (edit distance, letters in any case, indexes as "[]").
    static std::vector<std::string> Nearest(std::string_view text, std::size_t count = 3);

private:
    Records m_records = Records::Header;
    const ItemField* m_field = nullptr;
    int m_ability = AnyIndex;
    int m_effect = AnyIndex;
};
