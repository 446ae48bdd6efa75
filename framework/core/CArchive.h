// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/core/CFile.h"

#include <cstdint>

// The byte stream handed to Serialize: a device, the direction of the transfer and a buffer,
// so that record-sized transfers do not each reach the device.
class CArchive {
public:
    enum Mode { load = 1, store = 0 };

    CArchive(CFile& file, Mode mode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    // Reads up to n bytes; fewer only at the end of the file. Failures throw CFileException.
    std::size_t Read(void* buffer, std::size_t n);
    // Writes n bytes; a failure throws and abandons the transfer.
    void Write(const void* buffer, std::size_t n);
    // Passes buffered bytes of a store on to the device; throws on failure.
    void Flush();

    // Random access to a load's device (see CFile): its length, and a move of the read position
    // to an offset from the start of the file.
    bool CanSeek() const { return m_file.CanSeek(); }
    std::uint64_t GetLength() const { return m_file.GetLength(); }
    void Seek(std::uint64_t position);
    // Announces the size of a store to the device.
    void WillWrite(std::uint64_t bytes) { m_file.WillWrite(bytes); }

    CFile* GetFile() const { return &m_file; }

private:
    std::size_t ReadDirect(void* buffer, std::size_t n);
    std::size_t ReadBuffered(void* buffer, std::size_t n);

    static constexpr std::size_t kBufferSize = 16384;
    static constexpr std::size_t kDirectRead = 48;
    CFile& m_file;
    Mode m_mode;
    // In the object, so that an archive costs no allocation; left uninitialised: every byte is
    // written before it is read.
    std::uint8_t m_buffer[kBufferSize];
    std::size_t m_begin = 0; // next unread byte (load)
    std::size_t m_end = 0;   // end of valid bytes (load) or of pending bytes (store)
    bool m_atEnd = false;
    std::uint64_t m_devicePosition = 0; // where the device's next read starts (load)
};
