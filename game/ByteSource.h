#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Bytes of a file or of memory read by offset and length, each read checked against the size, so
// that the readers never trust a stated offset before they allocate.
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
    // False, with out unchanged, when the range is not inside the source or the file cannot be read.
    bool Read(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out) const;
    const std::filesystem::path& File() const { return m_file; }

private:
    std::filesystem::path m_file;                                // empty for memory
    std::shared_ptr<const std::vector<std::uint8_t>> m_memory; // set for memory
    std::uint64_t m_size = 0;
};
