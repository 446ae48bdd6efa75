// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli: its commands run in process with captured streams, and the built program's exit
// statuses.
#include "CliTestSupport.h"

#include "cli/CliParser.h"
#include "record/ItemDump.h"
#include "item/ItemFields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace itemtest;
using namespace clitest;
namespace fs = std::filesystem;
using Json = ItemDump::Json;

namespace {

// Writes a record back from its JSON object: what a later import does, kept here to show that
// the dump loses nothing.
ByteVec RecordFromJson(std::span<const ItemField> table, std::size_t size, const Json& obj)
{
    // Reads two digits at a time, so "0a00ff" becomes the bytes 0A 00 FF. std::stoi throws on a
    // pair that does not start with a hex digit, which ends the test.
    auto fromHex = [](const std::string& hex) {
        ByteVec out;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        return out;
    };
    // Undoes the dump's UTF-8, where a Latin-1 byte of 0x80 or more takes two bytes. C3 A9 gives
    // (0x03 << 6) | 0x29 = 0xE9. Code points above U+00FF are not handled, since a single record
    // byte cannot stand for one.
    auto fromUtf8Latin1 = [](const std::string& s) {
        ByteVec out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            auto c = static_cast<std::uint8_t>(s[i]);
            if (c < 0x80) {
                out.push_back(c);
            } else {
                out.push_back(static_cast<std::uint8_t>(
                    (c & 0x1F) << 6 | (static_cast<std::uint8_t>(s[i + 1]) & 0x3F)));
                // The second byte of the pair is used up here; without this step it would be
                // decoded again as a character of its own.
                ++i;
            }
        }
        return out;
    };
    // The record starts as zeros and is filled by the table alone, so a nonzero byte that no field
    // covers shows up later as a difference from the file.
    ByteVec record(size, 0);
    // Together with the at() below, which throws on a missing name, the count makes the object's
    // keys exactly the table's names. The one extra key allowed is the nested "effects" list,
    // which ItemFromJson turns into records itself.
    EXPECT_EQ(obj.size(), table.size() + (obj.contains("effects") ? 1 : 0));
    for (const ItemField& f : table) {
        const Json& v = obj.at(std::string(f.name));
        ByteVec bytes;
        if (f.kind == FieldKind::Bytes) {
            bytes = fromHex(v.get<std::string>());
        } else if (f.kind == FieldKind::ResourceName || f.kind == FieldKind::Chars) {
            // The object form carries the whole field in "hex", and the record is rebuilt from
            // that alone.
            if (v.is_object()) {
                bytes = fromHex(v.at("hex").get<std::string>());
                // The text is only checked to be the start of the hex bytes: "AB" must match the
                // 41 42 of 41420000005a0000.
                EXPECT_EQ(ByteVec(bytes.begin(),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(
                                                      fromUtf8Latin1(v.at("text")).size())),
                          fromUtf8Latin1(v.at("text")));
            } else {
                bytes = fromUtf8Latin1(v.get<std::string>());
                // The plain string form leaves out trailing zeros, so they are put back here: "S"
                // in a field of two bytes becomes 53 00.
                bytes.resize(f.size, 0);
            }
        } else {
            EXPECT_TRUE(v.is_number_integer()) << f.name;
            ItemFields::SetInteger(f, record.data(), v.get<std::int64_t>());
            // Reading the value back shows that the field's width and sign can hold the number in
            // the JSON; a value cut short on the way in would differ here.
            EXPECT_EQ(ItemFields::GetInteger(f, record.data()), v.get<std::int64_t>())
                << f.name << " in range";
            // The integer is already in the record, and the empty bytes would fail the length
            // check below.
            continue;
        }
        EXPECT_EQ(bytes.size(), f.size) << f.name;
        // The check above records a failure but does not stop, so the length is forced to the
        // field's size to keep the copy inside the record.
        bytes.resize(f.size);
        std::copy(bytes.begin(), bytes.end(),
                  record.begin() + static_cast<std::ptrdiff_t>(f.offset));
    }
    return record;
}

