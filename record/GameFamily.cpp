// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/GameFamily.h"

#include "game/GameFolder.h"
#include "game/ResourceType.h"

#include <string>

namespace {
bool IsLangFolder(const std::filesystem::path& folder)
{
    std::string name = folder.filename().string();
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name == "lang";
}
} // namespace

EffectFamily GameFamily::Of(const GameFolder& game)
{
    // The Enhanced Editions keep their string tables in lang/<locale>/dialog.tlk.
    const std::filesystem::path& table = game.StringTableFile();
    if (!table.empty() && IsLangFolder(table.parent_path().parent_path()))
        return EffectFamily::EnhancedEdition;
    if (!game.HasIndex())
        return kDefaultEffectFamily;
    // Baldur's Gate stops at fifth-level wizard spells; its sequel has them up to the ninth.
    for (int level = 6; level <= 9; ++level)
        for (int number = 1; number <= 5; ++number) {
            const std::string name = "SPWI" + std::to_string(level * 100 + number);
            if (game.ExistsInArchives(name, ResourceType::Spl))
                return EffectFamily::BaldursGate2;
        }
    return EffectFamily::BaldursGate;
}
