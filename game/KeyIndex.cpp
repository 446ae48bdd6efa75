// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/KeyIndex.h"

#include "game/AsciiCase.h"
#include "game/LittleEndian.h"
#include "game/ResourceType.h"

#include <cstring>

namespace {

constexpr std::size_t HeaderSize = 24;
constexpr std::size_t ArchiveEntrySize = 12;
constexpr std::size_t ResourceEntrySize = 14;

// The name up to 8 bytes, letters in lower case, as one number; longer names never match.
std::uint64_t PackName(std::string_view name)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < name.size() && i < 8; ++i)
        v |= std::uint64_t{static_cast<unsigned char>(AsciiCase::Lower(name[i]))} << (8 * i);
    return v;
}

std::size_t Slot(std::uint64_t packed, std::uint16_t type, std::size_t mask)
{
    std::uint64_t h = (packed ^ (std::uint64_t{type} << 48) ^ type) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 32) & mask;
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
        reason = "KEY version " + ResourceType::VersionText(data + 4, 4) + " is not read";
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

    std::size_t capacity = 16;
    while (capacity < 2 * resourceCount)
        capacity *= 2;
    const std::size_t mask = capacity - 1;
    key.m_slots.assign(capacity, 0);
    key.m_entries.resize(resourceCount);
    key.m_packedNames.resize(resourceCount);
    for (std::uint32_t i = 0; i < resourceCount; ++i) {
        const std::uint8_t* e = data + resourceOffset + std::uint64_t{i} * ResourceEntrySize;
        Entry& r = key.m_entries[i];
        r.name = TextUpToNul(e, 8);
        r.type = LittleEndian::U16(e + 8);
        r.locator = LittleEndian::U32(e + 10);
        // An entry whose archive is not in the index stays listed but cannot be read; the
        // look-up reports it then. Of duplicates the later one wins, as in the list of the
        // game's items, so that a page shows the copy that list opens.
        const std::uint64_t packed = PackName(r.name);
        key.m_packedNames[i] = packed;
        for (std::size_t s = Slot(packed, r.type, mask);; s = (s + 1) & mask) {
            const std::uint32_t held = key.m_slots[s];
            if (held == 0) {
                key.m_slots[s] = i + 1;
                break;
            }
            if (key.m_packedNames[held - 1] == packed && key.m_entries[held - 1].type == r.type) {
                key.m_slots[s] = i + 1;
                break;
            }
        }
    }
    return key;
}

const KeyIndex::Entry* KeyIndex::Find(std::string_view name, std::uint16_t type) const
{
    if (name.empty() || name.size() > 8 || m_slots.empty())
        return nullptr;
    const std::uint64_t packed = PackName(name);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t s = Slot(packed, type, mask);; s = (s + 1) & mask) {
        const std::uint32_t held = m_slots[s];
        if (held == 0)
            return nullptr;
        if (m_packedNames[held - 1] == packed && m_entries[held - 1].type == type)
            return &m_entries[held - 1];
    }
}
