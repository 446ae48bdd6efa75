// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/NewFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loops because write may take fewer bytes than asked for; on false, errno tells the caller why.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    // fsync gives EINVAL for a descriptor that does not support syncing, which does not count as a
    // failure here.
    return ::fsync(fd) == 0 || errno == EINVAL;
}

std::string Failure(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "no such folder";
    case EACCES:
    case EPERM:
        return "permission denied";
    default:
        return std::strerror(error);
    }
}

} // namespace

NewFileWriter::Result NewFileWriter::Write(const std::string& path,
                                           const std::vector<std::uint8_t>& bytes,
                                           std::string& error)
{
    const std::filesystem::path target(path);
    const std::filesystem::path dir =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    // The mask can only be read by setting it, so it is put back at once. mkstemp makes a private
    // file; fchmod below gives it the mode of an ordinary new one, such as 0644 for a mask of 022.
    mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;

    // The temporary file shares the target's folder because a hard link cannot cross file systems.
    // mkstemp replaces the X's in place, so temp then holds the name to unlink.
    std::string temp = (dir / ".orvandel-new.XXXXXX").string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = Failure(errno);
        return Result::Failed;
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes);
    int saved = errno;
    // close stands first so that the descriptor is released even when writing failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        error = Failure(saved);
        return Result::Failed;
    }
    Result result = Result::Written;
    // link fails with EEXIST when the name is taken, so the test and the creation are one step; a
    // rename would replace the existing file.
    if (::link(temp.c_str(), target.c_str()) != 0) {
        saved = errno;
        result = saved == EEXIST ? Result::Exists : Result::Failed;
        if (result == Result::Failed)
            error = Failure(saved);
    }
    ::unlink(temp.c_str());
    // Only a link refused with one of these three errors goes on to the direct way; every other
    // outcome is final.
    if (result != Result::Failed || (saved != EPERM && saved != ENOTSUP && saved != EXDEV))
        return result;

    // A file system without hard links: create the name itself, never over an existing file.
    const int direct = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (direct < 0) {
        if (errno == EEXIST)
            return Result::Exists;
        error = Failure(errno);
        return Result::Failed;
    }
    ok = WriteAll(direct, bytes);
    saved = errno;
    ok = ::close(direct) == 0 && ok;
    // O_EXCL ensured that this call created the target, so removing it by name on failure cannot
    // hit a file that was there before.
    if (!ok) {
        ::unlink(target.c_str());
        error = Failure(saved);
        return Result::Failed;
    }
    return Result::Written;
}
