// SPDX-License-Identifier: GPL-3.0-or-later
// Writes small game files as starting points for the game-data fuzzers: DIR/key, DIR/bif, DIR/tlk
// and DIR/bam, one folder per fuzzer.
#include "support/GameFileWriter.h"

#include "game/ResourceType.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    using GW = GameFileWriter;
    const std::filesystem::path dir = argv[1];
    const std::vector<GW::Resource> files = {
        {"SW1H01", ResourceType::Itm, {'I', 'T', 'M', ' '}},
        {"isw1h01", ResourceType::Bam, std::vector<std::uint8_t>(90, 7)}};
    const std::vector<GW::Archive> archives = {{"data\\items.bif", files},
                                               {"DATA/Icons.bif", files}};
    GW::WriteFile(dir / "key/two-archives.key", GW::Key(archives, {}));
    GW::WriteFile(dir / "key/empty.key", GW::Key({}, {}));
    const std::string ini = "[Program Options]\r\nCD1:=x\r\n[Alias]\r\nHD0:=C:\\BG\\\r\n"
                            "CD1:=C:\\BG\\CD1\\;\r\nCD2:=D:\\;C:\\BG\\cds\\disc2\\\r\n";
    GW::WriteFile(dir / "ini/baldur.ini", GW::Bytes(ini.begin(), ini.end()));
    const GW::Bytes biff = GW::Biff(files);
    GW::WriteFile(dir / "bif/plain.bif", biff);
    GW::WriteFile(dir / "bif/compressed.bif", GW::Bifc(biff, 40));
    GW::WriteFile(dir / "tlk/three.tlk", GW::Tlk({{"Long Sword"}, {"caf\xE9", 1}, {"unused", 0}}));
    GW::WriteFile(dir / "tlk/utf8.tlk", GW::Tlk({{"Schwert \xC3\xBC"
                                                  "ber"}}));

    GW::Bam bam;
    bam.palette = {0x0000FF00, 0xFF112233, 0x80445566};
    bam.rleIndex = 0;
    bam.frames = {GW::Frame{4, 3, true, {0, 0, 0, 1, 2, 0, 0, 1, 1, 1, 0, 0}},
                  GW::Frame{2, 2, false, {1, 2, 0, 1}}};
    bam.cycles = {{1, 0}, {0}};
    const GW::Bytes v1 = GW::BamV1(bam);
    GW::WriteFile(dir / "bam/two-frames.bam", v1);
    GW::WriteFile(dir / "bam/two-frames-compressed.bam", GW::Bamc(v1));
    return 0;
}
