// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the resource index reader: every input is read or refused without a
// crash, a leak or unbounded memory, and every entry read is found again by its name in any case.
#include "game/KeyIndex.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string reason;
    std::optional<KeyIndex> key = KeyIndex::Parse(data, size, reason);
    if (!key) {
        if (reason.empty())
            std::abort();
        return 0;
    }
    std::size_t checked = 0;
    for (const KeyIndex::Entry& e : key->Entries()) {
        if (++checked > 256)
            break;
        std::string other = e.name;
        for (char& c : other)
            c = static_cast<char>((c >= 'a' && c <= 'z')   ? c - 32
                                  : (c >= 'A' && c <= 'Z') ? c + 32
                                                           : c);
        const KeyIndex::Entry* found = key->Find(other, e.type);
        if (e.name.empty() ? found != nullptr : found == nullptr) {
            std::fprintf(stderr, "key fuzzer: entry %s not found again\n", e.name.c_str());
            std::abort();
        }
    }
    return 0;
}
