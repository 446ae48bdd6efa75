// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/LinePrefixBuffer.h"

#include <cstring>

// Passes text straight on to the target: no put area is set, so single characters reach overflow
// and blocks reach xsputn, and both end in the same loop. m_atLineStart outlives each call, so a
// line written in pieces gets its prefix once.
LinePrefixBuffer::LinePrefixBuffer(std::ostream& target, std::string prefix, bool prefixFirst)
    : m_target(target), m_prefix(std::move(prefix)), m_atLineStart(prefixFirst)
{
}

LinePrefixBuffer::int_type LinePrefixBuffer::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize LinePrefixBuffer::xsputn(const char* text, std::streamsize count)
{
    // The prefix of a line goes out with its first character, so that the text after the last
    // newline gets none.
    std::streamsize done = 0;
    // Each pass writes at most one line: at a line start with prefix "a:", the text "x\ny" goes
    // out as "a:x\n", then "a:y".
    while (done < count) {
        if (m_atLineStart) {
            m_target << m_prefix;
            m_atLineStart = false;
        }
        const auto rest = static_cast<std::size_t>(count - done);
        const void* nl = std::memchr(text + done, '\n', rest);
        const std::streamsize n =
            nl == nullptr ? static_cast<std::streamsize>(rest)
                          : static_cast<const char*>(nl) - (text + done) + 1;
        m_target.write(text + done, n);
        done += n;
        m_atLineStart = nl != nullptr;
    }
    // A failed target counts as nothing written, even if part of the text went out before.
    return m_target ? count : 0;
}

int LinePrefixBuffer::sync() { return m_target.flush() ? 0 : -1; }

LinePrefixStream::LinePrefixStream(std::ostream& target, std::string prefix, bool prefixFirst)
    : std::ostream(nullptr), m_buffer(target, std::move(prefix), prefixFirst)
{
    // The base is constructed before m_buffer, so the buffer can only be attached here; rdbuf also
    // clears the bad state that the null buffer set.
    rdbuf(&m_buffer);
}
