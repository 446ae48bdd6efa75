// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the string table reader: every input is read or refused without a
// crash, a leak or unbounded memory, every text handed out is valid UTF-8, and many texts asked
// for at once are each the text asked for alone.
#include "game/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool ValidUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80                 ? 0
                              : c >= 0xC2 && c <= 0xDF ? 1
                              : c >= 0xE0 && c <= 0xEF ? 2
                              : c >= 0xF0 && c <= 0xF4 ? 3
                                                       : 99;
        if (n == 99 || s.size() - i <= n)
            return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both ways of reading the entries refuse the same inputs and hand out the same texts.
    std::string reason, lazyReason;
    auto table = StringTable::FromSource(ByteSource::FromMemory({data, data + size}), reason);
    auto lazy = StringTable::FromSource(ByteSource::FromMemory({data, data + size}), lazyReason,
                                        StringTable::Entries::OnDemand);
    if (!table) {
        if (reason.empty() || (lazy && reason != "cannot read its entries"))
            std::abort();
        return 0;
    }
    if (!lazy || lazy->Count() != table->Count())
        std::abort();
    std::vector<std::int64_t> refs;
    for (std::int64_t ref = -1; ref < 256 && ref <= static_cast<std::int64_t>(table->Count());
         ++ref) {
        refs.push_back(ref);
        std::optional<std::string> text = table->Text(ref);
        if (text && !ValidUtf8(*text)) {
            std::fprintf(stderr, "string table fuzzer: text %lld is not UTF-8\n",
                         static_cast<long long>(ref));
            std::abort();
        }
        if (lazy->Text(ref) != text)
            std::abort();
    }
    // Asked for at once, backwards so that the runs are not in the order asked.
    std::reverse(refs.begin(), refs.end());
    const std::vector<std::optional<std::string>> texts = table->Texts(refs);
    const std::vector<std::optional<std::string>> lazyTexts = lazy->Texts(refs);
    for (std::size_t i = 0; i < refs.size(); ++i)
        if (texts[i] != table->Text(refs[i]) || lazyTexts[i] != texts[i])
            std::abort();
    // Any bytes at all convert.
    if (!ValidUtf8(StringTable::ToUtf8({reinterpret_cast<const char*>(data), size})))
        std::abort();
    return 0;
}
