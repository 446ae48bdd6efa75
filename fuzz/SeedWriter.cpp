// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a few small items, built through the document, as starting points for the fuzzer.
#include "framework/core/CArchive.h"
#include "framework/core/CMemFile.h"
#include "item/COrvandelDoc.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Save(COrvandelDoc& doc)
{
    CMemFile file;
    CArchive ar(file, CArchive::store);
    doc.Serialize(ar);
    ar.Flush();
    return file.Data();
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;

    COrvandelDoc doc;
    ok &= Write(dir + "/empty.itm", Save(doc));

    doc.GetHeader().price = 100;
    doc.GetHeader().inventoryIcon.SetText("ISW1H01");
    doc.GetEquippedEffect(doc.AddEquippedEffect()).type = 12;
    int a = doc.AddAbility();
    doc.GetAbility(a).quickIcon.SetText("QSW1H01");
    doc.AddAbilityEffect(a);
    doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)).probability = 100;
    std::vector<std::uint8_t> one = Save(doc);
    ok &= Write(dir + "/one-ability.itm", one);

    // Cut in the middle of the ability, and with bytes after the last effect.
    ok &= Write(dir + "/cut.itm", std::vector<std::uint8_t>(one.begin(), one.begin() + 140));
    std::vector<std::uint8_t> longer = one;
    longer.insert(longer.end(), 17, 0xA5);
    ok &= Write(dir + "/trailing.itm", longer);

    // The same records with the effect table before the abilities, and with the equipped
    // effect after the ability's effects: orders that the header's offsets and indexes describe.
    {
        const std::size_t effects = one.size() - 170;
        std::vector<std::uint8_t> first(one.begin(), one.begin() + 114);
        first.insert(first.end(), one.begin() + 170, one.end());
        first.insert(first.end(), one.begin() + 114, one.begin() + 170);
        auto put32 = [&first](std::size_t at, std::size_t v) {
            for (std::size_t i = 0; i < 4; ++i)
                first[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        put32(0x64, 114 + effects);
        put32(0x6A, 114);
        ok &= Write(dir + "/effects-first.itm", first);

        std::vector<std::uint8_t> last(one.begin(), one.begin() + 170);
        last.insert(last.end(), one.begin() + 218, one.end());
        last.insert(last.end(), one.begin() + 170, one.begin() + 218);
        last[0x6E] = 2;       // the equipped effect is record 2 of the table
        last[114 + 0x20] = 0; // the ability's effects are records 0 and 1
        ok &= Write(dir + "/equipped-last.itm", last);
    }

    doc.AddAbility();
    int b = doc.AddAbility();
    for (int j = 0; j < 3; ++j)
        doc.AddAbilityEffect(b);
    ok &= Write(dir + "/three-abilities.itm", Save(doc));

    return ok ? 0 : 1;
}
