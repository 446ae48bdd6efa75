#pragma once

// Command ids of the program's own commands, beyond the framework's standard ones.
enum : int {
    // File, "Game Folder...": chooses the game whose texts and pictures the pages show.
    ID_FILE_GAME_FOLDER = 32771,
};
