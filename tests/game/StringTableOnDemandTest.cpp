// SPDX-License-Identifier: GPL-3.0-or-later
// A string table that reads its entries on demand answers exactly as one that reads them all when
// it is opened.
#include "game/StringTable.h"
#include "GameTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
using GW = GameFileWriter;
using gametest::TempDir;
namespace fs = std::filesystem;
constexpr StringTable::Entries kOnDemand = StringTable::Entries::OnDemand;
} // namespace

TEST(StringTableOnDemand, AnswersAsTheTableReadAtOpening)
{
    TempDir dir;
    const fs::path file = dir / "dialog.tlk";
    GW::Bytes tlk = GW::Tlk({
        {"Plain"},
        {"\xC3\x89t\xC3\xA9"}, // UTF-8
        {"Caf\xE9"},           // Windows-1252
        {"", 1},               // marked as text, but empty
        {"No text flag", 0},
        {std::string("Before\0after", 12)},
        {"Out of the file"},
    });
    // The last entry's text is made to lie past the end of the file.
    GW::PutU32(tlk, 18 + 26 * 6 + 18, 1u << 30);
    GW::WriteFile(file, tlk);
    std::string libraryReason, lazyReason;
    const std::unique_ptr<StringTable> library = StringTable::Open(file, libraryReason);
    const std::unique_ptr<StringTable> lazy = StringTable::Open(file, lazyReason, kOnDemand);
    ASSERT_NE(library, nullptr) << libraryReason;
    ASSERT_NE(lazy, nullptr) << lazyReason;
    EXPECT_EQ(lazy->Count(), library->Count());
    for (std::int64_t ref :
         {-1LL, 0LL, 1LL, 2LL, 3LL, 4LL, 5LL, 6LL, 7LL, 100000LL, 0xFFFFFFFFLL, 0x80000000LL}) {
        SCOPED_TRACE(ref);
        EXPECT_EQ(lazy->Text(ref), library->Text(ref));
    }
    EXPECT_EQ(lazy->Text(5), std::optional<std::string>("Before"));
}

TEST(StringTableOnDemand, RefusesWhatTheTableReadAtOpeningRefusesWithTheSameReason)
{
    TempDir dir;
    GW::Bytes tooMany = GW::Tlk({{"one"}});
    GW::PutU32(tooMany, 10, 1000000);
    GW::Bytes v2 = GW::Tlk({{"one"}});
    std::memcpy(v2.data() + 4, "V2  ", 4);
    const struct Case {
        const char* name;
        GW::Bytes bytes;
    } cases[] = {
        {"empty", {}},     {"short", GW::Bytes{'T', 'L', 'K'}}, {"not a table", GW::Bytes(40, 'x')},
        {"version 2", v2}, {"entries past the end", tooMany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / c.name;
        GW::WriteFile(file, c.bytes);
        std::string libraryReason, lazyReason;
        EXPECT_EQ(StringTable::Open(file, libraryReason), nullptr);
        EXPECT_EQ(StringTable::Open(file, lazyReason, kOnDemand), nullptr);
        EXPECT_EQ(lazyReason, libraryReason);
        EXPECT_FALSE(lazyReason.empty());
    }
    std::string reason;
    EXPECT_EQ(StringTable::Open(dir / "missing.tlk", reason, kOnDemand), nullptr);
    EXPECT_FALSE(reason.empty());
}

// Many texts at once answer as each one alone: in any order, repeated, with references that
// have no text, and with texts read together in runs (also one that reaches past the file).
TEST(StringTableOnDemand, ManyTextsAtOnceAnswerAsEachAlone)
{
    TempDir dir;
    const fs::path file = dir / "dialog.tlk";
    std::vector<GW::TlkString> strings = {
        {"Plain"}, {"Caf\xE9"}, {"", 1}, {"No text flag", 0}, {std::string("Be\0fore", 8)}};
    for (int i = 0; i < 3000; ++i) // enough for several runs
        strings.push_back({std::string(static_cast<std::size_t>(500 + i % 7), 'a' + i % 26)});
    strings.push_back({"Out of the file"});
    GW::Bytes tlk = GW::Tlk(strings);
    GW::PutU32(tlk, 18 + 26 * (strings.size() - 1) + 18, 1u << 30);
    GW::WriteFile(file, tlk);
    for (const auto entries : {StringTable::Entries::AtOpening, kOnDemand}) {
        std::string reason;
        const std::unique_ptr<StringTable> table = StringTable::Open(file, reason, entries);
        ASSERT_NE(table, nullptr) << reason;
        std::vector<std::int64_t> refs = {-1, 0, 1, 2, 3, 4, 100000, 0xFFFFFFFFLL, 4, 0};
        for (std::int64_t r = static_cast<std::int64_t>(strings.size()) - 1; r >= 0; r -= 3)
            refs.push_back(r);
        const std::vector<std::optional<std::string>> texts = table->Texts(refs);
        ASSERT_EQ(texts.size(), refs.size());
        for (std::size_t i = 0; i < refs.size(); ++i)
            ASSERT_EQ(texts[i], table->Text(refs[i])) << refs[i];
        EXPECT_EQ(texts[1], std::optional<std::string>("Plain"));
        EXPECT_EQ(texts[2], std::optional<std::string>("Caf\xC3\xA9"));
        EXPECT_EQ(texts[5], std::optional<std::string>("Be"));
        EXPECT_TRUE(table->Texts({}).empty());
    }
}
