// Feeds arbitrary text to orvandel-cli's import: every input must be imported or refused with an
// ImportError (no other exception, no crash), and whatever is imported must load, dump to a JSON
// document that imports to the same bytes, and dump again to the same document.
#include "record/ItemDump.h"
#include "cli/ItemFileReader.h"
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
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
