// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to find's conditions: the first line is a condition (FIELD OP VALUE), the
// rest an item's bytes. Every condition must be read or refused with a message (no exception, no
// crash); a field path that is read must print as a path that reads back to itself; and a read
// condition must judge the item, and its value be stored or refused, without fault.
#include "cli/ItemFileReader.h"
#include "item/COrvandelDoc.h"
#include "record/ItemCondition.h"
#include "record/ItemFieldPath.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "item condition fuzzer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view text = input.substr(0, newline);
    const std::vector<std::uint8_t> bytes(
        newline == std::string_view::npos ? data + size : data + newline + 1, data + size);

    std::string error;
    const std::optional<ItemCondition> withStrings = ItemCondition::Parse(text, true, error);
    if (!withStrings) {
        if (error.empty())
            Fail("a refused condition has no message");
        return 0;
    }
    // A condition that needs no string table reads the same without one.
    const std::optional<ItemCondition> without = ItemCondition::Parse(text, false, error);
    const std::string pathText = withStrings->Path().Text();
    const std::optional<ItemFieldPath> again = ItemFieldPath::Parse(pathText, error);
    if (!again || again->Text() != pathText)
        Fail("a path does not read back as itself");

    COrvandelDoc doc;
    if (!ItemFileReader::Load(doc, bytes).empty())
        return 0;
    if (without && without->Matches(doc, nullptr) != withStrings->Matches(doc, nullptr))
        Fail("a condition that needs no strings judges differently with them");
    withStrings->Path().ForEach(doc, [&](const ItemFieldPath::Match& m) {
        std::string refused;
        if (!ItemFieldPath::Store(m, withStrings->Value(), refused) && refused.empty())
            Fail("a value refused without a reason");
        return true;
    });
    return 0;
}
