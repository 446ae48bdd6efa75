// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/BifArchive.h"

#include "game/LittleEndian.h"
#include "game/ResourceType.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

constexpr std::size_t HeaderSize = 20;
constexpr std::size_t FileEntrySize = 16;
constexpr std::size_t TilesetEntrySize = 20;
constexpr std::size_t BlockHeaderSize = 8;
// Deflate cannot expand data more than about 1032 times; a block that claims more is damage, and
// the check keeps what a small file can make us allocate in proportion to its size.
constexpr std::uint64_t MaxInflateRatio = 1032;

// One compressed block of a BIFC: where its zlib stream lies and which bytes of the archive it
// holds.
struct Block {
    std::uint64_t dataOffset; // in the BIFC file
    std::uint32_t packedSize;
    std::uint64_t outOffset; // in the archive once inflated
    std::uint32_t outSize;
};

bool Inflate(const std::vector<std::uint8_t>& in, std::size_t expected,
             std::vector<std::uint8_t>& out)
{
    out.assign(expected, 0);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = Z_OK;
    while (rc == Z_OK && zs.avail_out > 0)
        rc = inflate(&zs, Z_NO_FLUSH);
    const bool complete = zs.avail_out == 0 || (rc == Z_STREAM_END && zs.total_out == expected);
    inflateEnd(&zs);
    return complete && (rc == Z_OK || rc == Z_STREAM_END || rc == Z_BUF_ERROR);
}

} // namespace

// The archive behind the interface: its file table, and for a BIFC the block map and the last
// inflated block.
struct BifArchive::Impl {
    // One row of the file table.
    struct FileEntry {
        std::uint32_t locator;
        std::uint32_t offset;
        std::uint32_t size;
        std::uint16_t type;
    };

    ByteSource source;
    bool compressed = false;
    std::uint64_t size = 0; // of the archive, inflated for a BIFC
    std::vector<Block> blocks;
    std::vector<FileEntry> files;

    // The row of the file with this index (the locator's low 14 bits), or null. The table is
    // normally in index order; anything else is searched.
    const FileEntry* EntryOf(std::uint32_t fileIndex) const
    {
        fileIndex &= 0x3FFF;
        if (fileIndex < files.size() && (files[fileIndex].locator & 0x3FFF) == fileIndex)
            return &files[fileIndex];
        for (const auto& f : files)
            if ((f.locator & 0x3FFF) == fileIndex)
                return &f;
        return nullptr;
    }

    // The last inflated block, since neighbouring resources often share one.
    mutable std::mutex cacheMutex;
    mutable std::size_t cachedBlock = SIZE_MAX;
    mutable std::vector<std::uint8_t> cachedBytes;

    bool ReadBlock(std::size_t i, std::vector<std::uint8_t>& out, std::string& reason) const
    {
        const Block& b = blocks[i];
        std::vector<std::uint8_t> packed;
        if (!source.Read(b.dataOffset, b.packedSize, packed)) {
            reason = "cannot read compressed block " + std::to_string(i);
            return false;
        }
        if (!Inflate(packed, b.outSize, out)) {
            reason = "compressed block " + std::to_string(i) + " is damaged";
            return false;
        }
        return true;
    }

    // Bytes of the archive as it reads once inflated; the range is inside size.
    bool Read(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out,
              std::string& reason) const
    {
        if (offset > size || length > size - offset) {
            reason = "data lies outside the archive";
            return false;
        }
        if (!compressed) {
            if (!source.Read(offset, length, out)) {
                reason = "cannot read the archive";
                return false;
            }
            return true;
        }
        std::vector<std::uint8_t> result;
        result.reserve(std::min<std::size_t>(length, 1 << 20));
        auto it = std::upper_bound(blocks.begin(), blocks.end(), offset,
                                   [](std::uint64_t o, const Block& b) { return o < b.outOffset; });
        std::size_t i = static_cast<std::size_t>(it - blocks.begin());
        i = i == 0 ? 0 : i - 1;
        std::uint64_t at = offset;
        const std::uint64_t end = offset + length;
        std::lock_guard<std::mutex> lock(cacheMutex);
        for (; at < end && i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            if (b.outOffset + b.outSize <= at)
                continue;
            if (cachedBlock != i) {
                cachedBlock = SIZE_MAX;
                if (!ReadBlock(i, cachedBytes, reason))
                    return false;
                cachedBlock = i;
            }
            const std::uint64_t from = at - b.outOffset;
            const std::uint64_t take = std::min<std::uint64_t>(b.outSize - from, end - at);
            result.insert(result.end(), cachedBytes.begin() + static_cast<std::ptrdiff_t>(from),
                          cachedBytes.begin() + static_cast<std::ptrdiff_t>(from + take));
            at += take;
        }
        if (at != end) {
            reason = "data lies outside the archive";
            return false;
        }
        out = std::move(result);
        return true;
    }

