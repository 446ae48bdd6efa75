// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ByteSource.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

// The file is opened on the first read and stays open while any copy of the source lives.
struct ByteSource::OpenFile {
    std::once_flag once;
    int fd = -1;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

ByteSource ByteSource::FromFile(const std::filesystem::path& file, std::string& reason)
{
    ByteSource s;
    // One look gives both the kind and the size: a list of a game's items makes thousands.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "Not a file: " + file.string();
        return s;
    }
    s.m_file = file;
    s.m_size = static_cast<std::uint64_t>(st.st_size);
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
    // Positioned reads: no seek, no stream buffer, and no lock between threads. Reads jump
    // about (block headers, entry tables, single resources), so nothing is read ahead.
    std::call_once(m_open->once, [this] {
        m_open->fd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    });
    if (m_open->fd < 0)
        return false;
    std::vector<std::uint8_t> bytes(length);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_open->fd, bytes.data() + done, length - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // a read error, or the file shrank since its size was taken
        done += static_cast<std::size_t>(n);
    }
    out = std::move(bytes);
    return true;
}
