// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How much a finding of check matters, most severe first: an error (the game reads something
// else than the file means), a warning (something the game may not find or reads another way
// than the editor writes), a note (layout only: bytes the game never reads).
enum class FindingSeverity : std::uint8_t { Error, Warning, Note };

// The names of the severities as check prints them and --fail-on takes them, and which fail.
class FindingSeverities {
public:
    static constexpr const char* Name(FindingSeverity severity)
    {
        switch (severity) {
        case FindingSeverity::Error:
            return "error";
        case FindingSeverity::Warning:
            return "warning";
        case FindingSeverity::Note:
            return "note";
        }
        return "?";
    }
    static constexpr std::optional<FindingSeverity> FromName(std::string_view name)
    {
        for (FindingSeverity s :
             {FindingSeverity::Error, FindingSeverity::Warning, FindingSeverity::Note})
            if (name == Name(s))
                return s;
        return std::nullopt;
    }
    // Whether a finding of severity fails a run that fails on failOn and everything worse.
    static constexpr bool Fails(FindingSeverity severity, FindingSeverity failOn)
    {
        return static_cast<int>(severity) <= static_cast<int>(failOn);
    }
};
