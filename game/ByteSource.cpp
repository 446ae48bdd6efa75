#include "game/ByteSource.h"

ByteSource ByteSource::FromFile(const std::filesystem::path& file, std::string& reason)
{
    ByteSource s;
    s.m_file = file;
    reason = "not read yet";
    return s;
}

ByteSource ByteSource::FromMemory(std::vector<std::uint8_t> bytes)
{
    ByteSource s;
    s.m_size = bytes.size();
    s.m_memory = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return s;
}

bool ByteSource::Read(std::uint64_t, std::size_t, std::vector<std::uint8_t>&) const { return false; }
