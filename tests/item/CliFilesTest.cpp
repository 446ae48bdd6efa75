// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli on files that are not plain items: why an open fails, files longer than any item,
// bytes after the last record, and truncated files.
#include "CliTestSupport.h"
#include "LayoutCases.h"

#include "record/ItemDump.h"
#include "cli/ItemFileReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace itemtest;
using namespace clitest;
namespace fs = std::filesystem;
using Json = ItemDump::Json;

namespace {

// The bytes this process has read from files so far, as the kernel counts them.
std::uint64_t BytesReadSoFar()
{
    // The kernel's rchar figure adds up what read calls have returned, page cache and file holes
    // included, so it shows how much of a sparse file was read even if the disk was never touched.
    // It is a running total: callers take it before and after a run and subtract.
    std::ifstream io("/proc/self/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("rchar:", 0) == 0)
            return std::stoull(line.substr(6));
    // Where the file cannot be opened or has no such line the total is 0, and so is the difference
    // of two calls.
    return 0;
}

// Takes bytes by value, so the caller's array keeps its contents and one base can serve for many
// cases.
ByteVec WithTail(ByteVec bytes, const ByteVec& tail)
{
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// Runs the command in a child process that cannot read root's temporary folders: as the user
// nobody when the tests run as root, as this user otherwise.
Result RunCliWithoutPermission(const std::vector<std::string>& args)
{
    // After the fork the two processes share no memory, so the child's error text comes back
    // through this pipe and its exit code through the process status.
    int fds[2];
    if (::pipe(fds) != 0)
        return {-1, "", "pipe failed"};
    // Giving up root's rights cannot be undone within a process. Doing it in a child leaves the
    // rest of the test program with the rights it had.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The group must go first: once the user is no longer root, setgid would be refused. Exit
        // code 99 is none that the tests expect, so a failed switch shows up as a wrong code
        // instead of a run with root's rights.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        const Result r = RunCli(args);
        // A short write would cut the message, so it ends the child with 98 rather than the
        // command's own code. _exit leaves without running the exit handlers and stream flushes
        // copied from the parent, which would otherwise happen twice.
        const ssize_t written = ::write(fds[1], r.err.data(), r.err.size());
        ::_exit(written == static_cast<ssize_t>(r.err.size()) ? r.code : 98);
    }
    ::close(fds[1]);
    std::string err;
    char buffer[4096];
    // read returns 0 once no write end is open, which is why the parent closes its own copy before
    // this loop; with it open the loop would wait forever. Reading comes before waitpid, since a
    // child with more text than the pipe holds would block in write and never exit.
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1. Standard output is not passed back,
    // so it is empty in these results.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", err};
}

TEST(CliFiles, OpenFailuresSayWhy)
{
    TempDir dir;
    // A file that opens, used as the partner in diff, so that a failure can be put down to the
    // path of the case.
    const std::string good = (dir / "good.itm").string();
    WriteFile(good, BaseItem().Bytes());
    fs::create_directory(dir / "folder");
    WriteFile(dir / "huge.itm", UnindexableItem().Bytes());
    WriteFile(dir / "private.itm", BaseItem().Bytes());
    // Mode bits do not stop root, so they are changed for an ordinary user alone. Run as root, the
    // test relies on the child having become nobody.
    const bool root = ::geteuid() == 0;
    if (!root)
        fs::permissions(dir / "private.itm", fs::perms::none);

    // Using good.itm as if it were a folder is a different system error from a missing name, yet
    // must give the same words. /proc/self/mem opens, but reading from its start fails because
    // nothing is mapped at address 0, which tests a failure after a successful open.
    const struct {
        std::string path;
        const char* reason;
        std::vector<std::string> commands; // which commands fail to open it
        bool withoutPermission = false;
    } cases[] = {
        {(dir / "missing.itm").string(),
         "no such file",
         {"dump", "check", "diff", "normalize", "roundtrip"}},
        {(dir / "good.itm" / "x.itm").string(),
         "no such file",
         {"dump", "check", "diff", "roundtrip"}},
        {(dir / "folder").string(),
         "is a folder",
         {"dump", "check", "diff", "normalize", "roundtrip"}},
        {"/proc/self/mem",
         "read error: Input/output error",
         {"dump", "check", "diff", "roundtrip"}},
        // check and normalize report this as a finding of the file (CliCheck, CliNormalize).
        {(dir / "huge.itm").string(),
         "has counts an item file cannot index",
         {"dump", "diff", "roundtrip"}},
        {(dir / "private.itm").string(),
         "permission denied",
         {"dump", "check", "diff", "normalize"},
         true},
    };
    for (const auto& c : cases) {
        for (const std::string& command : c.commands) {
            std::vector<std::string> args = {command, c.path};
            // As nobody, no file of the folder opens: the one to report must come first.
            if (command == "roundtrip")
                args = {command, c.path, (dir / "out.itm").string()};
            // With the failing path second, diff has already opened a good file and must still
            // name the other one. The check after the loops covers the failing path on the first
            // side.
            if (command == "diff")
                args = c.withoutPermission ? std::vector<std::string>{command, c.path, good}
                                           : std::vector<std::string>{command, good, c.path};
            const Result r = c.withoutPermission ? RunCliWithoutPermission(args) : RunCli(args);
            EXPECT_EQ(r.code, 3) << command << " " << c.path;
            // The whole error text is compared, so a second message, or one about the good file,
            // fails the test as well.
            EXPECT_EQ(r.err, c.path + ": Failed to open document: " + c.reason + "\n")
                << command << " " << c.path;
            EXPECT_TRUE(r.out.empty() || command == "check") << command << " " << c.path;
        }
    }
    // roundtrip must fail before it creates its output, so that a bad input leaves no empty or
    // partial file behind.
    EXPECT_FALSE(fs::exists(dir / "out.itm"));
    // The other side of diff fails the same way.
    EXPECT_EQ(RunCli({"diff", (dir / "folder").string(), good}).err,
              (dir / "folder").string() + ": Failed to open document: is a folder\n");
}

TEST(CliFiles, FilesLongerThanAnyItemAreReportedAndLeftAlone)
{
    TempDir dir;
    const std::string big = (dir / "big.itm").string();
    const std::string largest = (dir / "largest.itm").string();
    const ByteVec base = BaseItem().Bytes();
    WriteFile(big, base);
    // Growing a file this way fills it with zeros. One file ends up a single byte over the limit
    // and the other exactly on it, so both sides of the comparison are tested.
    fs::resize_file(big, ItemFileReader::kLargestItem + 1);
    WriteFile(largest, base);
    fs::resize_file(largest, ItemFileReader::kLargestItem);
    // The expected messages below spell the limit out in digits; if the constant changes, this
    // line fails first and tells why.
    EXPECT_EQ(ItemFileReader::kLargestItem, 9961434u);

    // Offsets count from 0, so 9961434 is the offset of the first byte past the limit, as well as
    // the limit itself.
    const std::string message = "file at offset 9961434: is 9961435 bytes, larger than any item "
                                "can be (at most 9961434)";
    Result r = RunCli({"check", big, largest});
    EXPECT_EQ(r.code, 1);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0], big + ": error: " + message);
    // The count runs from offset 418 to the end of the file: 9961434 - 418 = 9961016.
    EXPECT_NE(lines[1].find(largest + ": note: abilities[1].effects[0] at offset 418: 9961016 "
                                      "bytes"),
              std::string::npos)
        << "a file of the largest size is judged by its records: " << lines[1];

