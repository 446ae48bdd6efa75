// SPDX-License-Identifier: GPL-3.0-or-later
// Saving keeps the file what it was to the system: its owner and group, its access control list
// and extended attributes, its other names, the symbolic link it was reached through; where a
// new file cannot keep these, the save writes in place and puts the old bytes back when that
// fails. A failed save says why.
#include "ItemTestSupport.h"

#include "framework/core/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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

// Runs f in a child process that ends at once, as a kill would, when the save reaches step.
void KilledAt(SafeFileWriter::Step step, const std::function<void()>& f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        SafeFileWriter::SetTestHooks({{}, [step](SafeFileWriter::Step reached) {
                                          if (reached == step)
                                              ::_exit(0);
                                      }});
        f();
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save never got there";
}

// The names of the temporary files a save of item.itm makes, in dir.
std::vector<std::string> Leftovers(const fs::path& dir, const std::string& name)
{
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string n = entry.path().filename().string();
        if (n.rfind('.' + name + ".orvandel-save-", 0) == 0)
            out.push_back(n);
    }
    return out;
}

std::string XattrOf(const fs::path& file, const char* name)
{
    char value[256];
    const ssize_t n = ::getxattr(file.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(n));
}

std::string AclOf(const fs::path& file)
{
    acl_t acl = ::acl_get_file(file.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr)
        return {};
    char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
    std::string out = text != nullptr ? text : "";
    ::acl_free(text);
    ::acl_free(acl);
    return out;
}

// Sets the access control list given as text; false when the file system has none.
bool SetAcl(const fs::path& file, const char* text)
{
    acl_t acl = ::acl_from_text(text);
    const bool ok = acl != nullptr && ::acl_set_file(file.c_str(), ACL_TYPE_ACCESS, acl) == 0;
    ::acl_free(acl);
    return ok;
}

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
    void TearDown() override { SafeFileWriter::SetTestHooks({}); }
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

TEST_F(ItemSave, AccessListAndExtendedAttributesAreKept)
{
    const fs::path target = dir / "item.itm";
    WriteFile(target, kOld);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // The named user's write access comes from the list; the group may only read.
    const char* list = "u::rw-,u:65534:rw-,g::r--,m::rw-,o::---";
    if (!SetAcl(target, list))
        GTEST_SKIP() << "the file system of " << dir.Path() << " has no access control lists";
    if (::setxattr(target.c_str(), "user.origin", "mod", 3, 0) != 0)
        GTEST_SKIP() << "the file system of " << dir.Path() << " has no user attributes";
    const bool security = ::setxattr(target.c_str(), "security.orvandel", "x", 1, 0) == 0;
    const std::string before = AclOf(target);
    ASSERT_TRUE(doc.OnSaveDocument(target.string()));
    EXPECT_EQ(ReadFile(target), expected);
    EXPECT_EQ(AclOf(target), before);
    EXPECT_NE(before.find("group::r--"), std::string::npos) << before;
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0660u) << "the group bits show the mask";
    EXPECT_EQ(XattrOf(target, "user.origin"), "mod");
    if (security) {
        EXPECT_EQ(XattrOf(target, "security.orvandel"), "x");
    }
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

