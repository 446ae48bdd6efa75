#include "framework/core/SafeFileWriter.h"

#include "framework/core/CDiskFile.h"
#include "framework/core/CDocument.h"
#include "framework/core/CMemFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// The file that path names after following every symbolic link, whether that file exists or
// not; empty when the links loop.
fs::path ResolveLinks(const fs::path& path)
{
    fs::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(p, ec))
            return p;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec)
            return {};
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return {};
}

void SyncFolder(const fs::path& dir)
{
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

bool WriteAllAt(int fd, const std::uint8_t* bytes, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = ::pwrite(fd, bytes + done, n - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool Replace(int fd, const std::vector<std::uint8_t>& bytes)
{
    return WriteAllAt(fd, bytes.data(), bytes.size()) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
           (::fsync(fd) == 0 || errno == EINVAL);
}
} // namespace

bool SafeFileWriter::Write(const std::string& path, const Producer& produce)
{
    const fs::path target = ResolveLinks(path);
    if (target.empty())
        return false;
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();

    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    mode_t mode = 0;
    if (exists) {
        // Only a regular file is replaced, and never one whose mode bits forbid writing.
        if (!S_ISREG(st.st_mode) || CDocument::IsReadOnlyFile(target.string()))
            return false;
        // A new file would split the file off from its other names.
        if (st.st_nlink > 1)
            return WriteInPlace(target.string(), produce);
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // A short name, so that a long but valid file name still leaves room for it.
    std::string temp = (dir / ".orvandel-save.XXXXXX").string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        // A folder we may not write can still hold a file we may.
        return exists && WriteInPlace(target.string(), produce);
    if (exists) {
        struct stat made {};
        const bool owned =
            ::fstat(fd, &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid;
        if (!owned && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return WriteInPlace(target.string(), produce);
        }
    }

    bool ok = true;
    {
        CDiskFile file;
        file.Attach(fd);
        try {
            // After the owner: a change of owner clears the set-id bits.
            if (::fchmod(fd, mode) != 0)
                throw CFileException("cannot set the file's permissions");
            produce(file);
            file.Close();
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    SyncFolder(dir);
    return true;
}

bool SafeFileWriter::WriteInPlace(const std::string& target, const Producer& produce)
{
    CDiskFile file;
    if (!file.Open(target, CDiskFile::Mode::ReadWrite))
        return false;
    const int fd = file.Descriptor();
    std::vector<std::uint8_t> old;
    std::vector<std::uint8_t> image;
    try {
        // The whole old content first, and the new one complete in memory before the file is
        // touched: a failing writer then changes nothing.
        const long long length = file.Length();
        if (length < 0)
            return false;
        old.resize(static_cast<std::size_t>(length));
        if (file.Read(old.data(), old.size()) != old.size())
            return false;
        CMemFile memory;
        produce(memory);
        image = memory.TakeData();
    } catch (const std::exception&) {
        return false;
    }
    if (Replace(fd, image))
        return true;
    // Put the old bytes back; the space they need was the file's before.
    Replace(fd, old);
    return false;
}
