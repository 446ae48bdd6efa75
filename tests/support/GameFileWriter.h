// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Writes the files of small games for tests, fuzz seeds and benchmarks: KEY V1, BIFF V1, BIFC V1.0,
// TLK V1, BAM V1 and BAMC V1, laid out as the public format descriptions say.
class GameFileWriter {
public:
    using Bytes = std::vector<std::uint8_t>;

    struct Resource {
        std::string name;
        std::uint16_t type;
        Bytes data;
    };
    struct Archive {
        std::string keyName; // as the index names it: "data\\Items.bif"
        std::vector<Resource> files;
    };
    struct TlkString {
        std::string text; // stored as given (UTF-8 or Windows-1252 bytes)
        std::uint16_t flags = 1;
    };
    struct Frame {
        int width = 0;
        int height = 0;
        bool rle = false;
        std::vector<std::uint8_t> indexes; // width * height palette indexes
    };
    struct Bam {
        std::vector<std::uint32_t> palette; // 0xAARRGGBB; padded to 256 with opaque black
        std::uint8_t rleIndex = 0;
        std::vector<Frame> frames;
        std::vector<std::vector<std::uint16_t>> cycles; // frame numbers of each cycle
    };

    static void PutU16(Bytes& b, std::size_t at, std::uint16_t v)
    {
        b[at] = static_cast<std::uint8_t>(v);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    static void PutU32(Bytes& b, std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    static void AppendU32(Bytes& b, std::uint32_t v)
    {
        b.resize(b.size() + 4);
        PutU32(b, b.size() - 4, v);
    }
    static void Append(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }

    // File i of the archive has index i; the data follows the table.
    static Bytes Biff(const std::vector<Resource>& files)
    {
        Bytes b(20 + 16 * files.size());
        std::memcpy(b.data(), "BIFFV1  ", 8);
        PutU32(b, 8, static_cast<std::uint32_t>(files.size()));
        PutU32(b, 12, 0);
        PutU32(b, 16, 20);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::size_t e = 20 + 16 * i;
            PutU32(b, e, static_cast<std::uint32_t>(i));
            PutU32(b, e + 4, static_cast<std::uint32_t>(b.size()));
            PutU32(b, e + 8, static_cast<std::uint32_t>(files[i].data.size()));
            PutU16(b, e + 12, files[i].type);
            b.insert(b.end(), files[i].data.begin(), files[i].data.end());
        }
        return b;
    }

    static Bytes Deflate(const std::uint8_t* data, std::size_t size)
    {
        uLongf packedSize = compressBound(static_cast<uLong>(size));
        Bytes packed(packedSize);
        compress(packed.data(), &packedSize, data, static_cast<uLong>(size));
        packed.resize(packedSize);
        return packed;
    }

    // Each block: inflated size, compressed size, a zlib stream of its own.
    static Bytes Bifc(const Bytes& biff, std::size_t blockSize = 8192)
    {
        Bytes b(8);
        std::memcpy(b.data(), "BIFCV1.0", 8);
        AppendU32(b, static_cast<std::uint32_t>(biff.size()));
        for (std::size_t at = 0; at < biff.size(); at += blockSize) {
            const std::size_t n = std::min(blockSize, biff.size() - at);
            Bytes packed = Deflate(biff.data() + at, n);
            AppendU32(b, static_cast<std::uint32_t>(n));
            AppendU32(b, static_cast<std::uint32_t>(packed.size()));
            b.insert(b.end(), packed.begin(), packed.end());
        }
        return b;
    }

    // Archive entries, then resource entries, then the archives' names.
    static Bytes Key(const std::vector<Archive>& archives, const std::vector<Bytes>& archiveBytes)
    {
        std::size_t resources = 0;
        for (const auto& a : archives)
            resources += a.files.size();
        const std::size_t archivesAt = 24;
        const std::size_t resourcesAt = archivesAt + 12 * archives.size();
        Bytes b(resourcesAt + 14 * resources);
        std::memcpy(b.data(), "KEY V1  ", 8);
        PutU32(b, 8, static_cast<std::uint32_t>(archives.size()));
        PutU32(b, 12, static_cast<std::uint32_t>(resources));
        PutU32(b, 16, static_cast<std::uint32_t>(archivesAt));
        PutU32(b, 20, static_cast<std::uint32_t>(resourcesAt));
        std::size_t r = 0;
        for (std::size_t a = 0; a < archives.size(); ++a) {
            for (std::size_t i = 0; i < archives[a].files.size(); ++i, ++r) {
                const std::size_t e = resourcesAt + 14 * r;
                const std::string& name = archives[a].files[i].name;
                std::memcpy(&b[e], name.data(), std::min<std::size_t>(name.size(), 8));
                PutU16(b, e + 8, archives[a].files[i].type);
                PutU32(b, e + 10, static_cast<std::uint32_t>((a << 20) | i));
            }
        }
        for (std::size_t a = 0; a < archives.size(); ++a) {
            const std::size_t e = archivesAt + 12 * a;
            PutU32(
                b, e,
                static_cast<std::uint32_t>(a < archiveBytes.size() ? archiveBytes[a].size() : 0));
            PutU32(b, e + 4, static_cast<std::uint32_t>(b.size()));
            PutU16(b, e + 8, static_cast<std::uint16_t>(archives[a].keyName.size() + 1));
            PutU16(b, e + 10, 1);
            Append(b, archives[a].keyName);
            b.push_back(0);
        }
        return b;
    }

    static Bytes Tlk(const std::vector<TlkString>& strings)
    {
        const std::size_t textsAt = 18 + 26 * strings.size();
        Bytes b(textsAt);
        std::memcpy(b.data(), "TLK V1  ", 8);
        PutU16(b, 8, 0);
        PutU32(b, 10, static_cast<std::uint32_t>(strings.size()));
        PutU32(b, 14, static_cast<std::uint32_t>(textsAt));
        for (std::size_t i = 0; i < strings.size(); ++i) {
            const std::size_t e = 18 + 26 * i;
            PutU16(b, e, strings[i].flags);
            PutU32(b, e + 18, static_cast<std::uint32_t>(b.size() - textsAt));
            PutU32(b, e + 22, static_cast<std::uint32_t>(strings[i].text.size()));
            Append(b, strings[i].text);
        }
        return b;
    }

    static Bytes RleEncode(const std::vector<std::uint8_t>& indexes, std::uint8_t rleIndex)
    {
        Bytes out;
        for (std::size_t i = 0; i < indexes.size();) {
            if (indexes[i] != rleIndex) {
                out.push_back(indexes[i++]);
                continue;
            }
            std::size_t run = 1;
            while (i + run < indexes.size() && indexes[i + run] == rleIndex && run < 256)
                ++run;
            out.push_back(rleIndex);
            out.push_back(static_cast<std::uint8_t>(run - 1));
            i += run;
        }
        return out;
    }

    // Header, frame entries, cycle entries, palette, lookup table, frame data.
    static Bytes BamV1(const Bam& bam)
    {
        const std::size_t framesAt = 24;
        const std::size_t cyclesAt = framesAt + 12 * bam.frames.size();
        const std::size_t paletteAt = cyclesAt + 4 * bam.cycles.size();
        const std::size_t lookupAt = paletteAt + 1024;
        std::size_t lookups = 0;
        for (const auto& c : bam.cycles)
            lookups += c.size();
        Bytes b(lookupAt + 2 * lookups);
        std::memcpy(b.data(), "BAM V1  ", 8);
        PutU16(b, 8, static_cast<std::uint16_t>(bam.frames.size()));
        b[10] = static_cast<std::uint8_t>(bam.cycles.size());
        b[11] = bam.rleIndex;
        PutU32(b, 12, static_cast<std::uint32_t>(framesAt));
        PutU32(b, 16, static_cast<std::uint32_t>(paletteAt));
        PutU32(b, 20, static_cast<std::uint32_t>(lookupAt));
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint32_t argb = i < bam.palette.size() ? bam.palette[i] : 0;
            b[paletteAt + 4 * i] = static_cast<std::uint8_t>(argb);
            b[paletteAt + 4 * i + 1] = static_cast<std::uint8_t>(argb >> 8);
            b[paletteAt + 4 * i + 2] = static_cast<std::uint8_t>(argb >> 16);
            b[paletteAt + 4 * i + 3] = static_cast<std::uint8_t>(argb >> 24);
        }
        std::size_t l = 0;
        for (std::size_t c = 0; c < bam.cycles.size(); ++c) {
            PutU16(b, cyclesAt + 4 * c, static_cast<std::uint16_t>(bam.cycles[c].size()));
            PutU16(b, cyclesAt + 4 * c + 2, static_cast<std::uint16_t>(l));
            for (std::uint16_t f : bam.cycles[c])
                PutU16(b, lookupAt + 2 * l++, f);
        }
        for (std::size_t i = 0; i < bam.frames.size(); ++i) {
            const Frame& f = bam.frames[i];
            const std::size_t e = framesAt + 12 * i;
            PutU16(b, e, static_cast<std::uint16_t>(f.width));
            PutU16(b, e + 2, static_cast<std::uint16_t>(f.height));
            PutU32(b, e + 8, static_cast<std::uint32_t>(b.size()) | (f.rle ? 0u : 0x80000000u));
            Bytes data = f.rle ? RleEncode(f.indexes, bam.rleIndex) : f.indexes;
            b.insert(b.end(), data.begin(), data.end());
        }
        return b;
    }

