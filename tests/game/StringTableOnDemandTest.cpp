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
