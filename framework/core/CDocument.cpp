#include "framework/core/CDocument.h"

#include "framework/core/CArchive.h"
#include "framework/core/CDiskFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CDocument, CObject)

namespace {
CDocument::ErrorReporter& reporter()
{
    static CDocument::ErrorReporter r = [](const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
    };
    return r;
}
} // namespace

void CDocument::SetErrorReporter(ErrorReporter r) { reporter() = std::move(r); }

void CDocument::ReportError(const std::string& message)
{
    if (reporter())
        reporter()(message);
}

void CDocument::Serialize(CArchive&) {}

bool CDocument::IsModified() { return m_bModified; }

void CDocument::SetModifiedFlag(bool bModified) { m_bModified = bModified; }

void CDocument::DeleteContents() {}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    m_strTitle = "Untitled";
    SetModifiedFlag(false);
    return true;
}

void CDocument::SetPathName(const std::string& path)
{
    m_strPathName = path;
    m_strTitle = std::filesystem::path(path).filename().string();
}

bool CDocument::OnOpenDocument(const std::string& path)
{
    m_bReadStartedOnFailedOpen = false;
    CDiskFile file;
    if (!file.Open(path, CDiskFile::Mode::Read)) {
        ReportError(AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true);
    try {
        if (file.Length() != 0) {
            CArchive ar(file, CArchive::load);
            Serialize(ar);
        }
    } catch (const std::exception&) {
        // Covers stream errors, exhausted memory and items the format cannot hold.
        DeleteContents();
        m_bReadStartedOnFailedOpen = true;
        ReportError(AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // Write through a link to the file it names rather than replacing the link.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // A short name, so that a long but valid file name still leaves room for it.
    std::string temp = (dir / ".orvandel-save.XXXXXX").string();

    mode_t mode = 0;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // Only a regular file is replaced, and never one whose mode bits forbid writing.
        if (!S_ISREG(st.st_mode) || IsReadOnlyFile(target.string())) {
            ReportError(AFX_IDP_FAILED_TO_SAVE_DOC);
            return false;
        }
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        ReportError(AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    bool ok = true;
    {
        CDiskFile file;
        file.Attach(fd);
        try {
            ::fchmod(fd, mode);
            CArchive ar(file, CArchive::store);
            Serialize(ar);
            ar.Flush();
            file.Close();
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0)
        ok = false;
    if (ok) {
        // Make the rename itself durable.
        int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
    if (!ok) {
        ::unlink(temp.c_str());
        ReportError(AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::IsReadOnlyFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(path.c_str(), W_OK) != 0;
}
