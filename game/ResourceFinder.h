#pragma once

#include "game/IconImage.h"
#include "game/ResourceLookup.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameFolder;

// Finds a resource where the editor and orvandel-cli look for it, first match wins: the item's own
// folder and the folders beside it (its parent folder's direct subfolders, so a mod's itm/ and
// bam/ side by side work with no setting), then the game's override/, then the game's archives.
// Works with no game (mod folders only) and with no item file (game only). Names compare in any
// case; a name is its bytes up to the first NUL; an empty name finds nothing. Each folder is listed
// once, on first use; make a new finder to see files added since.
class ResourceFinder {
public:
    ResourceFinder(std::shared_ptr<const GameFolder> game, const std::filesystem::path& itemFile);
    ~ResourceFinder();
    ResourceFinder(const ResourceFinder&) = delete;
    ResourceFinder& operator=(const ResourceFinder&) = delete;

    const std::shared_ptr<const GameFolder>& Game() const { return m_game; }
    // The mod folders in the order they are looked in.
    const std::vector<std::filesystem::path>& ModFolders() const { return m_modFolders; }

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

    struct Listings;

private:
    std::filesystem::path ModFile(std::string_view name, std::uint16_t type) const;

    std::shared_ptr<const GameFolder> m_game;
    std::vector<std::filesystem::path> m_modFolders;
    std::unique_ptr<Listings> m_listings;
};
