// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to orvandel-cli's import: every input must be imported or refused with an
// ImportError (no other exception, no crash), and whatever is imported must load, dump to a JSON
// document that imports to the same bytes, and dump again to the same document. With the counts,
// offsets and indexes derived (--renumber), whatever is imported is in the writer's layout.
#include "cli/ItemCheck.h"
#include "cli/ItemFileReader.h"
#include "record/ItemDump.h"
#include "record/ItemImport.h"
#include "item/COrvandelDoc.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "item import fuzzer: %s\n", what);
    std::abort();
}

ItemDump::Json DumpOf(const std::vector<std::uint8_t>& bytes)
{
    COrvandelDoc doc;
    if (!ItemFileReader::Load(doc, bytes).empty())
        Fail("an imported item does not load");
    return ItemDump::ToJson(doc);
}

} // namespace

// Renumbered, an item has nothing the writer would change but what it keeps (signature and
// version) and loads as the records listed.
void CheckRenumbered(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ItemImport::FromText(text, ItemImport::Options{true});
    } catch (const ImportError&) {
        return;
    }
    for (const CheckFinding& f : ItemCheck::Inspect(bytes))
        if (ItemCheck::WriterChanges(f) || ItemCheck::BlocksRewrite(f))
            Fail("a renumbered import is not in the writer's layout");
    DumpOf(bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckRenumbered(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ItemImport::FromText(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const ImportError&) {
        return 0; // refused, with a message
    }

    const ItemDump::Json dumped = DumpOf(bytes);
    std::vector<std::uint8_t> again;
    try {
        again = ItemImport::FromJson(dumped);
    } catch (const ImportError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Fail("the dump of an imported item was refused on import");
    }
    if (again != bytes)
        Fail("the dump of an imported item imports to other bytes");
    if (DumpOf(again) != dumped)
        Fail("dump, import and dump changed the document");
    return 0;
}
