// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/GameFileWriter.h"

#include "game/ResourceType.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The benchmarks' game of items, written once per run into a folder of its own and removed with
// the object: 3,000 items in 5 archives (BIFF), 2,000 further items in override/ and a string
// table of 100,000 texts. Each item is a header, two abilities and five effects (418 bytes);
// every seventh is of type 20 and every fifth has an effect of type 146, so that a search with
// both finds every 35th.
class GeneratedItemGame {
public:
    static constexpr int kArchives = 5;
    static constexpr int kArchivedItems = 3000;
    static constexpr int kOverrideItems = 2000;
    static constexpr int kStrings = 100000;

    // Where an archived item's bytes lie, for a baseline that reads them without the library.
    struct Place {
        std::filesystem::path file;
        std::uint64_t offset;
        std::size_t size;
    };

    explicit GeneratedItemGame(const std::filesystem::path& folder) : m_folder(folder)
    {
        using GW = GameFileWriter;
        std::vector<GW::Archive> archives(kArchives);
        for (int a = 0; a < kArchives; ++a)
            archives[a].keyName = "data\\Items" + std::to_string(a) + ".bif";
        for (int i = 0; i < kArchivedItems; ++i)
            archives[i % kArchives].files.push_back({Name(i), ResourceType::Itm, Item(i)});
        std::vector<GW::Bytes> archiveBytes;
        for (int a = 0; a < kArchives; ++a) {
            GW::Bytes bif = GW::Biff(archives[a].files);
            const std::filesystem::path file =
                folder / "data" / ("Items" + std::to_string(a) + ".bif");
            GW::WriteFile(file, bif);
            for (std::size_t f = 0; f < archives[a].files.size(); ++f)
                m_archived.push_back(
                    {file, U32At(bif, 20 + 16 * f + 4), archives[a].files[f].data.size()});
            archiveBytes.push_back(std::move(bif));
        }
        GW::WriteFile(folder / "chitin.key", GW::Key(archives, archiveBytes));
        for (int i = kArchivedItems; i < kArchivedItems + kOverrideItems; ++i) {
            const std::filesystem::path file = folder / "override" / (Name(i) + ".ITM");
            GW::WriteFile(file, Item(i));
            m_overrideFiles.push_back(file);
        }
        std::vector<GW::TlkString> strings;
        strings.reserve(kStrings);
        for (int i = 0; i < kStrings; ++i)
            strings.push_back({"String number " + std::to_string(i) + " of the generated table"});
        GW::WriteFile(folder / "dialog.tlk", GW::Tlk(strings));
    }
    ~GeneratedItemGame()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    GeneratedItemGame(const GeneratedItemGame&) = delete;
    GeneratedItemGame& operator=(const GeneratedItemGame&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }
    const std::vector<Place>& ArchivedItems() const { return m_archived; }
    const std::vector<std::filesystem::path>& OverrideFiles() const { return m_overrideFiles; }
    // How many items a search for type 20 with an effect of type 146 finds.
    static int Matches()
    {
        int n = 0;
        for (int i = 0; i < kArchivedItems + kOverrideItems; ++i)
            n += i % 35 == 0;
        return n;
    }

    static std::string Name(int i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "GI%05d", i);
        return name;
    }

private:
    static std::uint32_t U32At(const GameFileWriter::Bytes& b, std::size_t at)
    {
        return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) |
               (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
    }

    // ITM V1: header (114), two abilities (56 each), one equipped effect and two effects per
    // ability (48 each), laid out as the editor writes them.
    static GameFileWriter::Bytes Item(int i)
    {
        using GW = GameFileWriter;
        GW::Bytes b(114 + 2 * 56 + 5 * 48, 0);
        std::memcpy(b.data(), "ITM V1  ", 8);
        GW::PutU32(b, 0x08, static_cast<std::uint32_t>(2 * i % kStrings));
        GW::PutU32(b, 0x0C, static_cast<std::uint32_t>((2 * i + 1) % kStrings));
        GW::PutU16(b, 0x1C, static_cast<std::uint16_t>(i % 7 == 0 ? 20 : 1 + i % 5));
        GW::PutU32(b, 0x34, static_cast<std::uint32_t>(10 * i));
        const std::string icon = "IC" + std::to_string(i % 100);
        std::memcpy(b.data() + 0x3A, icon.data(), icon.size());
        GW::PutU32(b, 0x64, 114);
        GW::PutU16(b, 0x68, 2);
        GW::PutU32(b, 0x6A, 114 + 2 * 56);
        GW::PutU16(b, 0x70, 1);
        for (int a = 0; a < 2; ++a) {
            const std::size_t at = 114 + 56 * static_cast<std::size_t>(a);
            b[at] = 1;
            GW::PutU16(b, at + 0x12, static_cast<std::uint16_t>(a + 2)); // speed
            GW::PutU16(b, at + 0x1E, 2);                                 // effect count
            GW::PutU16(b, at + 0x20, static_cast<std::uint16_t>(1 + 2 * a));
        }
        for (int e = 0; e < 5; ++e) {
            const std::size_t at = 114 + 2 * 56 + 48 * static_cast<std::size_t>(e);
            const bool onHit = e == 4 && i % 5 == 0;
            GW::PutU16(b, at, static_cast<std::uint16_t>(onHit ? 146 : 12 + e));
            GW::PutU16(b, at + 0x12, 100);
        }
        return b;
    }

    std::filesystem::path m_folder;
    std::vector<Place> m_archived;
    std::vector<std::filesystem::path> m_overrideFiles;
};
