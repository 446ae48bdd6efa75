// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The framework's settings, typed, with their keys and defaults in one place: stored through
// QSettings under the organisation and application names the application gives.
class AppSettings {
public:
    // The organisation ("registry key") and application under which settings live.
    static void SetNames(const QString& organization, const QString& application);
    // Keeps settings in folder instead of the user's configuration folder (tests); an empty
    // folder restores the default.
    static void UseLocation(const QString& folder);

    // "Recent File List" / "File1".."FileN", most recent first; empty entries are skipped.
    static QStringList RecentFiles(int maxCount);
    static void SetRecentFiles(const QStringList& files, int maxCount);
    // "Settings" / "PreviewPages": pages shown side by side in print preview (0 = default).
    static int PreviewPages();
    static void SetPreviewPages(int pages);
    // "Settings" / "GameFolder": the game installation whose texts and pictures the pages show
    // (empty = none).
    static QString GameFolder();
    static void SetGameFolder(const QString& folder);
    // "Settings" / "Game": which game family effects are read by, as a keyword ("bg1", "bg2",
    // "ee"), or "auto" (the default) for the family the game folder holds.
    static QString GameChoice();
    static void SetGameChoice(const QString& keyword);
    // "Open from Game" / "Filter", "SortColumn", "SortDescending": what the dialog of the
    // game's items showed when it last closed (defaults: no filter, by name, ascending).
    static QString GameItemFilter();
    static void SetGameItemFilter(const QString& filter);
    static int GameItemSortColumn();
    static bool GameItemSortDescending();
    static void SetGameItemSort(int column, bool bDescending);

private:
    static QString s_organization;
    static QString s_application;
};
