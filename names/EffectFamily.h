// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The game families whose effect types Orvandel reads to the user, with the last type each
// engine knows. Every family numbers the types it shares with an older one the same way, so a
// family knows exactly the types 0 to its last: the public descriptions of the engines list every
// number up to 190 for Baldur's Gate with Tales of the Sword Coast, 317 for Throne of Bhaal (318
// there comes only with an engine extension) and 367 for the Enhanced Editions since patch 2.0.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class EffectFamily : std::uint8_t { BaldursGate, BaldursGate2, EnhancedEdition };

// One family: how the user and orvandel-cli name it, and its last effect type.
struct EffectFamilyRow {
    EffectFamily family;
    const char* name;    // "Baldur's Gate": shown in the status bar and in check's findings
    const char* keyword; // "bg1": the value of --engine and of the setting
    int lastType;
};

// Baldur's Gate with Tales of the Sword Coast; Baldur's Gate II with Throne of Bhaal; the
// Enhanced Editions (Baldur's Gate, its Siege of Dragonspear, Baldur's Gate II and Icewind Dale
// share one effect set).
inline constexpr std::array<EffectFamilyRow, 3> kEffectFamilyRows = {{
    {EffectFamily::BaldursGate, "Baldur's Gate", "bg1", 190},
    {EffectFamily::BaldursGate2, "Baldur's Gate II", "bg2", 317},
    {EffectFamily::EnhancedEdition, "Enhanced Edition", "ee", 367},
}};

// The family taken when nothing else says which game an item is for.
inline constexpr EffectFamily kDefaultEffectFamily = EffectFamily::EnhancedEdition;

inline constexpr const EffectFamilyRow& EffectFamilyInfo(EffectFamily family)
{
    return kEffectFamilyRows[static_cast<std::size_t>(family)];
}

// The family a keyword ("bg1", "bg2", "ee") names, in any case; nothing for another word.
inline std::optional<EffectFamily> EffectFamilyFromKeyword(std::string_view word)
{
    for (const EffectFamilyRow& row : kEffectFamilyRows) {
        const std::string_view key = row.keyword;
        if (key.size() != word.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size(); ++i) {
            char c = word[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            same = same && c == key[i];
        }
        if (same)
            return row.family;
    }
    return std::nullopt;
}
