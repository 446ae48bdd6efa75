// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli import: the inverse of dump --json, byte for byte, and its refusals.
#include "CliTestSupport.h"

#include "record/ItemDump.h"

#include <gtest/gtest.h>

#include <functional>

using namespace itemtest;
using namespace clitest;
namespace fs = std::filesystem;
using Json = ItemDump::Json;

namespace {

// Binary mode keeps every "\n" a single byte on Windows too, so the import reads exactly the text
// given. Truncation lets one path serve for many cases in a row without leftovers of a longer
// text.
void WriteText(const fs::path& path, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a later RunCli opens the same path. A failed write is not reported here; it would show up as
    // a wrong result of the import.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Puts raw text where a Json value cannot carry it, such as 1e400 or a key given twice. The
// callers first set a field to 987654321 through Json and then swap that number in the dumped
// text. The function has to return void, because ASSERT_NE leaves it with a plain return.
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    // A missing marker ends this function only, with the text unchanged; the caller goes on, and
    // the test is already marked as failed.
    ASSERT_NE(at, std::string::npos) << from;
    // Only the first match is replaced, so the marker must not occur earlier in the text than the
    // place meant.
    text.replace(at, from.size(), to);
}

// open repeated depth times, then a value, then close as often.
std::string Nested(const std::string& open, const std::string& close, std::size_t depth)
{
    // Nested("[", "]", 2) gives "[[1]]", and Nested("{\"a\": ", "}", 1) gives "{\"a\": 1}".
    // Building the text by hand reaches depths such as 100000 without making a Json value that
    // deep. A depth of 0 leaves the bare 1.
    std::string out;
    for (std::size_t i = 0; i < depth; ++i)
        out += open;
    out += "1";
    for (std::size_t i = 0; i < depth; ++i)
        out += close;
    return out;
}

// Gives each test its own folder with a saved item and that item's JSON dump. The tests change a
// copy of the JSON, write it out and import it again. The paths and counts quoted in the error
// cases depend on the records made in SetUp: one ability with two effects and one equipped effect,
// three effects in all.
class CliImportTest : public testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so the tests may take itm and
    // fixture as filled.
    void SetUp() override
    {
        COrvandelDoc doc;
        ItemHeader& h = doc.GetHeader();
        h.price = 100;
        // The largest value of a u16: the unedited fixture must carry it through unharmed, while
        // the error case with 65536 is just one past it.
        h.maxQuantity = static_cast<std::uint16_t>(65535);
        h.inventoryIcon.SetText("ISW1H01");
        h.descriptionIcon.SetText("AB");
        // A byte behind the end of the text "AB" cannot be told by the text alone. The dump
        // therefore writes this name as an object with "text" and "hex", and the text/hex error
        // cases edit those two keys; with a plain name they would have nothing to index into.
        h.descriptionIcon.bytes[5] = 'Z';
        int a = doc.AddAbility();
        doc.AddAbilityEffect(a);
        // The inner call adds the second effect and returns its index, which the outer call then
        // looks up. Type 12 makes this effect differ from the first one, so an exchange of the two
        // would show in the bytes.
        doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)).type = 12;
        doc.AddEquippedEffect();
        itm = (dir / "fixture.itm").string();
        ASSERT_TRUE(doc.OnSaveDocument(itm));
        // The fixture is the tool's own output, not JSON written by hand, so every edit starts
        // from a document that the import is expected to take.
        Result r = RunCli({"dump", "--json", itm});
        ASSERT_EQ(r.code, 0);
        fixture = Json::parse(r.out);
    }
    TempDir dir;
    std::string itm;
    // Shared by the tests as the starting point; the error cases copy it before each edit, so one
    // case cannot leak into the next.
    Json fixture;
};

