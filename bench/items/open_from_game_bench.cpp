// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the "Open from Game" dialog on the benchmarks' game of items (3,000 items in 5 archives,
// 2,000 item files in override/ beside their 100 icons, a 100,000-string table): the game opened, its items listed, every row
// with its names, type, price and place, the dialog shown and drawn once. Against reading,
// once, the index, the string table's entry table and the first 0x42 bytes of every item (all
// the columns need), with plain reads. Prints the median of interleaved runs and their ratio
// (the target is at most 2x), then the memory the dialog with its 5,000 rows adds to a program
// that has the game open already (the target is at most 20 MB).
#include "support/GeneratedItemGame.h"

#include "app/GameItemListModel.h"
#include "app/OpenFromGameDialog.h"
#include "framework/AppSettings.h"
#include "game/GameFolder.h"
#include "game/GameItemCatalog.h"
#include "game/ResourceType.h"
#include "views/game/GameSession.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using GW = GameFileWriter;

constexpr int kArchives = GeneratedItemGame::kArchives;
constexpr int kArchivedItems = GeneratedItemGame::kArchivedItems;
constexpr int kOverrideItems = GeneratedItemGame::kOverrideItems;
constexpr int kStrings = GeneratedItemGame::kStrings;
constexpr int kIcons = 100; // the items name IC0 to IC99
constexpr std::size_t kHeaderBytes = GameItemCatalog::SummaryBytes;
constexpr int kRuns = 15;

// The items' inventory icons, in override/ as a mod's would be.
void WriteIcons(const fs::path& folder)
{
    GW::Bam bam;
    bam.palette = {0x0000FF00, 0xFF804020, 0xFF102030};
    GW::Frame frame{32, 32, true, {}};
    for (int p = 0; p < 32 * 32; ++p)
        frame.indexes.push_back(static_cast<std::uint8_t>(p % 32 > 4 && p % 32 < 28 ? 1 : 2));
    bam.frames = {frame};
    bam.cycles = {{0}};
    const GW::Bytes icon = GW::BamV1(bam);
    for (int i = 0; i < kIcons; ++i)
        GW::WriteFile(folder / "override" / ("IC" + std::to_string(i) + ".BAM"), icon);
}

