// SPDX-License-Identifier: GPL-3.0-or-later
// orvandel-cli check and normalize on items whose records stand in another valid order, and on
// layouts that only look like one.
#include "CliTestSupport.h"
#include "LayoutCases.h"

#include "record/ItemDump.h"

#include <gtest/gtest.h>

using namespace itemtest;
using namespace clitest;
using namespace layouttest;
using Json = ItemDump::Json;

namespace {

// Parameterised over Cases(): GetParam() gives the bytes of one item file, the layout kind
// expected for it and its number of gaps. The test body runs check first and normalize after it,
// because normalize may rewrite the file on disk.
class CliLayoutCases : public testing::TestWithParam<LayoutCase> {};

TEST_P(CliLayoutCases, CheckNamesTheOrderAndNormalizeKeepsEveryRecord)
{
    const LayoutCase& c = GetParam();
    TempDir dir;
    const std::string path = (dir / "case.itm").string();
    WriteFile(path, c.file);

    Result check = RunCli({"check", "--json", path});
    // A fatal assertion: after exit code 3 the test ends here instead of parsing the output as
    // JSON.
    ASSERT_NE(check.code, 3) << check.err;
    const Json findings = Json::parse(check.out)["files"][0]["findings"];
    // operator[] creates a missing kind with count 0, so the expectations below can ask for kinds
    // that were never reported.
    std::map<std::string, int> kinds;
    for (const Json& f : findings)
        ++kinds[f["kind"].get<std::string>()];
    const bool other = c.kind == ItemLayout::Kind::OtherOrder;
    EXPECT_EQ(kinds["otherOrder"], other ? 1 : 0) << check.out;
    EXPECT_EQ(kinds["gap"], static_cast<int>(c.gaps)) << check.out;
    if (other) {
        // Not reported as stale: the offsets are right for where the records are.
        EXPECT_EQ(kinds["abilityOffset"] + kinds["effectOffset"] + kinds["firstEffectIndex"] +
                      kinds["truncated"] + kinds["trailingBytes"],
                  0)
            << check.out;
        // Another order is a warning: the game reads the records the file means.
        EXPECT_EQ(check.code, 0);
        // The same file gives 0 by default and 1 once warnings are set to count as failures.
        EXPECT_EQ(RunCli({"check", "--fail-on", "warning", path}).code, 1);
        for (const Json& f : findings)
            EXPECT_EQ(f["severity"], f["kind"] == "otherOrder" ? "warning" : "note") << f;
    }

    Result text = RunCli({"check", path});
    EXPECT_EQ(text.code, check.code);
    if (other) {
        EXPECT_NE(text.out.find("records stored in another order"), std::string::npos) << text.out;
    }

    // Loaded from the bytes in memory, so the later rewrite of the file cannot affect what is
    // expected.
    COrvandelDoc expected;
    bool loads = true;
    try {
        Load(expected, c.file);
    } catch (const CFileException&) {
        // A file that the document refuses to load has no expected save, so the comparison below
        // is skipped for it.
        loads = false;
    }
    Result normalize = RunCli({"normalize", path});
    if (!other) {
        if (loads && normalize.code == 0) {
            // Empty output means normalize left the file alone, so the original bytes must still
            // be there. With output, the file must equal what the document itself saves after
            // loading those bytes.
            EXPECT_EQ(ReadFile(path), normalize.out.empty() ? c.file : Save(expected));
        }
        return;
    }
    EXPECT_EQ(normalize.code, 0) << normalize.err;
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    EXPECT_EQ(normalize.out.rfind(
                  "rewrote " + path + ": records put in the writer's order, every record kept", 0),
              0u)
        << normalize.out;
    // With a single line of output, the remark about dropped gaps must stand on the same line as
    // the rewrite message.
    EXPECT_EQ(Lines(normalize.out).size(), 1u);
    if (c.gaps > 0) {
        EXPECT_NE(normalize.out.find("between records dropped"), std::string::npos);
    }
    // Byte equality shows both that the gaps are gone and that no record was lost or changed.
    EXPECT_EQ(ReadFile(path), Records().Bytes());
    EXPECT_EQ(RunCli({"check", path}).code, 0) << "clean after the rewrite";
}

INSTANTIATE_TEST_SUITE_P(Layouts, CliLayoutCases, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             // The name becomes part of the test's name, so it must be unique
                             // among the cases and use only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(CliLayout, GapsAndTrailingBytesAreReportedWhereTheyLie)
{
    // The header takes 114 bytes and the gap 10, so the effects start at 124. Two equipped effects
    // of 48 bytes end at 124 + 96 = 220, where the unused record is reported.
    ByteVec file = Place(Records(), {true, false, 10, true});
    file.insert(file.end(), 7, 0x55);
    TempDir dir;
    const std::string path = (dir / "gaps.itm").string();
    WriteFile(path, file);
    Result r = RunCli({"check", path});
    EXPECT_EQ(r.code, 0);
    const std::vector<std::string> lines = Lines(r.out);
    // Fatal, because the lines are indexed up to 3 below.
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0].rfind(path + ": warning: header at offset 100: records stored in another "
                                    "order",
                             0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[1].rfind(path + ": note: header at offset 114: 10 bytes after header belong "
                                    "to no record",
                             0),
              0u)
        << lines[1];
    // The unused record follows the two equipped effects, which start the table at 124.
    EXPECT_EQ(lines[2].rfind(path + ": note: equippedEffects[1] at offset 220: 48 bytes after "
                                    "equippedEffects[1] belong to no record",
                             0),
              0u)
        << lines[2];
    EXPECT_NE(lines[3].find("7 bytes follow the last record, abilities[2]"), std::string::npos)
        << lines[3];
}

} // namespace
