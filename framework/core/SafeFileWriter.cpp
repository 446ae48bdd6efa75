// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/core/SafeFileWriter.h"

#include "framework/core/CDiskFile.h"
#include "framework/core/CDocument.h"
#include "framework/core/CMemFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

SafeFileWriter::TestHooks& hooks()
{
    static SafeFileWriter::TestHooks h;
    return h;
}

void ReachStep(SafeFileWriter::Step step)
{
    if (hooks().step)
        hooks().step(step);
}

int RenameFile(const char* from, const char* to)
{
    return hooks().rename ? hooks().rename(from, to) : std::rename(from, to);
}

// A system error number in the few words a message shows.
std::string Reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "no space left on device";
    case EROFS:
        return "read-only file system";
    case ENOENT:
    case ENOTDIR:
        return "no such folder";
    case EISDIR:
        return "is a folder";
    case ELOOP:
        return "too many levels of symbolic links";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOMEM:
        return "out of memory";
    default: {
        std::string text = std::strerror(error);
        if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
            text[0] = static_cast<char>(text[0] - 'A' + 'a');
        return text;
    }
    }
}

SafeFileWriter::Result Failed(std::string reason) { return {false, std::move(reason)}; }

// Why producing the content failed.
std::string ReasonOf(const std::exception& e)
{
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr)
        return "out of memory";
    if (const auto* file = dynamic_cast<const CFileException*>(&e);
        file != nullptr && file->Error() != 0)
        return Reason(file->Error());
    return e.what();
}

// An open descriptor, closed with the object.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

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

