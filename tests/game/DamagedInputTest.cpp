// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/BamDecoder.h"
#include "game/BifArchive.h"
#include "game/KeyIndex.h"
#include "game/ResourceType.h"
#include "game/StringTable.h"

#include "GameTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace gametest;
using GW = GameFileWriter;

namespace {

// Damages small KEY, BIFF, BIFC, TLK and BAM files in memory and checks that the readers answer
// with a reason or with a result that fits the input. Builders such as TwoFiles, SmallKey and
// SmallBam make good files, and KeyReason, ArchiveReason and BamReason reduce a read to one
// string: a marker in brackets on success, the reader's reason otherwise. The tests then cut the
// files at each length, overwrite chosen fields, or change one byte at a time. Field offsets are
// written as plain numbers, so they must be kept in step with the layout that GameFileWriter
// produces.
std::uint32_t LittleEndianU32(const Bytes& b, std::size_t at)
{
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) |
           (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// File 0 is an item and file 1 an icon of 200 equal bytes. Tests that read file 1 must pass
// ResourceType::Bam, because ArchiveReason asks for an item by default.
std::vector<GW::Resource> TwoFiles()
{
    return {{"SW1H01", ResourceType::Itm, Tagged("first file's data")},
            {"SW1H02", ResourceType::Bam, Bytes(200, 0x5A)}};
}

// Both archives hold the same names, which does no harm here: the callers look at how the index
// parses and never look a resource up.
Bytes SmallKey()
{
    std::vector<GW::Archive> archives = {{"data\\a.bif", TwoFiles()}, {"data\\b.bif", TwoFiles()}};
    return GW::Key(archives, {});
}

// One frame, 5 wide and 4 high, all transparent green except a single pixel. With `rle` the same
// picture is stored in compressed form, so both ways of reading frame data can be put through the
// same damage.
Bytes SmallBam(bool rle)
{
    GW::Bam bam;
    bam.palette = {0x0000FF00, 0xFF112233};
    GW::Frame f{5, 4, rle, std::vector<std::uint8_t>(20, 0)};
    // Position 7 is column 2 of row 1, as 7 = 1 * 5 + 2.
    f.indexes[7] = 1;
    bam.frames = {f};
    bam.cycles = {{0}};
    return GW::BamV1(bam);
}

// Success gives "(read)", which the tests can compare in the same way as a reason.
std::string KeyReason(const Bytes& b)
{
    std::string reason;
    return KeyIndex::Parse(b.data(), b.size(), reason) ? std::string("(read)") : reason;
}

// Opening and reading are two separate steps that can each fail, and whichever fails first
// supplies the reason. Damage to a file's own entry or data may show up only in the second step.
std::string ArchiveReason(const Bytes& b, std::uint32_t file = 0,
                          std::uint16_t type = ResourceType::Itm)
{
    std::string reason;
    auto a = BifArchive::FromSource(ByteSource::FromMemory(b), reason);
    if (!a)
        return reason;
    Bytes out;
    return a->ReadFile(file, type, out, reason) ? std::string("(read)") : reason;
}

std::string BamReason(const Bytes& b)
{
    IconImage icon = BamDecoder::DecodeIcon(b.data(), b.size());
    return icon.IsShown() ? std::string("(shown)") : icon.reason;
}

} // namespace

// Every shorter prefix of a good file is refused or read in part, never past its end (the
// sanitizer build checks the reads).
TEST(DamagedInput, TruncatedFilesAreRefusedOrReadOnlyWithinTheirBytes)
{
    const Bytes key = SmallKey();
    // The whole file must read first; otherwise the loop would pass for a key that is refused at
    // any length.
    ASSERT_EQ(KeyReason(key), "(read)");
    for (std::size_t n = 0; n < key.size(); ++n)
        EXPECT_NE(KeyReason(Bytes(key.begin(), key.begin() + n)), "(read)") << n;

    const Bytes biff = GW::Biff(TwoFiles());
    // Blocks of 50 bytes spread the 200-byte file over several of them, so the cuts also fall
    // between blocks and inside their headers.
    const Bytes bifc = GW::Bifc(biff, 50);
    for (const Bytes* archive : {&biff, &bifc}) {
        // File 1 is the one asked for because a cut at any length, even of the last byte, must
        // stop it from being read.
        ASSERT_EQ(ArchiveReason(*archive, 1, ResourceType::Bam), "(read)");
        for (std::size_t n = 0; n < archive->size(); ++n)
            EXPECT_NE(
                ArchiveReason(Bytes(archive->begin(), archive->begin() + n), 1, ResourceType::Bam),
                "(read)")
                << n;
    }

    const Bytes tlk = GW::Tlk({{"one"}, {"two"}});
    // Runs up to and including the full size, unlike the loops above, so the last round is the
    // good file.
    for (std::size_t n = 0; n <= tlk.size(); ++n) {
        std::string reason;
        auto t = StringTable::FromSource(
            ByteSource::FromMemory(Bytes(tlk.begin(), tlk.begin() + n)), reason);
        if (!t) {
            EXPECT_FALSE(reason.empty());
            continue;
        }
        // A table that opens at all must state both entries, even if their texts are cut off.
        EXPECT_EQ(t->Count(), 2u);
        auto two = t->Text(1);
        EXPECT_TRUE(!two || *two == "two") << n;
        // The second text needs the last byte of the file: with one byte missing there is no text,
        // not a shortened "tw".
        EXPECT_EQ(two.has_value(), n == tlk.size());
    }

    for (bool rle : {false, true}) {
        const Bytes bam = SmallBam(rle);
        const Bytes bamc = GW::Bamc(bam);
        const IconImage whole = BamDecoder::DecodeIcon(bam.data(), bam.size());
        ASSERT_TRUE(whole.IsShown());
        for (std::size_t n = 0; n < bam.size(); ++n)
            EXPECT_NE(BamReason(Bytes(bam.begin(), bam.begin() + n)), "(shown)") << n;
        // A zlib stream cut inside its closing checksum still holds the whole picture.
        for (std::size_t n = 0; n < bamc.size(); ++n) {
            // The length alone is reduced here; the pointer still leads to the full buffer.
            IconImage icon = BamDecoder::DecodeIcon(bamc.data(), n);
            if (icon.IsShown())
                EXPECT_EQ(icon.image.pixels, whole.image.pixels) << n;
            else
                EXPECT_FALSE(icon.reason.empty());
        }
    }
}

TEST(DamagedInput, WrongFieldsGiveTheirReason)
{
    // `read` builds and reads the damaged file when called, and `reason` is the start of the
    // expected answer, not always all of it.
    struct Case {
        const char* what;
        std::function<std::string()> read;
        const char* reason;
    };
    // Makes a new good file for each call, so changes do not add up from case to case. `change` is
    // a generic parameter because each lambda in the table has its own type.
    auto key = [](auto change) {
        Bytes b = SmallKey();
        change(b);
        return KeyReason(b);
    };
    // Reads file 0 as an item, so the changes to an entry below are aimed at the first one, which
    // starts at byte 20.
    auto biff = [](auto change) {
        Bytes b = GW::Biff(TwoFiles());
        change(b);
        return ArchiveReason(b);
    };
    // The stated total size is at byte 8. The first block follows at 12 with its inflated size,
    // then its packed size at 16 and its data from 20.
    auto bifc = [](auto change) {
        Bytes b = GW::Bifc(GW::Biff(TwoFiles()), 64);
        change(b);
        return ArchiveReason(b);
    };
    // Has three outcomes: the reason if the table does not open, the text of entry 0, or "(no
    // text)". Bad text offsets and lengths end in the last, as they cost one text and not the
    // table.
    auto tlk = [](auto change) {
        Bytes b = GW::Tlk({{"one"}});
        change(b);
        std::string reason;
        auto t = StringTable::FromSource(ByteSource::FromMemory(b), reason);
        return t ? t->Text(0).value_or("(no text)") : reason;
    };
    auto bam = [](bool rle, auto change) {
        Bytes b = SmallBam(rle);
        change(b);
        return BamReason(b);
    };
    // The stated size is at byte 8 and the zlib stream starts at 12. `change` gets a reference, so
    // it can also replace the whole file, as the nested case does.
    auto bamc = [](auto change) {
        Bytes b = GW::Bamc(SmallBam(true));
        change(b);
        return BamReason(b);
    };
    // The sums in the table are a header size plus a field's place in the first entry: 24 + 4 for
    // KEY, 20 + 4, 20 + 8 and 20 + 12 for BIFF, 18 + 22 for TLK. Some limits are approached from
    // both sides: 64 MB plus one byte is refused for its size, while 60 MB is under that cap and
    // is refused because so little data cannot inflate to it.
    const Case cases[] = {
        {"key signature", [&] { return key([](Bytes& b) { b[0] = 'X'; }); }, "not a KEY file"},
        {"key version", [&] { return key([](Bytes& b) { std::memcpy(&b[4], "V1.1", 4); }); },
         "KEY version V1.1 is not read"},
        {"key version padded", [&] { return key([](Bytes& b) { std::memcpy(&b[4], "V2  ", 4); }); },
         "KEY version V2 is not read"},
        {"key resource count", [&] { return key([](Bytes& b) { GW::PutU32(b, 12, 0xFFFFFFFF); }); },
         "its 4294967295 resource entries do not fit in the file"},
        {"key archive offset", [&] { return key([](Bytes& b) { GW::PutU32(b, 16, 0xFFFFFFF0); }); },
         "its 2 archive entries do not fit in the file"},
        {"key archive name",
         [&] { return key([](Bytes& b) { GW::PutU32(b, 24 + 4, 0x7FFFFFFF); }); },
         "the name of archive 0 lies outside the file"},
        {"biff signature", [&] { return biff([](Bytes& b) { b[3] = 'X'; }); },
         "not a BIFF V1 archive"},
        {"biff file count", [&] { return biff([](Bytes& b) { GW::PutU32(b, 8, 0x10000000); }); },
         "its 268435456 file entries do not fit in it"},
        {"biff file offset",
         [&] { return biff([](Bytes& b) { GW::PutU32(b, 20 + 4, 0xFFFFFFF0); }); },
         "data lies outside the archive"},
        {"biff file size",
         [&] { return biff([](Bytes& b) { GW::PutU32(b, 20 + 8, 0xFFFFFFFF); }); },
         "data lies outside the archive"},
        {"biff type", [&] { return biff([](Bytes& b) { GW::PutU16(b, 20 + 12, 1); }); },
         "file 0 is of another type"},
        {"bifc version", [&] { return bifc([](Bytes& b) { b[7] = '1'; }); },
         "BIFC version V1.1 is not read"},
        {"bifc stated size", [&] { return bifc([](Bytes& b) { GW::PutU32(b, 8, 0xFFFFFFFF); }); },
         "too large: it states 4294967295 bytes inflated, more than is read"},
        {"bifc stated size larger than blocks",
         [&] { return bifc([](Bytes& b) { GW::PutU32(b, 8, LittleEndianU32(b, 8) + 1); }); },
         "its blocks end after"},
        {"bifc block inflated size",
         [&] { return bifc([](Bytes& b) { GW::PutU32(b, 12, 0x7FFFFFFF); }); },
         "compressed block 0 states an impossible size"},
        {"bifc block packed size",
         [&] { return bifc([](Bytes& b) { GW::PutU32(b, 16, 0x7FFFFFFF); }); },
         "compressed block 0 runs past the end of the file"},
        {"bifc block data",
         [&] {
             return bifc([](Bytes& b) {
                 // These two bytes are the zlib header. Its low four bits must be 8 for deflate,
                 // and flipping them gives 7, so inflating fails at the start.
                 b[20] ^= 0xFF;
                 b[21] ^= 0xFF;
             });
         },
         "compressed block 0 is damaged"},
        {"tlk signature", [&] { return tlk([](Bytes& b) { b[0] = 'X'; }); }, "not a TLK file"},
        {"tlk count", [&] { return tlk([](Bytes& b) { GW::PutU32(b, 10, 0x7FFFFFFF); }); },
         "its 2147483647 entries do not fit in the file"},
        {"tlk texts offset", [&] { return tlk([](Bytes& b) { GW::PutU32(b, 14, 0xFFFFFFFF); }); },
         "(no text)"},
        {"tlk text length",
         [&] { return tlk([](Bytes& b) { GW::PutU32(b, 18 + 22, 0xFFFFFFFF); }); }, "(no text)"},
        {"bam signature", [&] { return bam(false, [](Bytes& b) { b[0] = 'X'; }); },
         "not a BAM file"},
        {"bam version", [&] { return bam(false, [](Bytes& b) { b[5] = '3'; }); },
         "BAM version V3 is not read"},
        {"bam cycle count", [&] { return bam(false, [](Bytes& b) { b[10] = 0; }); },
         "has no cycles"},
        {"bam frame count", [&] { return bam(false, [](Bytes& b) { GW::PutU16(b, 8, 0); }); },
         "cycle 0 names frame"},
        {"bam frames offset",
         [&] { return bam(false, [](Bytes& b) { GW::PutU32(b, 12, 0xFFFFFFF0); }); },
         "its cycle entries lie outside the file"},
        {"bam palette offset",
         [&] { return bam(false, [](Bytes& b) { GW::PutU32(b, 16, 0x100); }); },
         "its palette lies outside the file"},
        {"bam lookup offset",
         [&] { return bam(false, [](Bytes& b) { GW::PutU32(b, 20, 0xFFFFFFFF); }); },
         "its frame lookup table lies outside the file"},
        {"bam frame size",
         [&] {
             return bam(false, [](Bytes& b) {
                 // Width is at byte 24 and height at 26, in the first frame entry. Both are set to
                 // the largest value that 16 bits hold.
                 GW::PutU16(b, 24, 0xFFFF);
                 GW::PutU16(b, 26, 0xFFFF);
             });
         },
         "frame 0 is too large (65535 x 65535)"},
        {"bam raw data", [&] { return bam(false, [](Bytes& b) { GW::PutU16(b, 26, 200); }); },
         "the data of frame 0 lies outside the file"},
        {"bam rle data", [&] { return bam(true, [](Bytes& b) { GW::PutU16(b, 26, 20); }); },
         "the data of frame 0 ends early"},
        {"bam rle huge frame",
         [&] {
             return bam(true, [](Bytes& b) {
                 // 4096 x 4096 is not refused for its size, but it needs 16,777,216 pixels. A
                 // two-byte run covers at most 256, so even the tightest data would take 131,072
                 // bytes, far more than this file has. The 5 x 20 case before it could fit, and so
                 // is found short only while expanding.
                 GW::PutU16(b, 24, 4096);
                 GW::PutU16(b, 26, 4096);
             });
         },
         "the data of frame 0 lies outside the file"},
        {"bamc stated above cap",
         [&] { return bamc([](Bytes& b) { GW::PutU32(b, 8, (64u << 20) + 1); }); },
         "too large: states 67108865 bytes inflated, more than 64 MB"},
        {"bamc stated above ratio",
         [&] { return bamc([](Bytes& b) { GW::PutU32(b, 8, 60u << 20); }); },
         "states more inflated bytes than its data can hold"},
        {"bamc stated above data",
         [&] { return bamc([](Bytes& b) { GW::PutU32(b, 8, LittleEndianU32(b, 8) + 1); }); },
         "its compressed data is damaged or shorter than stated"},
        {"bamc data", [&] { return bamc([](Bytes& b) { b[12] ^= 0xFF; }); },
         "its compressed data is damaged or shorter than stated"},
        {"bamc inner",
         [&] { return bamc([](Bytes& b) { b = GW::Bamc(Tagged("BAMCV1  nested")); }); },
         "its inflated data is not BAM V1"},
    };
    for (const Case& c : cases) {
        const std::string reason = c.read();
        // Compares only as many characters as the case lists, so reasons that go on with varying
        // numbers still match. An answer shorter than that fails the comparison without throwing.
        EXPECT_EQ(reason.substr(0, std::strlen(c.reason)), c.reason) << c.what << ": " << reason;
    }
}

// Every byte of a small icon and archive changed in turn: the readers answer, and what they
// show stays inside the frame they state.
TEST(DamagedInput, EveryChangedByteGivesAnAnswer)
{
    // One icon is plain with RLE data, the other compressed around raw data, so two files cover
    // both containers and both kinds of frame.
    for (const Bytes& good : {SmallBam(true), GW::Bamc(SmallBam(false))}) {
        for (std::size_t i = 0; i < good.size(); ++i) {
            // Zero, the largest positive signed byte and all bits set push counts, sizes and
            // offsets to their ends.
            for (std::uint8_t v : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
                Bytes b = good;
                // The new value may equal the old one. The file is then still good, which is why a
                // shown icon is accepted below.
                b[i] = v;
                IconImage icon = BamDecoder::DecodeIcon(b.data(), b.size());
                if (icon.IsShown())
                    EXPECT_EQ(icon.image.pixels.size(),
                              static_cast<std::size_t>(icon.image.width * icon.image.height * 4));
                else
                    EXPECT_FALSE(icon.reason.empty());
            }
        }
    }
    // Blocks of 40 bytes give many block headers for the changes to hit.
    const Bytes bifc = GW::Bifc(GW::Biff(TwoFiles()), 40);
    for (std::size_t i = 0; i < bifc.size(); ++i) {
        Bytes b = bifc;
        // XOR with a value other than zero changes the byte whatever it was, so no round repeats
        // the good file.
        b[i] ^= 0xA5;
        // "(read)" counts as an answer too; what is ruled out is a failure that leaves the reason
        // empty.
        EXPECT_FALSE(ArchiveReason(b, 1, ResourceType::Bam).empty());
    }
}