TEST_F(CliImportTest, EveryCorpusFileComesBackRecordForRecord)
{
    const fs::path corpus = ORVANDEL_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    const std::string json = (dir / "item.json").string();
    const std::string out = (dir / "out.itm").string();
    // Counted so that a corpus folder without a single item fails at the end, where a loop that
    // never ran would otherwise pass.
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        // The comparison is case-sensitive, so a file ending in ".ITM" is passed over.
        if (entry.path().extension() != ".itm")
            continue;
        ++files;
        const std::string path = entry.path().string();
        Result dumped = RunCli({"dump", "--json", path});
        ASSERT_EQ(dumped.code, 0) << path;
        WriteText(json, dumped.out);
        Result imported = RunCli({"import", json, out});
        ASSERT_EQ(imported.code, 0) << path << ": " << imported.err;

        // The expected bytes come from loading the original into a document and taking its
        // records, since an item file can hold extra bytes that belong to no record and that the
        // JSON does not carry.
        COrvandelDoc doc;
        const ByteVec original = ReadFile(entry.path());
        Load(doc, original);
        const ByteVec records = LoadedRecords(doc);
        EXPECT_EQ(ReadFile(out), records) << path;
        // Equal sizes mean that there was nothing besides the records, so here the stricter
        // comparison with the file itself is possible as well.
        if (original.size() == records.size()) {
            EXPECT_EQ(ReadFile(out), original)
                << path << ": a file without extra bytes comes back whole";
        }
        // Comparing both dumps of the imported file with those of the original also covers the way
        // back: what import wrote has to read as the same item, not merely have the expected
        // bytes.
        EXPECT_EQ(RunCli({"dump", "--json", out}).out, dumped.out) << path;
        EXPECT_EQ(RunCli({"dump", out}).out, RunCli({"dump", path}).out) << path;
    }
    EXPECT_GT(files, 0);
}