    static Bytes Bamc(const Bytes& bam)
    {
        Bytes b(8);
        std::memcpy(b.data(), "BAMCV1  ", 8);
        AppendU32(b, static_cast<std::uint32_t>(bam.size()));
        Bytes packed = Deflate(bam.data(), bam.size());
        b.insert(b.end(), packed.begin(), packed.end());
        return b;
    }

    static void WriteFile(const std::filesystem::path& file, const Bytes& bytes)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes ReadFile(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Writes chitin.key and each archive under the game folder: archive a at diskNames[a] (or the
    // key name with '/' for '\'), compressed as BIFC where compressed[a] is set.
    static void WriteGame(const std::filesystem::path& folder, const std::vector<Archive>& archives,
                          const std::vector<std::string>& diskNames = {},
                          const std::vector<bool>& compressed = {})
    {
        std::vector<Bytes> bytes;
        for (std::size_t a = 0; a < archives.size(); ++a) {
            Bytes biff = Biff(archives[a].files);
            if (a < compressed.size() && compressed[a])
                biff = Bifc(biff, 64);
            std::string disk = a < diskNames.size() ? diskNames[a] : archives[a].keyName;
            for (char& c : disk)
                if (c == '\\')
                    c = '/';
            WriteFile(folder / disk, biff);
            bytes.push_back(std::move(biff));
        }
        WriteFile(folder / "chitin.key", Key(archives, bytes));
    }
};
