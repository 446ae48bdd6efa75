#pragma once

#include "record/ItemDump.h"

#include <cstddef>
#include <string>
#include <string_view>

// Parses JSON text into a document with a bound on its nesting, so that no later recursive walk
// can run out of stack, and names the JSON pointer of a value it cannot take.
class BoundedJsonParser {
public:
    // An item's document nests six deep; anything far deeper is not an item.
    static constexpr std::size_t kMaxDepth = 64;

    // Throws ImportError: a syntax error, a number too large for any type (at its pointer), or
    // nesting deeper than kMaxDepth.
    static ItemDump::Json Parse(const std::string& text);
};

// Appends key to a JSON pointer as one reference token, escaping '~' as "~0" and '/' as "~1".
void AppendPointerToken(std::string& pointer, std::string_view key);
