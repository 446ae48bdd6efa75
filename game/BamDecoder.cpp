// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/BamDecoder.h"

#include "game/LittleEndian.h"
#include "game/ResourceType.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t HeaderSize = 24;
constexpr std::size_t CompressedHeaderSize = 12;
constexpr std::size_t FrameEntrySize = 12;
constexpr std::size_t CycleEntrySize = 4;
constexpr std::size_t PaletteEntries = 256;
constexpr std::uint64_t MaxInflateRatio = 1032; // what deflate can reach at most
constexpr std::size_t IconCycle = SIZE_MAX;     // frame 0 of the first cycle that has one

IconImage Damaged(std::string reason)
{
    IconImage r;
    r.status = IconImage::Status::Damaged;
    r.reason = std::move(reason);
    return r;
}

bool Has(std::size_t size, std::uint64_t offset, std::uint64_t length)
{
    return offset <= size && length <= size - offset;
}

// Inflates a BAMC's zlib stream into exactly the stated number of bytes.
bool Inflate(const std::uint8_t* in, std::size_t inSize, std::vector<std::uint8_t>& out)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = static_cast<uInt>(inSize);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = Z_OK;
    while (rc == Z_OK && zs.avail_out > 0)
        rc = inflate(&zs, Z_NO_FLUSH);
    const bool full = zs.avail_out == 0 && rc != Z_DATA_ERROR && rc != Z_MEM_ERROR &&
                      rc != Z_NEED_DICT && rc != Z_STREAM_ERROR;
    inflateEnd(&zs);
    return full;
}

IconImage DecodeV1(const std::uint8_t* d, std::size_t size, std::size_t cycle,
                   std::size_t frameInCycle)
{
    if (size < HeaderSize)
        return Damaged("too short for a BAM header");
    const std::uint64_t frameCount = LittleEndian::U16(d + 8);
    const std::uint64_t cycleCount = d[10];
    const std::uint8_t rleIndex = d[11];
    const std::uint64_t framesOffset = LittleEndian::U32(d + 12);
    const std::uint64_t paletteOffset = LittleEndian::U32(d + 16);
    const std::uint64_t lookupOffset = LittleEndian::U32(d + 20);

    // The cycle entries follow the frame entries.
    const std::uint64_t cyclesOffset = framesOffset + frameCount * FrameEntrySize;
    if (cycle == IconCycle) {
        // Some icons leave cycle 0 empty and keep their picture in a later cycle.
        cycle = 0;
        while (cycle < cycleCount &&
               Has(size, cyclesOffset + cycle * CycleEntrySize, CycleEntrySize) &&
               LittleEndian::U16(d + cyclesOffset + cycle * CycleEntrySize) == 0)
            ++cycle;
        if (cycle == cycleCount)
            return Damaged(cycleCount == 0 ? "has no cycles" : "has no frames in any cycle");
    }
    if (cycle >= cycleCount)
        return Damaged("has no cycle " + std::to_string(cycle));
    if (!Has(size, cyclesOffset + cycle * CycleEntrySize, CycleEntrySize))
        return Damaged("its cycle entries lie outside the file");
    const std::uint8_t* c = d + cyclesOffset + cycle * CycleEntrySize;
    const std::uint64_t framesInCycle = LittleEndian::U16(c);
    const std::uint64_t firstLookup = LittleEndian::U16(c + 2);
    if (frameInCycle >= framesInCycle)
        return Damaged("cycle " + std::to_string(cycle) + " has no frame " +
                       std::to_string(frameInCycle));
    const std::uint64_t lookupAt = lookupOffset + 2 * (firstLookup + frameInCycle);
    if (!Has(size, lookupAt, 2))
        return Damaged("its frame lookup table lies outside the file");
    const std::uint64_t frame = LittleEndian::U16(d + lookupAt);
    if (frame >= frameCount)
        return Damaged("cycle " + std::to_string(cycle) + " names frame " + std::to_string(frame) +
                       " of " + std::to_string(frameCount));
    if (!Has(size, framesOffset + frame * FrameEntrySize, FrameEntrySize))
        return Damaged("its frame entries lie outside the file");
    const std::uint8_t* f = d + framesOffset + frame * FrameEntrySize;
    const std::size_t width = LittleEndian::U16(f);
    const std::size_t height = LittleEndian::U16(f + 2);
    const std::uint32_t dataWord = LittleEndian::U32(f + 8);
    const std::uint64_t dataOffset = dataWord & 0x7FFFFFFFu;
    const bool rle = (dataWord & 0x80000000u) == 0;
    const std::size_t pixels = width * height;
    if (pixels == 0)
        return Damaged("frame " + std::to_string(frame) + " is " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels, so there is nothing to show");
    if (pixels > BamDecoder::MaxFramePixels)
        return Damaged("frame " + std::to_string(frame) + " is too large (" +
                       std::to_string(width) + " x " + std::to_string(height) + ")");
    if (!Has(size, paletteOffset, PaletteEntries * 4))
        return Damaged("its palette lies outside the file");

    // Palette entries are blue, green, red, alpha. The first pure green is transparent (index 0
    // when there is none); an alpha of 0 means opaque, as in the files of the older games.
    const std::uint8_t* pal = d + paletteOffset;
    std::size_t transparent = 0;
    for (std::size_t i = 0; i < PaletteEntries; ++i)
        if (pal[4 * i] == 0 && pal[4 * i + 1] == 255 && pal[4 * i + 2] == 0) {
            transparent = i;
            break;
        }
    std::uint8_t rgba[PaletteEntries][4];
    for (std::size_t i = 0; i < PaletteEntries; ++i) {
        const std::uint8_t* p = pal + 4 * i;
        rgba[i][0] = p[2];
        rgba[i][1] = p[1];
        rgba[i][2] = p[0];
        rgba[i][3] = p[3] == 0 ? 255 : p[3];
    }
    std::memset(rgba[transparent], 0, 4);

    std::vector<std::uint8_t> indexes;
    if (!rle) {
        if (!Has(size, dataOffset, pixels))
            return Damaged("the data of frame " + std::to_string(frame) + " lies outside the file");
        indexes.assign(d + dataOffset, d + dataOffset + pixels);
    } else {
        // Only the compressed colour is run-length coded: that index, then a count of the pixels
        // that follow it. Each byte of data makes at most 256 pixels, which bounds the frame.
        if (dataOffset > size || pixels / 128 > size - dataOffset)
            return Damaged("the data of frame " + std::to_string(frame) + " lies outside the file");
        indexes.reserve(pixels);
        std::uint64_t at = dataOffset;
        while (indexes.size() < pixels) {
            if (at >= size)
                return Damaged("the data of frame " + std::to_string(frame) + " ends early");
            const std::uint8_t v = d[at++];
            if (v != rleIndex) {
                indexes.push_back(v);
                continue;
            }
            if (at >= size)
                return Damaged("the data of frame " + std::to_string(frame) + " ends early");
            const std::size_t run = std::size_t{d[at++]} + 1;
            indexes.insert(indexes.end(), std::min(run, pixels - indexes.size()), v);
        }
    }

    IconImage r;
    r.status = IconImage::Status::Shown;
    r.image.width = static_cast<int>(width);
    r.image.height = static_cast<int>(height);
    r.image.pixels.resize(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i)
        std::memcpy(&r.image.pixels[4 * i], rgba[indexes[i]], 4);
    return r;
}

} // namespace

