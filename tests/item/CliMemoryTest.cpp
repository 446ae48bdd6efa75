// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli's memory stays in proportion to the items it reads: the peak resident size of the
// program, measured by the kernel for a child process, against the size of its input.
#include "CliTestSupport.h"

#include "cli/ItemFileReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace itemtest;
namespace fs = std::filesystem;

extern char** environ;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr std::uint64_t kMiB = 1024 * 1024;

struct ChildRun {
    int code = -1;
    std::uint64_t peakBytes = 0;
};

// Runs the built program with its output to /dev/null; the kernel's peak resident size of
// exactly that child comes back from wait4.
ChildRun RunProgram(const std::vector<std::string>& args)
{
    const clitest::ProgramArgv argv(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ChildRun run;
    if (posix_spawn(&pid, argv.Path(), &actions, nullptr, argv.Data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
            run.code = WEXITSTATUS(status);
            run.peakBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024; // in KiB
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The largest item there can be, every record different from the other seed's: 65535
// abilities, 65535 equipped effects and 65535 effects on the last ability.
ByteVec LargestItem(std::uint8_t seed)
{
    RawItem item;
    item.header = Patterned<ItemHeader>(seed);
    std::memcpy(item.header.signature.bytes, "ITM V1  ", 8);
    item.abilities.resize(65535);
    item.abilityEffects.resize(65535);
    for (std::size_t i = 0; i < 65535; ++i) {
        item.abilities[i] = Patterned<ItemAbility>(static_cast<std::uint8_t>(seed + i));
        item.equipped.push_back(Patterned<ItemEffect>(static_cast<std::uint8_t>(seed + i)));
        item.abilityEffects.back().push_back(
            Patterned<ItemEffect>(static_cast<std::uint8_t>(seed + 2 * i)));
    }
    item.Canonicalize();
    return item.Bytes();
}

class CliMemoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (kSanitized)
            GTEST_SKIP() << "the sanitizers' shadow memory and quarantine swamp the measure";
    }
    TempDir dir;
};

TEST_F(CliMemoryTest, DiffOfTwoLargestItemsStaysWithinTenTimesTheirSize)
{
    const std::string a = (dir / "a.itm").string();
    const std::string b = (dir / "b.itm").string();
    WriteFile(a, LargestItem(1));
    WriteFile(b, LargestItem(2));
    const std::uint64_t both = fs::file_size(a) + fs::file_size(b);
    ASSERT_EQ(fs::file_size(a), ItemFileReader::kLargestItem);
    for (const auto& args : {std::vector<std::string>{"diff", a, b}, {"diff", "--json", a, b}}) {
        const ChildRun run = RunProgram(args);
        EXPECT_EQ(run.code, 1) << args[1];
        EXPECT_GT(run.peakBytes, 0u);
        EXPECT_LE(run.peakBytes, 10 * both + 32 * kMiB)
            << args[1] << ": " << run.peakBytes / kMiB << " MiB";
    }
}

TEST_F(CliMemoryTest, JsonDumpOfTheLargestItemStaysWithinTenTimesItsSize)
{
    // Its text is over twenty times the item's size; as one document in memory, far more.
    const std::string a = (dir / "a.itm").string();
    WriteFile(a, LargestItem(1));
    const ChildRun run = RunProgram({"dump", "--json", a});
    EXPECT_EQ(run.code, 0);
    EXPECT_GT(run.peakBytes, 0u);
    EXPECT_LE(run.peakBytes, 10 * fs::file_size(a) + 32 * kMiB) << run.peakBytes / kMiB << " MiB";
}

TEST_F(CliMemoryTest, ImportOfTheLargestItemsDumpHoldsItsTextOnce)
{
    // Some 100 MB of JSON: its text and its document, not a second copy of the text.
    const std::string a = (dir / "a.itm").string();
    const std::string json = (dir / "a.json").string();
    WriteFile(a, LargestItem(1));
    {
        clitest::Result dumped = clitest::RunCli({"dump", "--json", a});
        ASSERT_EQ(dumped.code, 0);
        std::ofstream(json, std::ios::binary) << dumped.out;
    }
    const std::uint64_t size = fs::file_size(json);
    const ChildRun run = RunProgram({"import", json, (dir / "b.itm").string()});
    EXPECT_EQ(run.code, 0);
    EXPECT_GT(run.peakBytes, 0u);
    std::printf("import of a %llu MiB dump: %llu MiB at its peak (%.1f times)\n",
                static_cast<unsigned long long>(size / kMiB),
                static_cast<unsigned long long>(run.peakBytes / kMiB),
                static_cast<double>(run.peakBytes) / static_cast<double>(size));
    EXPECT_LE(run.peakBytes, 3 * size) << run.peakBytes / kMiB << " MiB";
    EXPECT_EQ(ReadFile(dir / "b.itm"), ReadFile(a));
}

TEST_F(CliMemoryTest, CheckAndNormalizeReadNoMoreThanTheLargestItem)
{
    // Sparse: a quarter of a gigabyte on disk costs nothing until it is read.
    const std::string big = (dir / "big.itm").string();
    WriteFile(big, ByteVec(114, 0));
    fs::resize_file(big, 256 * kMiB);
    for (const auto& args :
         {std::vector<std::string>{"check", big}, {"check", "--json", big}, {"normalize", big}}) {
        const ChildRun run = RunProgram(args);
        EXPECT_EQ(run.code, 1) << args[0];
        EXPECT_LE(run.peakBytes, ItemFileReader::kLargestItem + 32 * kMiB)
            << args[0] << ": " << run.peakBytes / kMiB << " MiB";
    }
    EXPECT_EQ(fs::file_size(big), 256 * kMiB);
}

} // namespace