TEST_F(CliImportTest, KeepsOffsetsIndexesAndOddBytesAsGivenAndWarnsOfThem)
{
    RawItem item;
    item.header = Patterned<ItemHeader>(1);
    // memcpy with a length, because the value begins with a NUL and a string function would stop
    // there. The wrong signature is the cause of the first warning expected below.
    std::memcpy(item.header.signature.bytes, "\0TM\x01", 4);
    std::memcpy(item.header.version.bytes, "V1  ", 4);
    item.abilities = {Patterned<ItemAbility>(2), Patterned<ItemAbility>(3)};
    item.equipped = {Patterned<ItemEffect>(4)};
    // The second ability lists no effects. An odd firstEffectIndex in it therefore names no
    // record, and import can keep it with a warning.
    item.abilityEffects = {{Patterned<ItemEffect>(5)}, {}};
    item.Canonicalize();
    // Both odd values are set after Canonicalize so that they reach the file as they are. The
    // abilities really begin at 114, right behind the header, not at 200.
    item.header.abilityOffset = 200u;
    item.abilities[1].firstEffectIndex = static_cast<std::uint16_t>(7);
    WriteFile(dir / "odd.itm", item.Bytes());

    Result dumped = RunCli({"dump", "--json", (dir / "odd.itm").string()});
    ASSERT_EQ(dumped.code, 0);
    WriteText(dir / "odd.json", dumped.out);
    const std::string out = (dir / "out.itm").string();
    Result r = RunCli({"import", (dir / "odd.json").string(), out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    // The stale offset and index and the odd signature must all come back unchanged; a plain
    // import does not repair what it warns of.
    EXPECT_EQ(ReadFile(out), item.Bytes());
    const std::vector<std::string> warnings = Lines(r.err);
    // Asserted before the lines are indexed, as a shorter list would be read past its end.
    ASSERT_EQ(warnings.size(), 3u) << r.err;
    EXPECT_EQ(warnings[0].rfind("warning: " + out + ": header.signature at offset 0: ", 0), 0u);
    EXPECT_EQ(warnings[1].rfind("warning: " + out + ": header.abilityOffset at offset 100: ", 0),
              0u);
    // Offset 202 is where the field lies in the file as written: 114 for the header, 56 for the
    // first ability, and 32 into the second. The stored abilityOffset of 200 plays no part in it.
    EXPECT_EQ(
        warnings[2].rfind("warning: " + out + ": abilities[1].firstEffectIndex at offset 202: ", 0),
        0u);
}

TEST_F(CliImportTest, TextAndHexFormsDecodeToTheFieldBytes)
{
    Json doc = fixture;
    doc["header"]["groundIcon"] = "ABCDEFG\xc3\xa9"; // eight Latin-1 bytes, nine in UTF-8
    // The object form: "text" ends at the first NUL and "hex" gives all eight bytes. 41 00 42 is
    // an A, a NUL and a B, so the text "A" agrees with the hex while the B behind it is still
    // kept.
    doc["header"]["replacementItem"] = {{"text", "A"}, {"hex", "4100420000000000"}};
    // Upper and lower case digits are mixed on purpose; both must decode, here to 0A 0B FF.
    doc["header"]["unknown19"] = "0A0bFf";
    doc["header"]["animationType"] = "";
    WriteText(dir / "in.json", doc.dump());
    const std::string out = (dir / "out.itm").string();
    Result r = RunCli({"import", (dir / "in.json").string(), out});
    ASSERT_EQ(r.code, 0) << r.err;
    const ByteVec bytes = ReadFile(out);
    // The ranges below are cut from the header by fixed offsets, so a short file has to stop the
    // test first.
    ASSERT_GE(bytes.size(), kHeaderSize);
    // The name fills its field to the last byte: 0x44 up to 0x4C is eight bytes, with no room for
    // a closing NUL. The é has become the single byte 0xE9.
    EXPECT_EQ(ByteVec(bytes.begin() + 0x44, bytes.begin() + 0x4C),
              (ByteVec{'A', 'B', 'C', 'D', 'E', 'F', 'G', 0xE9}));
    EXPECT_EQ(ByteVec(bytes.begin() + 0x10, bytes.begin() + 0x18),
              (ByteVec{'A', 0, 'B', 0, 0, 0, 0, 0}));
    EXPECT_EQ(ByteVec(bytes.begin() + 0x19, bytes.begin() + 0x1C), (ByteVec{0x0A, 0x0B, 0xFF}));
    EXPECT_EQ(ByteVec(bytes.begin() + 0x22, bytes.begin() + 0x24), (ByteVec{0, 0}));
}

TEST_F(CliImportTest, ErrorsNameTheFieldAndWriteNothing)
{
    using Edit = std::function<void(Json&)>;
    // A row builds its input in up to three steps: raw text, or an edit of the fixture, and then a
    // change to the resulting text. Where edit and text are both null, retext supplies the whole
    // input. Its default of {} lets the other rows leave it out.
    const struct {
        const char* what;
        Edit edit;        // applied to the fixture's JSON
        const char* text; // raw text instead, when set
        // Compared as the beginning of what follows the path on standard error. A row may thus
        // give only the part that matters, while one that ends in "\n" fixes the message to its
        // last character.
        const char* message;
        // Then applied to the edited fixture's text, for what a document cannot hold.
        std::function<void(std::string&)> retext = {};
    } cases[] = {
        {"syntax", nullptr, "{\"header\": ", "not valid JSON: parse error at line 1, column 12"},
        {"not an object", nullptr, "[1, 2]", "expected an object, found an array"},
        {"unknown top-level key", [](Json& j) { j["comment"] = "x"; }, nullptr,
         "/comment: unknown field"},
        {"missing list", [](Json& j) { j.erase("abilities"); }, nullptr,
         "missing field \"abilities\""},
        {"missing field", [](Json& j) { j["header"].erase("price"); }, nullptr,
         "/header: missing field \"price\""},
        {"misspelt field", [](Json& j) { j["header"]["prise"] = 1; }, nullptr,
         "/header/prise: unknown field"},
        {"string for integer", [](Json& j) { j["header"]["price"] = "100"; }, nullptr,
         "/header/price: expected an integer (s32), found a string \"100\""},
        {"fraction", [](Json& j) { j["header"]["weight"] = 1.5; }, nullptr,
         "/header/weight: expected an integer (s32), found a fraction 1.5"},
        {"boolean", [](Json& j) { j["header"]["attributes"] = true; }, nullptr,
         "/header/attributes: expected an integer (u8), found a boolean true"},
        {"u16 too big", [](Json& j) { j["header"]["maxQuantity"] = 65536; }, nullptr,
         "/header/maxQuantity: 65536 is out of range for u16 (0 to 65535)"},
        {"s16 too small", [](Json& j) { j["header"]["minStrength"] = -32769; }, nullptr,
         "/header/minStrength: -32769 is out of range for s16 (-32768 to 32767)"},
        {"u32 negative", [](Json& j) { j["header"]["unusableBy"] = -1; }, nullptr,
         "/header/unusableBy: -1 is out of range for u32 (0 to 4294967295)"},
        {"huge", [](Json& j) { j["header"]["price"] = 18446744073709551615ULL; }, nullptr,
         "/header/price: 18446744073709551615 is out of range for s32"},
        {"u8 in an effect", [](Json& j) { j["abilities"][0]["effects"][1]["target"] = 256; },
         nullptr, "/abilities/0/effects/1/target: 256 is out of range for u8 (0 to 255)"},
        {"name over 8 bytes", [](Json& j) { j["header"]["inventoryIcon"] = "TOOLONGNAME"; },
         nullptr,
         "/header/inventoryIcon: \"TOOLONGNAME\" is 11 bytes; a resource name holds at most 8"},
        {"name over 8 in an ability",
         [](Json& j) { j["abilities"][0]["quickIcon"] = "ABCDEFGH\xc3\xa9"; }, nullptr,
         "/abilities/0/quickIcon: \"ABCDEFGH\xc3\xa9\" is 9 bytes; a resource name holds at most "
         "8"},
        {"code over its size", [](Json& j) { j["header"]["signature"] = "ITM  "; }, nullptr,
         "/header/signature: \"ITM  \" is 5 bytes; this code holds at most 4"},
        {"beyond Latin-1", [](Json& j) { j["header"]["groundIcon"] = "GSW\xe2\x82\xac"; }, nullptr,
         "/header/groundIcon: has a character beyond Latin-1"},
        {"NUL in text", [](Json& j) { j["header"]["groundIcon"] = std::string("A\0B", 3); },
         nullptr, "/header/groundIcon: a text may not hold a NUL character"},
        {"hex length", [](Json& j) { j["header"]["unknown19"] = "0a00f"; }, nullptr,
         "/header/unknown19: expected 6 hex digits (3 bytes), found \"0a00f\""},
        {"hex digit", [](Json& j) { j["header"]["unknown19"] = "0a00fg"; }, nullptr,
         "/header/unknown19: expected 6 hex digits (3 bytes), found \"0a00fg\""},
        {"text/hex: short hex", [](Json& j) { j["header"]["descriptionIcon"]["hex"] = "4142"; },
         nullptr, "/header/descriptionIcon/hex: expected 16 hex digits (8 bytes)"},
        {"text/hex disagree", [](Json& j) { j["header"]["descriptionIcon"]["text"] = "AC"; },
         nullptr, "/header/descriptionIcon: \"text\" and \"hex\" disagree"},
        {"text/hex extra key", [](Json& j) { j["header"]["descriptionIcon"]["note"] = 1; }, nullptr,
         "/header/descriptionIcon/note: unknown field"},
        {"ability count", [](Json& j) { j["header"]["abilityCount"] = 2; }, nullptr,
         "/header/abilityCount: is 2, but \"abilities\" lists 1"},
        {"equipped count", [](Json& j) { j["equippedEffects"].push_back(j["equippedEffects"][0]); },
         nullptr, "/header/equippedEffectCount: is 1, but \"equippedEffects\" lists 2"},
        {"effect count", [](Json& j) { j["abilities"][0]["effects"].erase(1); }, nullptr,
         "/abilities/0/effectCount: is 2, but \"effects\" lists 1"},
        {"no effects list", [](Json& j) { j["abilities"][0].erase("effects"); }, nullptr,
         "/abilities/0: missing field \"effects\""},
        {"list of wrong type", [](Json& j) { j["equippedEffects"] = Json::object(); }, nullptr,
         "/equippedEffects: expected an array, found an object"},
        {"record of wrong type", [](Json& j) { j["abilities"][0]["effects"][0] = 5; }, nullptr,
         "/abilities/0/effects/0: expected an object, found a number"},
        // Written in sequence, the records would sit where these offsets say another order
        // of the tables begins (effects at 114, then the ability), and read back as others.
        {"offsets of another order",
         [](Json& j) {
             // With three effects of 48 bytes behind the header, the ability would begin at 114 +
             // 144 = 258. Import writes the ability at 114 and the effects at 170, so these
             // offsets would point into the wrong records.
             j["header"]["effectOffset"] = 114;
             j["header"]["abilityOffset"] = 114 + 3 * 48;
         },
         nullptr,
         "/header: the offsets and effect indexes place the records elsewhere (abilities at 258, "
         "effects at 114), so the file would not read back as the records listed"},
        // The equipped effect listed first, but the indexes place it after the ability's two.
        {"equipped effect indexed last",
         [](Json& j) {
             // The two bytes 02 00 are the number 2 in little-endian order. The ability's effects
             // then take indexes 0 and 1 and the equipped effect index 2, while the list order
             // written to the file puts the equipped effect first.
             j["header"]["unknown6E"] = "0200";
             j["abilities"][0]["firstEffectIndex"] = 0;
         },
         nullptr,
         "/header: the offsets and effect indexes place the records elsewhere (abilities at 114, "
         "effects at 170), so the file would not read back as the records listed"},
        // Numbers and nesting that the JSON library itself cannot take, in any field.
        {"number beyond any type", [](Json& j) { j["header"]["price"] = 987654321; }, nullptr,
         "/header/price: the number 1e400 is too large for any type",
         [](std::string& t) { ReplaceOnce(t, "987654321", "1e400"); }},
        {"negative beyond any type in an effect",
         [](Json& j) { j["abilities"][0]["effects"][1]["target"] = 987654321; }, nullptr,
         "/abilities/0/effects/1/target: the number -1e999 is too large for any type",
         [](std::string& t) { ReplaceOnce(t, "987654321", "-1e999"); }},
        {"integer beyond 64 bits", [](Json& j) { j["header"]["price"] = 987654321; }, nullptr,
         "/header/price: integer out of range\n",
         [](std::string& t) { ReplaceOnce(t, "987654321", "18446744073709551616"); }},
        {"negative integer beyond 64 bits in an effect",
         [](Json& j) { j["abilities"][0]["effects"][1]["target"] = 987654321; }, nullptr,
         "/abilities/0/effects/1/target: integer out of range\n",
         [](std::string& t) { ReplaceOnce(t, "987654321", "-99999999999999999999999"); }},
        // The last of two values of one key used to win without a word.
        {"key given twice", [](Json& j) { j["header"]["price"] = 987654321; }, nullptr,
         "/header/price: the key is given twice in its object\n",
         [](std::string& t) {
             // The blank after the colon comes from dump(2); a dump without indentation writes
             // none, and the marker would not be found.
             ReplaceOnce(t, "\"price\": 987654321", "\"price\": 1, \"price\": 2");
         }},
        {"key given twice in an effect",
         [](Json& j) { j["abilities"][0]["effects"][1]["target"] = 987654321; }, nullptr,
         "/abilities/0/effects/1/target: the key is given twice in its object\n",
         [](std::string& t) {
             // Both values are the same here, so the refusal has to come from the repeated key
             // itself and not from values that disagree.
             ReplaceOnce(t, "\"target\": 987654321", "\"target\": 1, \"target\": 1");
         }},
        // Long keys and values are quoted in at most 40 characters.
        {"long unknown key", [](Json& j) { j["header"][std::string(1 << 20, 'k')] = 1; }, nullptr,
         "/header/kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...: unknown field\n"},
        {"long string for an integer",
         [](Json& j) { j["header"]["price"] = std::string(1 << 20, 'v'); }, nullptr,
         "/header/price: expected an integer (s32), found a string "
         "\"vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv...\n"},
        {"long list for an integer",
         [](Json& j) {
             j["header"]["price"] = Json::array({1, 2, 3});
         },
         nullptr, "/header/price: expected an integer (s32), found an array [...]\n"},
        {"long key that is no JSON string", nullptr, nullptr,
         "not valid JSON: parse error at line 1, column 1048579: syntax error while parsing "
         "object key - invalid string: control character U+0001 (SOH) must be escaped to "
         "\\u0001; last read: '\"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...'; expected string "
         "literal\n",
         [](std::string& t) { t = "{\"" + std::string(1 << 20, 'k') + "\x01\": 1}"; }},
        {"long number", nullptr, nullptr,
         "/header: the number 1111111111111111111111111111111111111... is too large for any type\n",
         [](std::string& t) { t = "{\"header\": 1" + std::string(1 << 20, '1') + "e400}"; }},
        {"deep arrays in a field", [](Json& j) { j["header"]["price"] = 987654321; }, nullptr,
         "nesting deeper than 64 levels",
         [](std::string& t) { ReplaceOnce(t, "987654321", Nested("[", "]", 100000)); }},
        {"deep objects", nullptr, nullptr, "nesting deeper than 64 levels",
         [](std::string& t) { t = Nested("{\"a\": ", "}", 100000); }},
        {"deep arrays", nullptr, nullptr, "nesting deeper than 64 levels",
         [](std::string& t) { t = Nested("[", "]", 100000); }},
    };
    const std::string json = (dir / "in.json").string();
    const fs::path existing = dir / "existing.itm";
    // Three bytes that are no item, so any write to the existing target, even a partial one,
    // changes them.
    const ByteVec old = {1, 2, 3};
    for (const auto& c : cases) {
        std::string text = c.text != nullptr ? std::string(c.text) : std::string();
        if (c.edit) {
            // A fresh copy for each row; edits would otherwise pile up, and a later row would be
            // refused for an earlier row's fault.
            Json doc = fixture;
            c.edit(doc);
            text = doc.dump(2);
        }
        if (c.retext)
            c.retext(text);
        WriteText(json, text);
        WriteFile(existing, old);
        // Each input is tried against a target that exists and one that does not: a refusal must
        // neither touch the old file nor create a new one.
        for (const fs::path& target : {existing, dir / "new.itm"}) {
            Result r = RunCli({"import", json, target.string()});
            EXPECT_EQ(r.code, 3) << c.what;
            EXPECT_EQ(r.err.rfind(json + ": " + c.message, 0), 0u) << c.what << ": " << r.err;
            // A message that quotes the input or the JSON library has to stay on one line, even
            // for keys and numbers of a million characters.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": one line";
            EXPECT_TRUE(r.out.empty()) << c.what;
        }
        EXPECT_EQ(ReadFile(existing), old) << c.what;
        EXPECT_FALSE(fs::exists(dir / "new.itm")) << c.what;
    }
    // Nothing but the test's own files: no temporary file left behind.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path()))
        ++entries;
    // The three are fixture.itm from SetUp, in.json and existing.itm. A temporary file that a
    // refused import failed to remove would make it four.
    EXPECT_EQ(entries, 3u);
}

TEST_F(CliImportTest, FileErrorsAndUsage)
{
    WriteText(dir / "in.json", fixture.dump());
    const std::string json = (dir / "in.json").string();
    fs::create_directory(dir / "folder");
    // Code 3 stands for a file that cannot be read or saved, code 2 for a wrong command line. The
    // rows with code 2 also expect the usage text after the message.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"import", (dir / "missing.json").string(), (dir / "a.itm").string()},
         3,
         (dir / "missing.json").string() + ": cannot be opened or read: no such file\n"},
        {{"import", (dir / "folder").string(), (dir / "a.itm").string()},
         3,
         (dir / "folder").string() + ": cannot be opened or read: is a folder\n"},
        {{"import", json, (dir / "nowhere" / "a.itm").string()},
         3,
         (dir / "nowhere" / "a.itm").string() + ": cannot be saved: no such folder\n"},
        {{"import", json, (dir / "folder").string()},
         3,
         (dir / "folder").string() + ": cannot be saved: is a folder\n"},
        {{"import", json},
         2,
         "orvandel-cli import: missing OUT\nUsage: orvandel-cli import [--renumber] ITEM.json "
         "OUT\n"},
        {{"import", "--xml", json, (dir / "a.itm").string()},
         2,
         "orvandel-cli import: unknown option '--xml'\nUsage: orvandel-cli import [--renumber] "
         "ITEM.json OUT\n"},
    };
    for (const auto& c : cases) {
        Result r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.err;
        // Only the beginning is compared, so output after the expected text does not fail a row.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "a.itm"));
    // A folder named as OUT must not receive a file inside it instead, nor keep a temporary one.
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST_F(CliImportTest, ImportThenDumpGivesTheSameText)
{
    // Must match the layout of dump --json exactly: two blanks of indentation, characters beyond
    // ASCII left as UTF-8 (the false), and one newline at the end. The second dump is compared
    // with this text as a whole.
    const std::string text = fixture.dump(2, ' ', false) + "\n";
    WriteText(dir / "in.json", text);
    const std::string out = (dir / "out.itm").string();
    ASSERT_EQ(RunCli({"import", (dir / "in.json").string(), out}).code, 0);
    EXPECT_EQ(RunCli({"dump", "--json", out}).out, text);
    EXPECT_EQ(ReadFile(out), ReadFile(itm));
}

// With --renumber, records can be removed from and added to a dump without touching a count,
// offset or index: the item comes out as the editor would save the same edits.
TEST(CliImportRenumber, CountsOffsetsAndIndexesFollowTheRecordsListed)
{
    // Ability a gets a + 1 effects of the types 10a to 10a + a: 0, then 10 and 11, then 20, 21 and
    // 22, with 99 for the equipped one. As no two types are equal, a record that lands in the
    // wrong place or under the wrong ability changes the file.
    auto base = [](COrvandelDoc& doc) {
        for (int a = 0; a < 3; ++a) {
            doc.GetAbility(doc.AddAbility()).speed = static_cast<std::uint16_t>(a + 1);
            for (int j = 0; j <= a; ++j)
                doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)).type =
                    static_cast<std::uint16_t>(10 * a + j);
        }
        doc.GetEquippedEffect(doc.AddEquippedEffect()).type = 99;
    };
    using JsonEdit = std::function<void(Json&)>;
    using DocEdit = std::function<void(COrvandelDoc&)>;
    // Each row makes one edit twice, in the JSON and in a document, and the two must mean the
    // same. The saved document is the expected result, so a row whose edits differ fails even if
    // import is right.
    const struct {
        const char* what;
        JsonEdit json;
        DocEdit doc; // the same edit in the editor
        // False only for the row that adds one equipped effect and removes one: the count stays 1
        // and still fits the list, so no refusal is expected there.
        bool plainRefuses = true; // import without --renumber finds a count stale or missing
    } cases[] = {
        {"an effect removed",
         [](Json& j) { j["abilities"][1]["effects"].erase(0); },
         [](COrvandelDoc& d) { d.DeleteAbilityEffect(1, 0); }},
        {"an effect added",
         [](Json& j) { j["abilities"][0]["effects"].push_back(j["abilities"][2]["effects"][1]); },
         [](COrvandelDoc& d) {
             // The effect is added in a statement of its own, so both references in the copy below
             // are taken after the list has grown.
             const int e = d.AddAbilityEffect(0);
             d.GetAbilityEffect(0, e) = d.GetAbilityEffect(2, 1);
         }},
        {"an ability removed",
         [](Json& j) { j["abilities"].erase(0); },
         [](COrvandelDoc& d) { d.DeleteAbility(0); }},
        {"an equipped effect added and one removed",
         [](Json& j) {
             // Added before the first is removed, in the same order as in the document edit, so
             // the list again ends with one entry: a copy of the first ability's effect 0.
             j["equippedEffects"].push_back(j["abilities"][0]["effects"][0]);
             j["equippedEffects"].erase(0);
         },
         [](COrvandelDoc& d) {
             const int e = d.AddEquippedEffect();
             d.GetEquippedEffect(e) = d.GetAbilityEffect(0, 0);
             d.DeleteEquippedEffect(0);
         },
         false},
        {"derived fields left out",
         [](Json& j) {
             // These four are left out altogether rather than made stale; --renumber has to work
             // them out from the lists. The records do not change, so the document edit of this
             // row is empty.
             for (const char* f :
                  {"abilityOffset", "abilityCount", "effectOffset", "equippedEffectCount"})
                 j["header"].erase(f);
             for (Json& a : j["abilities"]) {
                 a.erase("effectCount");
                 a.erase("firstEffectIndex");
             }
         },
         [](COrvandelDoc&) {}},
    };
    TempDir dir;
    const std::string json = (dir / "item.json").string();
    const std::string out = (dir / "out.itm").string();
    for (const auto& c : cases) {
        COrvandelDoc doc;
        base(doc);
        // The path serves twice: first for the unedited item that is dumped, and later as the
        // target of the import.
        ASSERT_TRUE(doc.OnSaveDocument(out));
        Json document = Json::parse(RunCli({"dump", "--json", out}).out);
        c.json(document);
        WriteText(json, document.dump(2));
        // Removed so that the check after the refusal means something; the file saved for the dump
        // would otherwise still be there.
        fs::remove(out);

        // Without --renumber, stale or missing counts are refused and nothing is written.
        if (c.plainRefuses) {
            const Result refused = RunCli({"import", json, out});
            EXPECT_EQ(refused.code, 3) << c.what;
            EXPECT_FALSE(fs::exists(out)) << c.what;
        }
        const Result r = RunCli({"import", "--renumber", json, out});
        ASSERT_EQ(r.code, 0) << c.what << ": " << r.err;
        // No warning either: with --renumber the stale numbers are replaced, not kept and
        // complained of.
        EXPECT_TRUE(r.err.empty()) << c.what << ": " << r.err;
        // Applied only now, to the document whose unedited state was saved and dumped above. Done
        // any earlier, the JSON would start from the edited item and get the change twice.
        c.doc(doc);
        EXPECT_EQ(ReadFile(out), Save(doc)) << c.what;
        // With the limit at "note", a finding of that level is enough to fail the run, which makes
        // this a stricter test of the new offsets and indexes than the default.
        EXPECT_EQ(RunCli({"check", "--fail-on", "note", out}).code, 0) << c.what;
    }
    // Derived fields that are given must still be numbers of their type.
    COrvandelDoc doc;
    base(doc);
    ASSERT_TRUE(doc.OnSaveDocument(out));
    Json document = Json::parse(RunCli({"dump", "--json", out}).out);
    // --renumber ignores the value of a derived field, but not its type: a string is refused with
    // the path of the field, as in a plain import.
    document["abilities"][0]["effectCount"] = "two";
    WriteText(json, document.dump(2));
    const Result r = RunCli({"import", "--renumber", json, out});
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("/abilities/0/effectCount: expected an integer"), std::string::npos)
        << r.err;
}

} // namespace
