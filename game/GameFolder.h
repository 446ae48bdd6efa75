// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/KeyIndex.h"
#include "game/ResourceLookup.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class BifArchive;
class ListingCache;
class StringTable;

// One game installation opened for reading: its resource index (chitin.key), its string table
// (dialog.tlk, or lang/<locale>/dialog.tlk) and its override folder. Opening reads the index and
// the string table's header only; the table's entries are read as texts are asked for, and an
// archive is opened when a resource in it is first asked for. A damaged index leaves the string
// table and override/ working and is named where an archived resource is looked for. Nothing here
// ever writes to the folder. Safe to use from several threads.
class GameFolder {
public:
    enum class Failure : std::uint8_t {
        None,
        NoFolder,    // the path does not exist or is not a readable folder
        NoGameFiles, // neither chitin.key nor dialog.tlk
        Damaged,     // dialog.tlk is there but cannot be read
    };
    // The files that make a folder a game, found without reading them; empty paths for none.
    struct GameFiles {
        std::filesystem::path index;   // chitin.key, any case
        std::filesystem::path strings; // the string table, chosen as PreferredLocale says
    };
    // The opened game, or why there is none.
    struct OpenResult {
        std::shared_ptr<const GameFolder> game; // null on failure
        Failure failure = Failure::None;
        std::string reason; // one sentence naming the folder or file, empty on success
    };

    // The string table's locale folder taken when no dialog.tlk lies in the game folder itself;
    // without it, the first locale folder in name order.
    static constexpr std::string_view PreferredLocale = "en_US";

    // The one choice of a game's string table and index, for every reader of a game folder.
    static GameFiles FilesOf(const std::filesystem::path& folder);
    // Why the path is no game folder ("No such folder: ...", "... has neither chitin.key nor
    // dialog.tlk"), or nothing when FilesOf finds one of its files.
    static std::optional<std::string> NotAGame(const std::filesystem::path& folder);

    // listings: shared with the look-ups of the item's own folders (a new one when null).
    static OpenResult Open(const std::filesystem::path& folder,
                           std::shared_ptr<ListingCache> listings = nullptr);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }
    // The string table read, or an empty path when the game has none.
    const std::filesystem::path& StringTableFile() const { return m_stringTableFile; }
    bool HasIndex() const;
    bool HasStrings() const;
    // Why the archives are not searched: "no chitin.key", or the damaged index's file and
    // reason; empty when the index was read.
    const std::string& IndexProblem() const;
    // True when the folder has a chitin.key that cannot be read.
    bool IndexDamaged() const;
    // The listings this game's look-ups use, to be shared by the finders of its items.
    const std::shared_ptr<ListingCache>& Listings() const;

    std::size_t StringCount() const;
    std::size_t ResourceCount() const;
    std::size_t ArchiveCount() const;

    // The text of a string reference as UTF-8 (see StringTable::Text); nothing without a table.
    std::optional<std::string> StringText(std::int64_t ref) const;
    // The texts of many references at once (see StringTable::Texts); all empty without a table.
    std::vector<std::optional<std::string>> StringTexts(std::span<const std::int64_t> refs) const;
    // True when the game has a string table and the reference (its 32 bits) is neither -1 nor
    // inside it.
    bool IsPastStringTable(std::int64_t ref) const;

    // The game's own places, first match wins: override/, then the archives. An archive is
    // looked for where the index names it in the game folder, then, for the CD folders its
    // location bits name (CD1 to CD6), in the folder the game's .ini gives for that CD in its
    // [Alias] section and in CDn/; names in any case.
    ResourceLookup Find(std::string_view name, std::uint16_t type) const;
    ResourceLookup FindInOverride(std::string_view name, std::uint16_t type) const;
    ResourceLookup FindInArchives(std::string_view name, std::uint16_t type) const;
    // The reason of a look-up that found nothing in override/ and the archives: "Not found:
    // SW1H01.ITM", or that the archives were not searched and why (no or a damaged index).
    std::string NotInArchives(std::string_view name, std::uint16_t type) const;
    // Whether the Find above would find it, without reading its data.
    bool ExistsInOverride(std::string_view name, std::uint16_t type) const;
    bool ExistsInArchives(std::string_view name, std::uint16_t type) const;

    // The index, or null when the game has none: for a reader that walks every resource of a
    // type (GameItemCatalog) rather than looking one up by name.
    const KeyIndex* Index() const;
    // The data of one entry of Index() from its archive, or at most its first maxBytes; the
    // archive is opened on first use, once for the life of this object.
    ResourceLookup ReadArchived(const KeyIndex::Entry& entry,
                                std::size_t maxBytes = SIZE_MAX) const;
    // Why the archive of this index number cannot be read (missing, not an archive, not listed),
    // opening it if it was not yet; empty when it can. With file, also where it was found
    // (empty when it was not).
    std::string ArchiveProblem(std::uint32_t archiveIndex,
                               std::filesystem::path* file = nullptr) const;

    // A loose resource file is read whole when it is at most this large.
    static constexpr std::uint64_t MaxLooseFileSize = std::uint64_t{256} << 20;
    // With prefix, only the file's first prefix bytes are read (however large the file is).
    static ResourceLookup ReadLooseFile(const std::filesystem::path& file,
                                        std::size_t prefix = SIZE_MAX);

    struct State;

private:
    GameFolder();
    std::filesystem::path OverrideFile(std::string_view name, std::uint16_t type) const;
    // The archive of this index number, opened on first use; null with the reason when it
    // cannot be, and where it was found.
    const BifArchive* OpenArchive(std::uint32_t archiveIndex, std::filesystem::path& file,
                                  std::string& reason) const;
    std::filesystem::path m_folder;
    std::filesystem::path m_stringTableFile;
    std::unique_ptr<State> m_state;
};
