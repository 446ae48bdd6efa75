// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/GameFileWriter.h"

#include "game/ResourceType.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The benchmarks' large game, written once per run into a folder of its own and removed with
// the object: 50,000 resources in 10 archives (half of them BIFC, every tenth resource a
// 32 x 32 icon named IC00000, IC00010, ...) and a string table of 100,000 texts.
class GeneratedGame {
public:
    static constexpr int kArchives = 10;
    static constexpr int kResources = 50000;
    static constexpr int kStrings = 100000;

    explicit GeneratedGame(const std::filesystem::path& folder) : m_folder(folder)
    {
        using GW = GameFileWriter;
        GW::Bam bam;
        bam.palette = {0x0000FF00, 0xFF804020, 0xFF102030, 0xFFC0C0C0};
        GW::Frame frame{32, 32, true, {}};
        for (int i = 0; i < 32 * 32; ++i)
            frame.indexes.push_back(
                static_cast<std::uint8_t>((i % 32 > 4 && i % 32 < 28) ? 1 + i % 3 : 0));
        bam.frames = {frame};
        bam.cycles = {{0}};
        const GW::Bytes icon = GW::BamV1(bam);
        const GW::Bytes item(314, 0x2A);
        std::vector<GW::Archive> archives(kArchives);
        std::vector<GW::Bytes> archiveBytes;
        for (int a = 0; a < kArchives; ++a) {
            archives[a].keyName = "data\\Archive" + std::to_string(a) + ".bif";
            for (int i = a; i < kResources; i += kArchives) {
                if (i % 10 == 0)
                    archives[a].files.push_back({IconName(i), ResourceType::Bam, icon});
                else
                    archives[a].files.push_back(
                        {"IT" + std::to_string(i), ResourceType::Itm, item});
            }
            GW::Bytes bif = GW::Biff(archives[a].files);
            if (a % 2 == 1)
                bif = GW::Bifc(bif, 8192);
            GW::WriteFile(folder / "data" / ("Archive" + std::to_string(a) + ".bif"), bif);
            archiveBytes.push_back(std::move(bif));
        }
        GW::WriteFile(folder / "chitin.key", GW::Key(archives, archiveBytes));
        std::vector<GW::TlkString> strings;
        strings.reserve(kStrings);
        for (int i = 0; i < kStrings; ++i)
            strings.push_back({"String number " + std::to_string(i) + " of the generated table"});
        GW::WriteFile(folder / "dialog.tlk", GW::Tlk(strings));
    }
    ~GeneratedGame()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    GeneratedGame(const GeneratedGame&) = delete;
    GeneratedGame& operator=(const GeneratedGame&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }
    static std::string IconName(int i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "IC%05d", i);
        return name;
    }

private:
    std::filesystem::path m_folder;
};
