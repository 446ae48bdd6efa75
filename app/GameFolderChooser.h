// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Chooses the game whose texts and pictures the pages show: the folder of the command line or
// of the settings at start, and File, "Game Folder..." later, which keeps its choice together
// with the game family effects are read by ("Game:").
class GameFolderChooser {
public:
    // The folder of "--game" for this run, else the one kept in the settings.
    static void UseAtStart(const QString& commandLineFolder);
    // Asks for a folder; one that is not a game is refused with a message and not taken.
    static void Choose();
    // The message for a folder that does not exist or has neither chitin.key nor dialog.tlk.
    static QString RefusalMessage(const QString& folder);
    // The items of the dialog's "Game:" list: "Automatic", then each family's name; the index
    // of a settings keyword ("auto", "bg1", ...) in it, and the keyword of an index.
    static QStringList ChoiceTexts();
    static int ChoiceIndex(const QString& keyword);
    static QString ChoiceKeyword(int index);
};