// The records of the item, in file order, rebuilt from a JSON dump.
ByteVec ItemFromJson(const Json& root)
{
    // The JSON nests each ability's effects inside the ability, while the file keeps records of
    // one kind together. The result is header, abilities, equipped effects, then the effects of
    // the abilities.
    ByteVec out = RecordFromJson(ItemFields::Header(), kHeaderSize, root.at("header"));
    for (const Json& a : root.at("abilities")) {
        ByteVec r = RecordFromJson(ItemFields::Ability(), kAbilitySize, a);
        out.insert(out.end(), r.begin(), r.end());
    }
    for (const Json& e : root.at("equippedEffects")) {
        ByteVec r = RecordFromJson(ItemFields::Effect(), kEffectSize, e);
        out.insert(out.end(), r.begin(), r.end());
    }
    // A second walk over the abilities is needed because their effects follow the equipped effects
    // in the file, and so cannot be appended together with the ability records.
    for (const Json& a : root.at("abilities"))
        for (const Json& e : a.at("effects")) {
            ByteVec r = RecordFromJson(ItemFields::Effect(), kEffectSize, e);
            out.insert(out.end(), r.begin(), r.end());
        }
    return out;
}

// Saves one item to a temporary folder before each test. Tests hand path to the commands and
// compare results with bytes, the content of that file as the document wrote it. GoogleTest builds
// a new fixture for every test, so a test may change its files without affecting another.
class CliTest : public testing::Test {
protected:
    // An item with values that each show one rule of the dump.
    void SetUp() override
    {
        COrvandelDoc doc;
        ItemHeader& h = doc.GetHeader();
        h.price = 100;
        // Signed and unsigned fields of the same width must print differently: this one as -3, the
        // next as 65535 and not as -1.
        h.minStrength = static_cast<std::int16_t>(-3);
        h.maxQuantity = static_cast<std::uint16_t>(65535);
        h.unidentifiedName = -1;
        // The top bit is set, so the dump must show 2147483649 and not a negative number.
        h.unusableBy = 0x80000001u;
        // With the byte between them left at zero, these two show as 0a00ff, which proves that
        // zeros inside raw bytes are kept.
        h.unknown19[0] = 0x0A;
        h.unknown19[2] = 0xFF;
        h.inventoryIcon.SetText("ISW1H01");
        h.groundIcon.SetText("GSW\xe9"); // Latin-1 e acute
        h.descriptionIcon.SetText("AB");
        h.descriptionIcon.bytes[5] = 'Z';      // junk after the NUL
        h.replacementItem.SetText("12345678"); // eight characters, no NUL
        h.animationType[0] = 'S';              // "S" then a NUL
        int a = doc.AddAbility();
        // A quote, a backslash and a control character each need an escape in the dump's text.
        doc.GetAbility(a).quickIcon.SetText("Q\"\\\x01");
        // This first effect stays at its defaults, so the type 12 set on the next one must appear
        // under effects[1] and nowhere else.
        doc.AddAbilityEffect(a);
        doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)).type = 12;
        // The smallest 32-bit value is written as a difference because 2147483648 does not fit an
        // int before the minus sign applies.
        doc.GetEquippedEffect(doc.AddEquippedEffect()).parameter1 = -2147483647 - 1;
        path = (dir / "fixture.itm").string();
        ASSERT_TRUE(doc.OnSaveDocument(path));
        bytes = ReadFile(path);
    }
    TempDir dir;
    std::string path;
    ByteVec bytes;
};

