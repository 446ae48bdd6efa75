// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class COrvandelDoc;

// Effects and abilities on the clipboard: their exact bytes under a type of our own, and the
// same records as the lines of `orvandel-cli dump` for pasting into a note or a message.
class RecordClipboard {
public:
    static constexpr const char* kEffectType = "application/x-orvandel-effect";
    static constexpr const char* kAbilityType = "application/x-orvandel-ability";

    // One effect's 48 bytes; path names it in the text ("equippedEffects[3]").
    static void PutEffect(const std::uint8_t* effect, const std::string& path);
    // Ability i of doc followed by its effects.
    static void PutAbility(COrvandelDoc& doc, int i);

    // The effects on the clipboard, 48 bytes each; empty when it holds none of ours.
    static std::vector<std::uint8_t> Effects();
    // The ability on the clipboard: its 56 bytes, then its effects; empty when there is none.
    static std::vector<std::uint8_t> Ability();
    static bool HasEffects();
    static bool HasAbility();
    // Whether records of ours are on the clipboard at all, whole or damaged.
    static bool HasRecords();
};
