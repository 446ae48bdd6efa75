// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/ItemFieldPath.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class COrvandelDoc;
class GameFolder;

// One condition on an item, "FIELD OP VALUE", as `orvandel-cli find --where` takes it:
// FIELD as ItemFieldPath reads it, OP one of = != < <= > >= and ~ (contains, letters compared
// in any case), VALUE a number (decimal or 0x hex) or a name. An item meets the condition when
// ANY field the path stands for does ("abilities[].damageType!=0": some ability has a damage
// type other than 0); an item with no such record meets none.
//
// What VALUE is compared with depends on the field: integers with the number, or with a name
// for the value as the pages show it ("header.itemType=Dagger", = and != only); resource names
// and codes with their text (= != ~); unknown bytes with their hex as dump prints it; string
// references with the number, or with their text when there is a string table
// ("header.identifiedName~sword").
class ItemCondition {
public:
    enum class Op : std::uint8_t {
        Equal,
        NotEqual,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        Contains
    };

    // Nothing and an error a user can act on: an unknown field names the nearest known ones.
    // withStrings says whether texts of string references can be looked up when matching.
    static std::optional<ItemCondition> Parse(std::string_view text, bool withStrings,
                                              std::string& error);

    // Whether any field of the document that the path names meets the condition; strings give
    // the texts of string references (needed when the condition was parsed withStrings).
    bool Matches(COrvandelDoc& doc, const GameFolder* strings = nullptr) const;
    // Whether this one field meets it.
    bool Holds(const ItemFieldPath::Match& match, const GameFolder* strings = nullptr) const;

    const ItemFieldPath& Path() const { return m_path; }
    Op Operator() const { return m_op; }
    const std::string& Value() const { return m_value; }

    static std::string_view OpText(Op op);

private:
    // How the field is compared, decided when the condition is read.
    enum class Mode : std::uint8_t { Number, NamedValues, Text, Hex, StringText };

    ItemCondition(ItemFieldPath path, Op op) : m_path(path), m_op(op) {}
    bool Compare(std::int64_t field) const;
    bool CompareText(const std::string& field) const;

    ItemFieldPath m_path;
    Op m_op;
    Mode m_mode = Mode::Number;
    std::string m_value;       // as given
    std::string m_foldedValue; // in lower case, for the text modes
    std::int64_t m_number = 0;
    std::vector<std::int64_t> m_namedValues; // sorted: the values whose name VALUE is
};