// Writes all bytes from the start of the file; returns 0 or the error number.
int WriteAllAt(int fd, const std::uint8_t* bytes, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = ::pwrite(fd, bytes + done, n - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        if (put == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

// Makes the file hold exactly bytes; returns 0 or the error number. A shorter content cuts the
// file first, so that a save stopped midway never leaves the new content followed by old bytes.
int Replace(int fd, const std::vector<std::uint8_t>& bytes)
{
    const auto size = static_cast<off_t>(bytes.size());
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    if (st.st_size > size) {
        if (::ftruncate(fd, size) != 0)
            return errno;
        ReachStep(SafeFileWriter::Step::InPlaceShortened);
    }
    if (const int error = WriteAllAt(fd, bytes.data(), bytes.size()); error != 0)
        return error;
    ReachStep(SafeFileWriter::Step::InPlaceWritten);
    if (::ftruncate(fd, size) != 0)
        return errno;
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

// What a file carries beside its bytes and mode that a new file would not have: its access
// control list beyond the mode bits, and its extended attributes.
class CarriedAttributes {
public:
    CarriedAttributes() = default;
    ~CarriedAttributes()
    {
        if (m_acl != nullptr)
            ::acl_free(m_acl);
    }
    CarriedAttributes(const CarriedAttributes&) = delete;
    CarriedAttributes& operator=(const CarriedAttributes&) = delete;

    // Reads them from the file; false when they cannot all be read (the save then writes in
    // place, which keeps them).
    bool Read(const fs::path& file)
    {
        if (::acl_extended_file(file.c_str()) > 0) {
            m_acl = ::acl_get_file(file.c_str(), ACL_TYPE_ACCESS);
            if (m_acl == nullptr)
                return false;
        }
        const ssize_t size = ::listxattr(file.c_str(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        std::vector<char> names(static_cast<std::size_t>(size));
        const ssize_t got = ::listxattr(file.c_str(), names.data(), names.size());
        if (got < 0)
            return false;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const std::string name(names.data() + at);
            at += name.size() + 1;
            // The access control list is carried above, as the library knows its form.
            if (name == "system.posix_acl_access" || name == "system.posix_acl_default")
                continue;
            const ssize_t length = ::getxattr(file.c_str(), name.c_str(), nullptr, 0);
            if (length < 0)
                return false;
            std::vector<char> value(static_cast<std::size_t>(length));
            const ssize_t read = ::getxattr(file.c_str(), name.c_str(), value.data(), value.size());
            if (read < 0)
                return false;
            value.resize(static_cast<std::size_t>(read));
            m_attributes.emplace_back(name, std::move(value));
        }
        return true;
    }

    // Gives them to the new file, after its mode: the list sets the group bits from its mask.
    // False when one of them is refused.
    bool ApplyTo(int fd) const
    {
        if (m_acl != nullptr && ::acl_set_fd(fd, m_acl) != 0)
            return false;
        for (const auto& [name, value] : m_attributes)
            if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
                return false;
        return true;
    }

private:
    acl_t m_acl = nullptr;
    std::vector<std::pair<std::string, std::vector<char>>> m_attributes;
};

constexpr const char* kTemporaryMark = ".orvandel-save-";

// Removes the temporary files that killed saves of the file called name left in dir. A save
// holds an exclusive lock on its temporary file from its creation until it is renamed or
// removed, so one whose lock can be taken belongs to no running save.
void RemoveLeftovers(const fs::path& dir, const std::string& name)
{
    const std::string prefix = SafeFileWriter::TemporaryPrefix(name);
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr)
        return;
    const int dirFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string entryName = entry->d_name;
        if (entryName.size() != prefix.size() + 6 || entryName.rfind(prefix, 0) != 0)
            continue;
        // Never through a link, never a folder or a device.
        Descriptor fd(::openat(dirFd, entry->d_name,
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        struct stat named {};
        if (fd.Get() < 0 || ::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the file the name gives, not one that replaced it meanwhile.
        if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(folder);
}

// Why the file cannot be written at all, or an empty text.
std::string RefusalOf(const fs::path& target, const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return "is a folder";
    if (!S_ISREG(st.st_mode))
        return "is not a regular file";
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return "read-only file";
    if (::access(target.c_str(), W_OK) != 0)
        return errno == EROFS ? Reason(EROFS) : "read-only file";
    return {};
}
} // namespace

std::string SafeFileWriter::TemporaryPrefix(const std::string& name)
{
    // A name near the system's limit is shortened so that the temporary name still fits.
    const std::size_t room = NAME_MAX - 1 - std::strlen(kTemporaryMark) - 6;
    return '.' + name.substr(0, room) + kTemporaryMark;
}

void SafeFileWriter::SetTestHooks(TestHooks h) { hooks() = std::move(h); }

SafeFileWriter::Result SafeFileWriter::Write(const std::string& path, const Producer& produce)
{
    const fs::path target = ResolveLinks(path);
    if (target.empty())
        return Failed(Reason(ELOOP));
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();

    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return Failed(Reason(errno));
    mode_t mode = 0;
    CarriedAttributes carried;
    if (exists) {
        // Only a regular file is replaced, and never one whose mode bits forbid writing.
        if (std::string refusal = RefusalOf(target, st); !refusal.empty())
            return Failed(std::move(refusal));
        // A new file would split the file off from its other names, or lose what it carries.
        if (st.st_nlink > 1 || !carried.Read(target))
            return WriteInPlace(target.string(), produce);
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // Named after the file, so that one a killed save left behind tells what it is.
    std::string temp = (dir / (TemporaryPrefix(target.filename().string()) + "XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int error = errno;
        // A folder we may not write can still hold a file we may.
        if (exists)
            return WriteInPlace(target.string(), produce);
        return Failed(Reason(error));
    }
    // Held until the temporary file is renamed or removed: it tells a later save that this
    // file is no leftover. A second descriptor, as closing the written one would release it.
    Descriptor lock(::dup(fd));
    if (lock.Get() < 0 || ::flock(lock.Get(), LOCK_EX) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return Failed(Reason(errno));
    }
    auto discard = [&temp] { ::unlink(temp.c_str()); };
    if (exists) {
        struct stat made {};
        const bool owned =
            ::fstat(fd, &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid;
        // After the owner: a change of owner clears the set-id bits; the access control list
        // after the mode, whose group bits it sets from its mask.
        if ((!owned && ::fchown(fd, st.st_uid, st.st_gid) != 0) || ::fchmod(fd, mode) != 0 ||
            !carried.ApplyTo(fd)) {
            ::close(fd);
            discard();
            return WriteInPlace(target.string(), produce);
        }
    } else if (::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        discard();
        return Failed(Reason(error));
    }

    {
        CDiskFile file;
        file.Attach(fd);
        try {
            produce(file);
            file.Close();
        } catch (const std::exception& e) {
            discard();
            return Failed(ReasonOf(e));
        }
    }
    ReachStep(Step::TemporaryWritten);
    if (RenameFile(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        discard();
        // The file cannot be replaced where it is (a single file mounted into a container, a
        // file on another file system, another user's file in a sticky folder), but it may be
        // written.
        if (exists && (error == EBUSY || error == EXDEV || error == EPERM || error == EACCES))
            return WriteInPlace(target.string(), produce);
        return Failed(Reason(error));
    }
    // Make the rename itself durable.
    SyncFolder(dir);
    lock.Reset();
    RemoveLeftovers(dir, target.filename().string());
    return {true, {}};
}

SafeFileWriter::Result SafeFileWriter::WriteInPlace(const std::string& target,
                                                    const Producer& produce)
{
    CDiskFile file;
    if (!file.Open(target, CDiskFile::Mode::ReadWrite))
        return Failed(errno == EACCES || errno == EPERM ? "read-only file" : Reason(errno));
    const int fd = file.Descriptor();
    std::vector<std::uint8_t> old;
    std::vector<std::uint8_t> image;
    try {
        // The whole old content first, and the new one complete in memory before the file is
        // touched: a failing writer then changes nothing.
        const long long length = file.Length();
        if (length < 0)
            return Failed(Reason(errno));
        old.resize(static_cast<std::size_t>(length));
        if (file.Read(old.data(), old.size()) != old.size())
            return Failed("the file changed while it was read");
        CMemFile memory;
        produce(memory);
        image = memory.TakeData();
    } catch (const std::exception& e) {
        return Failed(ReasonOf(e));
    }
    const int error = Replace(fd, image);
    if (error == 0) {
        const fs::path path(target);
        RemoveLeftovers(path.parent_path().empty() ? fs::path(".") : path.parent_path(),
                        path.filename().string());
        return {true, {}};
    }
    // Put the old bytes back; the space they need was the file's before.
    Replace(fd, old);
    return Failed(Reason(error));
}
