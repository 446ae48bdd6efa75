// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/ResourceLookup.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameFolder;

// The items a game holds, as the game itself would load them: every ITM its index lists (of a
// name listed twice, the later entry) and every *.itm file directly in override/ (any case),
// which replaces the archived item of the same name.
//
// How to use it:
//
//     GameFolder::OpenResult opened = GameFolder::Open(folder);
//     GameItemCatalog catalog(opened.game);          // lists override/ and opens the archives
//     for (const GameItemCatalog::Entry& e : catalog.Entries()) {   // sorted by name
//         GameItemCatalog::Summary s = catalog.ReadSummary(e);     // a few header bytes only
//         if (!s.IsRead()) { show e.name, e.where and s.reason; continue; }
//         show e.name, e.where, s.itemType, s.price, game->StringText(s.identifiedName) ...
//     }
//     ResourceLookup item = catalog.Read(*catalog.Find("sw1h01"));  // the whole file's bytes
//     std::filesystem::path target = catalog.SaveFile(*catalog.Find("sw1h01"));
//
// The catalog is a snapshot: override/ is listed when it is made, so make a new one to see
// files saved since (cheap: the game keeps its index and its opened archives). Each archive is
// opened once for the life of the GameFolder and only the bytes asked for are read from it.
// Nothing here writes anything. Const members are safe to call from several threads.
class GameItemCatalog {
public:
    enum class Place : std::uint8_t { Override, Archive };

    // One item of the game.
    struct Entry {
        std::string name; // the resource name in upper case, as the game compares it: "SW1H01"
        Place place = Place::Archive;
        std::string where;          // "override", or the archive's name as the index gives it
        std::filesystem::path file; // the override file, or the archive (empty when missing)
        // Why the item cannot be read, as far as listing it found out (a missing or damaged
        // archive); empty otherwise. Read and ReadSummary may still find a damaged entry.
        std::string reason;
        std::size_t indexEntry = 0; // for an archived item: its entry in the game's index

        bool InOverride() const { return place == Place::Override; }
    };

    // The header fields that a list of items shows, read from the first bytes of an item only.
    struct Summary {
        std::string reason; // why they could not be read; empty when they were
        std::uint16_t itemType = 0;
        std::int32_t price = 0;
        std::int32_t unidentifiedName = -1; // string references
        std::int32_t identifiedName = -1;
        std::string inventoryIcon; // a resource name, up to its first NUL

        bool IsRead() const { return reason.empty(); }
    };
    // An item's header up to the end of its inventory icon: what ReadSummary reads.
    static constexpr std::size_t SummaryBytes = 0x42;

    // A game without index and override/ has no items; a null game neither.
    explicit GameItemCatalog(std::shared_ptr<const GameFolder> game);
    ~GameItemCatalog();
    GameItemCatalog(GameItemCatalog&&) noexcept;
    GameItemCatalog& operator=(GameItemCatalog&&) noexcept;

    const std::shared_ptr<const GameFolder>& Game() const { return m_game; }
    // Sorted by name (byte order of the upper-case names); names are unique.
    const std::vector<Entry>& Entries() const { return m_entries; }
    // The entry of this name in any case, with or without ".itm"; null when the game lacks it.
    const Entry* Find(std::string_view name) const;

    // The item's bytes, exactly as the game holds them; Damaged with a reason when they cannot
    // be read (the reason names the file or archive, not the item).
    ResourceLookup Read(const Entry& entry) const;
    // The list's fields from the item's first SummaryBytes bytes.
    Summary ReadSummary(const Entry& entry) const;

    // The game's override folder as it is on disk (any case), or <game>/override when there is
    // none yet: where an edited game item is saved.
    std::filesystem::path OverrideFolder() const;
    // Where Save puts this item: its own file when it is in override/, else
    // OverrideFolder()/NAME.ITM; empty when the index gives it a name that is no file name.
    std::filesystem::path SaveFile(const Entry& entry) const;
    // Whether NAME.ITM is a file name of its own: an index may hold names with '/' or '\',
    // which would lead out of the folder they are written to.
    static bool IsFileName(std::string_view name);

    // "SW1H01" from "sw1h01" or "Sw1h01.itm": a name as the catalog keeps it.
    static std::string CatalogName(std::string_view name);

private:
    std::shared_ptr<const GameFolder> m_game;
    std::filesystem::path m_overrideFolder; // as found; empty when the game has none
    std::vector<Entry> m_entries;
};