IconImage BamDecoder::DecodeIcon(const std::uint8_t* data, std::size_t size)
{
    return DecodeFrame(data, size, IconCycle, 0);
}

IconImage BamDecoder::DecodeFrame(const std::uint8_t* data, std::size_t size, std::size_t cycle,
                                  std::size_t frameInCycle)
{
    if (size < 8)
        return Damaged("too short for a BAM file");
    if (std::memcmp(data, "BAMC", 4) == 0) {
        if (std::memcmp(data + 4, "V1  ", 4) != 0)
            return Damaged("BAMC version " + ResourceType::VersionText(data + 4, 4) +
                           " is not read");
        if (size < CompressedHeaderSize)
            return Damaged("too short for a BAMC header");
        const std::uint64_t stated = LittleEndian::U32(data + 8);
        if (stated > MaxInflatedSize)
            return Damaged("too large: states " + std::to_string(stated) +
                           " bytes inflated, more than " + std::to_string(MaxInflatedSize >> 20) +
                           " MB");
        if (stated > (size - CompressedHeaderSize) * MaxInflateRatio)
            return Damaged("states more inflated bytes than its data can hold");
        std::vector<std::uint8_t> inflated(static_cast<std::size_t>(stated));
        if (!Inflate(data + CompressedHeaderSize, size - CompressedHeaderSize, inflated))
            return Damaged("its compressed data is damaged or shorter than stated");
        if (inflated.size() >= 8 && std::memcmp(inflated.data(), "BAM V1  ", 8) != 0)
            return Damaged("its inflated data is not BAM V1");
        return DecodeV1(inflated.data(), inflated.size(), cycle, frameInCycle);
    }
    if (std::memcmp(data, "BAM ", 4) != 0)
        return Damaged("not a BAM file");
    if (std::memcmp(data + 4, "V2  ", 4) == 0) {
        IconImage r;
        r.status = IconImage::Status::NotShown;
        r.reason = "BAM V2 is not shown";
        return r;
    }
    if (std::memcmp(data + 4, "V1  ", 4) != 0)
        return Damaged("BAM version " + ResourceType::VersionText(data + 4, 4) + " is not read");
    return DecodeV1(data, size, cycle, frameInCycle);
}
