#include "game/StringTable.h"

std::unique_ptr<StringTable> StringTable::Open(const std::filesystem::path&, std::string& reason)
{
    reason = "not read yet";
    return nullptr;
}

std::unique_ptr<StringTable> StringTable::FromSource(ByteSource, std::string& reason)
{
    reason = "not read yet";
    return nullptr;
}

std::optional<std::string> StringTable::Text(std::int64_t) const { return std::nullopt; }

std::string StringTable::ToUtf8(std::string_view stored) { return std::string(stored); }
