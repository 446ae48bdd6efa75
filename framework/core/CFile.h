// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// The error a byte device raises when a read or a write fails (not at the end of a file).
class CFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // With the system's error number of the failed call, so that a caller can say why.
    CFileException(const std::string& what, int error) : std::runtime_error(what), m_error(error) {}
    // The system's error number, or 0 when the failure was not a system call's.
    int Error() const { return m_error; }

private:
    int m_error = 0;
};

// A byte device: reads return fewer bytes than asked only at its end; failures throw.
class CFile {
public:
    virtual ~CFile() = default;
    // Reads up to n bytes; returns how many were read. Throws CFileException on a failure.
    virtual std::size_t Read(void* buffer, std::size_t n) = 0;
    // Writes all n bytes or throws CFileException.
    virtual void Write(const void* buffer, std::size_t n) = 0;

    // Random access, for a reader that takes records where a file's header says they are. A
    // device without it (the default) is read strictly in sequence.
    virtual bool CanSeek() const { return false; }
    // The device's length in bytes; meaningful only where CanSeek() holds.
    virtual std::uint64_t GetLength() const { return 0; }
    // Moves the read position to an offset from the start; throws CFileException on failure.
    virtual void Seek(std::uint64_t) { throw CFileException("the device cannot seek"); }
    // How many bytes the coming writes will bring, so that the device can make room at once.
    virtual void WillWrite(std::uint64_t) {}
};
