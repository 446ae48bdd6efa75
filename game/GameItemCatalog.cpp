// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameItemCatalog.h"

#include "game/AsciiCase.h"
#include "game/FolderListing.h"
#include "game/GameFolder.h"
#include "game/KeyIndex.h"
#include "game/LittleEndian.h"
#include "game/ResourceType.h"

#include <algorithm>
#include <system_error>
#include <cstdint>

namespace {

std::string Upper(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool EndsWithItm(std::string_view name)
{
    return name.size() > 4 && AsciiCase::Equal(name.substr(name.size() - 4), ".itm");
}

// The *.itm files directly in the folder, in name order, so that of two names differing only in
// case the first stays, as FolderListing keeps it.
std::vector<std::filesystem::path> ItemFiles(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::filesystem::path>> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code kind;
        if (EndsWithItm(name) && it->is_regular_file(kind))
            found.emplace_back(std::move(name), it->path());
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::filesystem::path> files;
    files.reserve(found.size());
    for (auto& [name, path] : found)
        files.push_back(std::move(path));
    return files;
}

} // namespace

GameItemCatalog::GameItemCatalog(std::shared_ptr<const GameFolder> game) : m_game(std::move(game))
{
    if (!m_game)
        return;
    // Every candidate with its rank: of one name, the highest rank stays. Index entries rank by
    // position (the later wins), override files above them all, the first in name order highest
    // (as FolderListing keeps it).
    std::vector<Entry> candidates;
    std::vector<std::size_t> ranks;

    if (const KeyIndex* index = m_game->Index()) {
        const auto& archives = index->Archives();
        std::vector<std::string> problems(archives.size());
        std::vector<std::filesystem::path> files(archives.size());
        std::vector<bool> tried(archives.size(), false);
        const auto& entries = index->Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const KeyIndex::Entry& k = entries[i];
            if (k.type != ResourceType::Itm || k.name.empty())
                continue;
            Entry e;
            e.name = Upper(k.name);
            e.place = Place::Archive;
            e.indexEntry = i;
            const std::uint32_t a = k.ArchiveIndex();
            if (a < archives.size()) {
                // Each archive is opened here, once, so that a missing one is known at once.
                if (!tried[a]) {
                    tried[a] = true;
                    problems[a] = m_game->ArchiveProblem(a, &files[a]);
                }
                e.where = archives[a].name;
                e.file = files[a];
                e.reason = problems[a];
            } else {
                e.where = "archive " + std::to_string(a);
                e.reason = m_game->ArchiveProblem(a);
            }
            candidates.push_back(std::move(e));
            ranks.push_back(i);
        }
    }

    m_overrideFolder = FolderListing(m_game->Folder()).Folder("override");
    if (!m_overrideFolder.empty()) {
        std::vector<std::filesystem::path> files = ItemFiles(m_overrideFolder);
        const std::size_t top = SIZE_MAX - files.size();
        for (std::size_t j = 0; j < files.size(); ++j) {
            Entry e;
            const std::string fileName = files[j].filename().string();
            e.name = Upper(std::string_view(fileName).substr(0, fileName.size() - 4));
            e.place = Place::Override;
            e.where = "override";
            e.file = std::move(files[j]);
            candidates.push_back(std::move(e));
            ranks.push_back(top - j);
        }
    }

    // Sorting positions rather than entries moves each entry once.
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const int c = candidates[x].name.compare(candidates[y].name);
        return c != 0 ? c < 0 : ranks[x] < ranks[y];
    });
    m_entries.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        if (i + 1 == order.size() || candidates[order[i + 1]].name != candidates[order[i]].name)
            m_entries.push_back(std::move(candidates[order[i]]));
}

GameItemCatalog::~GameItemCatalog() = default;
GameItemCatalog::GameItemCatalog(GameItemCatalog&&) noexcept = default;
GameItemCatalog& GameItemCatalog::operator=(GameItemCatalog&&) noexcept = default;

std::string GameItemCatalog::CatalogName(std::string_view name)
{
    if (EndsWithItm(name))
        name.remove_suffix(4);
    return Upper(name);
}

const GameItemCatalog::Entry* GameItemCatalog::Find(std::string_view name) const
{
    const std::string key = CatalogName(name);
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                               [](const Entry& e, const std::string& k) { return e.name < k; });
    return it != m_entries.end() && it->name == key ? &*it : nullptr;
}

ResourceLookup GameItemCatalog::Read(const Entry& entry) const
{
    if (entry.InOverride()) {
        ResourceLookup r = GameFolder::ReadLooseFile(entry.file);
        r.place = ResourceLookup::Place::Override;
        return r;
    }
    const KeyIndex* index = m_game ? m_game->Index() : nullptr;
    if (!index || entry.indexEntry >= index->Entries().size()) {
        ResourceLookup r;
        r.reason = "Not found: " + entry.name + ".ITM";
        return r;
    }
    return m_game->ReadArchived(index->Entries()[entry.indexEntry]);
}

GameItemCatalog::Summary GameItemCatalog::ReadSummary(const Entry& entry) const
{
    Summary s;
    std::vector<std::uint8_t> bytes;
    if (entry.InOverride()) {
        ResourceLookup r = GameFolder::ReadLooseFile(entry.file, SummaryBytes);
        if (!r.IsFound()) {
            s.reason = r.reason;
            return s;
        }
        bytes = std::move(r.bytes);
    } else {
        const KeyIndex* index = m_game ? m_game->Index() : nullptr;
        if (!index || entry.indexEntry >= index->Entries().size()) {
            s.reason = "Not found: " + entry.name + ".ITM";
            return s;
        }
        ResourceLookup r = m_game->ReadArchived(index->Entries()[entry.indexEntry], SummaryBytes);
        if (!r.IsFound()) {
            s.reason = r.reason;
            return s;
        }
        bytes = std::move(r.bytes);
    }
    if (bytes.size() < SummaryBytes) {
        s.reason = "its " + std::to_string(bytes.size()) + " bytes are too few for an item header";
        return s;
    }
    // ITM V1: names at 0x08 and 0x0C, type at 0x1C, price at 0x34, inventory icon at 0x3A.
    const std::uint8_t* p = bytes.data();
    s.unidentifiedName = static_cast<std::int32_t>(LittleEndian::U32(p + 0x08));
    s.identifiedName = static_cast<std::int32_t>(LittleEndian::U32(p + 0x0C));
    s.itemType = LittleEndian::U16(p + 0x1C);
    s.price = static_cast<std::int32_t>(LittleEndian::U32(p + 0x34));
    s.inventoryIcon =
        ResourceType::NameOf(std::string_view(reinterpret_cast<const char*>(p + 0x3A), 8));
    return s;
}

std::filesystem::path GameItemCatalog::OverrideFolder() const
{
    if (!m_overrideFolder.empty())
        return m_overrideFolder;
    return m_game ? m_game->Folder() / "override" : std::filesystem::path();
}

std::filesystem::path GameItemCatalog::SaveFile(const Entry& entry) const
{
    if (entry.InOverride())
        return entry.file;
    if (!IsFileName(entry.name))
        return {};
    return OverrideFolder() / (entry.name + ".ITM");
}

bool GameItemCatalog::IsFileName(std::string_view name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos;
}
