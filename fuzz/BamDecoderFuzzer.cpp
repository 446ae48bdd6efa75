// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the icon decoder, BAM and BAMC alike: every input is shown or refused
// with a reason, without a crash, a leak or unbounded memory, and a picture has the size it states.
#include "game/BamDecoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t cycle = 0; cycle < 3; ++cycle) {
        IconImage icon = cycle == 0 ? BamDecoder::DecodeIcon(data, size)
                                    : BamDecoder::DecodeFrame(data, size, cycle - 1, cycle - 1);
        if (icon.IsShown()) {
            const std::size_t pixels = static_cast<std::size_t>(icon.image.width) *
                                       static_cast<std::size_t>(icon.image.height);
            if (pixels > BamDecoder::MaxFramePixels || icon.image.pixels.size() != pixels * 4)
                std::abort();
        } else if (icon.reason.empty()) {
            std::abort();
        }
    }
    return 0;
}
