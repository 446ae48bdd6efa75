// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/BamDecoder.h"
#include "game/BifArchive.h"
#include "game/GameFolder.h"
#include "game/KeyIndex.h"
#include "game/StringTable.h"

#include "GameTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The largest single allocation while a reader runs; the whole program's operator new reports here.
static std::atomic<std::size_t> g_largest{0};

void* operator new(std::size_t n)
{
    std::size_t seen = g_largest.load();
    while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {
    }
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// GCC cannot see that the replaced operator new above is malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

using namespace gametest;
using GW = GameFileWriter;

namespace {

// A 100-byte file: the signature, then every field as large as it can be.
Bytes Claiming(const char* signature)
{
    Bytes b(100, 0xFF);
    std::memcpy(b.data(), signature, 8);
    return b;
}

template <typename Read>
std::size_t LargestAllocation(Read read)
{
    g_largest = 0;
    read();
    return g_largest.load();
}

} // namespace

// Counts, offsets and stated sizes are checked against the file before anything is allocated:
// a file of 100 bytes never makes a reader allocate more than a few kilobytes.
TEST(AllocationBound, SmallFilesClaimingHugeContentsAllocateLittle)
{
    constexpr std::size_t Limit = 16 * 1024;
    std::string reason;
    for (const char* sig : {"KEY V1  "}) {
        Bytes b = Claiming(sig);
        EXPECT_LT(LargestAllocation([&] { KeyIndex::Parse(b.data(), b.size(), reason); }), Limit);
    }
    for (const char* sig : {"BIFFV1  ", "BIFCV1.0"}) {
        Bytes b = Claiming(sig);
        EXPECT_LT(
            LargestAllocation([&] { BifArchive::FromSource(ByteSource::FromMemory(b), reason); }),
            Limit + b.size())
            << sig;
        // A BIFC stating one block as large as it may be.
        GW::PutU32(b, 8, 1u << 30);
        GW::PutU32(b, 12, 1u << 30);
        GW::PutU32(b, 16, 80);
        EXPECT_LT(
            LargestAllocation([&] { BifArchive::FromSource(ByteSource::FromMemory(b), reason); }),
            Limit + b.size())
            << sig;
    }
    {
        Bytes b = Claiming("TLK V1  ");
        EXPECT_LT(
            LargestAllocation([&] { StringTable::FromSource(ByteSource::FromMemory(b), reason); }),
            Limit + b.size());
    }
    for (const char* sig : {"BAM V1  ", "BAMCV1  "}) {
        Bytes b = Claiming(sig);
        // A 4096 x 4096 RLE frame whose entries lie inside the file.
        GW::PutU16(b, 8, 1);
        b[10] = 1;
        GW::PutU32(b, 12, 24);
        GW::PutU16(b, 24, 4096);
        GW::PutU16(b, 26, 4096);
        GW::PutU32(b, 32, 60);
        GW::PutU32(b, 36, 0);
        GW::PutU32(b, 16, 0);
        EXPECT_LT(LargestAllocation([&] { BamDecoder::DecodeIcon(b.data(), b.size()); }), Limit)
            << sig;
    }
    {
        Bytes b = Claiming("BAMCV1  ");
        GW::PutU32(b, 8, 64u << 20); // at the cap, but far past what 88 bytes can inflate to
        EXPECT_LT(LargestAllocation([&] { BamDecoder::DecodeIcon(b.data(), b.size()); }), Limit);
    }
    {
        TempDir dir;
        GW::WriteFile(dir / "chitin.key", Claiming("KEY V1  "));
        GW::WriteFile(dir / "dialog.tlk", Claiming("TLK V1  "));
        EXPECT_LT(LargestAllocation([&] { GameFolder::Open(dir.Path()); }), Limit);
    }
    {
        // A real table of four million entries (a sparse file): the game reads its entries as
        // texts are asked for, so opening it allocates no entry table.
        TempDir dir;
        constexpr std::uint32_t count = 4'000'000;
        Bytes header(18, 0);
        std::memcpy(header.data(), "TLK V1  ", 8);
        GW::PutU32(header, 10, count);
        GW::PutU32(header, 14, 18 + 26 * count);
        GW::WriteFile(dir / "dialog.tlk", header);
        fs::resize_file(dir / "dialog.tlk", 18 + 26 * std::uintmax_t{count} + 16);
        std::shared_ptr<const GameFolder> game;
        EXPECT_LT(LargestAllocation([&] { game = GameFolder::Open(dir.Path()).game; }), Limit);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->StringCount(), count);
    }
}
