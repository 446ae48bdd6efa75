// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli in pipelines: "-" as standard input and output, pipes and FIFOs read up to the
// largest item, many files to dump, and the options' messages.
#include "CliTestSupport.h"

#include "cli/ItemFileReader.h"
#include "record/ItemDump.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace itemtest;
using namespace clitest;
namespace fs = std::filesystem;
using Json = ItemDump::Json;

// POSIX leaves this declaration to the program. posix_spawn gets it below, so the spawned program
// runs in the test's own environment.
extern char** environ;

namespace {

// Writes data to fd (or to the file path opens, when fd is -1) in a child process that ends
// after it, ignoring SIGPIPE.
pid_t WriteInChild(int fd, const std::string& data, const char* path = nullptr)
{
    // The parent returns at once with the child's pid. The child leaves through _exit, so it does
    // not flush output buffers copied from the test or run the test's exit handlers.
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // With SIGPIPE ignored, a reader that stops early makes write fail with EPIPE; the loop ends
    // and the child exits with 1 instead of being killed.
    std::signal(SIGPIPE, SIG_IGN);
    // Opening a FIFO for writing blocks until someone opens it for reading. Doing so in the child
    // leaves the parent free to become that reader.
    if (path != nullptr)
        fd = ::open(path, O_WRONLY | O_CLOEXEC);
    std::size_t done = 0;
    // A pipe may take only part of the data in one write, so done moves forward by what was
    // accepted. If the open failed, fd is negative and nothing is written.
    while (fd >= 0 && done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::_exit(done == data.size() ? 0 : 1);
}

// Runs the built program with input written into a pipe that is its standard input, and its
// standard output read from another pipe; standard error goes to errFile.
Result RunProgramOnPipe(const std::vector<std::string>& args, const std::string& input,
                        const fs::path& errFile)
{
    const ProgramArgv argv(args);
    int in[2];
    int out[2];
    // Close-on-exec keeps the four pipe ends out of the program apart from the copies made below.
    // If it kept the write end of its own input, it would never see that input end.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        return {-1, "", "pipe failed"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies on 0 and 1 do not inherit close-on-exec, so these two survive into the program.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // O_TRUNC matters because a test may pass the same errFile to several runs: each starts empty,
    // and no earlier message is read as a new one.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.Path(), &actions, nullptr, argv.Data(), environ);
    // The two closes that follow must come before the writer is forked. The writer never calls
    // exec, so close-on-exec does not help there: with its own copy of in[0] it would never get
    // EPIPE, and would hang on a full pipe once the program stopped reading. An open out[1] would
    // likewise keep the read loop below from ending.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The program's ends are already closed here, so only the test's own two are left to close.
    if (spawned != 0) {
        ::close(in[1]);
        ::close(out[0]);
        return {-1, "", "spawn failed"};
    }
    // A child process writes the input, so that reading the output cannot wait on it; the
    // program may stop reading early (past the largest item), and the writer then sees EPIPE.
    const pid_t writer = WriteInChild(in[1], input);
    ::close(in[1]);
    // The parent has given up its write end by now, so the program's input ends as soon as the
    // writer exits.
    std::string output;
    char buffer[65536];
    // Reads until the program closes its output. This comes before waitpid because a program with
    // more output than the pipe holds would block, and waiting for it first would never end.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    // The writer's status is overwritten by the program's on purpose: a writer cut off by EPIPE
    // exits with 1, which is expected for oversized input.
    int status = 0;
    ::waitpid(writer, &status, 0);
    ::waitpid(pid, &status, 0);
    // A program ended by a signal gives -1, which no expected exit code here matches.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, AsText(ReadFile(errFile))};
}

// Two items that differ only in price, a.itm with the base price and b.itm with 1, so a diff
// between them has exactly one line to print. The bytes are kept to be fed as standard input and
// to check that files stay as they were.
class CliPipesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        item = (dir / "a.itm").string();
        other = (dir / "b.itm").string();
        bytes = BaseItem().Bytes();
        WriteFile(item, bytes);
        RawItem cheaper = BaseItem();
        cheaper.header.price = 1;
        otherBytes = cheaper.Bytes();
        WriteFile(other, otherBytes);
    }
    TempDir dir;
    std::string item;
    std::string other;
    ByteVec bytes;
    ByteVec otherBytes;
};

