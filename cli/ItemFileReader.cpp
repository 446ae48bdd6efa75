// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ItemFileReader.h"

#include "cli/ItemCheck.h"
#include "framework/core/CArchive.h"
#include "framework/core/CMemFile.h"
#include "item/COrvandelDoc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunk = 65536;

std::string OpenFailure(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "no such file";
    case EACCES:
    case EPERM:
        return "permission denied";
    default:
        return std::strerror(error);
    }
}

// An open descriptor, closed with the object.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool IsStream(const struct stat& st)
{
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISCHR(st.st_mode);
}

// Opens a file for reading without waiting on it: a regular file, or with streams allowed a
// pipe, socket or character device (which *stream is then set for).
int OpenForReading(const std::string& path, std::string& error, std::uint64_t* size,
                   bool* stream)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = OpenFailure(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::string("read error: ") + std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        error = "is a folder";
    } else if (S_ISREG(st.st_mode)) {
        if (size != nullptr)
            *size = static_cast<std::uint64_t>(st.st_size);
        return fd;
    } else if (stream != nullptr && S_ISFIFO(st.st_mode)) {
        // Opened without waiting, a pipe with no writer yet reads as empty: wait, as cat does,
        // until a writer has written or has come and gone. Opening it again to wait would miss
        // a writer that wrote everything and left in between, and then wait for ever.
        struct pollfd ready {fd, POLLIN, 0};
        int polled = 0;
        while ((polled = ::poll(&ready, 1, -1)) < 0 && errno == EINTR) {
        }
        const int flags = polled > 0 ? ::fcntl(fd, F_GETFL) : -1;
        if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
            *stream = true;
            return fd;
        }
        error = std::string("read error: ") + std::strerror(errno);
    } else if (stream != nullptr && IsStream(st)) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
            *stream = true;
            return fd;
        }
        error = std::string("read error: ") + std::strerror(errno);
    } else {
        error = "is not a regular file";
    }
    ::close(fd);
    return -1;
}

// Opens a regular file for reading: a FIFO or device is refused before anything waits on it.
int OpenRegular(const std::string& path, std::string& error)
{
    return OpenForReading(path, error, nullptr, nullptr);
}

// Reads up to n bytes; returns how many, or -1 with errno.
long ReadSome(int fd, std::uint8_t* buffer, std::size_t n)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, n);
        if (got >= 0 || errno != EINTR)
            return static_cast<long>(got);
    }
}

} // namespace

ItemFileReader::Contents ItemFileReader::Read(const std::string& path, std::size_t limit)
{
    Contents result;
    Descriptor fd(OpenForReading(path, result.error, &result.fileSize, &result.stream));
    if (fd.Get() < 0)
        return result;
    try {
        // The size is a hint only: the file may grow or shrink while it is read.
        result.bytes.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(result.fileSize, static_cast<std::uint64_t>(limit) + 1)));
        std::uint8_t buffer[kChunk];
        for (;;) {
            // One byte past the limit tells a file that goes on from one that ends there.
            const std::size_t room = limit + 1 - std::min(limit + 1, result.bytes.size());
            if (room == 0)
                break;
            const long got = ReadSome(fd.Get(), buffer, std::min(room, sizeof buffer));
            if (got < 0) {
                result.error = std::string("read error: ") + std::strerror(errno);
                result.bytes.clear();
                return result;
            }
            if (got == 0)
                break;
            result.bytes.insert(result.bytes.end(), buffer, buffer + got);
        }
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
        result.bytes = {};
        return result;
    }
    if (result.stream)
        result.fileSize = result.bytes.size();
    if (result.bytes.size() > limit) {
        result.tooLarge = true;
        result.bytes.resize(limit);
    }
    return result;
}

ItemFileReader::Contents ItemFileReader::Read(std::istream& in, std::size_t limit)
{
    Contents result;
    result.stream = true;
    try {
        std::uint8_t buffer[kChunk];
        for (;;) {
            const std::size_t room = limit + 1 - std::min(limit + 1, result.bytes.size());
            if (room == 0)
                break;
            in.read(reinterpret_cast<char*>(buffer),
                    static_cast<std::streamsize>(std::min(room, sizeof buffer)));
            const auto got = static_cast<std::size_t>(in.gcount());
            result.bytes.insert(result.bytes.end(), buffer, buffer + got);
            if (in.bad()) {
                result.error = "read error";
                result.bytes.clear();
                return result;
            }
            if (!in)
                break;
        }
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
        result.bytes = {};
        return result;
    }
    result.fileSize = result.bytes.size();
    if (result.bytes.size() > limit) {
        result.tooLarge = true;
        result.bytes.resize(limit);
    }
    return result;
}

std::string ItemFileReader::Load(COrvandelDoc& doc, const std::vector<std::uint8_t>& bytes)
{
    doc.DeleteContents();
    for (const CheckFinding& f : ItemCheck::Inspect(bytes))
        if (f.kind == CheckFinding::Kind::Unrepresentable)
            return "has counts an item file cannot index";
    if (bytes.empty())
        return {};
    try {
        CMemFile file(bytes);
        CArchive ar(file, CArchive::load);
        doc.Serialize(ar);
    } catch (const std::bad_alloc&) {
        doc.DeleteContents();
        return "out of memory";
    } catch (const std::exception& e) {
        doc.DeleteContents();
        return e.what();
    }
    return {};
}

ItemFileReader::Tails ItemFileReader::CompareTails(const std::string& pathA, std::uint64_t fromA,
                                                   const std::string& pathB, std::uint64_t fromB,
                                                   std::uint64_t limit)
{
    std::string error;
    Descriptor a(OpenRegular(pathA, error));
    Descriptor b(OpenRegular(pathB, error));
    if (a.Get() < 0 || b.Get() < 0 || ::lseek(a.Get(), static_cast<off_t>(fromA), SEEK_SET) < 0 ||
        ::lseek(b.Get(), static_cast<off_t>(fromB), SEEK_SET) < 0)
        return Tails::Different;
    std::uint8_t bufferA[kChunk];
    std::uint8_t bufferB[kChunk];
    for (std::uint64_t compared = 0;; compared += kChunk) {
        if (compared >= limit)
            return Tails::NotCompared;
        // Full chunks from each side, so that short reads cannot misalign the comparison.
        auto fill = [](int fd, std::uint8_t* buffer) -> long {
            std::size_t have = 0;
            while (have < kChunk) {
                const long got = ReadSome(fd, buffer + have, kChunk - have);
                if (got < 0)
                    return -1;
                if (got == 0)
                    break;
                have += static_cast<std::size_t>(got);
            }
            return static_cast<long>(have);
        };
        const long gotA = fill(a.Get(), bufferA);
        const long gotB = fill(b.Get(), bufferB);
        if (gotA < 0 || gotB < 0 || gotA != gotB ||
            std::memcmp(bufferA, bufferB, static_cast<std::size_t>(gotA)) != 0)
            return Tails::Different;
        if (gotA == 0)
            return Tails::Same;
    }
}
