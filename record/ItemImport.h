// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/ItemDump.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// What is wrong with an item's JSON form: where (a JSON pointer such as
// "/abilities/0/quickIcon") and why.
class ImportError : public std::runtime_error {
public:
    ImportError(std::string pointer, const std::string& message)
        : std::runtime_error(pointer.empty() ? message : pointer + ": " + message),
          m_pointer(std::move(pointer))
    {
    }
    const std::string& Pointer() const { return m_pointer; }

private:
    std::string m_pointer;
};

// Reads an item back from the JSON form that ItemDump::ToJson writes: every field present,
// of its type and within its range, the counts matching the lists, and offsets and indexes that
// do not send the reader elsewhere, so that the result is the file's records byte for byte
// (offsets and indexes as given, not recomputed) and reads back as them.
class ItemImport {
public:
    // With renumber, the counts, offsets and first effect indexes (and the equipped effects'
    // first index) are not taken from the document but derived from the records it lists, as
    // the editor's writer derives them; they may then be left out.
    struct Options {
        bool renumber = false;
    };

    // The records in file order: header, abilities, equipped effects, each ability's effects.
    // Throws ImportError.
    static std::vector<std::uint8_t> FromJson(const ItemDump::Json& root, Options options);
    static std::vector<std::uint8_t> FromJson(const ItemDump::Json& root)
    {
        return FromJson(root, Options{});
    }
    // Parses text for FromJson, checking each ability and effect record as it is read and
    // keeping only its bytes; throws ImportError as FromText does. With renumber, a record's
    // derived fields may be left out.
    static ItemDump::Json Parse(std::string_view text, Options options);
    static ItemDump::Json Parse(std::string_view text) { return Parse(text, Options{}); }
    // Parses text first; a syntax error or too deep a nesting is an ImportError without a
    // pointer, a number too large for any type one with its pointer.
    static std::vector<std::uint8_t> FromText(std::string_view text, Options options);
    static std::vector<std::uint8_t> FromText(std::string_view text)
    {
        return FromText(text, Options{});
    }
};
