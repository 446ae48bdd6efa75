#include "framework/core/CDocument.h"

#include "framework/core/CArchive.h"
#include "framework/core/CDiskFile.h"
#include "framework/core/SafeFileWriter.h"

#include <cstdio>
#include <filesystem>
#include <new>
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
    // The described message, then which file and why on a line of its own.
    auto reportFailedOpen = [&path](const std::string& why) {
        ReportError(std::string(AFX_IDP_FAILED_TO_OPEN_DOC) + '\n' + path + ": " + why);
    };
    CDiskFile file;
    if (!file.Open(path, CDiskFile::Mode::Read)) {
        reportFailedOpen(file.OpenFailure());
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true);
    try {
        if (file.Length() != 0) {
            CArchive ar(file, CArchive::load);
            Serialize(ar);
        }
    } catch (const std::bad_alloc&) {
        DeleteContents();
        m_bReadStartedOnFailedOpen = true;
        reportFailedOpen("out of memory");
        return false;
    } catch (const std::exception& e) {
        // Covers stream errors and items the format cannot hold.
        DeleteContents();
        m_bReadStartedOnFailedOpen = true;
        reportFailedOpen(e.what());
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path)
{
    const bool ok = SafeFileWriter::Write(path, [this](CFile& file) {
        CArchive ar(file, CArchive::store);
        Serialize(ar);
        ar.Flush();
    });
    if (!ok) {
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
