// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CRecentFileList.h"

#include "framework/AppSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Keeps a list of file paths, newest first and at most m_nSize long, and turns its entries into
// menu texts. Paths are compared in canonical form, so a link and its target count as one file,
// while a file that doesn't exist falls back to its cleaned absolute path. Changes stay in memory
// until WriteList stores them.
QString normalized(const QString& path)
{
    QFileInfo fi(path);
    QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}
} // namespace

void CRecentFileList::Add(const QString& path)
{
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString key = normalized(full);
    for (int i = 0; i < m_files.size(); ++i) {
        if (normalized(m_files.at(i)) == key) {
            m_files.removeAt(i);
            break;
        }
    }
    // The path is stored as it was given, made absolute, not with its links resolved.
    m_files.prepend(full);
    while (m_files.size() > m_nSize)
        m_files.removeLast();
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < m_files.size())
        m_files.removeAt(nIndex);
}

void CRecentFileList::ReadList()
{
    m_files.clear();
    for (const QString& f : AppSettings::RecentFiles(m_nSize))
        if (m_files.size() < m_nSize)
            m_files << f;
}

void CRecentFileList::WriteList() const { AppSettings::SetRecentFiles(m_files, m_nSize); }

QString CRecentFileList::GetDisplayName(int nIndex) const
{
    QString path = QDir::toNativeSeparators(m_files.value(nIndex));
    constexpr int kMaxChars = 60;
    if (path.size() > kMaxChars) {
        // Keep the file's name whole and as much of the folder's start as fits.
        const QString name = QFileInfo(path).fileName();
        // The 4 covers the dots and separator: a 10-character name keeps 46 characters, 60 in
        // total. Very long names still keep 3 and exceed the limit.
        const int keep = std::max(kMaxChars - static_cast<int>(name.size()) - 4, 3);
        path = path.left(keep) + QStringLiteral("...") + QDir::separator() + name;
    }
    // Doubled so that menus show a real ampersand; done after shortening, so no pair is cut.
    path.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(nIndex + 1).arg(path);
}
