// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/IconImage.h"

#include <cstddef>
#include <cstdint>

// Decodes a picture from a BAM file (V1, or V1 inside the zlib-compressed BAMC V1) into RGBA;
// BAM V2 is recognised and reported, not decoded.
class BamDecoder {
public:
    // A BAMC's stated inflated size above this is damage; inflating stops there in any case.
    static constexpr std::size_t MaxInflatedSize = std::size_t{64} << 20;
    // A frame larger than this many pixels is damage, whatever its data claims.
    static constexpr std::size_t MaxFramePixels = std::size_t{4096} * 4096;

    // Frame 0 of cycle 0 (of the first cycle that has frames, when cycle 0 is empty): Shown with
    // the image, NotShown for BAM V2, Damaged with a reason.
    static IconImage DecodeIcon(const std::uint8_t* data, std::size_t size);
    // The frame at this position of this cycle, the same way.
    static IconImage DecodeFrame(const std::uint8_t* data, std::size_t size, std::size_t cycle,
                                 std::size_t frameInCycle);
};
