// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/core/CArchive.h"

#include <algorithm>
#include <cstring>

// m_buffer is left uninitialised on purpose (see the header).
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
CArchive::CArchive(CFile& file, Mode mode) : m_file(file), m_mode(mode) {}

std::size_t CArchive::Read(void* buffer, std::size_t n)
{
    // The usual read of a whole table, taken first so that it costs no more than the device's.
    if (m_begin == m_end && n >= kDirectRead && !m_atEnd)
        return ReadDirect(buffer, n);
    return ReadBuffered(buffer, n);
}

std::size_t CArchive::ReadDirect(void* buffer, std::size_t n)
{
    const std::size_t got = m_file.Read(buffer, n);
    m_devicePosition += got;
    if (got == 0)
        m_atEnd = true;
    return got;
}

std::size_t CArchive::ReadBuffered(void* buffer, std::size_t n)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        if (m_begin == m_end) {
            if (m_atEnd)
                break;
            // Reads of a record or more go straight to the device, so that their bytes are
            // copied once; the buffer serves what is smaller.
            if (n - done >= kDirectRead) {
                std::size_t got = m_file.Read(out + done, n - done);
                m_devicePosition += got;
                done += got;
                if (got == 0)
                    m_atEnd = true;
                break;
            }
            m_begin = 0;
            m_end = m_file.Read(m_buffer, kBufferSize);
            m_devicePosition += m_end;
            if (m_end == 0) {
                m_atEnd = true;
                break;
            }
        }
        std::size_t take = std::min(n - done, m_end - m_begin);
        std::memcpy(out + done, m_buffer + m_begin, take);
        m_begin += take;
        done += take;
    }
    return done;
}

void CArchive::Write(const void* buffer, std::size_t n)
{
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    if (m_end + n > kBufferSize) {
        Flush();
        if (n >= kBufferSize) {
            m_file.Write(in, n);
            return;
        }
    }
    std::memcpy(m_buffer + m_end, in, n);
    m_end += n;
}

void CArchive::Flush()
{
    if (m_mode == store && m_end > 0) {
        std::size_t pending = m_end;
        m_end = 0;
        m_file.Write(m_buffer, pending);
    }
}

void CArchive::Seek(std::uint64_t position)
{
    // Within the buffered bytes only the buffer's cursor moves.
    const std::uint64_t bufferStart = m_devicePosition - m_end;
    if (position >= bufferStart && position <= m_devicePosition) {
        m_begin = static_cast<std::size_t>(position - bufferStart);
        m_atEnd = false;
        return;
    }
    m_file.Seek(position);
    m_devicePosition = position;
    m_begin = 0;
    m_end = 0;
    m_atEnd = false;
}
