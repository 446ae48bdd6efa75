// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli check --game over a mod of real size, against the same check without --game plus
// listing the mod's and the game's folders once: 4,000 items in itm/ beside 4,000 icons in bam/,
// and 1,000 items against an override/ of 20,000 files. In process, output dropped. Only the
// ratios of this run are judged; the target is at most 3 x.
#include "bench/support/RatioReporter.h"

#include "cli/CliCommands.h"
#include "game/FolderListing.h"
#include "item/COrvandelDoc.h"
#include "support/GameFileWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using GW = GameFileWriter;

// A stream buffer that drops what is written, like /dev/null.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// One layout: a game (string table and index, an override/ of overrideFiles files) and a mod
// whose items in itm/ each name an icon of its own in bam/ (iconsBeside of them) or in override/.
class ModLayout {
public:
    ModLayout(const fs::path& folder, int items, int iconsBeside, int overrideFiles)
        : m_folder(folder)
    {
        GW::WriteFile(folder / "game/dialog.tlk", GW::Tlk({{"Long Sword"}}));
        GW::WriteGame(folder / "game", {{"data\\items.bif", {{"GAMEICON", 0x3E8, {1}}}}});
        const GW::Bytes icon = {'B', 'A', 'M', ' ', 'V', '1', ' ', ' '};
        for (int i = 0; i < iconsBeside; ++i)
            GW::WriteFile(folder / "mod/bam" / ("MI" + std::to_string(i) + ".bam"), icon);
        for (int i = 0; i < overrideFiles; ++i)
            GW::WriteFile(folder / "game/override" / ("OV" + std::to_string(i) + ".bam"), icon);
        fs::create_directories(folder / "mod/itm");
        for (int i = 0; i < items; ++i) {
            COrvandelDoc doc;
            ItemHeader& h = doc.GetHeader();
            const std::string own = i < iconsBeside ? "MI" + std::to_string(i)
                                                    : "OV" + std::to_string(i % overrideFiles);
            h.inventoryIcon.SetText(own);
            h.groundIcon.SetText("GAMEICON");
            h.descriptionIcon.SetText("ABSENT");
            const fs::path path = folder / "mod/itm" / ("item" + std::to_string(i) + ".itm");
            doc.OnSaveDocument(path.string());
            m_items.push_back(path.string());
        }
        // A checkout's folders are older than the check that reads them: each is listed once
        // and kept while it is unchanged.
        for (const char* f : {"mod", "mod/itm", "mod/bam", "game", "game/override", "game/data"}) {
            std::error_code ec;
            fs::last_write_time(folder / f,
                                fs::file_time_type::clock::now() - std::chrono::hours(1), ec);
        }
    }
    ~ModLayout()
    {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    ModLayout(const ModLayout&) = delete;
    ModLayout& operator=(const ModLayout&) = delete;

    const fs::path& Folder() const { return m_folder; }
    const std::vector<std::string>& Items() const { return m_items; }

private:
    fs::path m_folder;
    std::vector<std::string> m_items;
};

void RunCheck(benchmark::State& state, const ModLayout& layout, bool withGame)
{
    std::vector<std::string> args = {"check"};
    if (withGame)
        args.insert(args.end(), {"--game", (layout.Folder() / "game").string()});
    args.insert(args.end(), layout.Items().begin(), layout.Items().end());
    NullBuffer sink;
    std::ostream out(&sink);
    std::ostream err(&sink);
    for (auto _ : state)
        benchmark::DoNotOptimize(CliCommands::Run(args, out, err));
}

// The floor's second part: the folders the look-up needs, listed once.
void ListOnce(benchmark::State& state, const ModLayout& layout)
{
    for (auto _ : state)
        for (const char* f : {"mod", "mod/itm", "mod/bam", "game", "game/override"}) {
            const FolderListing listing(layout.Folder() / f);
            benchmark::DoNotOptimize(&listing);
        }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const fs::path base = fs::temp_directory_path() / ("mod_check_bench." + std::to_string(::getpid()));
    struct Case {
        const char* name;
        int items, beside, override;
    };
    const Case cases[] = {{"ItmBesideBam", 4000, 4000, 0}, {"BigOverride", 1000, 0, 20000}};
    std::vector<std::unique_ptr<ModLayout>> layouts;
    for (const Case& c : cases) {
        layouts.push_back(
            std::make_unique<ModLayout>(base / c.name, c.items, c.beside, c.override));
        const ModLayout& l = *layouts.back();
        const std::string n = c.name;
        benchmark::RegisterBenchmark((n + "/Check").c_str(), RunCheck, std::cref(l), false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/ListOnce").c_str(), ListOnce, std::cref(l))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/CheckGame").c_str(), RunCheck, std::cref(l), true)
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\ncheck --game against check plus listing the folders once (target at most 3 x):\n");
    for (const Case& c : cases) {
        const std::string n = c.name;
        const auto check = reporter.times.find(n + "/Check");
        const auto list = reporter.times.find(n + "/ListOnce");
        const auto game = reporter.times.find(n + "/CheckGame");
        if (check == reporter.times.end() || list == reporter.times.end() ||
            game == reporter.times.end() || check->second + list->second <= 0)
            continue;
        std::printf("  %-13s %5d items: %.2f x (%.1f ms against %.1f + %.1f ms)\n", c.name,
                    c.items, game->second / (check->second + list->second), game->second,
                    check->second, list->second);
    }
    std::error_code ec;
    fs::remove_all(base, ec);
    return 0;
}