TEST_F(CliTest, UsageAndExitStatus)
{
    // The folder serves as an input and an output that cannot be a file. It must still be empty at
    // the end of the test.
    fs::create_directory(dir / "folder");
    const std::string missing = (dir / "missing.itm").string();
    const std::string folder = (dir / "folder").string();
    const std::string general = "Usage: orvandel-cli COMMAND ARGUMENTS\n"
                                "Run 'orvandel-cli --help' for more.\n";
    const std::string dumpUsage =
        "Usage: orvandel-cli dump [--json] [-h] [--game DIR] [--engine bg1|bg2|ee]\n"
        "                         FILE...\n"
        "Run 'orvandel-cli dump --help' for more.\n";
    const std::string diffUsage = "Usage: orvandel-cli diff [--json] A B\n"
                                  "Run 'orvandel-cli diff --help' for more.\n";
    const std::string roundtripUsage = "Usage: orvandel-cli roundtrip IN OUT\n"
                                       "Run 'orvandel-cli roundtrip --help' for more.\n";
    // A usage error names the word and shows the command's own usage, never the whole help.
    const struct {
        std::vector<std::string> args;
        int code;
        // Only the start is compared, so a case may give just a prefix, as "--json=x" does, and
        // leave the rest of the message open.
        std::string err; // expected start of stderr
    } cases[] = {
        {{}, 2, "orvandel-cli: no command given\n" + general},
        {{"frobnicate"}, 2, "orvandel-cli: unknown command 'frobnicate'\n" + general},
        {{"--xml", "dump", "a"}, 2, "orvandel-cli dump: unknown option '--xml'\n" + dumpUsage},
        {{"--", "dump", path}, 2, "orvandel-cli: no command given before '--'\n" + general},
        {{"dump"}, 2, "orvandel-cli dump: missing FILE\n" + dumpUsage},
        {{"diff", "a", "b", "c"}, 2, "orvandel-cli diff: unexpected argument 'c'\n" + diffUsage},
        {{"dump", "--xml", "a"}, 2, "orvandel-cli dump: unknown option '--xml'\n" + dumpUsage},
        {{"dump", "a", "--xml"}, 2, "orvandel-cli dump: unknown option '--xml'\n" + dumpUsage},
        {{"dump", "-x.itm"}, 2, "orvandel-cli dump: unknown option '-x.itm'\n" + dumpUsage},
        {{"diff", "--", "a", "b", "c"},
         2,
         "orvandel-cli diff: unexpected argument 'c'\n" + diffUsage},
        {{"diff", "a", "b", "--", "--json"},
         2,
         "orvandel-cli diff: unexpected argument '--json'\n" + diffUsage},
        {{"dump", "--json=x", path}, 2, "orvandel-cli dump: "},
        {{"roundtrip", "a"}, 2, "orvandel-cli roundtrip: missing OUT\n" + roundtripUsage},
        {{"roundtrip", "a", "b", "c"},
         2,
         "orvandel-cli roundtrip: unexpected argument 'c'\n" + roundtripUsage},
        {{"roundtrip", "--json", "a", "b"},
         2,
         "orvandel-cli roundtrip: --json is an option of dump, check, diff, list and find: "
         "orvandel-cli dump --json FILE...\n" +
             roundtripUsage},
        {{"dump", missing}, 3, missing + ": Failed to open document: no such file\n"},
        {{"dump", "--json", folder}, 3, folder + ": Failed to open document: is a folder\n"},
        {{"dump", "--", "--help"}, 3, "--help: Failed to open document: no such file\n"},
        {{"roundtrip", missing, (dir / "out.itm").string()},
         3,
         missing + ": Failed to open document: no such file\n"},
        {{"roundtrip", folder, (dir / "out.itm").string()},
         3,
         folder + ": Failed to open document: is a folder\n"},
        {{"roundtrip", path, folder}, 3, folder + ": cannot be saved: is a folder\n"},
        {{"roundtrip", path, (dir / "nowhere" / "x.itm").string()},
         3,
         (dir / "nowhere" / "x.itm").string() + ": cannot be saved: no such folder\n"},
    };
    // Status 2 stands for a command line that cannot be understood and 3 for a file that cannot be
    // opened or saved. The word "--help" after "--" belongs to the second group, since it is then
    // a file name.
    for (const auto& c : cases) {
        Result r = RunCli(c.args);
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        EXPECT_EQ(r.code, c.code) << joined;
        // rfind with position 0 tries the match at the start only, so 0 means that stderr begins
        // with the expected text.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << joined << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << joined;
    }
    // Help wins over the other words: "check a -h" prints the help of check without opening a.
    // Before a command, as in "--help dump", it gives the general help.
    const struct {
        std::vector<std::string> args;
        std::string out;
    } helps[] = {
        {{"--help"}, CliCommands::Usage()},
        {{"-h"}, CliCommands::Usage()},
        {{"--help", "dump"}, CliCommands::Usage()},
        {{"dump", "--help"}, CliParser::CommandHelp("dump")},
        {{"check", "a", "-h"}, CliParser::CommandHelp("check")},
        {{"help", "check"}, CliParser::CommandHelp("check")},
        {{"help"}, CliCommands::Usage()},
        {{"--version"}, "orvandel-cli " ORVANDEL_VERSION "\n"},
    };
    for (const auto& h : helps) {
        Result r = RunCli(h.args);
        EXPECT_EQ(r.code, 0) << h.out;
        EXPECT_EQ(r.out, h.out);
        EXPECT_TRUE(r.err.empty());
    }
    EXPECT_EQ(CliParser::CommandHelp("dump").rfind(
                  "Usage: orvandel-cli dump [--json] [-h] [--game DIR] [--engine bg1|bg2|ee]\n"
                  "                         FILE...\n",
                  0),
              0u);
    // The line break, two spaces and the space after the name make sure that the command heads a
    // line of its own and is not merely mentioned in a sentence.
    for (const char* command : {"dump", "import", "check", "diff", "normalize", "roundtrip"})
        EXPECT_NE(CliCommands::Usage().find(std::string("\n  ") + command + ' '), std::string::npos)
            << command;
    // A roundtrip whose input cannot be opened must not leave an output file behind.
    EXPECT_FALSE(fs::exists(dir / "out.itm"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// The program's help and every command's usage fit a terminal of 80 columns, and the help
// ends with examples to copy.
TEST(CliHelp, FitsEightyColumnsAndShowsExamples)
{
    // The names are taken from the help text itself, so a command added there has its usage
    // checked without a change to this test.
    std::vector<std::string> commands;
    const std::string& help = CliParser::Help();
    std::istringstream lines(help);
    // True from the "Commands:" line to the next empty line. Inside it, a line with exactly two
    // spaces before a word names a command; deeper indents and options are passed over. In "  dump
    // ..." the next space is at 6, so 6 - 2 = 4 characters give "dump".
    bool inCommands = false;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        if (line == "Commands:")
            inCommands = true;
        else if (line.empty())
            inCommands = false;
        else if (inCommands && line.rfind("  ", 0) == 0 && line[2] != ' ' && line[2] != '-')
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    // If the help's layout changed and no names were found, the loop below would pass without
    // checking anything; this count prevents that.
    EXPECT_GE(commands.size(), 6u);
    for (const std::string& command : commands) {
        std::istringstream usage(CliParser::CommandHelp(command));
        for (std::string line; std::getline(usage, line);)
            EXPECT_LE(line.size(), 80u) << command << ": " << line;
    }
    EXPECT_NE(help.find("\nExamples:\n"), std::string::npos);
}

// File names that look like options, given after "--", reach every command as file names.
TEST_F(CliTest, DoubleDashEndsTheOptions)
{
    // The names must start with a dash, which a path through the folder would not do, so the test
    // works from inside the folder. The current directory belongs to the whole process and has to
    // be put back at the end.
    const fs::path oldDir = fs::current_path();
    fs::current_path(dir.Path());
    WriteFile("-x.itm", bytes);
    WriteFile("--json", bytes);
    const std::string dumped = RunCli({"dump", path}).out;
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"dump", "--", "-x.itm"}, 0},
        {{"dump", "--json", "--", "-x.itm"}, 0},
        {{"check", path, "--", "-x.itm", "--json"}, 0},
        {{"check", "--", "-x.itm"}, 0},
        {{"diff", "--", "-x.itm", "--json"}, 0},
        {{"diff", path, "--", "-x.itm"}, 0},
        {{"normalize", "--", "-x.itm"}, 0},
        {{"roundtrip", "--", "-x.itm", "-y.itm"}, 0},
    };
    for (const auto& c : cases) {
        Result r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.args.back() << ": " << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
    // The file has the same bytes as the fixture, so its dump must be the same text, whatever its
    // name.
    EXPECT_EQ(RunCli({"dump", "--", "-x.itm"}).out, dumped);
    // The same word has two meanings here: before "--" it selects JSON output, after it it is the
    // second file.
    const Json checked = Json::parse(RunCli({"check", "--json", "--", "-x.itm", "--json"}).out);
    EXPECT_EQ(checked["files"][0]["file"], "-x.itm");
    EXPECT_EQ(checked["files"][1]["file"], "--json");
    // The roundtrip case wrote this file from -x.itm after normalize had run on it, so equality
    // shows that neither command changed an item already in the writer's layout.
    EXPECT_EQ(ReadFile("-y.itm"), bytes);
    // Done before the fixture goes away, because the current directory is inside its temporary
    // folder.
    fs::current_path(oldDir);
}

TEST_F(CliTest, RoundTripIsOpenThenSaveAs)
{
    RawItem item;
    item.header = Patterned<ItemHeader>(3);
    item.abilities.push_back(Patterned<ItemAbility>(4));
    item.abilityEffects = {{Patterned<ItemEffect>(5)}};
    item.Canonicalize();
    // The expected bytes must be taken here, before the offset is spoiled below.
    const ByteVec canonical = item.Bytes();
    // A canonical item has its abilities at 114, right after the header, so 200 is wrong for the
    // records that follow. The three bytes added below belong to no record.
    item.header.abilityOffset = 200u;
    ByteVec stale = item.Bytes();
    stale.insert(stale.end(), {1, 2, 3});
    WriteFile(dir / "stale.itm", stale);

    const std::string out = (dir / "out.itm").string();
    Result r = RunCli({"roundtrip", (dir / "stale.itm").string(), out});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty() && r.out.empty());
    // Saving works out the offset again and writes records only, so both the stale offset and the
    // trailing bytes are gone.
    EXPECT_EQ(ReadFile(out), canonical);
    // Over itself, a file written by the editor stays as it is.
    EXPECT_EQ(RunCli({"roundtrip", out, out}).code, 0);
    EXPECT_EQ(ReadFile(out), canonical);
}