TEST_F(CliPipesTest, DashIsStandardInputForEveryReader)
{
    const std::string input = AsText(bytes);
    // Output for the file by name is the reference: reading the same bytes from standard input
    // must give the same text.
    const std::string dumped = RunCli({"dump", item}).out;
    const std::string json = RunCli({"dump", "--json", item}).out;
    const std::string fromJson = (dir / "from-json.itm").string();
    const std::string copy = (dir / "copy.itm").string();
    // The input is what arrives on standard input and out the expected standard output. Importing
    // the dumped JSON must give back the item byte for byte.
    const struct {
        std::vector<std::string> args;
        std::string input;
        int code;
        std::string out;
    } cases[] = {
        {{"dump", "-"}, input, 0, dumped},
        {{"dump", "--json", "-"}, input, 0, json},
        {{"check", "-"}, input, 0, ""},
        {{"diff", "-", item}, input, 0, ""},
        {{"diff", item, "-"}, AsText(otherBytes), 1, ""},
        {{"import", "-", fromJson}, json, 0, ""},
        // An OUT of "-" writes the item itself to standard output.
        {{"import", "-", "-"}, json, 0, input},
        {{"import", (dir / "a.json").string(), "-"}, "", 0, input},
        {{"roundtrip", "-", "-"}, input, 0, input},
        {{"roundtrip", "-", copy}, input, 0, ""},
    };
    // The table above holds only the name of a.json; the file has to exist before the loop runs
    // the case that imports it.
    WriteFile(dir / "a.json", ByteVec(json.begin(), json.end()));
    for (const auto& c : cases) {
        const Result r = RunCli(c.args, c.input);
        EXPECT_EQ(r.code, c.code) << c.args[0] << ' ' << c.args[1] << ": " << r.err;
        // The diff of unequal items prints a line the table does not hold, so diffs are judged by
        // exit code: 0 for equal, 1 for different.
        if (c.args[0] != "diff") {
            EXPECT_EQ(r.out, c.out) << c.args[0] << ' ' << c.args[1];
        }
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
    EXPECT_EQ(ReadFile(fromJson), bytes);
    EXPECT_EQ(ReadFile(copy), bytes);
    EXPECT_FALSE(fs::exists("-")) << "no file named '-' is written";
    // Standard input has a name of its own in messages and JSON.
    Result r = RunCli({"check", "--json", "-"}, input + "x");
    EXPECT_EQ(Json::parse(r.out)["files"][0]["file"], "(standard input)");
    // Four bytes are all there is of the header, so the reported end is at offset 4.
    r = RunCli({"dump", "-"}, "ITM ");
    EXPECT_EQ(r.err.rfind("warning: (standard input): header at offset 4: the file ends here", 0),
              0u)
        << r.err;
    r = RunCli({"import", "-", "-"}, "{");
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err.rfind("(standard input): not valid JSON", 0), 0u) << r.err;
    // Failed input must put nothing on standard output, where the next program in a pipeline would
    // take it for an item.
    EXPECT_TRUE(r.out.empty());
}

// These are usage errors, found before any work is done: in the normalize case a valid file comes
// first and must still be unchanged afterwards.
TEST_F(CliPipesTest, StandardInputIsReadOnceAndNeverRewritten)
{
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"dump", "-", item, "-"}, "'-' (standard input) given twice; it can be read only once"},
        {{"check", "-", "-"}, "'-' (standard input) given twice; it can be read only once"},
        {{"diff", "-", "-"}, "'-' (standard input) given twice; it can be read only once"},
        {{"normalize", item, "-"}, "'-' (standard input) cannot be rewritten in place"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args, AsText(bytes));
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_EQ(r.err.rfind("orvandel-cli " + c.args[0] + ": " + c.message, 0), 0u) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(ReadFile(item), bytes);
}

// A pipe is read up to one byte past the largest item and no further: then it is larger than
// any item can be.
TEST_F(CliPipesTest, StandardInputIsReadUpToTheLargestItem)
{
    const std::size_t limit = ItemFileReader::kLargestItem;
    // The sizes lie on both sides of the limit: exactly at it, one past it, and far past it, where
    // reading on would show.
    const struct {
        std::size_t size;
        bool tooLarge;
    } cases[] = {{limit, false}, {limit + 1, true}, {limit + 100000, true}};
    for (const auto& c : cases) {
        std::string input = AsText(bytes);
        // The item is padded with zeros up to the wanted size, so its records stay valid and only
        // the length varies.
        input.resize(c.size, '\0');
        std::istringstream in(input);
        const ItemFileReader::Contents read = ItemFileReader::Read(in);
        EXPECT_EQ(read.tooLarge, c.tooLarge) << c.size;
        EXPECT_TRUE(read.stream);
        // The extra byte only proves that there is more; it is not kept, so the contents are limit
        // bytes long in all three cases.
        EXPECT_EQ(read.bytes.size(), limit);
        // At exactly the limit, asking for one more byte runs into the end and sets the stream's
        // state, and tellg would then return -1; clear makes the position readable again.
        in.clear();
        // The position shows how much was consumed: limit for the first case and limit + 1 for
        // both others, even with 100000 bytes waiting.
        EXPECT_EQ(static_cast<std::size_t>(in.tellg()), std::min(c.size, limit + 1)) << c.size;

        const Result r = RunCli({"check", "-"}, input);
        if (c.tooLarge) {
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.out, "(standard input): error: file at offset 9961434: goes on past "
                             "9961434 bytes, larger than any item can be\n");
            const Json j = Json::parse(RunCli({"check", "--json", "-"}, input).out);
            // The reader stopped early and knows only that the input is larger, so no size may be
            // given as if it had been measured.
            EXPECT_FALSE(j["files"][0].contains("size"));
            EXPECT_FALSE(j["files"][0]["findings"][0].contains("found"));
        } else {
            // Trailing zeros, which the game never reads.
            EXPECT_EQ(r.code, 0) << r.out;
        }
    }
}