    r = RunCli({"check", "--json", big});
    EXPECT_EQ(r.code, 1);
    const Json file = Json::parse(r.out)["files"][0];
    EXPECT_EQ(file["size"], 9961435);
    // The size is the sole finding: the records of such a file are not judged too. The assertion
    // stops the test before the lines below index an empty array.
    ASSERT_EQ(file["findings"].size(), 1u);
    EXPECT_EQ(file["findings"][0]["kind"], "tooLarge");
    EXPECT_EQ(file["findings"][0]["found"], 9961435);
    EXPECT_EQ(file["findings"][0]["expected"], 9961434);

    r = RunCli({"normalize", big});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, big + ": is 9961435 bytes, larger than any item can be (at most 9961434); "
                           "left as it is\n");
    EXPECT_TRUE(r.out.empty());
    // Length and leading bytes together show that a refused file was neither shortened nor
    // rewritten.
    EXPECT_EQ(fs::file_size(big), ItemFileReader::kLargestItem + 1);
    const ByteVec after = ReadFile(big);
    EXPECT_TRUE(std::equal(base.begin(), base.end(), after.begin()));

    // A file of the largest size is not refused for its size: its trailing zeros are dropped.
    r = RunCli({"normalize", largest});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadFile(largest), base);
}

TEST(CliFiles, DiffSeesBytesAfterTheLastRecord)
{
    TempDir dir;
    const ByteVec base = BaseItem().Bytes();
    // Differs from base in the price alone, so the case that uses it must give one header line,
    // then the line on the tail.
    RawItem pricier = BaseItem();
    pricier.header.price = 7;
    // In "tail changed" both tails have 3 bytes and differ in the last, so a comparison of lengths
    // alone would miss it.
    const struct {
        const char* what;
        ByteVec a, b;
        std::vector<std::string> lines;
    } cases[] = {
        {"same tail", WithTail(base, {1, 2, 3}), WithTail(base, {1, 2, 3}), {}},
        {"tail added",
         base,
         WithTail(base, {1, 2, 3}),
         {"file: the bytes after the last record differ (0 bytes -> 3 bytes)"}},
        {"tail changed",
         WithTail(base, {1, 2, 3}),
         WithTail(base, {1, 2, 4}),
         {"file: the bytes after the last record differ (3 bytes -> 3 bytes)"}},
        {"field and tail",
         WithTail(base, {9}),
         pricier.Bytes(),
         {"header.price: " + std::to_string(BaseItem().header.price.get()) + " -> 7",
          "file: the bytes after the last record differ (1 bytes -> 0 bytes)"}},
    };
    const std::string a = (dir / "a.itm").string();
    const std::string b = (dir / "b.itm").string();
    for (const auto& c : cases) {
        WriteFile(a, c.a);
        WriteFile(b, c.b);
        Result r = RunCli({"diff", a, b});
        EXPECT_EQ(r.code, c.lines.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(Lines(r.out), c.lines) << c.what;
        EXPECT_TRUE(r.err.empty()) << c.what << ": " << r.err;
        // The JSON form must hold as many entries as the text form has lines, and end with the
        // same exit code.
        Result json = RunCli({"diff", "--json", a, b});
        EXPECT_EQ(json.code, r.code) << c.what;
        EXPECT_EQ(Json::parse(json.out).size(), c.lines.size()) << c.what;
    }
    WriteFile(a, base);
    WriteFile(b, WithTail(base, {1, 2}));
    EXPECT_EQ(
        Json::parse(RunCli({"diff", "--json", a, b}).out),
        Json::parse(R"([{"record": "file", "change": "trailingBytes", "old": 0, "new": 2}])"));

    // Tails that reach past the largest item are compared to their ends.
    for (const bool differ : {false, true}) {
        // Of 12000000 bytes, 9961434 can belong to an item, which leaves 2038566 beyond. The
        // changed byte is the very last, so stopping anywhere earlier would call the files equal.
        WriteFile(a, base);
        WriteFile(b, base);
        fs::resize_file(a, 12'000'000);
        fs::resize_file(b, 12'000'000);
        if (differ) {
            // Opening for both reading and writing keeps the contents; writing alone would empty
            // the file first. The scope closes the stream, so the byte is in the file before diff
            // runs.
            std::fstream f(b, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(11'999'999);
            f.put('x');
        }
        Result r = RunCli({"diff", a, b});
        EXPECT_EQ(r.code, differ ? 1 : 0) << r.out;
        EXPECT_EQ(Lines(r.out).size(), differ ? 1u : 0u) << r.out;
        const std::string warning = ": is 12000000 bytes, larger than any item can be (at most "
                                    "9961434); its records are read from the first 9961434 "
                                    "bytes\n";
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): reads as the output does
        EXPECT_EQ(r.err, "warning: " + a + warning + "warning: " + b + warning);
    }
    // Far larger files are not read to their ends: two of 8 GB, sparse, alike up to the last
    // byte of one. They are not called equal, and what was not compared is said.
    {
        WriteFile(a, base);
        WriteFile(b, base);
        fs::resize_file(a, 8ull << 30);
        fs::resize_file(b, 8ull << 30);
        std::fstream f(b, std::ios::in | std::ios::out | std::ios::binary);
        // The shift gives 8589934592 bytes, and the last one lies one before that.
        f.seekp((8ll << 30) - 1);
        f.put('x');
        // Closed by hand because the stream lives on during the run below; until then the byte
        // could still be in its buffer.
        f.close();
        const std::uint64_t before = BytesReadSoFar();
        Result r = RunCli({"diff", a, b});
        const std::uint64_t read = BytesReadSoFar() - before;
        // Code 1 with no output: no difference was found, but code 0 would claim that the files
        // are equal.
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find("larger than any item can be"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("are not compared; they may differ\n"), std::string::npos) << r.err;
        // The bound is 8 * 9961434 = 79691472 bytes, while reading both files to their ends would
        // take over 17 billion.
        EXPECT_LT(read, 8 * ItemFileReader::kLargestItem) << read;
        fs::resize_file(a, 12'000'000);
        fs::resize_file(b, 12'000'000);
    }
    // dump shows the records all the same.
    Result dumped = RunCli({"dump", a});
    EXPECT_EQ(dumped.code, 0);
    WriteFile(b, base);
    EXPECT_EQ(dumped.out, RunCli({"dump", b}).out);
    EXPECT_EQ(dumped.err.rfind("warning: " + a + ": is 12000000 bytes", 0), 0u) << dumped.err;
}

// Records stored where the header says, with bytes between them that belong to no record.
TEST(CliFiles, DiffSeesBytesBetweenRecords)
{
    TempDir dir;
    const ByteVec gapped = layouttest::Place(layouttest::Records(), {true, false, 10, true});
    ByteVec otherGap = gapped;
    // Flipping all bits changes the byte whatever its value was, and leaves the records and the
    // gap's length alone.
    otherGap[kHeaderSize] ^= 0xFF; // the first of the ten bytes after the header
    ByteVec shorterGap = layouttest::Place(layouttest::Records(), {true, false, 4, true});
    const std::string a = (dir / "a.itm").string();
    const std::string b = (dir / "b.itm").string();
    WriteFile(a, gapped);
    // The sizes count all gaps together: shortening one from 10 to 4 bytes takes 6 from the total,
    // 58 to 52.
    const struct {
        const char* what;
        ByteVec b;
        int code;
        std::string line; // the last line of the output
    } cases[] = {
        {"same", gapped, 0, ""},
        {"a gap byte", otherGap, 1,
         "file: the bytes between records differ (58 bytes -> 58 bytes)"},
        {"a shorter gap", shorterGap, 1,
         "file: the bytes between records differ (58 bytes -> 52 bytes)"},
    };
    for (const auto& c : cases) {
        WriteFile(b, c.b);
        Result r = RunCli({"diff", a, b});
        EXPECT_EQ(r.code, c.code) << c.what << ": " << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        // Earlier lines are left open, since records behind a shorter gap lie at other offsets and
        // fields may differ for that. For equal files there must be no line at all.
        EXPECT_EQ(lines.empty() ? "" : lines.back(), c.line) << c.what << "\n" << r.out;
    }
    // The loop left the shorter gap in this file. With otherGap back, the gap byte is the one
    // difference and the JSON can be compared whole.
    WriteFile(b, otherGap);
    EXPECT_EQ(Json::parse(RunCli({"diff", "--json", a, b}).out),
              Json::parse(R"([{"record": "file", "change": "gapBytes", "old": 58, "new": 58}])"));
}

TEST(CliFiles, DumpAndDiffSayWhenRecordsWereFilledWithZeros)
{
    TempDir dir;
    const std::string whole = (dir / "whole.itm").string();
    const std::string cut = (dir / "cut.itm").string();
    const ByteVec base = BaseItem().Bytes();
    WriteFile(whole, base);
    // The file keeps its first 300 bytes, and 300 is also the offset that the warning names.
    WriteFile(cut, ByteVec(base.begin(), base.begin() + 300));
    // The check's finding, between where and what the shown records hold.
    const std::string start = "warning: " + cut + ": abilities[0].effects[0] at offset 300: ";
    const std::string end = "; the missing bytes are shown as zeros\n";
    // diff gets the cut file once on each side, because the warning must not depend on which side
    // it stands.
    for (const auto& args : {std::vector<std::string>{"dump", cut},
                             {"dump", "--json", cut},
                             {"diff", whole, cut},
                             {"diff", "--json", cut, whole}}) {
        Result r = RunCli(args);
        // dump succeeds in spite of the warning, while diff finds the zeros different from the
        // whole file's records.
        EXPECT_EQ(r.code, args[0] == "dump" ? 0 : 1) << args.back();
        EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
        EXPECT_TRUE(r.err.ends_with(end)) << r.err;
        EXPECT_NE(r.err.find("3 of 7 records are missing or cut"), std::string::npos) << r.err;
        // One line break means one warning. It goes to the error stream, so the JSON on standard
        // output stays readable by a parser.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(r.out.empty());
    }
    Result r = RunCli({"dump", whole});
    EXPECT_TRUE(r.err.empty()) << r.err;
}

} // namespace