TEST_F(CliTest, FailedSaveSaysWhy)
{
    // A file the editor would write otherwise, for normalize to rewrite.
    RawItem item;
    item.header.abilityOffset = 200u;
    WriteFile(dir / "stale.itm", item.Bytes());
    const std::string json = (dir / "item.json").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // import reads it.
    std::ofstream(json) << RunCli({"dump", "--json", path}).out;
    fs::create_directory(dir / "folder");
    // The link points to itself, so following it never reaches a file and the system reports too
    // many levels.
    fs::create_symlink("loop.itm", dir / "loop.itm");
    const std::string locked = (dir / "locked.itm").string();
    fs::copy_file(dir / "stale.itm", locked);
    // No write permission is left for anyone, while reading still works: normalize must open the
    // file first and fail only when it saves.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    const std::string folder = (dir / "folder").string();
    const std::string nowhere = (dir / "nowhere" / "x.itm").string();
    const std::string loop = (dir / "loop.itm").string();
    const struct {
        std::vector<std::string> args;
        std::string out;
        const char* reason;
    } cases[] = {
        {{"roundtrip", path, folder}, folder, "is a folder"},
        {{"import", json, nowhere}, nowhere, "no such folder"},
        {{"roundtrip", path, loop}, loop, "too many levels of symbolic links"},
        {{"import", json, locked}, locked, "read-only file"},
        {{"normalize", locked}, locked, "read-only file"},
    };
    for (const auto& c : cases) {
        Result r = RunCli(c.args);
        EXPECT_EQ(r.code, 3) << c.args[0] << ' ' << c.out;
        EXPECT_EQ(r.err, c.out + ": cannot be saved: " + c.reason + '\n') << c.args[0];
    }

    // A full file system, for each command that saves.
    const fs::path full = dir / "full";
    fs::create_directory(full);
    // The status carries the outcome out of the callback: 0 when every run failed as expected, 77
    // when the mount was refused, otherwise the number of the first run that went wrong.
    const int status = WithOwnMounts([&] {
        if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
            return 77;
        // Copied before the filler is written, since no room is left for it afterwards.
        fs::copy_file(dir / "stale.itm", full / "stale.itm");
        {
            std::ofstream filler(full / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            // The flush after each block makes the stream notice a full file system at once; the
            // failed stream then ends the loop.
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
                filler.flush();
        }
        const std::string a = (full / "a.itm").string();
        const std::string stale = (full / "stale.itm").string();
        const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
            {{"roundtrip", path, a}, a}, {{"import", json, a}, a}, {{"normalize", stale}, stale}};
        // Counted up before each run, so 2 means the import run and 0 stays free for success.
        int failed = 0;
        for (const auto& [args, out] : runs) {
            ++failed;
            Result r = RunCli(args);
            if (r.code != 3 || r.err != out + ": cannot be saved: no space left on device\n") {
                std::fprintf(stderr, "%s: %s", args[0].c_str(), r.err.c_str());
                return failed;
            }
        }
        return 0;
    });
    // A refused mount says nothing about the commands, so it counts as skipped and not as failed.
    if (status == 77)
        GTEST_SKIP() << "no file system to fill for the test";
    EXPECT_EQ(status, 0);
}