// The built program on real pipes: "-", /dev/stdin, and a stream that never ends.
TEST_F(CliPipesTest, TheProgramReadsPipes)
{
    const fs::path errFile = dir / "err.txt";
    const std::string input = AsText(bytes);
    Result r = RunProgramOnPipe({"dump", "-"}, input, errFile);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, RunCli({"dump", item}).out);
    // Here the program opens standard input by path, as an ordinary FILE argument, and must still
    // treat it as a pipe.
    r = RunProgramOnPipe({"check", "/dev/stdin"}, input, errFile);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    r = RunProgramOnPipe({"diff", "/dev/stdin", other}, input, errFile);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.out, "header.price: " + std::to_string(BaseItem().header.price.get()) + " -> 1\n");
    r = RunProgramOnPipe({"import", "-", "-"}, RunCli({"dump", "--json", item}).out, errFile);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, input);
    // Twelve megabytes into a pipe: the program stops at the largest item and says so.
    std::string huge = input;
    // This is 2,038,566 bytes past the limit, far more than a pipe normally holds, so the writer
    // is still busy when the program stops and has to end by EPIPE.
    huge.resize(12'000'000, '\0');
    r = RunProgramOnPipe({"check", "-"}, huge, errFile);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("goes on past 9961434 bytes"), std::string::npos) << r.out;
}

// A FIFO is read like a pipe, waiting for its writer as cat would.
TEST_F(CliPipesTest, FifosAreReadAsPipes)
{
    const std::string fifo = (dir / "fifo.itm").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Reading drains the FIFO, so each command gets a writer of its own.
    for (const char* command : {"dump", "check"}) {
        const pid_t writer = WriteInChild(-1, AsText(bytes), fifo.c_str());
        const Result r = RunCli({command, fifo});
        int status = -1;
        ::waitpid(writer, &status, 0);
        // The writer exits with 0 only if every byte was accepted, so this shows the item was read
        // in full.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        EXPECT_EQ(r.code, 0) << command << ": " << r.err;
        EXPECT_EQ(r.out, RunCli({command, item}).out) << command;
    }
}

// Names are put before the lines only when there are several files. The expected text is therefore
// built from single-file dumps, which have none.
TEST_F(CliPipesTest, DumpOfManyFilesNamesEachLine)
{
    const std::vector<std::string> one = Lines(RunCli({"dump", item}).out);
    const std::vector<std::string> two = Lines(RunCli({"dump", other}).out);
    // Standard input carries the same bytes as b.itm, so its lines are those of two under another
    // name, in the place where '-' was given.
    Result r = RunCli({"dump", item, "-", other}, AsText(otherBytes));
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::string> expected;
    for (const std::string& line : one)
        expected.push_back(item + ':' + line);
    for (const std::string& line : two)
        expected.push_back("(standard input):" + line);
    for (const std::string& line : two)
        expected.push_back(other + ':' + line);
    EXPECT_EQ(Lines(r.out), expected);

    // -h leaves the names out, as grep's does.
    r = RunCli({"dump", "-h", item, other});
    std::vector<std::string> plain = one;
    plain.insert(plain.end(), two.begin(), two.end());
    EXPECT_EQ(Lines(r.out), plain);
    EXPECT_EQ(RunCli({"dump", "-h", item}).out, RunCli({"dump", item}).out);

    // A file that cannot be opened is reported; the others are dumped, and the exit says 3.
    const std::string missing = (dir / "missing.itm").string();
    r = RunCli({"dump", item, missing, other});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, missing + ": Failed to open document: no such file\n");
    // Only the line count is compared: both readable files are dumped in full, and the missing one
    // between them adds nothing to standard output.
    EXPECT_EQ(Lines(r.out).size(), one.size() + two.size());
}

