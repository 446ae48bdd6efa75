// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/AppSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

QString AppSettings::s_organization;
QString AppSettings::s_application;

namespace {
constexpr const char* kRecentSection = "Recent File List";
constexpr const char* kRecentEntry = "File%1";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kPreviewPages = "PreviewPages";
constexpr int kPreviewPagesDefault = 0;
constexpr const char* kGameFolder = "GameFolder";
constexpr const char* kGameChoice = "Game";
constexpr const char* kGameChoiceDefault = "auto";
constexpr const char* kGameItemsSection = "Open from Game";
constexpr const char* kGameItemFilter = "Filter";
constexpr const char* kGameItemSortColumn = "SortColumn";
constexpr int kGameItemSortColumnDefault = 0;
constexpr const char* kGameItemSortDescending = "SortDescending";
constexpr bool kGameItemSortDescendingDefault = false;

QString key(const char* section, const char* name)
{
    return QString::fromLatin1(section) + u'/' + QString::fromLatin1(name);
}
} // namespace

void AppSettings::SetNames(const QString& organization, const QString& application)
{
    s_organization = organization;
    s_application = application;
}

void AppSettings::UseLocation(const QString& folder)
{
    QString path = folder.isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                       : folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

QStringList AppSettings::RecentFiles(int maxCount)
{
    QSettings s(s_organization, s_application);
    s.beginGroup(QString::fromLatin1(kRecentSection));
    QStringList files;
    for (int i = 1; i <= maxCount; ++i) {
        QString f = s.value(QString::fromLatin1(kRecentEntry).arg(i)).toString();
        if (!f.isEmpty())
            files << f;
    }
    return files;
}

void AppSettings::SetRecentFiles(const QStringList& files, int maxCount)
{
    QSettings s(s_organization, s_application);
    s.beginGroup(QString::fromLatin1(kRecentSection));
    for (int i = 1; i <= maxCount; ++i) {
        const QString key = QString::fromLatin1(kRecentEntry).arg(i);
        if (i <= files.size())
            s.setValue(key, files.at(i - 1));
        else
            s.remove(key);
    }
}

int AppSettings::PreviewPages()
{
    QSettings s(s_organization, s_application);
    return s
        .value(QString::fromLatin1(kSettingsSection) + u'/' + QString::fromLatin1(kPreviewPages),
               kPreviewPagesDefault)
        .toInt();
}

void AppSettings::SetPreviewPages(int pages)
{
    QSettings s(s_organization, s_application);
    s.setValue(QString::fromLatin1(kSettingsSection) + u'/' + QString::fromLatin1(kPreviewPages),
               pages);
}

QString AppSettings::GameFolder()
{
    QSettings s(s_organization, s_application);
    return s.value(QString::fromLatin1(kSettingsSection) + u'/' + QString::fromLatin1(kGameFolder))
        .toString();
}

void AppSettings::SetGameFolder(const QString& folder)
{
    QSettings s(s_organization, s_application);
    s.setValue(QString::fromLatin1(kSettingsSection) + u'/' + QString::fromLatin1(kGameFolder),
               folder);
}

QString AppSettings::GameChoice()
{
    QSettings s(s_organization, s_application);
    return s
        .value(QString::fromLatin1(kSettingsSection) + u'/' + QString::fromLatin1(kGameChoice),
               QString::fromLatin1(kGameChoiceDefault))
        .toString();
}

void AppSettings::SetGameChoice(const QString& keyword)
{
    QSettings s(s_organization, s_application);
    s.setValue(QString::fromLatin1(kSettingsSection) + u'/' + QString::fromLatin1(kGameChoice),
               keyword);
}

QString AppSettings::GameItemFilter()
{
    QSettings s(s_organization, s_application);
    return s.value(key(kGameItemsSection, kGameItemFilter)).toString();
}

void AppSettings::SetGameItemFilter(const QString& filter)
{
    QSettings s(s_organization, s_application);
    s.setValue(key(kGameItemsSection, kGameItemFilter), filter);
}

int AppSettings::GameItemSortColumn()
{
    QSettings s(s_organization, s_application);
    return s.value(key(kGameItemsSection, kGameItemSortColumn), kGameItemSortColumnDefault).toInt();
}

bool AppSettings::GameItemSortDescending()
{
    QSettings s(s_organization, s_application);
    return s.value(key(kGameItemsSection, kGameItemSortDescending), kGameItemSortDescendingDefault)
        .toBool();
}

void AppSettings::SetGameItemSort(int column, bool bDescending)
{
    QSettings s(s_organization, s_application);
    s.setValue(key(kGameItemsSection, kGameItemSortColumn), column);
    s.setValue(key(kGameItemsSection, kGameItemSortDescending), bDescending);
}
