// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli check and dump over the whole corpus against cat of the same files. In process,
// each side reads the files from disk and writes to a stream that discards; as programs, the
// tool and cat each run from the same shell loop. Only ratios of this run are judged.
#include "bench/support/NullBuffer.h"
#include "bench/support/RatioReporter.h"
#include "cli/CliCommands.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Collects the .itm files below the corpus folder. They are sorted because a directory is iterated
// in no specified order, and each run should pass the files in the same one. The extension is
// compared with its case, so A.ITM is left out. A folder that does not exist gives an empty list,
// which main takes as nothing to measure.
std::vector<std::string> CorpusPaths()
{
    std::vector<std::string> paths;
    const fs::path dir = ORVANDEL_CORPUS_DIR;
    if (!fs::is_directory(dir))
        return paths;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".itm")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}


// The floor: what cat does, each file read from disk and written out unchanged.
void Cat(benchmark::State& state, const std::vector<std::string>& paths)
{
    NullBuffer sink;
    std::ostream out(&sink);
    std::vector<char> buffer(65536);
    for ([[maybe_unused]] auto _ : state) {
        for (const std::string& p : paths) {
            std::ifstream in(p, std::ios::binary);
            // The last, short block makes read fail although it delivered bytes, hence the second
            // test. A file of 100,000 bytes gives 65,536, then a failed read with 34,464 that are
            // still written, then one with 0 that ends the loop.
            while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
                   in.gcount() > 0)
                out.write(buffer.data(), in.gcount());
        }
    }
    // Using the sink's count keeps the compiler from dropping the writes as unused.
    benchmark::DoNotOptimize(sink.count);
}

// Hands all paths to a single Run call, as one process over the whole corpus would get them. The
// argument list is built before the loop, so its cost is not timed.
void Check(benchmark::State& state, const std::vector<std::string>& paths)
{
    NullBuffer sink;
    std::ostream out(&sink);
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), paths.begin(), paths.end());
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(CliCommands::Run(args, out, out));
}

// Makes one Run call per file, unlike Check, so the start-up work of each call and the building of
// its arguments are timed too.
void Dump(benchmark::State& state, const std::vector<std::string>& paths, bool json)
{
    NullBuffer sink;
    std::ostream out(&sink);
    for ([[maybe_unused]] auto _ : state)
        for (const std::string& p : paths)
            benchmark::DoNotOptimize(json ? CliCommands::Run({"dump", "--json", p}, out, out)
                                          : CliCommands::Run({"dump", p}, out, out));
}

// The best of a few runs of a shell command, in seconds.
double BestOf(const std::string& command, int runs)
{
    // Larger than any real run, so the first one replaces it. The minimum is kept because other
    // load on the machine can only make a run slower.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // -1 means that no child process could be started; the command's own exit status is not
        // looked at.
        if (std::system(command.c_str()) == -1)
            return -1;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// Makes one shell word of any path. A single quote cannot stand inside single quotes, so the
// quoting is closed, an escaped quote added and the quoting opened again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The programs as a build script runs them: one check over all files, one dump per file.
void ProgramRatios(const std::vector<std::string>& paths)
{
    // The process id keeps two benchmarks running at once from sharing a list.
    const fs::path list =
        fs::temp_directory_path() / ("cli_bench_files." + std::to_string(::getpid()));
    {
        // The block closes the stream, so the whole list is on disk before a shell reads it.
        std::ofstream out(list);
        for (const std::string& p : paths)
            out << p << '\n';
    }
    const std::string cli = Quoted(ORVANDEL_CLI_PATH);
    // Left unquoted on purpose, so that the shell splits it into one argument per path. The
    // commands using it set IFS to a newline first, which keeps a path with blanks whole.
    const std::string files = "$(cat " + Quoted(list.string()) + ")";
    // The empty IFS and -r keep leading blanks and backslashes of a path as they are.
    const std::string each = "while IFS= read -r f; do ";
    const std::string done = "; done < " + Quoted(list.string()) + " >/dev/null 2>&1";
    constexpr int kRuns = 5;
    const double catAll = BestOf("IFS='\n'; cat " + files + " >/dev/null", kRuns);
    const double checkAll = BestOf("IFS='\n'; " + cli + " check " + files + " >/dev/null", kRuns);
    // The per-file floor starts cat once per file, so both sides of the dump ratios pay for the
    // loop and a process start per file.
    const double catEach = BestOf(each + "cat \"$f\"" + done, kRuns);
    const double dumpEach = BestOf(each + cli + " dump \"$f\"" + done, kRuns);
    const double jsonEach = BestOf(each + cli + " dump --json \"$f\"" + done, kRuns);
    fs::remove(list);

    std::printf("\nAs programs from a shell, best of %d, same run:\n", kRuns);
    std::printf("  check (1 process)       %8.1f x  cat of all files (%.1f ms / %.1f ms)\n",
                checkAll / catAll, 1e3 * checkAll, 1e3 * catAll);
    std::printf("  dump (1 per file)       %8.1f x  cat per file     (%.1f ms / %.1f ms)\n",
                dumpEach / catEach, 1e3 * dumpEach, 1e3 * catEach);
    std::printf("  dump --json (1 per file)%8.1f x  cat per file     (%.1f ms / %.1f ms)\n",
                jsonEach / catEach, 1e3 * jsonEach, 1e3 * catEach);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    static const std::vector<std::string> paths = CorpusPaths();
    if (paths.empty()) {
        std::printf("No corpus at %s: nothing to measure.\n", ORVANDEL_CORPUS_DIR);
        return 0;
    }
    benchmark::RegisterBenchmark("Corpus/Cat", Cat, paths)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Corpus/Check", Check, paths)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Corpus/Dump", Dump, paths, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Corpus/DumpJson", Dump, paths, true)
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nIn process, against reading and writing the same %zu files (Corpus/Cat):\n",
                paths.size());
    const auto cat = reporter.times.find("Corpus/Cat");
    // A benchmark left out by a filter on the command line has no time, and its line is skipped;
    // the test for zero guards the division. All four use milliseconds, so 2 for Cat and 9 for
    // Dump print 4.5 x.
    for (const char* name : {"Corpus/Check", "Corpus/Dump", "Corpus/DumpJson"}) {
        const auto t = reporter.times.find(name);
        if (cat == reporter.times.end() || t == reporter.times.end() || cat->second <= 0)
            continue;
        std::printf("  %-16s %8.1f x\n", name, t->second / cat->second);
    }
    ProgramRatios(paths);
    return 0;
}