bool ReadAt(int fd, std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& out)
{
    out.resize(n);
    return ::pread(fd, out.data(), n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The floor: what the columns need, each read once with plain reads. Returns the bytes read.
std::size_t ReadOnce(const fs::path& folder)
{
    std::size_t total = 0;
    std::vector<std::uint8_t> buf;
    const auto readWhole = [&](const fs::path& f) {
        const int fd = ::open(f.c_str(), O_RDONLY);
        ReadAt(fd, 0, static_cast<std::size_t>(fs::file_size(f)), buf);
        ::close(fd);
        total += buf.size();
    };
    readWhole(folder / "chitin.key");
    {
        const int fd = ::open((folder / "dialog.tlk").c_str(), O_RDONLY);
        ReadAt(fd, 0, 18, buf);
        const std::uint32_t count = U32(buf, 10);
        ReadAt(fd, 18, std::size_t{count} * 26, buf);
        total += buf.size();
        ::close(fd);
    }
    for (int a = 0; a < kArchives; ++a) {
        const int fd =
            ::open((folder / "data" / ("Items" + std::to_string(a) + ".bif")).c_str(), O_RDONLY);
        ReadAt(fd, 0, 20, buf);
        const std::uint32_t files = U32(buf, 8);
        std::vector<std::uint8_t> table;
        ReadAt(fd, 20, std::size_t{files} * 16, table);
        for (std::uint32_t i = 0; i < files; ++i)
            if ((table[16 * i + 12] | table[16 * i + 13] << 8) == ResourceType::Itm) {
                ReadAt(fd, U32(table, 16 * i + 4), kHeaderBytes, buf);
                total += buf.size();
            }
        ::close(fd);
    }
    for (const fs::directory_entry& e : fs::directory_iterator(folder / "override")) {
        if (e.path().extension() != ".ITM")
            continue;
        const int fd = ::open(e.path().c_str(), O_RDONLY);
        ReadAt(fd, 0, kHeaderBytes, buf);
        total += buf.size();
        ::close(fd);
    }
    return total;
}

// Where the time of one opening goes, in microseconds.
struct Phases {
    double game = 0;    // the index and the string table's entries
    double listing = 0; // the catalog: the index's items and override/
    double rows = 0;    // every row's header bytes and names
    double shown = 0;   // the dialog made, shown and drawn
};

double Micros(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// The dialog as File, "Open from Game..." opens it, on a game opened afresh: until it is shown
// and drawn (its closing is not part of opening it). With phases, where the time went.
double OpenDialog(const fs::path& folder, int& rows, Phases* phases = nullptr)
{
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    GameFolder::OpenResult r = GameFolder::Open(folder);
    GameSession::Instance().SetGame(r.game);
    const auto t1 = Clock::now();
    auto catalog = std::make_shared<const GameItemCatalog>(r.game);
    const auto t2 = Clock::now();
    double rowsTime = 0;
    if (phases != nullptr) {
        auto model = std::make_unique<GameItemListModel>(catalog);
        rowsTime = Micros(Clock::now() - t2);
    }
    const auto t3 = Clock::now();
    auto dialog = std::make_unique<OpenFromGameDialog>(catalog, nullptr);
    dialog->show();
    QApplication::processEvents();
    const auto t4 = Clock::now();
    rows = dialog->Model()->rowCount();
    // Closing, and the game going, are no part of opening.
    dialog.reset();
    catalog.reset();
    GameSession::Instance().SetGame(nullptr);
    r.game.reset();
    if (phases != nullptr) {
        phases->game += Micros(t1 - t0);
        phases->listing += Micros(t2 - t1);
        phases->rows += rowsTime;
        phases->shown += Micros(t4 - t3) - rowsTime;
    }
    return Micros(t1 - t0) + Micros(t2 - t1) + Micros(t4 - t3);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Heap in use, in bytes.
double HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    AppSettings::SetNames(QStringLiteral("Orvandel bench"), QStringLiteral("Open from Game"));
    AppSettings::UseLocation(dir.filePath(QStringLiteral("settings")));
    const GeneratedItemGame game(fs::path(dir.filePath(QStringLiteral("game")).toStdString()));
    const fs::path& folder = game.Folder();
    WriteIcons(folder);

    // Warm up the file cache and the toolkit.
    const std::size_t bytes = ReadOnce(folder);
    int rows = 0;
    OpenDialog(folder, rows);
    if (rows != kArchivedItems + kOverrideItems) {
        std::fprintf(stderr, "the dialog lists %d items, not %d\n", rows,
                     kArchivedItems + kOverrideItems);
        return 1;
    }
    std::vector<double> floor, dialog;
    for (int run = 0; run < kRuns; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        ReadOnce(folder);
        auto t1 = std::chrono::steady_clock::now();
        floor.push_back(Micros(t1 - t0));
        dialog.push_back(OpenDialog(folder, rows));
    }
    Phases phases;
    for (int run = 0; run < kRuns; ++run)
        OpenDialog(folder, rows, &phases);
    const double floorMedian = Median(floor);
    const double dialogMedian = Median(dialog);
    std::printf("game: %d archived items in %d archives, %d in override/, %d strings\n",
                kArchivedItems, kArchives, kOverrideItems, kStrings);
    std::printf("reading index, string entries and %zu item headers once: %10.0f us (%zu bytes)\n",
                static_cast<std::size_t>(kArchivedItems + kOverrideItems), floorMedian, bytes);
    std::printf("opening the dialog with every row and name:          %10.0f us\n", dialogMedian);
    std::printf("  of which, on average: the game %.0f us, its items listed %.0f us, the rows "
                "%.0f us, the dialog shown and drawn %.0f us\n",
                phases.game / kRuns, phases.listing / kRuns, phases.rows / kRuns,
                phases.shown / kRuns);
    // What the toolkit alone costs: the same dialog with no items.
    std::vector<double> empty;
    for (int run = 0; run < kRuns; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            OpenFromGameDialog none(std::make_shared<const GameItemCatalog>(nullptr), nullptr);
            none.show();
            QApplication::processEvents();
            empty.push_back(Micros(std::chrono::steady_clock::now() - t0));
        }
    }
    std::printf("  the same dialog without items, shown and drawn: %.0f us\n", Median(empty));
    std::printf("ratio: %.2fx (target at most 2x)\n", dialogMedian / floorMedian);

    // Memory: the game open as the editor holds it, then the dialog on it.
    GameFolder::OpenResult r = GameFolder::Open(folder);
    GameSession::Instance().SetGame(r.game);
    malloc_trim(0);
    const double before = HeapInUse();
    double added = 0;
    {
        auto catalog = std::make_shared<const GameItemCatalog>(r.game);
        OpenFromGameDialog shown(catalog, nullptr);
        shown.show();
        QApplication::processEvents();
        shown.List()->scrollToBottom(); // icons of two screens looked up
        QApplication::processEvents();
        added = HeapInUse() - before;
    }
    std::printf("memory the dialog with %d rows adds: %.1f MB (target at most 20 MB)\n", rows,
                added / (1024.0 * 1024.0));
    GameSession::Instance().Reset();
    return 0;
}
