// SPDX-License-Identifier: GPL-3.0-or-later
// A load that runs out of memory is a failed open, in the document and in orvandel-cli: the
// clean-up after it allocates nothing, so it cannot fail in turn.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANDEL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANDEL_TEST_ASAN 1
#endif
#endif

using namespace itemtest;
namespace fs = std::filesystem;

namespace {

// The largest item the format holds (about 10 MB): 65535 abilities, the first and the last with
// 65535 effects each.
ByteVec LargestItem()
{
    RawItem item;
    item.header.abilityCount = 65535;
    item.header.effectOffset = static_cast<std::uint32_t>(114 + 56 * 65535);
    item.abilities.resize(65535);
    item.abilities.front().effectCount = 65535;
    item.abilities.back().effectCount = 65535;
    item.abilities.back().firstEffectIndex = 65535;
    item.header.abilityOffset = 114u;
    ByteVec file = item.Bytes();
    file.resize(file.size() + 48 * 131070, 0x5A);
    return file;
}

std::size_t AddressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoul(line.substr(7)) * 1024;
    return 0;
}

// Runs f in a child whose address space may grow by only `headroom` bytes; returns its exit
// status (102 when f threw), or 200 + the signal that ended it.
int WithLittleMemory(std::size_t headroom, const std::function<int()>& f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = AddressSpaceInUse() + headroom;
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(100);
        // Nothing may leave the child but its status.
        int status = 101;
        try {
            status = f();
        } catch (...) {
            status = 102;
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

class ItemMemory : public testing::Test {
protected:
    void SetUp() override
    {
#ifdef ORVANDEL_TEST_ASAN
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
        WriteFile(path, LargestItem());
    }
    TempDir dir;
    const std::string path = (dir / "largest.itm").string();
};

TEST_F(ItemMemory, LoadOutOfMemoryIsAFailedOpen)
{
    // Up to the 12 MB the load needs, in small steps, so that the memory runs out at every
    // allocation of the load, also where little is left for the clean-up.
    for (std::size_t kb = 1024; kb < 13 * 1024; kb += 128) {
        const int status = WithLittleMemory(kb << 10, [this] {
            CapturedErrors errors;
            COrvandelDoc doc;
            doc.AddAbility();
            bool opened = false;
            try {
                opened = doc.OnOpenDocument(path);
            } catch (...) {
                return 6; // the failed load's clean-up failed in turn
            }
            if (opened)
                return 2;
            if (errors.Messages() !=
                std::vector<std::string>{"Failed to open document.\n" + path + ": out of memory"})
                return 3;
            // Emptied, as after any failed read, and usable again.
            if (doc.GetAbilityCount() != 0 || !doc.ReadStartedOnFailedOpen())
                return 4;
            return doc.AddAbility() == 0 ? 0 : 5;
        });
        EXPECT_EQ(status, 0) << kb << " KB";
    }
    // With the memory it needs, the same file opens.
    COrvandelDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetAbilityCount(), 65535);
}

TEST_F(ItemMemory, CliReportsTheFailedOpen)
{
    for (const char* command : {"dump", "normalize"}) {
        const int status = WithLittleMemory(5 << 20, [&] {
            clitest::Result r = clitest::RunCli({command, path});
            if (r.code != CliCommands::FileError)
                return 2;
            // The editor's message, with the reason the command line adds to it.
            return r.err == path + ": Failed to open document: out of memory\n" ? 0 : 3;
        });
        EXPECT_EQ(status, 0) << command;
    }
    EXPECT_EQ(ReadFile(path), LargestItem()) << "normalize left the file alone";
}

// Many records, each different: 65535 abilities, 30000 equipped effects and one effect on each
// of the first 35000 abilities. Its JSON is some 70 MB, its document in memory several times that.
ByteVec ManyRecords()
{
    RawItem item;
    item.header = Patterned<ItemHeader>(1);
    std::memcpy(item.header.signature.bytes, "ITM V1  ", 8);
    item.abilities.resize(65535);
    item.abilityEffects.resize(65535);
    for (std::size_t i = 0; i < 65535; ++i) {
        item.abilities[i] = Patterned<ItemAbility>(static_cast<std::uint8_t>(i));
        if (i < 30000)
            item.equipped.push_back(Patterned<ItemEffect>(static_cast<std::uint8_t>(i)));
        if (i < 35000)
            item.abilityEffects[i].push_back(
                Patterned<ItemEffect>(static_cast<std::uint8_t>(3 * i)));
    }
    item.Canonicalize();
    return item.Bytes();
}

// Runs the built program, its output thrown away, with at most limit bytes of address space;
// returns its exit status, or 200 + the signal that ended it.
int RunProgramWithin(std::size_t limit, const std::vector<std::string>& args)
{
    const clitest::ProgramArgv argv(args);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        struct rlimit rl {};
        rl.rlim_cur = rl.rlim_max = limit;
        if (::setrlimit(RLIMIT_AS, &rl) != 0)
            ::_exit(100);
        ::execv(argv.Path(), argv.Data());
        ::_exit(101);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

TEST_F(ItemMemory, CliOutOfMemoryWhileBuildingOrFreeingJsonIsAFailureNotAnAbort)
{
    // JSON documents of many records, built, parsed and freed while the memory runs out at
    // different points: each command succeeds or fails with its exit status, never aborts.
    const std::string many = (dir / "many.itm").string();
    const std::string json = (dir / "many.json").string();
    WriteFile(many, ManyRecords());
    {
        clitest::Result dumped = clitest::RunCli({"dump", "--json", many});
        ASSERT_EQ(dumped.code, 0);
        std::ofstream(json, std::ios::binary) << dumped.out;
    }
    const std::string out = (dir / "out.itm").string();
    for (std::size_t mb = 20; mb <= 420; mb += 40) {
        for (const auto& args : {std::vector<std::string>{"dump", "--json", many},
                                 {"check", "--json", many, many},
                                 {"import", json, out}}) {
            const int status = RunProgramWithin(mb << 20, args);
            EXPECT_TRUE(status == CliCommands::Success || status == CliCommands::FileError)
                << args[0] << " within " << mb << " MB: " << status;
        }
    }
    // With the memory it needs, the import rebuilds the item.
    ASSERT_EQ(clitest::RunCli({"import", json, out}).code, 0);
    EXPECT_EQ(ReadFile(out), ReadFile(many));

    // Room for the text but not for its document: the user is told in words.
    const std::size_t size = fs::file_size(json);
    const int status = WithLittleMemory(size + (6 << 20), [&] {
        clitest::Result r = clitest::RunCli({"import", json, out});
        if (r.code != CliCommands::FileError)
            return 2;
        if (r.err != json + ": cannot be imported: out of memory\n") {
            std::fprintf(stderr, "%s", r.err.c_str());
            return 3;
        }
        return 0;
    });
    EXPECT_EQ(status, 0);
}

} // namespace