TEST_F(ItemSave, AttributeANewFileCannotHaveSendsTheSaveInPlace)
{
    RequireRoot();
    // Only a privileged process sets security attributes: nobody's new file could not have it.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const fs::path target = dir / "item.itm";
    WriteFile(target, kOld);
    ASSERT_EQ(::chown(target.c_str(), kNobody, kNogroup), 0);
    if (::setxattr(target.c_str(), "security.orvandel", "x", 1, 0) != 0)
        GTEST_SKIP() << "the file system of " << dir.Path() << " has no security attributes";
    const ino_t inode = StatOf(target).st_ino;
    EXPECT_EQ(AsNobody([&] { return doc.OnSaveDocument(target.string()) ? 0 : 1; }), 0);
    EXPECT_EQ(ReadFile(target), expected);
    EXPECT_EQ(StatOf(target).st_ino, inode);
    EXPECT_EQ(XattrOf(target, "security.orvandel"), "x");
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

TEST_F(ItemSave, FileThatCannotBeReplacedIsWrittenInPlace)
{
    const fs::path target = dir / "item.itm";
    const struct {
        int error;
        bool saved;
        const char* reason;
    } cases[] = {
        {EBUSY, true, ""}, // a single file mounted into a container
        {EXDEV, true, ""}, // the file lies on another file system than its name
        {EPERM, true, ""}, // another user's file in a sticky folder
        {EIO, false, "input/output error"},
    };
    for (const auto& c : cases) {
        WriteFile(target, kOld);
        const ino_t inode = StatOf(target).st_ino;
        SafeFileWriter::SetTestHooks({[&c](const char*, const char*) {
                                          errno = c.error;
                                          return -1;
                                      },
                                      {}});
        EXPECT_EQ(doc.OnSaveDocument(target.string()), c.saved) << c.error;
        EXPECT_EQ(ReadFile(target), c.saved ? expected : kOld) << c.error;
        EXPECT_EQ(StatOf(target).st_ino, inode) << c.error;
        EXPECT_EQ(Entries(dir.Path()), 1u) << c.error;
    }
    EXPECT_EQ(errors.Reasons(), std::vector<std::string>{"input/output error"});
}

TEST_F(ItemSave, BindMountedFileIsWrittenInPlace)
{
    RequireRoot();
    const fs::path target = dir / "item.itm";
    const fs::path outside = dir / "outside.itm";
    WriteFile(target, kOld);
    WriteFile(outside, kOld);
    const int status = WithOwnMounts([&] {
        if (::mount(outside.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return 77;
        return doc.OnSaveDocument(target.string()) && ReadFile(target) == expected ? 0 : 1;
    });
    if (status == 77)
        GTEST_SKIP() << "no mount table of its own for the test";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(outside), expected) << "the mounted file got the new bytes";
    EXPECT_EQ(ReadFile(target), kOld) << "the file under the mount was never touched";
}

TEST_F(ItemSave, KilledSaveLeavesANamedLeftoverThatTheNextSaveRemoves)
{
    const fs::path target = dir / "item.itm";
    WriteFile(target, kOld);
    KilledAt(SafeFileWriter::Step::TemporaryWritten, [&] { doc.OnSaveDocument(target.string()); });
    EXPECT_EQ(ReadFile(target), kOld);
    const std::vector<std::string> left = Leftovers(dir.Path(), "item.itm");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].size(), std::string(".item.itm.orvandel-save-XXXXXX").size()) << left[0];
    EXPECT_EQ(ReadFile(dir / left[0]), expected);

    // One held by a save still running, and one of another file, stay.
    const fs::path held = dir / ".item.itm.orvandel-save-HELD00";
    const fs::path other = dir / ".other.itm.orvandel-save-abcdef";
    WriteFile(held, kOld);
    WriteFile(other, kOld);
    const int heldFd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(heldFd, LOCK_EX), 0);
    ASSERT_TRUE(doc.OnSaveDocument(target.string()));
    EXPECT_EQ(ReadFile(target), expected);
    EXPECT_EQ(Leftovers(dir.Path(), "item.itm"), std::vector<std::string>{held.filename()});
    EXPECT_TRUE(fs::exists(other));
    ::close(heldFd);

    // Saved in place too, the leftovers go.
    fs::create_hard_link(target, linkedOther);
    ASSERT_TRUE(doc.OnSaveDocument(target.string()));
    EXPECT_TRUE(Leftovers(dir.Path(), "item.itm").empty());
}

TEST_F(ItemSave, KilledInPlaceSaveNeverLeavesOldBytesAfterTheNewOnes)
{
    // An old file longer than the new content: stopped at any point, the file is never the new
    // item followed by the old file's tail.
    const ByteVec longOld(1000, 'o');
    for (const auto step :
         {SafeFileWriter::Step::InPlaceShortened, SafeFileWriter::Step::InPlaceWritten}) {
        fs::remove(linkedOther);
        WriteFile(linked, longOld);
        fs::create_hard_link(linked, linkedOther);
        KilledAt(step, [&] { doc.OnSaveDocument(linked.string()); });
        EXPECT_EQ(fs::file_size(linked), expected.size()) << static_cast<int>(step);
    }
    ExpectLinkedFileHolds(expected);
}

TEST_F(ItemSave, FailedSaveSaysWhy)
{
    fs::create_directory(dir / "folder");
    fs::create_symlink("loop.itm", dir / "loop.itm");
    WriteFile(dir / "locked.itm", kOld);
    ASSERT_EQ(::chmod((dir / "locked.itm").c_str(), 0444), 0);
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {dir / "nowhere" / "item.itm", "no such folder"},
        {dir / "folder", "is a folder"},
        {dir / "loop.itm", "too many levels of symbolic links"},
        {dir / "locked.itm", "read-only file"},
    };
    for (const auto& c : cases) {
        CapturedErrors one;
        EXPECT_FALSE(doc.OnSaveDocument(c.path.string())) << c.path;
        EXPECT_EQ(one.Messages(), std::vector<std::string>{"Failed to save document."});
        EXPECT_EQ(one.Reasons(), std::vector<std::string>{c.reason}) << c.path;
    }
    EXPECT_EQ(ReadFile(dir / "locked.itm"), kOld);
    // On a full file system, through a new file and in place alike.
    const int status = WithOwnMounts([&] {
        const fs::path full = dir / "full";
        fs::create_directory(full);
        if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
            return 77;
        WriteFile(full / "item.itm", kOld);
        fs::create_hard_link(full / "item.itm", full / "other.itm");
        WriteFile(full / "single.itm", kOld);
        {
            std::ofstream filler(full / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
                filler.flush();
        }
        // More than the page each old file has.
        for (int i = 0; i < 200; ++i)
            doc.AddAbility();
        CapturedErrors fullErrors;
        if (doc.OnSaveDocument((full / "single.itm").string()) ||
            doc.OnSaveDocument((full / "item.itm").string()))
            return 1;
        if (fullErrors.Reasons() != std::vector<std::string>(2, "no space left on device"))
            return 2;
        return ReadFile(full / "item.itm") == kOld && ReadFile(full / "single.itm") == kOld ? 0 : 3;
    });
    if (status == 77)
        GTEST_SKIP() << "no file system to fill for the test";
    EXPECT_EQ(status, 0);
}

} // namespace