TEST_F(CliPipesTest, DumpJsonOfManyFilesIsOneArray)
{
    const Result r = RunCli({"dump", "--json", item, other});
    ASSERT_EQ(r.code, 0) << r.err;
    const Json list = Json::parse(r.out);
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["file"], item);
    // Each element wraps what a single-file dump prints, so a script can treat both forms alike
    // below "item".
    EXPECT_EQ(list[0]["item"], Json::parse(RunCli({"dump", "--json", item}).out));
    EXPECT_EQ(list[1]["file"], other);
    EXPECT_EQ(list[1]["item"], Json::parse(RunCli({"dump", "--json", other}).out));
    // Written record by record, laid out as the whole array would be.
    EXPECT_EQ(r.out, list.dump(2, ' ', false) + "\n");

    const std::string missing = (dir / "missing.itm").string();
    const Result failed = RunCli({"dump", "--json", missing, item});
    EXPECT_EQ(failed.code, 3);
    const Json withError = Json::parse(failed.out);
    // The failed file keeps its place in the array, with "error" in place of "item". The outer
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(withError[0], (Json{{"file", missing}, {"error", "Failed to open document."}}));
    EXPECT_EQ(withError[1]["file"], item);
    // With the failure first, this also checks that the separators and indentation stay right when
    // an element is an error.
    EXPECT_EQ(failed.out, withError.dump(2, ' ', false) + "\n");
}

TEST_F(CliPipesTest, OptionsAreNamedAsTheHelpNamesThem)
{
    // The start and usage of every dump message that is checked in full; the last line points to
    // the longer help.
    const std::string dumpUsage =
        "Usage: orvandel-cli dump [--json] [-h] [--game DIR] [--engine bg1|bg2|ee]\n"
        "                         FILE...\n"
        "Run 'orvandel-cli dump --help' for more.\n";
    // Messages are compared as prefixes, so entries with dumpUsage check the usage text too and
    // the others only the first line or part of it. A --game before the command word counts
    // together with one after it, and an option such as --json is not taken as the missing DIR.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"dump", "--game", "", item}, "orvandel-cli dump: --game: DIR is empty; give the game "
                                       "folder\n" + dumpUsage},
        {{"dump", "--game=", item}, "orvandel-cli dump: --game: DIR is empty; give the game "
                                    "folder\n" + dumpUsage},
        {{"check", "--game", "", item}, "orvandel-cli check: --game: DIR is empty"},
        {{"dump", "--game", "a", "--game", "b", item},
         "orvandel-cli dump: --game given twice\n" + dumpUsage},
        {{"--game", "a", "dump", "--game", "b", item},
         "orvandel-cli dump: --game given twice\n" + dumpUsage},
        {{"dump", item, "--game"}, "orvandel-cli dump: --game needs a value: --game DIR\n"},
        {{"dump", "--game", "--json", item},
         "orvandel-cli dump: --game needs a value: --game DIR\n"},
        {{"check", "--fail-on", "fatal", item},
         "orvandel-cli check: --fail-on: LEVEL is 'fatal'; give error, warning or note\n"},
        {{"import", "--json", item, other},
         "orvandel-cli import: --json is an option of dump, check, diff, list and find: "
         "orvandel-cli dump --json FILE...\n"},
        {{"--json", "check", item},
         "orvandel-cli check: --json goes after the command word: orvandel-cli check --json "
         "FILE...\n"},
        {{"--game", "g", "diff", item, other},
         "orvandel-cli diff: --game is an option of dump, check, list, extract and find: "
         "orvandel-cli dump --game DIR FILE...\n"},
        {{"diff", "--quiet", item, other},
         "orvandel-cli diff: --quiet is an option of check: orvandel-cli check --quiet FILE...\n"},
        {{"help", "frobnicate"}, "orvandel-cli: unknown command 'frobnicate'\n"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, 2) << c.err;
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        // Error and usage text go to standard error only, so a pipeline never receives them as
        // data.
        EXPECT_TRUE(r.out.empty());
    }
    // "help" is --help as a command.
    EXPECT_EQ(RunCli({"help"}).out, CliCommands::Usage());
    EXPECT_EQ(RunCli({"help", "dump"}).out, RunCli({"dump", "--help"}).out);
    EXPECT_EQ(RunCli({"help", "check"}).code, 0);
    // Their usage and help fit 80 columns.
    for (const char* command : {"dump", "check", "diff", "import"})
        for (const std::string& line : Lines(RunCli({"help", command}).out))
            EXPECT_LE(line.size(), 80u) << line;
}

} // namespace
