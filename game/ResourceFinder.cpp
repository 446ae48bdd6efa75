#include "game/ResourceFinder.h"

#include "game/BamDecoder.h"
#include "game/FolderListing.h"
#include "game/GameFolder.h"
#include "game/ResourceType.h"

#include <mutex>
#include <optional>
#include <system_error>

// The mod folders' listings, made on first use.
struct ResourceFinder::Listings {
    std::once_flag once;
    std::vector<FolderListing> folders;
};

ResourceFinder::ResourceFinder(std::shared_ptr<const GameFolder> game,
                               const std::filesystem::path& itemFile)
    : m_game(std::move(game)), m_listings(std::make_unique<Listings>())
{
    if (itemFile.empty())
        return;
    std::error_code ec;
    std::filesystem::path own = std::filesystem::absolute(itemFile, ec).parent_path();
    if (ec || own.empty())
        return;
    m_modFolders.push_back(own);
    const std::filesystem::path parent = own.parent_path();
    if (parent.empty() || parent == own)
        return;
    for (const auto& folder : FolderListing(parent).Folders())
        if (folder.filename() != own.filename())
            m_modFolders.push_back(folder);
}

ResourceFinder::~ResourceFinder() = default;

namespace {

std::filesystem::path FindLoose(const std::vector<FolderListing>& folders,
                                const std::string& fileName)
{
    for (const auto& listing : folders) {
        std::filesystem::path file = listing.File(fileName);
        if (!file.empty())
            return file;
    }
    return {};
}

} // namespace

std::filesystem::path ResourceFinder::ModFile(std::string_view name, std::uint16_t type) const
{
    const std::string fileName = ResourceType::FileName(name, type);
    if (ResourceType::NameOf(name).empty() || fileName.empty())
        return {};
    std::call_once(m_listings->once, [this] {
        for (const auto& folder : m_modFolders)
            m_listings->folders.emplace_back(folder);
    });
    return FindLoose(m_listings->folders, fileName);
}

ResourceLookup ResourceFinder::Find(std::string_view name, std::uint16_t type) const
{
    if (ResourceType::NameOf(name).empty())
        return {};
    const std::filesystem::path file = ModFile(name, type);
    if (!file.empty()) {
        ResourceLookup r = GameFolder::ReadLooseFile(file);
        r.place = ResourceLookup::Place::ModFolder;
        return r;
    }
    if (m_game)
        return m_game->Find(name, type);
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
    return m_game && (m_game->ExistsInOverride(name, type) || m_game->ExistsInArchives(name, type));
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
    return icon;
}

std::string ResourceFinder::NameOf(std::string_view field) { return ResourceType::NameOf(field); }

std::string ResourceFinder::DisplayName(std::string_view name, std::uint16_t type)
{
    return ResourceType::DisplayName(name, type);
}
