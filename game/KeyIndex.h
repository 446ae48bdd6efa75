// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The resource index of a game (chitin.key, KEY V1): the archives' names and, for each resource,
// its name, type and place in an archive.
class KeyIndex {
public:
    // One archive the index names.
    struct Archive {
        std::string name;            // as stored: relative to the game folder, '\' or '/', any case
        std::uint32_t length = 0;    // the archive's stated file size
        std::uint16_t locations = 0; // where the game looks for it (bit flags)
    };
    // One resource: where it lies.
    struct Entry {
        std::string name;          // as stored, up to 8 characters
        std::uint16_t type = 0;    // ResourceType
        std::uint32_t locator = 0; // archive index << 20 | tileset index << 14 | file index
        std::uint32_t ArchiveIndex() const { return locator >> 20; }
        std::uint32_t FileIndex() const { return locator & 0x3FFF; }
        std::uint32_t TilesetIndex() const { return (locator >> 14) & 0x3F; }
    };

    // Reads a whole index; nothing and a reason when the bytes are not a KEY V1 file or its
    // tables do not fit in it.
    static std::optional<KeyIndex> Parse(const std::uint8_t* data, std::size_t size,
                                         std::string& reason);

    const std::vector<Archive>& Archives() const { return m_archives; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    std::size_t ResourceCount() const { return m_entries.size(); }
    // The entry of this name (any case) and type, or null; the later of duplicates wins.
    const Entry* Find(std::string_view name, std::uint16_t type) const;

private:
    std::vector<Archive> m_archives;
    std::vector<Entry> m_entries;
    // Open addressing over the entries: slot value is entry index + 1, 0 for free. A game's index
    // holds tens of thousands of entries, and this keeps opening it close to reading it.
    std::vector<std::uint32_t> m_slots;
    std::vector<std::uint64_t> m_packedNames; // per entry: the lower-case name in 8 bytes
};
