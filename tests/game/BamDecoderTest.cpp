// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/BamDecoder.h"

#include "GameTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace gametest;
using GW = GameFileWriter;

namespace {

// Feeds hand-built BAM images, and the icons of an optional corpus on disk, to BamDecoder and
// compares the RGBA pictures it returns. In the hand-built tests a GW::Bam is filled, GW::BamV1
// turns it into bytes, Decode passes these to the decoder and ExpectPixels compares size and
// pixels. Palette entries are written as 0xAARRGGBB and expected pixels as 0xRRGGBBAA, so
// 0xFF0A0B0C in a palette becomes 0x0A0B0CFF in a picture. The corpus tests take their files from
// BamCorpus() and skip themselves when no manifest is there.
constexpr std::uint32_t Clear = 0x00000000;

// `rgba` lists the pixels row by row and must hold w * h of them, as it is indexed without a
// check: in a picture 4 wide, pixel (1, 2) is entry 9. A failed ASSERT leaves only this helper;
// the calling test goes on.
void ExpectPixels(const IconImage& icon, int w, int h, const std::vector<std::uint32_t>& rgba)
{
    ASSERT_TRUE(icon.IsShown()) << icon.reason;
    // The size must match before the loops run, or PixelAt would be asked for places the picture
    // does not have.
    ASSERT_EQ(icon.image.width, w);
    ASSERT_EQ(icon.image.height, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(icon.image.PixelAt(x, y), rgba[static_cast<std::size_t>(y * w + x)])
                << "pixel " << x << "," << y;
}

IconImage Decode(const Bytes& b) { return BamDecoder::DecodeIcon(b.data(), b.size()); }

} // namespace

TEST(BamDecoder, RleFrameExpandsRunsOfTheCompressedIndexOnly)
{
    // Index 5 is the compressed one; green at 2 is transparent. Runs cross rows; index 2 itself is
    // stored literally.
    GW::Bam bam;
    bam.palette = {0xFF000000, 0xFFFF0000, 0x0000FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF808080};
    bam.rleIndex = 5;
    // A run of 5 is stored as the index and its length less one, so even the single 5 in the last
    // row takes two bytes, while the two 2s take one byte each.
    GW::Frame f{4, 3, true, {5, 5, 5, 1, 5, 5, 2, 2, 3, 5, 4, 0}};
    bam.frames = {f};
    bam.cycles = {{0}};
    Bytes bytes = GW::BamV1(bam);
    // The writer's stream: 5,2 (three fives) 1 5,1 2 2 3 5,0 4 0.
    const std::vector<std::uint32_t> grey = {0x808080FF};
    ExpectPixels(Decode(bytes), 4, 3,
                 {0x808080FF, 0x808080FF, 0x808080FF, 0xFF0000FF, //
                  0x808080FF, 0x808080FF, Clear, Clear,           //
                  0x0000FFFF, 0x808080FF, 0xFFFFFFFF, 0x000000FF});
}

TEST(BamDecoder, RawFrameWithTransparentIndexOtherThanZero)
{
    GW::Bam bam;
    bam.palette = {0xFF0A0B0C, 0xFF00FF01, 0xFF112233};
    // Fills indexes 3 to 7 with opaque black, so that the two greens land at 7 and 8.
    bam.palette.resize(8, 0xFF000000);
    bam.palette[7] = 0x0000FF00; // the first pure green
    // A second pure green, at index 8, is an ordinary colour. Its alpha 0 counts as opaque, which
    // gives 0x00FF00FF below.
    bam.palette.push_back(0x0000FF00);
    // Index 1 is one step of blue away from pure green and must stay visible; index 0 is opaque
    // because the transparent place is taken by 7.
    GW::Frame f{3, 2, false, {0, 7, 1, 2, 8, 0}};
    bam.frames = {f};
    bam.cycles = {{0}};
    ExpectPixels(Decode(GW::BamV1(bam)), 3, 2,
                 {0x0A0B0CFF, Clear, 0x00FF01FF, //
                  0x112233FF, 0x00FF00FF, 0x0A0B0CFF});
}

TEST(BamDecoder, PaletteWithoutGreenMakesIndexZeroTransparentAndAlphaCounts)
{
    GW::Bam bam;
    // Alpha 0 is opaque (older files leave it 0); any other alpha is kept.
    bam.palette = {0xFF123456, 0x00ABCDEF, 0x80102030, 0x0100FF00 ^ 0x00010000};
    // Index 0 comes out clear although its alpha is 0xFF. Entry 3 works out as 0x0101FF00: its red
    // of 1 keeps it from being pure green, and its alpha of 1 is kept, giving 0x01FF0001.
    GW::Frame f{2, 2, false, {0, 1, 2, 3}};
    bam.frames = {f};
    bam.cycles = {{0}};
    ExpectPixels(Decode(GW::BamV1(bam)), 2, 2, {Clear, 0xABCDEFFF, 0x10203080, 0x01FF0001});
}

TEST(BamDecoder, IconIsFrameZeroOfCycleZeroThroughTheLookupTable)
{
    GW::Bam bam;
    bam.palette = {0x0000FF00, 0xFF111111, 0xFF222222, 0xFF333333};
    for (std::uint8_t i = 1; i <= 3; ++i)
        bam.frames.push_back(GW::Frame{1, 1, false, {i}});
    // Frame k is one pixel of palette entry k + 1. Cycle 0 starts with frame 2, so the icon is
    // 0x333333; a decoder that took the first stored frame instead would show 0x111111.
    bam.cycles = {{2, 0}, {1}};
    Bytes b = GW::BamV1(bam);
    ExpectPixels(Decode(b), 1, 1, {0x333333FF});
    ExpectPixels(BamDecoder::DecodeFrame(b.data(), b.size(), 0, 1), 1, 1, {0x111111FF});
    ExpectPixels(BamDecoder::DecodeFrame(b.data(), b.size(), 1, 0), 1, 1, {0x222222FF});
    // An empty cycle 0 leaves the picture to the first cycle that has frames.
    bam.cycles = {{}, {}, {1}};
    ExpectPixels(Decode(GW::BamV1(bam)), 1, 1, {0x222222FF});
    bam.cycles = {{}, {}};
    EXPECT_EQ(Decode(GW::BamV1(bam)).reason, "has no frames in any cycle");
    // `b` still holds the file written with two cycles; the later changes to `bam.cycles` did not
    // touch it.
    EXPECT_EQ(BamDecoder::DecodeFrame(b.data(), b.size(), 2, 0).reason, "has no cycle 2");
    EXPECT_EQ(BamDecoder::DecodeFrame(b.data(), b.size(), 1, 1).reason, "cycle 1 has no frame 1");
    // Compressed, the same picture.
    Bytes c = GW::Bamc(b);
    ExpectPixels(Decode(c), 1, 1, {0x333333FF});
}

// A frame without pixels has nothing to show; it says so, as other failures do.
TEST(BamDecoder, EmptyFrameGivesAReason)
{
    // Both sides zero, then each side zero alone, since one zero side is enough to leave no
    // pixels.
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{7, 0}}) {
        IconImage icon = Decode(SolidBam(w, h, 1));
        EXPECT_EQ(icon.status, IconImage::Status::Damaged);
        EXPECT_EQ(icon.reason, "frame 0 is " + std::to_string(w) + " x " + std::to_string(h) +
                                   " pixels, so there is nothing to show");
    }
}