TEST_F(CliTest, TextDumpHasOneLinePerFieldInTableOrder)
{
    Result r = RunCli({"dump", path});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(RunCli({"dump", path}).out, r.out) << "deterministic";

    // The value part of each line; the pages' names follow it after "  # " (CliNamesTest).
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    // When a line has no "  # ", find returns npos and substr keeps the whole line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find("  # ")));
    // The expected names come from the field tables, so a field that is missing, repeated or out
    // of order shifts the lines and fails the comparison.
    std::vector<std::string> expectedNames;
    auto names = [&](const std::string& prefix, std::span<const ItemField> table) {
        for (const ItemField& f : table)
            expectedNames.push_back(prefix + "." + std::string(f.name));
    };
    names("header", ItemFields::Header());
    // The dump lists equipped effects before abilities, unlike the file, where the ability records
    // come first.
    names("equippedEffects[0]", ItemFields::Effect());
    names("abilities[0]", ItemFields::Ability());
    names("abilities[0].effects[0]", ItemFields::Effect());
    names("abilities[0].effects[1]", ItemFields::Effect());
    // Fatal on purpose: the loop below uses one index for both lists.
    ASSERT_EQ(lines.size(), expectedNames.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, lines[i].find(" = ")), expectedNames[i]);

    for (const char* line : {
             "header.signature = \"ITM \"",
             "header.price = 100",
             "header.minStrength = -3",
             "header.maxQuantity = 65535",
             "header.unidentifiedName = -1",
             "header.unusableBy = 2147483649",
             "header.unknown19 = 0a00ff",
             "header.inventoryIcon = \"ISW1H01\"",
             "header.groundIcon = \"GSW\xc3\xa9\"",
             "header.descriptionIcon = \"AB\" (hex 41420000005a0000)",
             "header.replacementItem = \"12345678\"",
             "header.animationType = \"S\"",
             "header.abilityOffset = 114",
             "abilities[0].quickIcon = \"Q\\\"\\\\\\x01\"",
             "abilities[0].effects[1].type = 12",
             "abilities[0].firstEffectIndex = 1",
             "equippedEffects[0].parameter1 = -2147483648",
         }) {
        // Whole lines are compared, so the hex part must be present for descriptionIcon, which has
        // junk after its NUL, and absent for replacementItem, which fills all eight bytes.
        // firstEffectIndex is 1 because the one equipped effect takes index 0.
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

TEST_F(CliTest, JsonDumpIsStructuredAndLossless)
{
    Result r = RunCli({"dump", "--json", path});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(RunCli({"dump", "--json", path}).out, r.out) << "deterministic";
    const Json root = Json::parse(r.out);

    const Json& h = root.at("header");
    EXPECT_EQ(h.at("price"), 100);
    EXPECT_EQ(h.at("minStrength"), -3);
    EXPECT_EQ(h.at("maxQuantity"), 65535);
    EXPECT_EQ(h.at("unknown19"), "0a00ff");
    EXPECT_EQ(h.at("signature"), "ITM ");
    EXPECT_EQ(h.at("groundIcon"), "GSW\xc3\xa9");
    EXPECT_EQ(h.at("replacementItem"), "12345678");
    EXPECT_EQ(h.at("animationType"), "S");
    EXPECT_EQ(h.at("descriptionIcon"), (Json{{"text", "AB"}, {"hex", "41420000005a0000"}}));
    // An object that sorted its keys would start with a name such as "abilityOffset" instead.
    EXPECT_EQ(h.begin().key(), "signature") << "fields in table order";
    ASSERT_EQ(root.at("abilities").size(), 1u);
    EXPECT_EQ(root.at("abilities")[0].at("effects")[1].at("type"), 12);
    EXPECT_EQ(root.at("equippedEffects")[0].at("parameter1"), -2147483648LL);

    // The strongest check of the test: the JSON alone must give back every byte of the saved file,
    // including those no line above looks at.
    EXPECT_EQ(ItemFromJson(root), bytes);
}

TEST_F(CliTest, JsonDumpIsWrittenAsTheWholeDocumentLaysItOut)
{
    // Written record by record, the text is the one of the whole document, empty lists included.
    const struct {
        const char* what;
        // One entry for each ability, giving its number of effects: {2, 0, 1} makes three
        // abilities, the middle one without effects.
        std::vector<int> abilityEffects;
        int equipped;
    } cases[] = {
        {"empty", {}, 0},
        {"equipped only", {}, 2},
        {"abilities without effects", {0, 0}, 0},
        {"mixed", {2, 0, 1}, 1},
    };
    for (const auto& c : cases) {
        COrvandelDoc doc;
        doc.GetHeader().price = 7;
        doc.GetHeader().descriptionIcon.SetText("AB");
        // The junk after the NUL forces the text and hex form, so a nested object in the header is
        // laid out too.
        doc.GetHeader().descriptionIcon.bytes[5] = 'Z';
        for (int n : c.abilityEffects) {
            const int a = doc.AddAbility();
            doc.GetAbility(a).range = static_cast<std::uint16_t>(a + 1);
            // Each effect gets a type that tells its place: with {2, 0, 1} the types are 0, 1 and
            // 20, so effects put under the wrong ability would change the text.
            for (int j = 0; j < n; ++j)
                doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)).type =
                    static_cast<std::uint16_t>(10 * a + j);
        }
        for (int j = 0; j < c.equipped; ++j)
            doc.GetEquippedEffect(doc.AddEquippedEffect()).timeLength = 5;
        std::ostringstream out;
        ItemDump::WriteJson(doc, out);
        // Two layouts are compared character by character: the one streamed record by record, and
        // that of the library for the whole tree, with two spaces of indent, non-ASCII characters
        // left unescaped and a final line break.
        EXPECT_EQ(out.str(), ItemDump::ToJson(doc).dump(2, ' ', false) + "\n") << c.what;
    }
}

