// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/core/CDiskFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CDiskFile::~CDiskFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CDiskFile::Open(const std::string& path, Mode mode, unsigned permissions)
{
    // Non-blocking, so that opening a FIFO without a writer does not hang; only regular files
    // (not folders, FIFOs or devices) are item files.
    int flags = mode == Mode::Read        ? (O_RDONLY | O_NONBLOCK)
                : mode == Mode::ReadWrite ? (O_RDWR | O_NONBLOCK)
                                          : (O_WRONLY | O_CREAT | O_EXCL);
    m_strOpenFailure.clear();
    m_fd = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(permissions));
    if (m_fd < 0) {
        const int error = errno;
        m_strOpenFailure = error == ENOENT   ? "no such file"
                           : error == EACCES ? "permission denied"
                           : error == EISDIR ? "is a folder"
                           : error == ELOOP  ? "too many levels of symbolic links"
                                             : std::strerror(error);
        return false;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_strOpenFailure = S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    if (mode != Mode::CreateExclusive)
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

std::size_t CDiskFile::Read(void* buffer, std::size_t n)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(m_fd, out + done, n - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw CFileException("read failed", errno);
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void CDiskFile::Write(const void* buffer, std::size_t n)
{
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(m_fd, in + done, n - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throw CFileException("write failed", errno);
        }
        done += static_cast<std::size_t>(put);
    }
}

void CDiskFile::Close()
{
    if (m_fd < 0)
        return;
    int fd = m_fd;
    m_fd = -1;
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        throw CFileException("close failed", error);
}

long long CDiskFile::Length() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return static_cast<long long>(st.st_size);
}

std::uint64_t CDiskFile::GetLength() const
{
    const long long length = Length();
    return length < 0 ? 0 : static_cast<std::uint64_t>(length);
}

void CDiskFile::Seek(std::uint64_t position)
{
    if (position > static_cast<std::uint64_t>(INT64_MAX) ||
        ::lseek(m_fd, static_cast<off_t>(position), SEEK_SET) < 0)
        throw CFileException("seek failed");
}
