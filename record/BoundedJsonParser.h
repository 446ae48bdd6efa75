// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/ItemDump.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Parses JSON text into a document with a bound on its nesting, so that no later recursive walk
// can run out of stack, and names the JSON pointer of a value it cannot take.
class BoundedJsonParser {
public:
    // An item's document nests six deep; anything far deeper is not an item.
    static constexpr std::size_t kMaxDepth = 64;

    // Throws ImportError: a syntax error, a number too large for any type or an integer beyond
    // the 64-bit range (at its pointer), a key given twice in one object (at its pointer), or
    // nesting deeper than kMaxDepth. Messages quote at most kMaxQuoted characters of any key,
    // value or text.
    // onObject, when given, is called as each object closes, with its pointer; it may replace
    // the object (by a smaller form of it, say) or throw ImportError.
    using ObjectHook = std::function<void(const std::string& pointer, ItemDump::Json& object)>;
    static ItemDump::Json Parse(std::string_view text, const ObjectHook& onObject = {});

    static constexpr std::size_t kMaxQuoted = 40;
};

// Appends key to a JSON pointer as one reference token, escaping '~' as "~0" and '/' as "~1";
// a key longer than BoundedJsonParser::kMaxQuoted characters is cut, as Abbreviated does.
void AppendPointerToken(std::string& pointer, std::string_view key);

// text for a message: whole when it has at most BoundedJsonParser::kMaxQuoted characters, else
// its first characters and "..." in that many (never splitting a UTF-8 character).
std::string Abbreviated(std::string_view text);
