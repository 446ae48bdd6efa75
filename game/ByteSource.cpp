#include "game/ByteSource.h"

#include <fstream>
#include <mutex>
#include <system_error>

// The file is opened on the first read and stays open while any copy of the source lives.
struct ByteSource::OpenFile {
    std::mutex mutex;
    std::ifstream in;
    bool tried = false;
};

ByteSource ByteSource::FromFile(const std::filesystem::path& file, std::string& reason)
{
    ByteSource s;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        reason = "Not a file: " + file.string();
        return s;
    }
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        reason = "Cannot read " + file.string() + ": " + ec.message();
        return s;
    }
    s.m_file = file;
    s.m_size = size;
    s.m_open = std::make_shared<OpenFile>();
    return s;
}

ByteSource ByteSource::FromMemory(std::vector<std::uint8_t> bytes)
{
    ByteSource s;
    s.m_size = bytes.size();
    s.m_memory = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return s;
}

bool ByteSource::Read(std::uint64_t offset, std::size_t length,
                      std::vector<std::uint8_t>& out) const
{
    if (!Contains(offset, length))
        return false;
    if (m_memory) {
        auto first = m_memory->begin() + static_cast<std::ptrdiff_t>(offset);
        out.assign(first, first + static_cast<std::ptrdiff_t>(length));
        return true;
    }
    if (!m_open)
        return false;
    std::vector<std::uint8_t> bytes(length);
    std::lock_guard<std::mutex> lock(m_open->mutex);
    if (!m_open->tried) {
        m_open->tried = true;
        // Unbuffered: reads jump about (block headers, entry tables, single resources), and a
        // stream buffer would read ahead and copy what is never used.
        m_open->in.rdbuf()->pubsetbuf(nullptr, 0);
        m_open->in.open(m_file, std::ios::binary);
    }
    if (!m_open->in.is_open())
        return false;
    m_open->in.clear();
    m_open->in.seekg(static_cast<std::streamoff>(offset));
    m_open->in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    if (static_cast<std::size_t>(m_open->in.gcount()) != length)
        return false; // the file shrank since its size was taken
    out = std::move(bytes);
    return true;
}
