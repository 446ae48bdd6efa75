// Saving keeps the file what it was to the system: its owner and group, its other names, the
// symbolic link it was reached through; where a new file cannot keep these, the save writes in
// place and puts the old bytes back when that fails.
#include "ItemTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace itemtest;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUid = 4321;
constexpr gid_t kOtherGid = 5678;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// One ability with one effect: 210 bytes, more than the three of the old file.
void Populate(COrvandelDoc& doc)
{
    int a = doc.AddAbility();
    doc.GetAbility(a).range = 12;
    doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)).type = 33;
}

const ByteVec kOld = {'o', 'l', 'd'};

struct stat StatOf(const fs::path& p)
{
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st;
}

std::size_t Entries(const fs::path& dir)
{
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Runs f in a child process as the unprivileged user nobody; returns its exit status.
int AsNobody(const std::function<int()>& f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)
            ::_exit(100);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// Lets the next save write at most limit bytes into any file.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_saved;
        small.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_saved {};
    void (*m_handler)(int) = nullptr;
};

class ItemSave : public testing::Test {
protected:
    void SetUp() override
    {
        Populate(doc);
        expected = Save(doc);
    }
    static void RequireRoot()
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to give files to other users";
    }
    // The old bytes as one file under two names, so that a save has to write it in place.
    void WriteLinkedOldFile()
    {
        WriteFile(linked, kOld);
        fs::create_hard_link(linked, linkedOther);
    }
    // Both names still show one file that holds bytes, and the folder holds nothing else.
    void ExpectLinkedFileHolds(const ByteVec& bytes)
    {
        EXPECT_EQ(ReadFile(linked), bytes);
        EXPECT_EQ(ReadFile(linkedOther), bytes);
        EXPECT_EQ(StatOf(linked).st_nlink, 2u);
        EXPECT_EQ(Entries(dir.Path()), 2u);
    }
    TempDir dir;
    const fs::path linked = dir / "item.itm";
    const fs::path linkedOther = dir / "other-name.itm";
    CapturedErrors errors;
    COrvandelDoc doc;
    ByteVec expected;
};

TEST_F(ItemSave, FileOfAnotherOwnerAndGroupKeepsThem)
{
    RequireRoot();
    const fs::path target = dir / "item.itm";
    WriteFile(target, kOld);
    ASSERT_EQ(::chown(target.c_str(), kOtherUid, kOtherGid), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0660), 0);
    ASSERT_TRUE(doc.OnSaveDocument(target.string()));
    const struct stat st = StatOf(target);
    EXPECT_EQ(st.st_uid, kOtherUid);
    EXPECT_EQ(st.st_gid, kOtherGid);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(ReadFile(target), expected);
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

TEST_F(ItemSave, HardLinkedFileStaysOneFile)
{
    WriteLinkedOldFile();
    const ino_t inode = StatOf(linked).st_ino;
    ASSERT_TRUE(doc.OnSaveDocument(linked.string()));
    EXPECT_EQ(StatOf(linked).st_ino, inode);
    ExpectLinkedFileHolds(expected);
}

TEST_F(ItemSave, FailingInPlaceWritePutsTheOldBytesBack)
{
    // The hard link sends the save in place; the file may grow to 100 bytes only, so the write of
    // 210 bytes fails after the old content was overwritten.
    WriteLinkedOldFile();
    bool saved = true;
    {
        FileSizeLimit limit(100);
        saved = doc.OnSaveDocument(linked.string());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"Failed to save document."});
    ExpectLinkedFileHolds(kOld);
}

TEST_F(ItemSave, DanglingLinkGetsItsTargetAndStaysALink)
{
    fs::create_directory(dir / "real");
    const struct {
        fs::path link;
        fs::path pointsTo;
        fs::path file;
    } cases[] = {
        {dir / "absolute.itm", dir / "real" / "a.itm", dir / "real" / "a.itm"},
        {dir / "relative.itm", "real/b.itm", dir / "real" / "b.itm"},
        {dir / "chain.itm", "relative2.itm", dir / "real" / "c.itm"},
    };
    fs::create_symlink("real/c.itm", dir / "relative2.itm");
    for (const auto& c : cases) {
        fs::create_symlink(c.pointsTo, c.link);
        ASSERT_TRUE(doc.OnSaveDocument(c.link.string())) << c.link;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.link;
        EXPECT_EQ(fs::read_symlink(c.link), c.pointsTo);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.file))) << c.file;
        EXPECT_EQ(ReadFile(c.file), expected) << c.file;
    }
    // A link to itself names no file.
    fs::create_symlink("loop.itm", dir / "loop.itm");
    EXPECT_FALSE(doc.OnSaveDocument((dir / "loop.itm").string()));
    EXPECT_TRUE(fs::is_symlink(dir / "loop.itm"));
}

TEST_F(ItemSave, OwnerThatCannotBeKeptSendsTheSaveInPlace)
{
    RequireRoot();
    // nobody may write the file through its group, and may create files in the folder, but a
    // new file could not belong to kOtherUid.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const fs::path target = dir / "item.itm";
    WriteFile(target, kOld);
    ASSERT_EQ(::chown(target.c_str(), kOtherUid, kNogroup), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
    const ino_t inode = StatOf(target).st_ino;
    EXPECT_EQ(AsNobody([&] { return doc.OnSaveDocument(target.string()) ? 0 : 1; }), 0);
    const struct stat st = StatOf(target);
    EXPECT_EQ(st.st_uid, kOtherUid);
    EXPECT_EQ(st.st_gid, kNogroup);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(ReadFile(target), expected);
    EXPECT_EQ(Entries(dir.Path()), 1u) << "no temporary file left";

    // The same in-place save, failing: the old bytes come back.
    WriteFile(target, kOld);
    EXPECT_EQ(AsNobody([&] {
                  FileSizeLimit limit(100);
                  return doc.OnSaveDocument(target.string()) ? 0 : 1;
              }),
              1);
    EXPECT_EQ(ReadFile(target), kOld);
    EXPECT_EQ(StatOf(target).st_uid, kOtherUid);
}

TEST_F(ItemSave, WritableFileInAFolderThatIsNotIsSavedInPlace)
{
    RequireRoot();
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const fs::path target = dir / "item.itm";
    WriteFile(target, kOld);
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    EXPECT_EQ(AsNobody([&] { return doc.OnSaveDocument(target.string()) ? 0 : 1; }), 0);
    EXPECT_EQ(ReadFile(target), expected);
    EXPECT_EQ(StatOf(target).st_uid, 0u);
    // A new file cannot be made there, and a read-only one is still refused.
    EXPECT_EQ(AsNobody([&] { return doc.OnSaveDocument((dir / "new.itm").string()) ? 0 : 1; }), 1);
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    EXPECT_EQ(AsNobody([&] { return doc.OnSaveDocument(target.string()) ? 0 : 1; }), 1);
    EXPECT_EQ(ReadFile(target), expected);
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

} // namespace
