// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli find (two conditions) and list over a generated game of 3,000 archived items in
// 5 archives, 2,000 items in override/ and a 100,000-string table, each run in process from
// opening the game to its last line, against reading every item's bytes once (each archive kept
// open, each override file opened). Only the ratios of this run are judged; the target is at
// most 2x for each.
#include "bench/support/GeneratedItemGame.h"
#include "bench/support/NullBuffer.h"
#include "bench/support/RatioReporter.h"
#include "cli/CliCommands.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;


// The floor: every item's bytes read once, as a reader that knows where they lie would.
void ReadItemsOnce(benchmark::State& state, const GeneratedItemGame* game)
{
    std::size_t total = 0;
    for (auto _ : state) {
        std::map<fs::path, int> open;
        std::vector<std::uint8_t> bytes;
        for (const GeneratedItemGame::Place& p : game->ArchivedItems()) {
            auto it = open.find(p.file);
            if (it == open.end())
                it = open.emplace(p.file, ::open(p.file.c_str(), O_RDONLY | O_CLOEXEC)).first;
            bytes.assign(p.size, 0);
            total += static_cast<std::size_t>(
                ::pread(it->second, bytes.data(), p.size, static_cast<off_t>(p.offset)));
            benchmark::DoNotOptimize(bytes.data());
        }
        for (const auto& [file, fd] : open)
            ::close(fd);
        for (const fs::path& file : game->OverrideFiles()) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            bytes.assign(static_cast<std::size_t>(fs::file_size(file)), 0);
            total += static_cast<std::size_t>(::read(fd, bytes.data(), bytes.size()));
            ::close(fd);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    benchmark::DoNotOptimize(total);
}

void RunCommand(benchmark::State& state, const std::vector<std::string>& args)
{
    for (auto _ : state) {
        NullBuffer sink;
        std::ostream out(&sink);
        std::ostringstream err;
        const int code = CliCommands::Run(args, out, err);
        if (code != CliCommands::Success) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        benchmark::DoNotOptimize(sink.count);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    static const GeneratedItemGame generated(fs::temp_directory_path() /
                                             ("items_bench." + std::to_string(::getpid())));
    const std::string dir = generated.Folder().string();
    // Both conditions checked in a run of their own first, so that a wrong count shows.
    {
        std::ostringstream out, err;
        CliCommands::Run({"find", "--game", dir, "--where", "header.itemType=20", "--where",
                          "abilities[].effects[].type=146"},
                         out, err);
        std::size_t lines = 0;
        for (char c : out.str())
            lines += c == '\n';
        if (lines != static_cast<std::size_t>(GeneratedItemGame::Matches())) {
            std::fprintf(stderr, "find found %zu items, not %d\n%s", lines,
                         GeneratedItemGame::Matches(), err.str().c_str());
            return 1;
        }
    }
    benchmark::RegisterBenchmark("Items/ReadEveryItemOnce", ReadItemsOnce, &generated)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Items/FindTwoConditions", RunCommand,
                                 std::vector<std::string>{"find", "--game", dir, "--where",
                                                          "header.itemType=20", "--where",
                                                          "abilities[].effects[].type=146"})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Items/List", RunCommand,
                                 std::vector<std::string>{"list", "--game", dir})
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto base = reporter.times.find("Items/ReadEveryItemOnce");
    if (base == reporter.times.end() || base->second <= 0)
        return 0;
    std::printf("\nAgainst reading the bytes of all %d items once (target at most 2 x each):\n",
                GeneratedItemGame::kArchivedItems + GeneratedItemGame::kOverrideItems);
    for (const char* name : {"Items/FindTwoConditions", "Items/List"}) {
        const auto it = reporter.times.find(name);
        if (it != reporter.times.end())
            std::printf("  %-24s %.2f x\n", name, it->second / base->second);
    }
    return 0;
}
