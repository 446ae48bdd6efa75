// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/core/CDocument.h"

#include "framework/core/CArchive.h"
#include "framework/core/CDiskFile.h"
#include "framework/core/CMemFile.h"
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
    static CDocument::ErrorReporter r = [](const CDocument::FileMessage& message) {
        std::fprintf(stderr, "%s\n", message.Describe().c_str());
    };
    return r;
}
} // namespace

void CDocument::SetErrorReporter(ErrorReporter r) { reporter() = std::move(r); }

void CDocument::ReportError(const std::string& message)
{
    ReportError(FileMessage{message, {}, {}});
}

void CDocument::ReportError(const FileMessage& message)
{
    if (reporter())
        reporter()(message);
}

std::string CDocument::FileMessage::Describe() const
{
    if (reason.empty())
        return text;
    return text + '\n' + (path.empty() ? reason : path + ": " + reason);
}

void CDocument::Serialize(CArchive&) {}

bool CDocument::IsModified() { return m_bModified; }

void CDocument::SetModifiedFlag(bool bModified) { m_bModified = bModified; }

void CDocument::DeleteContents() {}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    m_strSaveTarget.clear();
    m_strTitle = "Untitled";
    SetModifiedFlag(false);
    return true;
}

void CDocument::SetPathName(const std::string& path)
{
    m_strPathName = path;
    m_strSaveTarget.clear();
    m_strTitle = std::filesystem::path(path).filename().string();
}

bool CDocument::OnOpenDocument(const std::string& path)
{
    m_bReadStartedOnFailedOpen = false;
    CDiskFile file;
    if (!file.Open(path, CDiskFile::Mode::Read)) {
        ReportFailedOpen(path, file.OpenFailure());
        return false;
    }
    return LoadFrom(file, static_cast<std::uint64_t>(file.Length()), path);
}

bool CDocument::OnOpenDocumentData(std::vector<std::uint8_t> bytes, const std::string& source)
{
    m_bReadStartedOnFailedOpen = false;
    const std::uint64_t length = bytes.size();
    CMemFile file(std::move(bytes));
    return LoadFrom(file, length, source);
}

void CDocument::ReportFailedOpen(const std::string& source, const std::string& why)
{
    // The described message, then which file and why on a line of its own.
    ReportError(std::string(AFX_IDP_FAILED_TO_OPEN_DOC) + '\n' + source + ": " + why);
}

bool CDocument::LoadFrom(CFile& file, std::uint64_t length, const std::string& source)
{
    DeleteContents();
    SetModifiedFlag(true);
    try {
        if (length != 0) {
            CArchive ar(file, CArchive::load);
            Serialize(ar);
        }
    } catch (const std::bad_alloc&) {
        DeleteContents();
        m_bReadStartedOnFailedOpen = true;
        ReportFailedOpen(source, "out of memory");
        return false;
    } catch (const std::exception& e) {
        // Covers stream errors and items the format cannot hold.
        DeleteContents();
        m_bReadStartedOnFailedOpen = true;
        ReportFailedOpen(source, e.what());
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path)
{
    const SafeFileWriter::Result written = SafeFileWriter::Write(path, [this](CFile& file) {
        CArchive ar(file, CArchive::store);
        Serialize(ar);
        ar.Flush();
    });
    if (!written) {
        ReportError(FileMessage{AFX_IDP_FAILED_TO_SAVE_DOC, path, written.reason});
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
