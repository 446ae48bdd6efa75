// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the reader of a game's .ini: every input gives CD folders without a
// crash, and no folder part is empty or leads out of the game folder.
#include "game/GameIni.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto folders =
        GameIni::CdFolders(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& cd : folders)
        for (const GameIni::Folder& folder : cd) {
            if (folder.empty())
                std::abort();
            for (const std::string& part : folder)
                if (part.empty() || part == "." || part == ".." ||
                    part.find_first_of("\\/") != std::string::npos)
                    std::abort();
        }
    return 0;
}
