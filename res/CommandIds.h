// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Command ids of the program's own commands, beyond the framework's standard ones.
enum : int {
    // File, "Game Folder...": chooses the game whose texts and pictures the pages show.
    ID_FILE_GAME_FOLDER = 32771,
    // File, "Open from Game...": opens one of the game's items, archived or in override/.
    ID_FILE_OPEN_FROM_GAME = 32772,
};
