// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/core/CMemFile.h"

#include <algorithm>
#include <cstring>

std::size_t CMemFile::Read(void* buffer, std::size_t n)
{
    std::size_t available = m_position < m_data.size() ? m_data.size() - m_position : 0;
    std::size_t count = std::min(n, available);
    // Only the bytes that would really move count: asking for more than the rest of the data
    // is how every reader meets the end, not a transfer past the limit.
    if (count > 0 && m_moved + count > m_failAfter)
        throw CFileException("read failed");
    if (count > 0)
        std::memcpy(buffer, m_data.data() + m_position, count);
    m_position += count;
    m_moved += count;
    return count;
}

void CMemFile::Write(const void* buffer, std::size_t n)
{
    if (n > 0 && m_moved + n > m_failAfter)
        throw CFileException("write failed");
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    if (m_position == m_data.size()) {
        // Appending copies once, where a resize would first fill the new bytes with zeros.
        m_data.insert(m_data.end(), bytes, bytes + n);
    } else {
        if (m_position + n > m_data.size())
            m_data.resize(m_position + n);
        std::copy(bytes, bytes + n, m_data.begin() + static_cast<std::ptrdiff_t>(m_position));
    }
    m_position += n;
    m_moved += n;
}

void CMemFile::Seek(std::uint64_t position)
{
    if (position > SIZE_MAX)
        throw CFileException("seek failed");
    m_position = static_cast<std::size_t>(position);
}

void CMemFile::WillWrite(std::uint64_t bytes)
{
    if (m_position + bytes > m_data.size() && m_position + bytes <= m_data.max_size())
        m_data.reserve(static_cast<std::size_t>(m_position + bytes));
}
