// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/core/CFile.h"

#include <cstdint>
#include <vector>

// A byte device over a buffer in memory; optionally fails after a given number of bytes.
class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}

    std::size_t Read(void* buffer, std::size_t n) override;
    void Write(const void* buffer, std::size_t n) override;
    bool CanSeek() const override { return true; }
    std::uint64_t GetLength() const override { return m_data.size(); }
    void Seek(std::uint64_t position) override;
    void WillWrite(std::uint64_t bytes) override;

    // After this many bytes have moved (read or written), the next transfer throws.
    void FailAfter(std::size_t bytes) { m_failAfter = bytes; }

    const std::vector<std::uint8_t>& Data() const { return m_data; }
    // Hands the written bytes over without a copy; the device is empty afterwards.
    std::vector<std::uint8_t> TakeData()
    {
        m_position = 0;
        return std::move(m_data);
    }

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_position = 0;
    std::size_t m_moved = 0;
    std::size_t m_failAfter = SIZE_MAX;
};
