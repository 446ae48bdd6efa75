// SPDX-License-Identifier: GPL-3.0-or-later
// Load and save through the document against moving the same bytes as one block, for the real
// corpus and for the largest item the format can hold. Prints the ratio of the two in this run
// and the peak memory; no absolute time is judged.
#include "framework/core/CArchive.h"
#include "framework/core/CDiskFile.h"
#include "framework/core/CMemFile.h"
#include "framework/core/SafeFileWriter.h"
#include "item/COrvandelDoc.h"
#include "tests/item/ItemTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using ByteVec = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

std::vector<ByteVec> LoadCorpus()
{
    std::vector<ByteVec> files;
    const fs::path dir = ORVANDEL_CORPUS_DIR;
    if (!fs::is_directory(dir))
        return files;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".itm")
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const fs::path& p : paths) {
        std::ifstream in(p, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

ByteVec SaveDoc(COrvandelDoc& doc)
{
    CMemFile out;
    CArchive ar(out, CArchive::store);
    doc.Serialize(ar);
    ar.Flush();
    return out.TakeData();
}

// One file the document's way: record by record into owned records, then out again (with the
// input device still open, as the block copy's is).
void DocumentOnce(const ByteVec& f)
{
    COrvandelDoc doc;
    CMemFile in(f);
    CArchive ar(in, CArchive::load);
    doc.Serialize(ar);
    ByteVec out = SaveDoc(doc);
    benchmark::DoNotOptimize(out.data());
}

// The floor: the same devices, the file read and written as one block.
void BlockOnce(const ByteVec& f)
{
    CMemFile in(f);
    ByteVec buffer(f.size());
    in.Read(buffer.data(), buffer.size());
    CMemFile out;
    out.Write(buffer.data(), buffer.size());
    benchmark::DoNotOptimize(out.Data().data());
}

// 65535 abilities; the first and the last own 65535 effects each, so the last one's first effect
// index is 65535: every list and index at its limit. Built by loading a header and ability
// table that describe it (the effect records read as zero), then saving it in full.
ByteVec LargestItem()
{
    const ByteVec file = itemtest::LargestItemTables();
    COrvandelDoc doc;
    CMemFile in(file);
    CArchive ar(in, CArchive::load);
    doc.Serialize(ar);
    return SaveDoc(doc);
}

// Every file once per iteration, the way Once moves it (DocumentOnce or BlockOnce).
template <void (*Once)(const ByteVec&)>
void RoundTrip(benchmark::State& state, const std::vector<ByteVec>& files)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const ByteVec& f : files) {
            Once(f);
            bytes += f.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// The peak resident memory of one run of f above what the process held just before, in bytes;
// measured in a child, with freed memory handed back first, so that memory the allocator kept
// from earlier runs does not hide the peak. -1 where the system cannot tell or f failed.
long PeakOverBaseline(bool (*f)(const std::string&, const std::string&), const std::string& from,
                      const std::string& to)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        ::malloc_trim(0);
        long peak = -1;
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5" << std::flush; // the peak starts again from the current size
        if (reset) {
            const long before = StatusKiB("VmRSS:");
            if (f(from, to))
                peak = (StatusKiB("VmHWM:") - before) * 1024;
        }
        [[maybe_unused]] auto written = ::write(fds[1], &peak, sizeof peak);
        ::_exit(0);
    }
    ::close(fds[1]);
    long peak = -1;
    if (::read(fds[0], &peak, sizeof peak) != static_cast<ssize_t>(sizeof peak))
        peak = -1;
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return peak;
}

// The memory figures follow the editor: it opens an item from a file and saves it to a file,
// so only what it holds itself counts, not the in-memory devices (a copy of the file in, another
// of the saved bytes) that the timed runs use to keep the disk out of their times.
bool DocumentThroughFiles(const std::string& from, const std::string& to)
{
    COrvandelDoc doc;
    return doc.OnOpenDocument(from) && doc.OnSaveDocument(to);
}

