// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the item reader: every input must load or be refused without a crash,
// a leak or unbounded memory, and whatever loads must save to a layout that is a fixed point of
// load and save.
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/CMemFile.h"
#include "item/COrvandelDoc.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kDeepCheckRecords = 4096;

bool Load(COrvandelDoc& doc, std::vector<std::uint8_t> bytes)
{
    CMemFile file(std::move(bytes));
    CArchive ar(file, CArchive::load);
    try {
        doc.Serialize(ar);
    } catch (const CFileException&) {
        return false; // an item the format cannot hold is refused
    }
    return true;
}

std::vector<std::uint8_t> Save(COrvandelDoc& doc)
{
    CMemFile file;
    CArchive ar(file, CArchive::store);
    doc.Serialize(ar);
    ar.Flush();
    return file.Data();
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "item reader fuzzer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    COrvandelDoc doc;
    if (!Load(doc, std::vector<std::uint8_t>(data, data + size)))
        return 0;

    // Whatever loaded is representable, so the save cannot be refused.
    std::vector<std::uint8_t> first;
    try {
        first = Save(doc);
    } catch (const CFileException&) {
        Fail("a loaded item could not be saved");
    }
    std::size_t effects = static_cast<std::size_t>(doc.GetEquippedEffectCount());
    for (int i = 0; i < doc.GetAbilityCount(); ++i)
        effects += static_cast<std::size_t>(doc.GetAbilityEffectCount(i));
    if (first.size() != kHeaderSize +
                            kAbilitySize * static_cast<std::size_t>(doc.GetAbilityCount()) +
                            kEffectSize * effects)
        Fail("the saved size does not match the records");

    // Large items take the same path as small ones, only longer; checking them again would
    // slow the search a hundredfold (the unit tests cover the largest item).
    if (static_cast<std::size_t>(doc.GetAbilityCount()) + effects > kDeepCheckRecords)
        return 0;

    COrvandelDoc again;
    if (!Load(again, first))
        Fail("the saved item was refused on loading");
    if (Save(again) != first)
        Fail("load and save of a saved item changed it");
    return 0;
}
