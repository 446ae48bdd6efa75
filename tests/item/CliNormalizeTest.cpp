// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli normalize: rewrites in the writer's layout only where that changes a file,
// refuses what it cannot rewrite faithfully, and never loses the old file.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace itemtest;
using namespace clitest;
namespace fs = std::filesystem;

namespace {

// The reference item: 2 abilities and 3 effects, with offsets and indexes set by Canonicalize, so
// its bytes are what normalize must leave alone or arrive at. The header takes 114 bytes, the
// abilities 56 each from offset 114, the effects 48 each from offset 226, 370 bytes in all.
// Effects run equipped first and then ability by ability, so abilities[1].firstEffectIndex is 2.
RawItem CanonicalItem()
{
    RawItem item;
    item.header = Patterned<ItemHeader>(7);
    item.abilities = {Patterned<ItemAbility>(1), Patterned<ItemAbility>(2)};
    item.equipped = {Patterned<ItemEffect>(3)};
    item.abilityEffects = {{Patterned<ItemEffect>(4)}, {Patterned<ItemEffect>(5)}};
    item.Canonicalize();
    return item;
}

class CliNormalizeTest : public testing::Test {
protected:
    // Writes bytes and dates the file an hour back, so that any rewrite shows in its time.
    std::string Put(const std::string& name, const ByteVec& bytes)
    {
        const fs::path path = dir / name;
        WriteFile(path, bytes);
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
        return path.string();
    }
    // Counts the names directly inside the directory, so a temporary file left beside a single
    // item shows as a count of 2.
    std::size_t EntryCount() const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path()))
            ++n;
        return n;
    }
    TempDir dir;
};

TEST_F(CliNormalizeTest, CleanFileIsLeftUntouched)
{
    const ByteVec bytes = CanonicalItem().Bytes();
    const std::string path = Put("clean.itm", bytes);
    // Read back after Put has dated the file, so a rewrite with identical bytes would still be
    // caught by its time.
    const auto before = fs::last_write_time(path);
    Result r = RunCli({"normalize", path});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(r.err.empty());
    EXPECT_EQ(fs::last_write_time(path), before);
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(CliNormalizeTest, StaleLayoutIsRewrittenInPlaceKeepingModeAndSignature)
{
    RawItem item = CanonicalItem();
    std::memcpy(item.header.signature.bytes, "XTM ", 4);
    // The expected bytes are taken here, after the signature is changed and before the layout is
    // spoiled: normalize must undo the second and keep the first.
    const ByteVec canonical = item.Bytes();
    // Abilities belong right behind the 114-byte header, and abilities[1] owns effect 2, after
    // equipped effect 0 and effect 1 of abilities[0]; 200 and 0 are both stale.
    item.header.abilityOffset = 200u;
    item.abilities[1].firstEffectIndex = static_cast<std::uint16_t>(0);
    ByteVec stale = item.Bytes();
    stale.insert(stale.end(), {9, 9, 9});
    const std::string path = Put("stale.itm", stale);
    // Mode 0640, which a replacement file would have only if normalize carries it over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    Result r = RunCli({"normalize", path});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "rewrote " + path +
                         ": header.abilityOffset 200 -> 114; abilities[1].firstEffectIndex 0 -> 2; "
                         "3 bytes after the last record dropped\n");
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_EQ(ReadFile(path), canonical) << "the signature is the item's, not the writer's";
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(EntryCount(), 1u) << "no temporary file left";

    // Now only the signature remains for check, and a second run changes nothing.
    Result check = RunCli({"check", "--json", path});
    // The exit code is 1 because check still has a finding, although normalize ended with 0 on the
    // same file.
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.out.find("\"kind\": \"signature\""), std::string::npos);
    const auto after = fs::last_write_time(path);
    EXPECT_EQ(RunCli({"normalize", path}).out, "");
    EXPECT_EQ(fs::last_write_time(path), after);
}