// The floor: the file read into one buffer and written from it, saved the editor's way too.
bool BlockThroughFiles(const std::string& from, const std::string& to)
{
    CDiskFile in;
    if (!in.Open(from, CDiskFile::Mode::Read))
        return false;
    ByteVec buffer(static_cast<std::size_t>(in.GetLength()));
    if (in.Read(buffer.data(), buffer.size()) != buffer.size())
        return false;
    const SafeFileWriter::Result written = SafeFileWriter::Write(
        to, [&buffer](CFile& out) { out.Write(buffer.data(), buffer.size()); });
    return written.saved;
}

// A folder of its own for the files of the memory runs, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "item_bench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Keeps each benchmark's time per iteration as it reports (the median of its repetitions when
// it has several), for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            // Only the aggregates reach a reporter that shows nothing else; else the median of
            // the repetitions is taken here.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                m_times[name].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // 0 when the benchmark did not run.
    double Median(const std::string& name)
    {
        if (auto m = m_medians.find(name); m != m_medians.end())
            return m->second;
        auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty())
            return 0;
        std::vector<double>& t = it->second;
        std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
        return t[t.size() / 2];
    }

private:
    std::map<std::string, double> m_medians;
    std::map<std::string, std::vector<double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    // The machine is shared and its load changes within a run: by default every benchmark runs
    // in repetitions interleaved with the others', and a ratio is of the two medians. Flags on
    // the command line come after these and win.
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), {repetitions, interleave, aggregates});
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    static const std::vector<ByteVec> corpus = LoadCorpus();
    static const std::vector<ByteVec> largest = {LargestItem()};
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!corpus.empty()) {
        benchmark::RegisterBenchmark("Corpus/Document", RoundTrip<DocumentOnce>, corpus);
        benchmark::RegisterBenchmark("Corpus/Block", RoundTrip<BlockOnce>, corpus);
        pairs.emplace_back("Corpus/Document", "Corpus/Block");
    } else {
        std::printf("No corpus at %s: its benchmarks are skipped.\n", ORVANDEL_CORPUS_DIR);
    }
    benchmark::RegisterBenchmark("Largest/Document", RoundTrip<DocumentOnce>, largest)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Largest/Block", RoundTrip<BlockOnce>, largest)
        ->Unit(benchmark::kMillisecond);
    pairs.emplace_back("Largest/Document", "Largest/Block");

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nLoad + save through the document against one block copy, same run "
                "(medians of the repetitions):\n");
    for (const auto& [doc, block] : pairs) {
        const double d = reporter.Median(doc);
        const double b = reporter.Median(block);
        if (d <= 0 || b <= 0)
            continue;
        std::printf("  %-18s %8.2f x  (%s / %s)\n", doc.substr(0, doc.find('/')).c_str(), d / b,
                    doc.c_str(), block.c_str());
    }
    std::printf("  largest item: %zu bytes; corpus: %zu files\n", largest.front().size(),
                corpus.size());
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("Peak memory (ru_maxrss): %ld KiB\n", usage.ru_maxrss);
    const double size = static_cast<double>(largest.front().size());
    TempFolder folder;
    const fs::path item = folder.Path() / "largest.itm";
    bool written = false;
    if (!folder.Path().empty()) {
        std::ofstream file(item, std::ios::binary);
        file.write(reinterpret_cast<const char*>(largest.front().data()),
                   static_cast<std::streamsize>(largest.front().size()));
        written = static_cast<bool>(file.flush());
    }
    const long document =
        written ? PeakOverBaseline(DocumentThroughFiles, item, folder.Path() / "document.itm") : -1;
    const long block =
        written ? PeakOverBaseline(BlockThroughFiles, item, folder.Path() / "block.itm") : -1;
    if (document >= 0 && block >= 0)
        std::printf("Peak memory of one open + save of the largest item from and to a file, over "
                    "the memory before it:\n  Document %8.2f x its size\n  Block    %8.2f x its "
                    "size\n",
                    static_cast<double>(document) / size, static_cast<double>(block) / size);
    else
        std::printf("Peak memory of the largest item: could not be measured here.\n");
    return 0;
}
