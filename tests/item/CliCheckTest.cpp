// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli check: each finding on a small crafted file, with its record and offset.
#include "CliTestSupport.h"
#include "LayoutCases.h"

#include "record/ItemDump.h"

#include <gtest/gtest.h>

#include <functional>

using namespace itemtest;
using namespace clitest;
namespace fs = std::filesystem;
using Json = ItemDump::Json;

namespace {

// An empty field marks a finding about a whole record, whose text line then names the record
// without a dot and a field. messagePart is a fragment looked for in the text line only; the other
// members must match exactly.
struct Expected {
    const char* severity;
    const char* kind;
    const char* record;
    const char* field;
    std::uint64_t offset;
    const char* messagePart;
};

// Works on its own copy. Sizes stay below the full length, since a larger one would append zero
// bytes. At 300, the effect table that starts at 226 keeps one whole 48-byte effect, up to 274,
// and 26 bytes of the next, so 3 of the 7 records are missing or cut.
ByteVec Cut(ByteVec bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Each case is checked once as text and once as JSON, against the same list in the same order.
// Offsets rest on a header of 114 bytes, abilities of 56 and effects of 48. BaseItem holds one
// equipped effect, two effects in its first ability and one in its second: 114 + 2 * 56 + 4 * 48 =
// 418 bytes.
TEST(CliCheck, EachFindingOnACraftedFile)
{
    using Make = std::function<ByteVec()>;
    // Makes a case that differs from BaseItem by one edit. The bytes are taken straight after the
    // edit, with no Canonicalize in between that could replace the wrong value. The returned
    // lambda holds its own copy of edit, because it runs after this call and its reference
    // parameter are gone.
    auto with = [](const std::function<void(RawItem&)>& edit) {
        return [edit] {
            RawItem item = BaseItem();
            edit(item);
            return item.Bytes();
        };
    };
    // The findings of a case stand in the order the tool prints them, because they are compared by
    // index. make runs when the loop reaches the case, not while the table is built.
    const struct {
        const char* what;
        Make make;
        std::vector<Expected> findings;
    } cases[] = {
        {"clean", with([](RawItem&) {}), {}},
        {"signature",
         with([](RawItem& i) { std::memcpy(i.header.signature.bytes, "ITX ", 4); }),
         {{"error", "signature", "header", "signature", 0, "is \"ITX \", not \"ITM \""}}},
        {"version",
         with([](RawItem& i) { std::memcpy(i.header.version.bytes, "V2\0\0", 4); }),
         {{"error", "version", "header", "version", 4, "is hex 56320000, not \"V1  \""}}},
        {"ability offset",
         with([](RawItem& i) { i.header.abilityOffset = 200u; }),
         {{"error", "abilityOffset", "header", "abilityOffset", 0x64,
           "is 200; the abilities start at 114"}}},
        {"effect offset",
         with([](RawItem& i) { i.header.effectOffset = 114u; }),
         {{"error", "effectOffset", "header", "effectOffset", 0x6A,
           "is 114; with 2 abilities the effects start at 226"}}},
        {"first effect index",
         with([](RawItem& i) { i.abilities[1].firstEffectIndex = static_cast<std::uint16_t>(0); }),
         {{"error", "firstEffectIndex", "abilities[1]", "firstEffectIndex", 114 + 56 + 0x20,
           "is 0; its effects follow the 3 before them"}}},
        // Layout only: fields the game never reads, where nothing depends on them.
        {"ability offset without abilities",
         [] {
             // With no abilities the offset locates nothing, so a zero here is a note and the run
             // still exits 0. The wrong offsets above belong to an item with two abilities and are
             // errors.
             RawItem i;
             i.Canonicalize();
             i.header.abilityOffset = 0u;
             return i.Bytes();
         },
         {{"note", "abilityOffset", "header", "abilityOffset", 0x64, "is 0"}}},
        {"effect offset without effects",
         [] {
             // One ability with an empty effect list. The effects would start at 114 + 56 = 170,
             // but there are none to locate, so 999 is a note.
             RawItem i;
             i.abilities = {Patterned<ItemAbility>(1)};
             i.abilityEffects = {{}};
             i.Canonicalize();
             i.header.effectOffset = 999u;
             return i.Bytes();
         },
         {{"note", "effectOffset", "header", "effectOffset", 0x6A, "is 999"}}},
        {"first effect index of an ability without effects",
         [] {
             // The third ability needs its own empty entry in abilityEffects, which runs parallel
             // to abilities.
             RawItem i = BaseItem();
             i.abilities.push_back(Patterned<ItemAbility>(7));
             i.abilityEffects.emplace_back();
             i.Canonicalize();
             // Set after Canonicalize, so that call cannot replace it. Four effects stand before
             // this ability, yet an index of 1 is a note, as the ability has no effects to find.
             // The field lies at 114 + 2 * 56 + 0x20 = 258.
             i.abilities[2].firstEffectIndex = static_cast<std::uint16_t>(1);
             return i.Bytes();
         },
         {{"note", "firstEffectIndex", "abilities[2]", "firstEffectIndex", 114 + 2 * 56 + 0x20,
           "is 1"}}},
        {"trailing bytes",
         [] {
             // The counts still describe 418 bytes, so the finding's offset is that of the first
             // extra byte, and its record is the last one that the counts cover.
             ByteVec b = BaseItem().Bytes();
             b.insert(b.end(), {1, 2, 3, 4, 5});
             return b;
         },
         {{"note", "trailingBytes", "abilities[1].effects[0]", "", 418,
           "5 bytes follow the last record, abilities[1].effects[0]"}}},
        {"cut in the effect table",
         [] { return Cut(BaseItem().Bytes(), 300); },
         {{"error", "truncated", "abilities[0].effects[0]", "", 300,
           "its counts need 418 bytes: 3 of 7 records are missing or cut"}}},
        // The second ability is gone, so its effect count reads as zero, as the reader sees it.
        {"cut in the first ability",
         [] { return Cut(BaseItem().Bytes(), 150); },
         {{"error", "truncated", "abilities[0]", "", 150, "its counts need 370 bytes: 5 of 6 records"}}},
        {"cut in the header",
         [] { return Cut(BaseItem().Bytes(), 50); },
         {{"error", "truncated", "header", "", 50, "its counts need 114 bytes: 1 of 1 records"}}},
        {"empty file",
         [] { return ByteVec{}; },
         {{"error", "truncated", "header", "", 0, "1 of 1 records"}}},
        {"two at once",
         [] {
             // Two independent faults in one file: the first does not stop the search for the
             // second. The error alone makes the exit status 1.
             RawItem i = BaseItem();
             i.header.abilityOffset = 0u;
             ByteVec b = i.Bytes();
             b.push_back(0);
             return b;
         },
         {{"error", "abilityOffset", "header", "abilityOffset", 0x64, "is 0"},
          {"note", "trailingBytes", "abilities[1].effects[0]", "", 418, "1 bytes follow"}}},
        // 65535 equipped effects leave no index for the second ability's first effect.
        {"unrepresentable",
         [] {
             // 65535 equipped effects and one of the first ability take the indexes 0 to 65535, so
             // the second ability's effect would be 65536, more than 16 bits hold. The bytes end
             // at 226, before the effect table: 65535 + 1 + 1 = 65537 effects are missing out of
             // 65540 records, the header and two abilities included.
             RawItem i = UnindexableItem();
             i.abilities[0].firstEffectIndex = static_cast<std::uint16_t>(65535);
             i.abilities[1].effectCount = static_cast<std::uint16_t>(1);
             return i.Bytes();
         },
         {{"error", "unrepresentable", "abilities[1]", "firstEffectIndex", 114 + 56 + 0x20,
           "would be effect 65536, beyond the 65535 an item file can index"},
          {"error", "truncated", "equippedEffects[0]", "", 226, "65537 of 65540 records"}}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = (dir / "case.itm").string();
        WriteFile(path, c.make());
        Result text = RunCli({"check", path});
        // The expected status follows from the table: one error is enough for 1, while notes alone
        // or an empty list give 0.
        const bool errors = std::any_of(c.findings.begin(), c.findings.end(), [](const Expected& e) {
            return std::string(e.severity) == "error";
        });
        EXPECT_EQ(text.code, errors ? 1 : 0) << c.what;
        EXPECT_TRUE(text.err.empty()) << c.what;
        const std::vector<std::string> lines = Lines(text.out);
        // Must be fatal, because the loop below indexes lines by finding. It also pins the text
        // form to one line for each finding.
        ASSERT_EQ(lines.size(), c.findings.size()) << c.what << "\n" << text.out;

        Result json = RunCli({"check", "--json", path});
        EXPECT_EQ(json.code, text.code) << c.what;
        const Json root = Json::parse(json.out);
        ASSERT_EQ(root["files"].size(), 1u);
        EXPECT_EQ(root["files"][0]["file"], path);
        const Json& findings = root["files"][0]["findings"];
        ASSERT_EQ(findings.size(), c.findings.size()) << c.what;
        for (std::size_t i = 0; i < c.findings.size(); ++i) {
            const Expected& e = c.findings[i];
            // Gives "header.version" for a field, and "abilities[0].effects[0]" alone when field
            // is empty.
            const std::string where =
                std::string(e.record) + (*e.field ? std::string(".") + e.field : "");
            // Offsets print in decimal: the ability offset case, at 0x64, reads "error:
            // header.abilityOffset at offset 100: " after the path.
            const std::string prefix =
                // NOLINTNEXTLINE(performance-inefficient-string-concatenation): as the line reads
                path + ": " + e.severity + ": " + where + " at offset " +
                std::to_string(e.offset) + ": ";
            // A backward search from position 0 can match only there, so this tests that the line
            // starts with the prefix.
            EXPECT_EQ(lines[i].rfind(prefix, 0), 0u) << c.what << ": " << lines[i];
            EXPECT_NE(lines[i].find(e.messagePart), std::string::npos)
                << c.what << ": " << lines[i];
            EXPECT_EQ(findings[i]["kind"], e.kind) << c.what;
            EXPECT_EQ(findings[i]["severity"], e.severity) << c.what;
            EXPECT_EQ(findings[i]["record"], e.record) << c.what;
            // value() gives "" when the key is absent, so a finding about a whole record may leave
            // "field" out. The other keys are read directly and have to be present.
            EXPECT_EQ(findings[i].value("field", ""), e.field) << c.what;
            EXPECT_EQ(findings[i]["offset"], e.offset) << c.what;
        }
    }
}

// The exit status is 0 with nothing that fails, 1 for failing findings, 2 for wrong usage and 3
// when a file cannot be read.
TEST(CliCheck, SeveralFilesAndTheirExitStatus)
{
    TempDir dir;
    const std::string clean = (dir / "clean.itm").string();
    const std::string stale = (dir / "stale.itm").string();
    const std::string missing = (dir / "missing.itm").string();
    WriteFile(clean, BaseItem().Bytes());
    RawItem item = BaseItem();
    item.header.abilityOffset = 1u;
    WriteFile(stale, item.Bytes());
    fs::create_directory(dir / "folder");

    EXPECT_EQ(RunCli({"check", clean, clean}).code, 0);
    Result r = RunCli({"check", clean, stale});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Lines(r.out).size(), 1u) << "a clean file prints nothing";

    // An unreadable file wins over findings, and the others are still checked.
    r = RunCli({"check", "--json", missing, stale, (dir / "folder").string()});
    EXPECT_EQ(r.code, 3);
    // The messages go to the error stream even with --json, in the order of the arguments.
    EXPECT_EQ(r.err, missing + ": Failed to open document: no such file\n" +
                         (dir / "folder").string() + ": Failed to open document: is a folder\n");
    const Json root = Json::parse(r.out);
    // Unreadable files keep their place in the list, so index 1 is still the stale file between
    // the two failures.
    ASSERT_EQ(root["files"].size(), 3u);
    EXPECT_EQ(root["files"][0]["error"], "Failed to open document.");
    EXPECT_EQ(root["files"][0]["reason"], "no such file");
    EXPECT_EQ(root["files"][2]["reason"], "is a folder");
    EXPECT_EQ(root["files"][1]["findings"].size(), 1u);
    EXPECT_EQ(root["files"][1]["size"], 418);

    // No file, an unknown option, and an option with no file after it are all usage errors.
    EXPECT_EQ(RunCli({"check"}).code, 2);
    EXPECT_EQ(RunCli({"check", "--jsn", clean}).code, 2);
    EXPECT_EQ(RunCli({"check", "--json"}).code, 2);
}

// Errors fail a run; --fail-on lets warnings or notes fail it too, and --quiet prints only the
// findings that fail.
TEST(CliCheck, SeveritiesDecideWhatFails)
{
    TempDir dir;
    const std::string clean = (dir / "clean.itm").string();
    const std::string note = (dir / "note.itm").string();
    const std::string warning = (dir / "warning.itm").string();
    const std::string error = (dir / "error.itm").string();
    WriteFile(clean, BaseItem().Bytes());
    // One extra byte is the smallest file with a note and nothing worse.
    ByteVec trailing = BaseItem().Bytes();
    trailing.push_back(0);
    WriteFile(note, trailing);
    WriteFile(warning, layouttest::Place(layouttest::Records(), {true, false, 0, false}));
    WriteFile(error, Cut(BaseItem().Bytes(), 300));

    const struct {
        // Refers to the path strings above, which have to outlive the table.
        const std::string& file;
        int onError, onWarning, onNote; // the exit status with each --fail-on
    } cases[] = {
        {clean, 0, 0, 0},
        {note, 0, 0, 1},
        {warning, 0, 1, 1},
        {error, 1, 1, 1},
    };
    for (const auto& c : cases) {
        // Without --fail-on the threshold is error, so this run and the next must agree.
        EXPECT_EQ(RunCli({"check", c.file}).code, c.onError) << c.file;
        EXPECT_EQ(RunCli({"check", "--fail-on", "error", c.file}).code, c.onError) << c.file;
        EXPECT_EQ(RunCli({"check", "--fail-on=warning", c.file}).code, c.onWarning) << c.file;
        EXPECT_EQ(RunCli({"check", "--fail-on", "note", c.file}).code, c.onNote) << c.file;
        EXPECT_EQ(RunCli({"check", "--json", "--fail-on", "note", c.file}).code, c.onNote);
    }

    // Every finding is printed, with its severity, unless --quiet leaves out what passes.
    auto severities = [](const std::string& out) {
        std::vector<std::string> found;
        for (const std::string& line : Lines(out)) {
            // The marker ".itm: " is six characters long, so the severity starts at at + 6 and
            // runs to the next colon: "note.itm: note: header" yields "note". A line has to
            // contain the marker for this to work.
            const std::size_t at = line.find(".itm: ");
            found.push_back(line.substr(at + 6, line.find(':', at + 6) - at - 6));
        }
        return found;
    };
    const std::vector<std::string> all = {note, warning, error};
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), all.begin(), all.end());
    Result r = RunCli(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(severities(r.out), (std::vector<std::string>{"note", "warning", "error"})) << r.out;
    // Options go in right behind "check", ahead of the files. args keeps growing, so the later
    // runs still carry --quiet.
    args.insert(args.begin() + 1, "--quiet");
    r = RunCli(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(severities(r.out), (std::vector<std::string>{"error"})) << r.out;
    args.insert(args.begin() + 1, {"--fail-on", "warning"});
    EXPECT_EQ(severities(RunCli(args).out), (std::vector<std::string>{"warning", "error"}));
    args.insert(args.begin() + 1, "--json");
    // Takes a copy, since the parsed document is a temporary that ends with this statement.
    const Json files = Json::parse(RunCli(args).out)["files"];
    ASSERT_EQ(files.size(), 3u);
    // --quiet drops findings, not files: the note file keeps its entry with an empty list.
    EXPECT_TRUE(files[0]["findings"].empty());
    EXPECT_EQ(files[1]["findings"][0]["severity"], "warning");
    EXPECT_EQ(files[2]["findings"][0]["severity"], "error");
    // Nothing fails: --quiet prints nothing.
    r = RunCli({"check", "--quiet", note, warning});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST(CliCheck, JsonShowsANameThatIsNotUtf8WithReplacementsAndGoesOn)
{
    TempDir dir;
    // The byte 0xE9 opens a multi-byte sequence in UTF-8, but the dot after it cannot continue
    // one, so the name is not valid UTF-8.
    const std::string latin1 = (dir / "caf\xe9.itm").string(); // Latin-1 e acute
    const std::string clean = (dir / "clean.itm").string();
    WriteFile(latin1, BaseItem().Bytes());
    WriteFile(clean, BaseItem().Bytes());
    Result r = RunCli({"check", "--json", latin1, clean});
    EXPECT_EQ(r.code, 0) << r.err;
    const Json root = Json::parse(r.out);
    ASSERT_EQ(root["files"].size(), 2u);
    // EF BF BD is U+FFFD in UTF-8. One bad byte becomes one replacement character, and the dot
    // after it survives.
    EXPECT_EQ(root["files"][0]["file"], (dir / "caf\xef\xbf\xbd.itm").string());
    EXPECT_EQ(root["files"][0]["size"], 418);
    EXPECT_EQ(root["files"][1]["file"], clean);
    // The text form prints the name's own bytes.
    EXPECT_EQ(RunCli({"check", latin1}).code, 0);
}

TEST(CliCheck, EveryCorpusFileIsJudgedWithoutError)
{
    const fs::path corpus = ORVANDEL_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    std::vector<std::string> args = {"check", "--json"};
    for (const auto& entry : fs::recursive_directory_iterator(corpus))
        if (entry.path().extension() == ".itm")
            args.push_back(entry.path().string());
    // Demands at least one file besides the two fixed arguments; otherwise the loop below could
    // pass without judging anything.
    ASSERT_GT(args.size(), 2u);
    Result r = RunCli(args);
    // Findings are allowed in the corpus, so 0 and 1 both pass; 3 would mean a file that could not
    // be read.
    EXPECT_NE(r.code, 3) << r.err;
    const Json root = Json::parse(r.out);
    for (const Json& file : root["files"]) {
        // A file the check calls clean is one that the editor saves back unchanged.
        if (!file["findings"].empty())
            continue;
        const ByteVec bytes = ReadFile(file["file"].get<std::string>());
        COrvandelDoc doc;
        Load(doc, bytes);
        EXPECT_EQ(Save(doc), bytes) << file["file"];
    }
}

} // namespace