TEST_F(CliTest, JsonKeepsRawBytesOfOddTextFields)
{
    // Chars and names with bytes after a NUL, and a signature that is no text at all.
    RawItem item;
    // memcpy with a length is used because these values contain NULs, at which a copy of a C
    // string would stop.
    std::memcpy(item.header.signature.bytes, "\0TM\x01", 4);
    std::memcpy(item.header.version.bytes, "\xff\xfe\0\0", 4);
    std::memcpy(item.header.animationType.bytes, "\0\x7f", 2);
    std::memcpy(item.header.groundIcon.bytes, "A\0B\0C\0D\0", 8);
    item.Canonicalize();
    WriteFile(dir / "odd.itm", item.Bytes());
    Result r = RunCli({"dump", "--json", (dir / "odd.itm").string()});
    ASSERT_EQ(r.code, 0);
    const Json root = Json::parse(r.out);
    // The NUL comes first, so the text is empty and only the hex keeps the three bytes after it.
    EXPECT_EQ(root["header"]["signature"], (Json{{"text", ""}, {"hex", "00544d01"}}));
    // Only zeros follow the text here, so the plain string is enough; FF and FE appear as two
    // UTF-8 bytes each.
    EXPECT_EQ(root["header"]["version"], "\xc3\xbf\xc3\xbe");
    EXPECT_EQ(root["header"]["animationType"], (Json{{"text", ""}, {"hex", "007f"}}));
    EXPECT_EQ(ItemFromJson(root), item.Bytes());
}

