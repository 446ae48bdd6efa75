// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A string table (dialog.tlk, TLK V1), its texts read from the file when they are asked for and
// handed out as UTF-8. Its entry table is read when it is opened, or, for a caller that asks for
// a few texts only, one entry at a time as they are asked for, so that opening costs nothing.
class StringTable {
public:
    enum class Entries { AtOpening, OnDemand };
    // Nothing and a reason when the file is missing, not TLK V1, or its entries do not fit in it.
    static std::unique_ptr<StringTable> Open(const std::filesystem::path& file, std::string& reason,
                                             Entries entries = Entries::AtOpening);
    static std::unique_ptr<StringTable> FromSource(ByteSource source, std::string& reason,
                                                   Entries entries = Entries::AtOpening);

    std::size_t Count() const { return m_count; }
    // The text of a string reference: nothing for -1 (0xFFFFFFFF), a number past the table, an
    // entry that holds no text, or a text that lies outside the file.
    std::optional<std::string> Text(std::int64_t ref) const;
    // The texts of many references, each as Text gives it, for a caller that needs thousands at
    // once (a list of every item's names): texts that lie close together in the file are read
    // in one go instead of one read each.
    std::vector<std::optional<std::string>> Texts(std::span<const std::int64_t> refs) const;
    // Text is stored as UTF-8 where it decodes as UTF-8, else as Windows-1252.
    static std::string ToUtf8(std::string_view stored);
    // Bytes as Windows-1252, as resource names are stored, whatever they look like.
    static std::string Windows1252ToUtf8(std::string_view stored);

private:
    // One row of the entry table, as far as the texts need it.
    struct Entry {
        std::uint16_t flags;
        std::uint32_t offset; // from the start of the texts
        std::uint32_t length;
    };
    explicit StringTable(ByteSource source) : m_source(std::move(source)) {}
    std::optional<Entry> EntryAt(std::uint32_t index) const;

    ByteSource m_source;
    std::uint64_t m_textsOffset = 0;
    std::size_t m_count = 0;
    std::vector<Entry> m_entries; // empty when entries are read on demand
};
