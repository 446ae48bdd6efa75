#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// The error a byte device raises when a read or a write fails (not at the end of a file).
class CFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A byte device: reads return fewer bytes than asked only at its end; failures throw.
class CFile {
public:
    virtual ~CFile() = default;
    // Reads up to n bytes; returns how many were read. Throws CFileException on a failure.
    virtual std::size_t Read(void* buffer, std::size_t n) = 0;
    // Writes all n bytes or throws CFileException.
    virtual void Write(const void* buffer, std::size_t n) = 0;
};
