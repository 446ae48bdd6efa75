// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/core/CFile.h"

#include <string>

// A byte device over a file on disk, opened for reading or created for writing.
class CDiskFile : public CFile {
public:
    enum class Mode { Read, ReadWrite, CreateExclusive };

    CDiskFile() = default;
    ~CDiskFile() override;
    CDiskFile(const CDiskFile&) = delete;
    CDiskFile& operator=(const CDiskFile&) = delete;

    // Returns false when the file cannot be opened or is not a regular file (or, for
    // CreateExclusive, already exists). ReadWrite opens an existing file without truncating it.
    bool Open(const std::string& path, Mode mode, unsigned permissions = 0666);
    // Why the last Open failed, in words a user can act on ("no such file", "is a folder").
    const std::string& OpenFailure() const { return m_strOpenFailure; }
    // Takes ownership of an already open descriptor.
    void Attach(int fd) { m_fd = fd; }
    std::size_t Read(void* buffer, std::size_t n) override;
    void Write(const void* buffer, std::size_t n) override;
    bool CanSeek() const override { return m_fd >= 0; }
    std::uint64_t GetLength() const override;
    void Seek(std::uint64_t position) override;
    // Flushes to disk and closes; throws CFileException when that fails.
    void Close();
    // Size of the open file in bytes.
    long long Length() const;
    int Descriptor() const { return m_fd; }

private:
    int m_fd = -1;
    std::string m_strOpenFailure;
};
