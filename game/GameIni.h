// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The [Alias] section of a classic game's .ini (baldur.ini and the like): where the install put
// each CD's files ("CD2:=C:\BG\CD2\;"), read as folders inside the game folder.
class GameIni {
public:
    static constexpr int CdCount = 6;
    // One folder inside the game, as its parts ("CD2", or "cds", "disc2").
    using Folder = std::vector<std::string>;

    // Per CD (CD1 first), the folders the text's [Alias] entries give for it, in their order: what
    // follows the install folder (HD0) where the path lies in it, else the path's last folder.
    static std::array<std::vector<Folder>, CdCount> CdFolders(std::string_view text);
    // A path of the index or the .ini split at '\' and '/', empty and "." parts left out.
    static std::vector<std::string> PathParts(std::string_view path);
};
