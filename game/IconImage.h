// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/RgbaImage.h"

#include <cstdint>
#include <string>

// An item's picture as the pages show it: the decoded frame, or why there is none.
struct IconImage {
    enum class Status : std::uint8_t {
        NoName,   // the field is empty: nothing to look up, nothing to say
        Shown,    // image holds frame 0 of cycle 0
        NotFound, // in none of the places looked in
        NotShown, // a kind of picture that is recognised but not decoded (BAM V2)
        Damaged,  // the file or its archive cannot be read as it says
    };
    Status status = Status::NoName;
    RgbaImage image;    // filled when Shown
    std::string reason; // one short sentence when not Shown and not NoName
    std::string origin; // where the file was found, as ResourceLookup::origin says it

    bool IsShown() const { return status == Status::Shown; }
};
