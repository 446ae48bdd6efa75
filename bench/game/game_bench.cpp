// Opens a generated game of 50,000 resources in 10 archives (half of them BIFC) and a
// 100,000-string table, then looks up 1,000 strings and 100 icons, against reading the bytes of
// the same files once. Only the ratio of this run is judged; the target is at most 2x.
#include "bench/support/RatioReporter.h"
#include "support/GameFileWriter.h"

#include "game/GameFolder.h"
#include "game/ResourceFinder.h"
#include "game/ResourceType.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using GW = GameFileWriter;

constexpr int kArchives = 10;
constexpr int kResources = 50000;
constexpr int kStrings = 100000;
constexpr int kStringLookups = 1000;
constexpr int kIconLookups = 100;

std::string IconName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "IC%05d", i);
    return name;
}

// Every tenth resource an icon (a 32 x 32 RLE frame), the others item-sized records.
fs::path WriteGame()
{
    const fs::path dir = fs::temp_directory_path() / ("game_bench." + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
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
                archives[a].files.push_back({"IT" + std::to_string(i), ResourceType::Itm, item});
        }
        GW::Bytes bif = GW::Biff(archives[a].files);
        if (a % 2 == 1)
            bif = GW::Bifc(bif, 8192);
        GW::WriteFile(dir / "data" / ("Archive" + std::to_string(a) + ".bif"), bif);
        archiveBytes.push_back(std::move(bif));
    }
    GW::WriteFile(dir / "chitin.key", GW::Key(archives, archiveBytes));
    std::vector<GW::TlkString> strings;
    strings.reserve(kStrings);
    for (int i = 0; i < kStrings; ++i)
        strings.push_back({"String number " + std::to_string(i) + " of the generated table"});
    GW::WriteFile(dir / "dialog.tlk", GW::Tlk(strings));
    return dir;
}

std::vector<fs::path> GameFiles(const fs::path& dir)
{
    std::vector<fs::path> files = {dir / "chitin.key", dir / "dialog.tlk"};
    for (int a = 0; a < kArchives; ++a)
        files.push_back(dir / "data" / ("Archive" + std::to_string(a) + ".bif"));
    return files;
}

// The floor: each file's bytes read once into memory.
void ReadBytesOnce(benchmark::State& state, const fs::path& dir)
{
    const std::vector<fs::path> files = GameFiles(dir);
    std::size_t total = 0;
    for (auto _ : state) {
        for (const fs::path& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::vector<char> bytes(fs::file_size(f));
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            total += bytes.size();
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    benchmark::DoNotOptimize(total);
}

void OpenAndLookUp(benchmark::State& state, const fs::path& dir)
{
    std::size_t found = 0;
    for (auto _ : state) {
        GameFolder::OpenResult r = GameFolder::Open(dir);
        if (!r.game) {
            state.SkipWithError(r.reason.c_str());
            return;
        }
        for (int i = 0; i < kStringLookups; ++i)
            found += r.game->StringText((i * 7919) % kStrings).has_value();
        ResourceFinder finder(r.game, fs::path());
        for (int i = 0; i < kIconLookups; ++i)
            found += finder.LoadIcon(IconName(((i * 4999) % (kResources / 10)) * 10)).IsShown();
    }
    if (found != static_cast<std::size_t>(state.iterations()) * (kStringLookups + kIconLookups))
        state.SkipWithError("a look-up failed");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    static const fs::path dir = WriteGame();
    benchmark::RegisterBenchmark("Game/ReadBytesOnce", ReadBytesOnce, dir)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Game/OpenAndLookUp", OpenAndLookUp, dir)
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::uintmax_t bytes = 0;
    for (const fs::path& f : GameFiles(dir))
        bytes += fs::file_size(f);
    std::error_code ec;
    fs::remove_all(dir, ec);
    const auto base = reporter.times.find("Game/ReadBytesOnce");
    const auto game = reporter.times.find("Game/OpenAndLookUp");
    if (base == reporter.times.end() || game == reporter.times.end() || base->second <= 0)
        return 0;
    std::printf(
        "\nOpening the game and %d string and %d icon look-ups, against reading its %.1f MB "
        "once:\n  %.2f x (target at most 2 x)\n",
        kStringLookups, kIconLookups, static_cast<double>(bytes) / 1e6,
        game->second / base->second);
    return 0;
}