TEST_F(CliTest, JsonDumpOfEveryCorpusFileRebuildsIt)
{
    const fs::path corpus = ORVANDEL_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (entry.path().extension() != ".itm")
            continue;
        ++files;
        Result r = RunCli({"dump", "--json", entry.path().string()});
        ASSERT_EQ(r.code, 0) << entry.path();
        COrvandelDoc doc;
        // The expected records come from a separate load of the same file, not from the command's
        // output.
        Load(doc, ReadFile(entry.path()));
        // The dump shows the item as loaded: the records in file order, without trailing bytes.
        EXPECT_EQ(ItemFromJson(Json::parse(r.out)), LoadedRecords(doc)) << entry.path();
    }
    // A corpus folder without any .itm file would otherwise pass without testing anything.
    EXPECT_GT(files, 0);
}

TEST_F(CliTest, ProgramExitStatus)
{
    // Unlike the other tests of this fixture, these cases start the built program, so they also
    // cover the way a status becomes the exit status of a process.
    const struct {
        std::string args;
        int code;
    } cases[] = {
        {"--help", 0},
        {"--version", 0},
        {"", 2},
        {"dump --xml " + path, 2},
        {"dump " + (dir / "missing.itm").string(), 3},
        {"dump --json " + path, 0},
        {"roundtrip " + path + " " + (dir / "copy.itm").string(), 0},
    };
    for (const auto& c : cases) {
        // The program's path is quoted because it may hold spaces, while the arguments stay bare
        // for the shell to split into words.
        const std::string command =
            std::string("'") + ORVANDEL_CLI_PATH + "' " + c.args + " >/dev/null 2>&1";
        int status = std::system(command.c_str());
        // std::system returns a wait status, which holds an exit code only if the program ended
        // normally and not by a signal.
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << command;
    }
    // The last case wrote this copy, so the built program must save the same bytes as the document
    // did in SetUp.
    EXPECT_EQ(ReadFile(dir / "copy.itm"), bytes);
}

} // namespace
