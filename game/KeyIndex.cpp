#include "game/KeyIndex.h"

#include "game/AsciiCase.h"
#include "game/LittleEndian.h"

#include <cstring>

namespace {

constexpr std::size_t HeaderSize = 24;
constexpr std::size_t ArchiveEntrySize = 12;
constexpr std::size_t ResourceEntrySize = 14;

std::string MapKey(std::string_view name, std::uint16_t type)
{
    std::string key = AsciiCase::Lower(name);
    key.push_back('\0');
    key.push_back(static_cast<char>(type & 0xFF));
    key.push_back(static_cast<char>(type >> 8));
    return key;
}

std::string TextUpToNul(const std::uint8_t* p, std::size_t n)
{
    const void* nul = std::memchr(p, 0, n);
    std::size_t len = nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - p) : n;
    return std::string(reinterpret_cast<const char*>(p), len);
}

} // namespace

std::optional<KeyIndex> KeyIndex::Parse(const std::uint8_t* data, std::size_t size,
                                        std::string& reason)
{
    if (size < HeaderSize || std::memcmp(data, "KEY ", 4) != 0) {
        reason = "not a KEY file";
        return std::nullopt;
    }
    if (std::memcmp(data + 4, "V1  ", 4) != 0) {
        reason = "KEY version " + TextUpToNul(data + 4, 4) + " is not read";
        return std::nullopt;
    }
    const std::uint64_t archiveCount = LittleEndian::U32(data + 8);
    const std::uint64_t resourceCount = LittleEndian::U32(data + 12);
    const std::uint64_t archiveOffset = LittleEndian::U32(data + 16);
    const std::uint64_t resourceOffset = LittleEndian::U32(data + 20);
    if (archiveOffset > size || archiveCount > (size - archiveOffset) / ArchiveEntrySize) {
        reason = "its " + std::to_string(archiveCount) + " archive entries do not fit in the file";
        return std::nullopt;
    }
    if (resourceOffset > size || resourceCount > (size - resourceOffset) / ResourceEntrySize) {
        reason =
            "its " + std::to_string(resourceCount) + " resource entries do not fit in the file";
        return std::nullopt;
    }

    KeyIndex key;
    key.m_archives.reserve(archiveCount);
    for (std::uint64_t i = 0; i < archiveCount; ++i) {
        const std::uint8_t* e = data + archiveOffset + i * ArchiveEntrySize;
        Archive a;
        a.length = LittleEndian::U32(e);
        const std::uint64_t nameOffset = LittleEndian::U32(e + 4);
        const std::uint64_t nameLength = LittleEndian::U16(e + 8);
        a.locations = LittleEndian::U16(e + 10);
        if (nameOffset > size || nameLength > size - nameOffset) {
            reason = "the name of archive " + std::to_string(i) + " lies outside the file";
            return std::nullopt;
        }
        a.name = TextUpToNul(data + nameOffset, static_cast<std::size_t>(nameLength));
        key.m_archives.push_back(std::move(a));
    }

    key.m_entries.reserve(resourceCount);
    key.m_byKey.reserve(resourceCount);
    for (std::uint64_t i = 0; i < resourceCount; ++i) {
        const std::uint8_t* e = data + resourceOffset + i * ResourceEntrySize;
        Entry r;
        r.name = TextUpToNul(e, 8);
        r.type = LittleEndian::U16(e + 8);
        r.locator = LittleEndian::U32(e + 10);
        // An entry whose archive is not in the index stays listed but cannot be read; the
        // look-up reports it then.
        key.m_byKey.emplace(MapKey(r.name, r.type), key.m_entries.size());
        key.m_entries.push_back(std::move(r));
    }
    return key;
}

const KeyIndex::Entry* KeyIndex::Find(std::string_view name, std::uint16_t type) const
{
    if (name.empty())
        return nullptr;
    auto it = m_byKey.find(MapKey(name, type));
    return it == m_byKey.end() ? nullptr : &m_entries[it->second];
}
