#include "game/KeyIndex.h"

std::optional<KeyIndex> KeyIndex::Parse(const std::uint8_t*, std::size_t, std::string& reason)
{
    reason = "not read yet";
    return std::nullopt;
}

const KeyIndex::Entry* KeyIndex::Find(std::string_view, std::uint16_t) const { return nullptr; }
