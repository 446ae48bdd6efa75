// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CString.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

CString CString::FromBytes(std::string_view latin1)
{
    CString s;
    s.m_text = QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
    return s;
}

CString CString::FromQString(const QString& text)
{
    CString s;
    s.m_text = text;
    return s;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buffer(static_cast<std::size_t>(n > 0 ? n : 0) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    m_text = QString::fromLatin1(buffer.data(), n > 0 ? n : 0);
}

bool CString::IsLatin1(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}
