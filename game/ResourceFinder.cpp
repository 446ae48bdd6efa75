// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ResourceFinder.h"

#include "game/AsciiCase.h"
#include "game/BamDecoder.h"
#include "game/FolderListing.h"
#include "game/GameFolder.h"
#include "game/ListingCache.h"
#include "game/ResourceType.h"

#include <optional>
#include <system_error>

namespace {

// A mod's folder of items goes by one of these names, in any case.
bool IsItemFolderName(const std::string& name)
{
    return AsciiCase::Equal(name, "itm") || AsciiCase::Equal(name, "items");
}

} // namespace

ResourceFinder::ResourceFinder(std::shared_ptr<const GameFolder> game,
                               const std::filesystem::path& itemFile,
                               std::shared_ptr<ListingCache> listings)
    : m_game(std::move(game)), m_cache(std::move(listings))
{
    if (m_cache == nullptr)
        m_cache = m_game != nullptr ? m_game->Listings() : std::make_shared<ListingCache>();
    if (!itemFile.empty()) {
        std::error_code ec;
        m_ownFolder = std::filesystem::absolute(itemFile, ec).parent_path();
        if (ec)
            m_ownFolder.clear();
    }
    Refresh();
}

ResourceFinder::~ResourceFinder() = default;

bool ResourceFinder::Refresh()
{
    bool changed = false;
    if (m_game != nullptr) {
        // The game's override/ is looked up through the same listings; a change there counts.
        std::vector<std::shared_ptr<const FolderListing>> game{m_cache->Listing(m_game->Folder())};
        if (const auto folder = game.front()->Folder("override"); !folder.empty())
            game.push_back(m_cache->Listing(folder));
        changed = game != m_gameListings;
        m_gameListings = std::move(game);
    }
    if (m_ownFolder.empty())
        return changed;
    // The folders to look in follow from the item's folder and its parent's listings.
    std::vector<std::shared_ptr<const FolderListing>> layout{m_cache->Listing(m_ownFolder)};
    const std::filesystem::path parent = m_ownFolder.parent_path();
    const bool beside = !parent.empty() && parent != m_ownFolder &&
                        (IsItemFolderName(m_ownFolder.filename().string()) ||
                         layout.front()->AllFilesEndWith(".itm"));
    if (beside)
        layout.push_back(m_cache->Listing(parent));
    if (layout != m_layout) {
        changed = true;
        m_layout = layout;
        m_modFolders = {m_ownFolder};
        for (const auto& folder : m_layout.front()->Folders())
            m_modFolders.push_back(folder);
        if (beside)
            for (const auto& folder : m_layout.back()->Folders())
                if (folder.filename() != m_ownFolder.filename())
                    m_modFolders.push_back(folder);
    }
    std::vector<std::shared_ptr<const FolderListing>> listings{m_layout.front()};
    listings.reserve(m_modFolders.size());
    for (std::size_t i = 1; i < m_modFolders.size(); ++i)
        listings.push_back(m_cache->Listing(m_modFolders[i]));
    changed = changed || listings != m_listings;
    m_listings = std::move(listings);
    return changed;
}

std::filesystem::path ResourceFinder::ModFile(std::string_view name, std::uint16_t type) const
{
    const std::string fileName = ResourceType::FileName(name, type);
    if (ResourceType::NameOf(name).empty() || fileName.empty())
        return {};
    for (const auto& listing : m_listings) {
        std::filesystem::path file = listing->File(fileName);
        if (!file.empty())
            return file;
    }
    return {};
}

std::filesystem::path ResourceFinder::OverrideFile(std::string_view name, std::uint16_t type) const
{
    // The game's override/ as this finder last took it, like the mod folders.
    if (m_gameListings.size() < 2)
        return {};
    return m_gameListings[1]->File(ResourceType::FileName(name, type));
}

bool ResourceFinder::HasModFiles(std::uint16_t type) const
{
    const std::string_view extension = ResourceType::Extension(type);
    if (extension.empty())
        return false;
    const std::string suffix = '.' + std::string(extension);
    for (const auto& listing : m_listings)
        if (listing->AnyFileEndsWith(suffix))
            return true;
    return false;
}

ResourceLookup ResourceFinder::Find(std::string_view name, std::uint16_t type) const
{
    if (ResourceType::NameOf(name).empty())
        return {};
    const std::filesystem::path file = ModFile(name, type);
    if (!file.empty()) {
        ResourceLookup r = GameFolder::ReadLooseFile(file);
        r.place = ResourceLookup::Place::ModFolder;
        r.origin = file.parent_path().filename().string() + '/';
        return r;
    }
    if (m_game) {
        if (const std::filesystem::path file = OverrideFile(name, type); !file.empty()) {
            ResourceLookup r = GameFolder::ReadLooseFile(file);
            r.place = ResourceLookup::Place::Override;
            r.origin = file.parent_path().filename().string() + '/';
            return r;
        }
        return m_game->FindInArchives(name, type);
    }
    ResourceLookup r;
    r.reason = "Not found: " + ResourceType::DisplayName(name, type);
    return r;
}

bool ResourceFinder::Exists(std::string_view name, std::uint16_t type) const
{
    if (ResourceType::NameOf(name).empty())
        return false;
    if (!ModFile(name, type).empty())
        return true;
    return m_game && (!OverrideFile(name, type).empty() || m_game->ExistsInArchives(name, type));
}

IconImage ResourceFinder::LoadIcon(std::string_view name) const
{
    IconImage icon;
    if (ResourceType::NameOf(name).empty())
        return icon;
    ResourceLookup r = Find(name, ResourceType::Bam);
    if (r.status == ResourceLookup::Status::NotFound) {
        icon.status = IconImage::Status::NotFound;
        icon.reason = r.reason;
        return icon;
    }
    if (r.status == ResourceLookup::Status::Damaged) {
        icon.status = IconImage::Status::Damaged;
        icon.reason = r.reason;
        return icon;
    }
    icon = BamDecoder::DecodeIcon(r.bytes.data(), r.bytes.size());
    if (icon.status == IconImage::Status::Damaged)
        icon.reason = ResourceType::DisplayName(name, ResourceType::Bam) + ": " + icon.reason;
    icon.origin = r.origin;
    return icon;
}

std::string ResourceFinder::NameOf(std::string_view field) { return ResourceType::NameOf(field); }

std::string ResourceFinder::DisplayName(std::string_view name, std::uint16_t type)
{
    return ResourceType::DisplayName(name, type);
}
