// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the archive reader, BIFF and BIFC alike: opening and reading the first
// files are answered without a crash, a leak or unbounded memory, and a refusal says why.
#include "game/BifArchive.h"
#include "game/ResourceType.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string reason;
    auto archive = BifArchive::FromSource(ByteSource::FromMemory({data, data + size}), reason);
    if (!archive) {
        if (reason.empty())
            std::abort();
        return 0;
    }
    const std::size_t n = std::min<std::size_t>(archive->FileCount(), 32);
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint16_t type : {ResourceType::Itm, ResourceType::Bam}) {
            std::vector<std::uint8_t> out;
            reason.clear();
            if (!archive->ReadFile(i, type, out, reason) && reason.empty())
                std::abort();
        }
    }
    return 0;
}