namespace {

struct ManifestRow {
    std::string folder, file, signature;
};

// Takes columns 0, 1 and 7 of a tab-separated table and passes over lines with fewer than eight
// columns. A missing file gives an empty list, not an error, so callers check for the manifest
// first.
std::vector<ManifestRow> ReadManifest(const fs::path& dir)
{
    std::vector<ManifestRow> rows;
    std::ifstream in(dir / "MANIFEST.tsv");
    std::string line;
    std::getline(in, line); // headings
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '\t'))
            cols.push_back(col);
        if (cols.size() >= 8)
            rows.push_back({cols[0], cols[1], cols[7]});
    }
    return rows;
}

// The corpus is a folder named bam beside the configured one: /x/corpus leads to /x/bam.
fs::path BamCorpus() { return fs::path(ORVANDEL_CORPUS_DIR).parent_path() / "bam"; }

} // namespace

TEST(BamCorpus, EveryIconOfThePublicModsDecodes)
{
    const fs::path dir = BamCorpus();
    if (!fs::exists(dir / "MANIFEST.tsv"))
        GTEST_SKIP() << "no icon corpus at " << dir;
    std::vector<ManifestRow> rows = ReadManifest(dir);
    // Without this, a manifest with headings alone would skip the loop and check no icon.
    ASSERT_GT(rows.size(), 0u);
    std::map<std::string, int> bySignature;
    for (const ManifestRow& row : rows) {
        Bytes b = GW::ReadFile(dir / row.folder / row.file);
        ASSERT_FALSE(b.empty()) << row.file;
        // Four characters are enough to tell "BAMC" from "BAM ".
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), row.signature.substr(0, 4)) << row.file;
        IconImage icon = Decode(b);
        EXPECT_TRUE(icon.IsShown()) << row.folder << "/" << row.file << ": " << icon.reason;
        EXPECT_FALSE(icon.image.IsEmpty()) << row.file;
        EXPECT_LE(icon.image.width, 256) << row.file;
        ++bySignature[row.signature];
    }
    // The exact count catches manifest rows that were dropped while reading; it has to change
    // along with the corpus.
    EXPECT_EQ(rows.size(), 316u);
    // operator[] adds a zero for a signature that never came up, so a missing kind fails the
    // check.
    EXPECT_GT(bySignature["BAMCV1"], 0);
    EXPECT_GT(bySignature["BAM V1"], 0);
}

