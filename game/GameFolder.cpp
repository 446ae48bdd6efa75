#include "game/GameFolder.h"

#include "game/BifArchive.h"
#include "game/KeyIndex.h"
#include "game/StringTable.h"

struct GameFolder::State {};

GameFolder::GameFolder() : m_state(std::make_unique<State>()) {}
GameFolder::~GameFolder() = default;

GameFolder::OpenResult GameFolder::Open(const std::filesystem::path& folder)
{
    OpenResult r;
    r.failure = Failure::NoGameFiles;
    r.reason = folder.string() + " has neither chitin.key nor dialog.tlk";
    return r;
}

bool GameFolder::HasIndex() const { return false; }
bool GameFolder::HasStrings() const { return false; }
std::size_t GameFolder::StringCount() const { return 0; }
std::size_t GameFolder::ResourceCount() const { return 0; }
std::size_t GameFolder::ArchiveCount() const { return 0; }
std::optional<std::string> GameFolder::StringText(std::int64_t) const { return std::nullopt; }
bool GameFolder::IsPastStringTable(std::int64_t) const { return false; }

ResourceLookup GameFolder::Find(std::string_view, std::uint16_t) const { return {}; }
ResourceLookup GameFolder::FindInOverride(std::string_view, std::uint16_t) const { return {}; }
ResourceLookup GameFolder::FindInArchives(std::string_view, std::uint16_t) const { return {}; }
