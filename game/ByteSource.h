// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Bytes of a file or of memory read by offset and length, each read checked against the size, so
// that the readers never trust a stated offset before they allocate. Copies share one open file;
// reads are safe from several threads.
class ByteSource {
public:
    // A file's size is taken when the source is made; an unreadable file gives an empty source
    // and a reason.
    static ByteSource FromFile(const std::filesystem::path& file, std::string& reason);
    static ByteSource FromMemory(std::vector<std::uint8_t> bytes);

    std::uint64_t Size() const { return m_size; }
    bool Contains(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= m_size && length <= m_size - offset;
    }
    // False, with out unchanged, when the range is not inside the source or the file cannot be
    // read.
    bool Read(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out) const;
    // The whole source, when it is at most maxSize bytes.
    bool ReadAll(std::uint64_t maxSize, std::vector<std::uint8_t>& out) const
    {
        return m_size <= maxSize && Read(0, static_cast<std::size_t>(m_size), out);
    }
    const std::filesystem::path& File() const { return m_file; }

    struct OpenFile;

private:
    std::filesystem::path m_file;                              // empty for memory
    std::shared_ptr<OpenFile> m_open;                          // set for a file
    std::shared_ptr<const std::vector<std::uint8_t>> m_memory; // set for memory
    std::uint64_t m_size = 0;
};
