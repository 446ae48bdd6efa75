// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Text of one byte per character (Latin-1), as the item's resource names are.
class CString {
public:
    CString() = default;
    // From Latin-1 bytes.
    CString(const char* latin1)
        : m_text(QString::fromLatin1(latin1)) {} // NOLINT(google-explicit-constructor)
    static CString FromBytes(std::string_view latin1);
    // Only characters U+0000..U+00FF; the controls refuse any other.
    static CString FromQString(const QString& text);

    std::string GetBytes() const { return m_text.toLatin1().toStdString(); }
    const QString& GetQString() const { return m_text; }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.isEmpty(); }
    void Empty() { m_text.clear(); }
    // printf-style formatting of Latin-1 text.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool operator==(const CString& other) const { return m_text == other.m_text; }

    // True when every character has a single byte.
    static bool IsLatin1(const QString& text);

private:
    QString m_text;
};