TEST(BamCorpus, ChosenFramesMatchTheirExpectedPixels)
{
    const fs::path dir = BamCorpus();
    if (!fs::exists(dir / "MANIFEST.tsv"))
        GTEST_SKIP() << "no icon corpus at " << dir;
    // Sizes, a few pixels, the number of clear pixels and the CRC-32 of the whole RGBA picture,
    // worked out by hand from each file's palette and frame data.
    struct Expectation {
        const char* file;
        int width, height;
        std::uint32_t crc;
        int clearPixels;
        // Each entry is x, y and the expected 0xRRGGBBAA value.
        std::vector<std::tuple<int, int, std::uint32_t>> pixels;
    } cases[] = {
        // An RLE frame inside a BAMC.
        {"Argent77__A7-WaresOfThePlanes/a7-g442.bam",
         20,
         21,
         0x82b16096,
         221,
         {{0, 0, Clear}, {10, 10, 0x575757FF}, {19, 20, Clear}, {6, 5, 0x2B2B2BFF}}},
        // A raw frame with alpha in its palette.
        {"Gibberlings3__SoD-to-BG2EE-Item-Upgrade/dtkmaelb.bam",
         32,
         32,
         0x73298553,
         286,
         {{0, 0, Clear}, {16, 16, 0x782C3EFF}, {31, 31, Clear}, {10, 8, 0xBB5462FF}}},
        // Green at index 250: index 0 (its black background) is an opaque colour.
        {"evancauteren__bg2-autumns-twilight-mod/p_swgoo4.bam",
         61,
         60,
         0xaef70e05,
         0,
         {{0, 0, 0x000000FF}, {30, 30, 0x80E0E0FF}, {60, 59, 0x000000FF}}},
        // No green in the palette: index 0 is transparent. Its cycle 0 is empty; cycle 1 holds the
        // picture.
        {"Gibberlings3__SoD-to-BG2EE-Item-Upgrade/ohioun03.bam",
         32,
         32,
         0xe159f07a,
         782,
         {{0, 0, Clear}, {16, 16, 0x4B4B4BFF}, {31, 31, Clear}}},
    };
    for (const Expectation& e : cases) {
        SCOPED_TRACE(e.file);
        Bytes b = GW::ReadFile(dir / e.file);
        IconImage icon = Decode(b);
        ASSERT_TRUE(icon.IsShown()) << icon.reason;
        ASSERT_EQ(icon.image.width, e.width);
        ASSERT_EQ(icon.image.height, e.height);
        for (const auto& [x, y, rgba] : e.pixels)
            EXPECT_EQ(icon.image.PixelAt(x, y), rgba) << x << "," << y;
        int clear = 0;
        // Alpha is the fourth byte of a pixel, so the walk starts at 3 and steps by 4. The 20 x 21
        // picture has 420 pixels, of which 221 must be clear.
        for (std::size_t i = 3; i < icon.image.pixels.size(); i += 4)
            clear += icon.image.pixels[i] == 0;
        EXPECT_EQ(clear, e.clearPixels);
        // zlib's crc32 starts a new checksum from 0. It runs over the stored bytes, so a change in
        // channel order shows up here too.
        EXPECT_EQ(crc32(0, icon.image.pixels.data(), static_cast<uInt>(icon.image.pixels.size())),
                  e.crc);
    }
}
