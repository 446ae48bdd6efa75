// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "names/EffectFamily.h"
#include "names/ItemNames.h"
#include "item/ItemFields.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

class COrvandelDoc;
class GameNotes;

// Renders every field of every record of a document by the field tables: as JSON that keeps
// every byte (so that it can be read back), or as one "path = value" line per field, followed by
// "  # name" where a page names the value.
class ItemDump {
public:
    using Json = nlohmann::ordered_json;

    // {"header": {...}, "equippedEffects": [...], "abilities": [{..., "effects": [...]}]}
    static Json ToJson(COrvandelDoc& doc);
    // The same document as text, laid out as ToJson(doc).dump(2) and a newline, written one
    // record at a time so that a large item never sits in memory as a document.
    static void WriteJson(COrvandelDoc& doc, std::ostream& out);
    // With a game, each string reference with a text has it after the value. An effect's type
    // past the dialog's list is named by family's table, and its parameters, resource and
    // special word get what that table says they mean.
    static void WriteText(COrvandelDoc& doc, std::ostream& out, const GameNotes* game = nullptr,
                          EffectFamily family = kDefaultEffectFamily);
    // The lines of one record, each path starting with prefix ("abilities[2]").
    static void WriteRecordText(std::ostream& out, const std::string& prefix, RecordKind kind,
                                const std::uint8_t* record, const GameNotes* game = nullptr,
                                EffectFamily family = kDefaultEffectFamily);

    // One record's fields as a JSON object, in table order.
    static Json RecordToJson(std::span<const ItemField> table, const std::uint8_t* record);
    // One field's value as JSON (a number, a hex string or a text) and as the text after " = "
    // on its dump line.
    static Json FieldToJson(const ItemField& field, const std::uint8_t* record);
    static std::string FormatValue(const ItemField& field, const std::uint8_t* record);
    // A text field (ResourceName or chars): the Latin-1 characters up to the first NUL as a
    // string, or {"text": ..., "hex": ...} when bytes after that NUL are not all zero.
    static Json TextFieldToJson(const std::uint8_t* bytes, std::size_t size);

    static std::string Hex(const std::uint8_t* bytes, std::size_t size);
    // Latin-1 bytes as UTF-8: each byte becomes the character of the same code.
    static std::string Latin1ToUtf8(const std::uint8_t* bytes, std::size_t size);
};
