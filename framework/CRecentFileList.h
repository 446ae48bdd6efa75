// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The most recently used files, most recent first, at most a fixed number of entries.
class CRecentFileList {
public:
    explicit CRecentFileList(int nSize) : m_nSize(nSize) {}

    // Puts path first; an entry for the same file moves up instead of appearing twice.
    void Add(const QString& path);
    void Remove(int nIndex);
    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    QString operator[](int nIndex) const { return m_files.value(nIndex); }
    const QStringList& Files() const { return m_files; }

    void ReadList();
    void WriteList() const;
    // The menu text of entry nIndex: "&1 name" with the folder shortened to fit.
    QString GetDisplayName(int nIndex) const;

private:
    int m_nSize;
    QStringList m_files;
};