TEST_F(CliNormalizeTest, TruncatedAndUnrepresentableFilesAreRefusedAndKept)
{
    ByteVec truncated = CanonicalItem().Bytes();
    // abilities[1] covers bytes 170 to 225, so a cut at 200 falls inside it, and the message gives
    // the offset where the bytes run out.
    truncated.resize(200);
    ByteVec unrepresentable = UnindexableItem().Bytes();
    // Room for 65536 effect records of 48 bytes, so that the file is not refused as cut short
    // before its index is judged.
    unrepresentable.resize(unrepresentable.size() + 48 * 65536, 0); // all its records
    RawItem staleItem = CanonicalItem();
    // Placed after the refused files, this one shows that a refusal does not stop the run: it must
    // still be rewritten.
    staleItem.header.effectOffset = 0u;

    const struct {
        std::string name;
        ByteVec bytes;
        bool refused;
    } files[] = {
        {"truncated.itm", truncated, true},
        {"empty.itm", {}, true},
        {"huge.itm", unrepresentable, true},
        {"stale.itm", staleItem.Bytes(), false},
    };
    // args[0] is the command word, so files[i] is args[i + 1], while times[i] has the same index
    // as files[i].
    std::vector<std::string> args = {"normalize"};
    for (const auto& f : files)
        args.push_back(Put(f.name, f.bytes));
    std::vector<fs::file_time_type> times;
    for (std::size_t i = 1; i < args.size(); ++i)
        times.push_back(fs::last_write_time(args[i]));

    Result r = RunCli(args);
    EXPECT_EQ(r.code, 1) << "a refused file makes the run fail";
    EXPECT_EQ(r.out, "rewrote " + args[4] + ": header.effectOffset 0 -> 226\n");
    const std::vector<std::string> errors = Lines(r.err);
    ASSERT_EQ(errors.size(), 3u) << r.err;
    // rfind with position 0 finds the text only at the very start, which makes this a prefix test;
    // the rest of the message is left open.
    EXPECT_EQ(errors[0].rfind(args[1] + ": abilities[1] at offset 200: the file ends here", 0), 0u)
        << errors[0];
    EXPECT_EQ(errors[1].rfind(args[2] + ": header at offset 0: the file ends here", 0), 0u)
        << errors[1];
    // abilities[1] starts at 114 + 56 = 170 and this field lies 32 bytes into it, hence offset
    // 202.
    EXPECT_EQ(errors[2].rfind(args[3] + ": abilities[1].firstEffectIndex at offset 202: ", 0), 0u)
        << errors[2];
    for (const std::string& line : errors)
        EXPECT_NE(line.find("; left as it is"), std::string::npos) << line;
    for (std::size_t i = 0; i < std::size(files); ++i) {
        if (!files[i].refused)
            continue;
        EXPECT_EQ(ReadFile(args[i + 1]), files[i].bytes) << files[i].name;
        EXPECT_EQ(fs::last_write_time(args[i + 1]), times[i]) << files[i].name;
    }
}

TEST_F(CliNormalizeTest, FailedWriteKeepsTheOldFile)
{
    RawItem item = CanonicalItem();
    item.header.abilityOffset = 0u;
    const ByteVec stale = item.Bytes(); // 114 + 112 + 3 x 48 = 370 bytes
    const std::string path = Put("stale.itm", stale);

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with EFBIG, the error the command has to report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 200 is below the 370 bytes to be written, so the write fails partway. Only the soft limit is
    // lowered, because a process without privileges could not raise the hard one again.
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Result r = RunCli({"normalize", path});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // Checked only after the limit and the handler are restored, so that the test's own output is
    // not held to 200 bytes.
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err, path + ": cannot be saved: file too large\n");
    EXPECT_EQ(ReadFile(path), stale);
    EXPECT_EQ(EntryCount(), 1u) << "the temporary file is removed";
}

TEST_F(CliNormalizeTest, RewriteKeepsOwnerGroupAndOtherNames)
{
    RawItem item = CanonicalItem();
    const ByteVec canonical = item.Bytes();
    item.header.abilityOffset = 0u;
    const std::string path = Put("stale.itm", item.Bytes());
    const fs::path other = dir / "other-name.itm";
    // A second name for the same file shows how the rewrite is done: renaming a new file over path
    // would leave the stale bytes under this name.
    fs::create_hard_link(path, other);
    const bool root = ::geteuid() == 0;
    // Giving a file to another owner takes root, so ownership is checked only then; the contents
    // are checked for any user.
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 5678), 0);
    }
    Result r = RunCli({"normalize", path});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadFile(path), canonical);
    EXPECT_EQ(ReadFile(other), canonical) << "still one file under two names";
    if (root) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 5678u);
    }
}

TEST_F(CliNormalizeTest, UnreadableFilesAndUsage)
{
    const std::string missing = (dir / "missing.itm").string();
    Result r = RunCli({"normalize", missing});
    // Exit 3 stands for a file that cannot be opened or saved, 2 for wrong usage and 1 for a
    // refused item.
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, missing + ": Failed to open document: no such file\n");
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(RunCli({"normalize"}).code, 2);
    EXPECT_EQ(RunCli({"normalize", "--json", missing}).code, 2);
}

} // namespace
