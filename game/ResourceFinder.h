// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/IconImage.h"
#include "game/ResourceLookup.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FolderListing;
class GameFolder;
class ListingCache;

// Finds a resource where the editor and orvandel-cli look for it, first match wins: the item's own
// folder, its own subfolders, and, when the item's folder is a folder of items (named itm or items
// in any case, or holding .itm files only), the folders beside it (its parent's direct subfolders, so a mod's itm/ and bam/ side by side
// work with no setting); then the game's override/, then the game's archives. Works with no game
// (mod folders only) and with no item file (game only). Names compare in any case; a name is its
// bytes up to the first NUL; an empty name finds nothing. The folders' listings come from a
// ListingCache shared with the game, and Refresh takes them again where a folder changed.
class ResourceFinder {
public:
    // listings: null for the game's own (or a new one without a game).
    ResourceFinder(std::shared_ptr<const GameFolder> game, const std::filesystem::path& itemFile,
                   std::shared_ptr<ListingCache> listings = nullptr);
    ~ResourceFinder();
    ResourceFinder(const ResourceFinder&) = delete;
    ResourceFinder& operator=(const ResourceFinder&) = delete;

    const std::shared_ptr<const GameFolder>& Game() const { return m_game; }
    // The mod folders in the order they are looked in.
    const std::vector<std::filesystem::path>& ModFolders() const { return m_modFolders; }
    // Takes the mod folders and their listings again where a folder changed since; true when
    // anything changed, so that what was found before may be found elsewhere now.
    bool Refresh();

    // Whether a mod folder holds any file of the type (an icon beside the item, say).
    bool HasModFiles(std::uint16_t type) const;

    ResourceLookup Find(std::string_view name, std::uint16_t type) const;
    // Whether Find would find it, without reading archived data.
    bool Exists(std::string_view name, std::uint16_t type) const;
    // An item's picture: frame 0 of cycle 0 of the named BAM. "Not found: A7-I003.BAM" when it is
    // in no place, "BAM V2 is not shown", or why the file cannot be decoded.
    IconImage LoadIcon(std::string_view name) const;

    // A name as looked up: the bytes up to the first NUL, at most 8.
    static std::string NameOf(std::string_view field);
    // "A7-I003.BAM": the name in upper case and the type's extension, as messages show it.
    static std::string DisplayName(std::string_view name, std::uint16_t type);

private:
    std::filesystem::path ModFile(std::string_view name, std::uint16_t type) const;
    std::filesystem::path OverrideFile(std::string_view name, std::uint16_t type) const;

    std::shared_ptr<const GameFolder> m_game;
    std::shared_ptr<ListingCache> m_cache;
    std::filesystem::path m_ownFolder;
    std::vector<std::filesystem::path> m_modFolders;
    std::vector<std::shared_ptr<const FolderListing>> m_listings; // parallel to m_modFolders
    std::vector<std::shared_ptr<const FolderListing>> m_layout;   // own and parent folder
    std::vector<std::shared_ptr<const FolderListing>> m_gameListings; // game and override/
};
