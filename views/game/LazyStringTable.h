#pragma once

#include "game/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// A string table (TLK V1) read one entry at a time as texts are asked for, with the game
// library's rules for what an entry holds: the pages need a few texts at start-up, and reading
// a large table's whole entry table then would slow the start.
class LazyStringTable {
public:
    // Nothing and a reason, as the library's table says it, for a file that is not TLK V1 or
    // whose entries do not fit in it.
    static std::unique_ptr<LazyStringTable> Open(const std::filesystem::path& file,
                                                 std::string& reason);

    std::size_t Count() const { return m_count; }
    // The text as UTF-8: nothing for -1, a number past the table, an entry without text, or a
    // text outside the file.
    std::optional<std::string> Text(std::int64_t ref) const;

private:
    explicit LazyStringTable(ByteSource source) : m_source(std::move(source)) {}

    ByteSource m_source;
    std::size_t m_count = 0;
    std::uint64_t m_textsOffset = 0;
};