    // Walks the block headers of a BIFC: each is inflated size, compressed size, then the data.
    bool ScanBlocks(std::uint64_t statedSize, std::string& reason)
    {
        std::uint64_t at = 12;
        std::uint64_t out = 0;
        std::vector<std::uint8_t> head;
        while (out < statedSize) {
            if (!source.Read(at, BlockHeaderSize, head)) {
                reason = "its blocks end after " + std::to_string(out) + " of the " +
                         std::to_string(statedSize) + " bytes it states";
                return false;
            }
            Block b{at + BlockHeaderSize, LittleEndian::U32(head.data() + 4), out,
                    LittleEndian::U32(head.data())};
            if (!source.Contains(b.dataOffset, b.packedSize)) {
                reason = "compressed block " + std::to_string(blocks.size()) +
                         " runs past the end of the file";
                return false;
            }
            if (b.outSize == 0 || b.outSize > std::uint64_t{b.packedSize} * MaxInflateRatio + 64 ||
                b.outSize > statedSize - out) {
                reason = "compressed block " + std::to_string(blocks.size()) +
                         " states an impossible size";
                return false;
            }
            blocks.push_back(b);
            out += b.outSize;
            at = b.dataOffset + b.packedSize;
        }
        return true;
    }

    bool ParseTable(std::string& reason)
    {
        std::vector<std::uint8_t> head;
        if (size < HeaderSize) {
            reason = "too short for a BIFF header";
            return false;
        }
        if (!Read(0, HeaderSize, head, reason))
            return false;
        if (std::memcmp(head.data(), "BIFF", 4) != 0 ||
            std::memcmp(head.data() + 4, "V1  ", 4) != 0) {
            reason = compressed ? "its inflated data is not BIFF V1" : "not a BIFF V1 archive";
            return false;
        }
        const std::uint64_t fileCount = LittleEndian::U32(head.data() + 8);
        const std::uint64_t tilesetCount = LittleEndian::U32(head.data() + 12);
        const std::uint64_t tableOffset = LittleEndian::U32(head.data() + 16);
        if (tableOffset > size || fileCount > (size - tableOffset) / FileEntrySize ||
            tilesetCount * TilesetEntrySize > size - tableOffset - fileCount * FileEntrySize) {
            reason = "its " + std::to_string(fileCount) + " file entries do not fit in it";
            return false;
        }
        std::vector<std::uint8_t> table;
        if (!Read(tableOffset, static_cast<std::size_t>(fileCount * FileEntrySize), table, reason))
            return false;
        files.reserve(fileCount);
        for (std::uint64_t i = 0; i < fileCount; ++i) {
            const std::uint8_t* e = table.data() + i * FileEntrySize;
            files.push_back({LittleEndian::U32(e), LittleEndian::U32(e + 4),
                             LittleEndian::U32(e + 8), LittleEndian::U16(e + 12)});
        }
        return true;
    }
};

BifArchive::BifArchive(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
BifArchive::~BifArchive() = default;

std::unique_ptr<BifArchive> BifArchive::Open(const std::filesystem::path& file, std::string& reason)
{
    ByteSource source = ByteSource::FromFile(file, reason);
    if (source.File().empty())
        return nullptr;
    return FromSource(std::move(source), reason);
}

std::unique_ptr<BifArchive> BifArchive::FromSource(ByteSource source, std::string& reason)
{
    auto impl = std::make_unique<Impl>();
    impl->source = std::move(source);
    std::vector<std::uint8_t> sig;
    if (!impl->source.Read(0, 8, sig)) {
        reason = "too short for an archive";
        return nullptr;
    }
    if (std::memcmp(sig.data(), "BIFC", 4) == 0) {
        if (std::memcmp(sig.data() + 4, "V1.0", 4) != 0) {
            reason = "BIFC version " + ResourceType::VersionText(sig.data() + 4, 4) + " is not read";
            return nullptr;
        }
        std::vector<std::uint8_t> stated;
        if (!impl->source.Read(8, 4, stated)) {
            reason = "too short for a BIFC header";
            return nullptr;
        }
        impl->compressed = true;
        impl->size = LittleEndian::U32(stated.data());
        if (impl->size > MaxInflatedSize) {
            reason = "too large: it states " + std::to_string(impl->size) +
                     " bytes inflated, more than is read";
            return nullptr;
        }
        if (!impl->ScanBlocks(impl->size, reason))
            return nullptr;
    } else {
        impl->size = impl->source.Size();
    }
    if (!impl->ParseTable(reason))
        return nullptr;
    return std::unique_ptr<BifArchive>(new BifArchive(std::move(impl)));
}

std::size_t BifArchive::FileCount() const { return m_impl->files.size(); }
bool BifArchive::IsCompressed() const { return m_impl->compressed; }

bool BifArchive::HasFile(std::uint32_t fileIndex, std::uint16_t type) const
{
    const Impl::FileEntry* entry = m_impl->EntryOf(fileIndex);
    return entry != nullptr && entry->type == type;
}

bool BifArchive::ReadFile(std::uint32_t fileIndex, std::uint16_t type,
                          std::vector<std::uint8_t>& out, std::string& reason) const
{
    return ReadFilePrefix(fileIndex, type, SIZE_MAX, out, reason);
}

bool BifArchive::ReadFilePrefix(std::uint32_t fileIndex, std::uint16_t type, std::size_t maxLength,
                                std::vector<std::uint8_t>& out, std::string& reason) const
{
    fileIndex &= 0x3FFF;
    const Impl::FileEntry* entry = m_impl->EntryOf(fileIndex);
    if (!entry) {
        reason = "holds no file " + std::to_string(fileIndex);
        return false;
    }
    if (entry->type != type) {
        reason = "file " + std::to_string(fileIndex) + " is of another type";
        return false;
    }
    return m_impl->Read(entry->offset, std::min<std::size_t>(entry->size, maxLength), out, reason);
}
