// SPDX-License-Identifier: GPL-3.0-or-later
// Opens a generated game of 50,000 resources in 10 archives (half of them BIFC) and a
// 100,000-string table, then looks up 1,000 strings and 100 icons, against reading the bytes of
// the same files once. Only the ratio of this run is judged; the target is at most 2x.
#include "bench/support/GeneratedGame.h"
#include "bench/support/RatioReporter.h"

#include "game/GameFolder.h"
#include "game/ResourceFinder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Taken from the generator, so that the file names and look-up ranges below fit what it wrote.
constexpr int kArchives = GeneratedGame::kArchives;
constexpr int kResources = GeneratedGame::kResources;
constexpr int kStrings = GeneratedGame::kStrings;
constexpr int kStringLookups = 1000;
constexpr int kIconLookups = 100;

// Names the files of the floor and also of the size that main prints, so both speak of the same
// bytes. The archives count from 0, so ten of them end at Archive9.bif.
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
            // Made anew for each file, so allocating and zeroing the memory is part of the floor's
            // time.
            std::vector<char> bytes(fs::file_size(f));
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            total += bytes.size();
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    benchmark::DoNotOptimize(total);
}

// Opens the game and makes a new finder in each iteration, so that the time includes opening and
// no look-up can use what an earlier iteration's objects kept.
void OpenAndLookUp(benchmark::State& state, const fs::path& dir)
{
    std::size_t found = 0;
    for (auto _ : state) {
        GameFolder::OpenResult r = GameFolder::Open(dir);
        if (!r.game) {
            state.SkipWithError(r.reason.c_str());
            return;
        }
        // The step 7919 shares no factor with the 100,000 strings, so the 1,000 look-ups hit
        // different strings spread over the table: i = 12 asks for 95,028, and i = 13 wraps round
        // to 2,947.
        for (int i = 0; i < kStringLookups; ++i)
            found += r.game->StringText((i * 7919) % kStrings).has_value();
        ResourceFinder finder(r.game, fs::path());
        // Only every tenth resource is an icon, so the index is chosen among 5,000 and multiplied
        // by 10. The step of 4999 walks back from the end: 0, then 49,990, then 49,980.
        for (int i = 0; i < kIconLookups; ++i)
            found += finder.LoadIcon(GeneratedGame::IconName(((i * 4999) % (kResources / 10)) * 10)).IsShown();
    }
    // Counts over all iterations, 1,100 for each, so three iterations must give 3,300. A failed
    // look-up thus turns the result into an error instead of a good time.
    if (found != static_cast<std::size_t>(state.iterations()) * (kStringLookups + kIconLookups))
        state.SkipWithError("a look-up failed");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Every tenth resource an icon (a 32 x 32 RLE frame), the others item-sized records.
    static const GeneratedGame generated(fs::temp_directory_path() /
                                         ("game_bench." + std::to_string(::getpid())));
    const fs::path& dir = generated.Folder();
    benchmark::RegisterBenchmark("Game/ReadBytesOnce", ReadBytesOnce, dir)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Game/OpenAndLookUp", OpenAndLookUp, dir)
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Added up after the timing and used only for the megabytes in the printed line.
    std::uintmax_t bytes = 0;
    for (const fs::path& f : GameFiles(dir))
        bytes += fs::file_size(f);
    const auto base = reporter.times.find("Game/ReadBytesOnce");
    const auto game = reporter.times.find("Game/OpenAndLookUp");
    // Without both times, as when a filter on the command line leaves one out, there is no ratio
    // to print.
    if (base == reporter.times.end() || game == reporter.times.end() || base->second <= 0)
        return 0;
    std::printf(
        "\nOpening the game and %d string and %d icon look-ups, against reading its %.1f MB "
        "once:\n  %.2f x (target at most 2 x)\n",
        kStringLookups, kIconLookups, static_cast<double>(bytes) / 1e6,
        game->second / base->second);
    // The target is only printed; a ratio above it does not change the exit code.
    return 0;
}
