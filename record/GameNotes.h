// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "item/ItemFields.h"
#include "names/EffectFamily.h"
#include "record/FindingSeverity.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class COrvandelDoc;
class GameFolder;
class ResourceFinder;

// One thing check --game reports about an item: a resource it names that is found nowhere, a
// string reference past the end of the game's string table, or (with --read-resources) a named
// resource that is there but cannot be read or shown.
struct GameFinding {
    enum class Kind : std::uint8_t {
        MissingResource,
        StringPastTable,
        ArchiveMissing,  // the archive the index names for it is in none of its places
        ArchiveDamaged,  // that archive cannot be read as it says
        NotInArchive,    // the archive holds no such file
        ResourceDamaged, // a loose file that cannot be read, an icon that does not decode
        IconNotShown,    // an icon of a kind that is not shown (BAM V2)
    };
    Kind kind;
    std::string record;          // "header", "abilities[1]"
    std::string field;           // "inventoryIcon", "identifiedName", ...
    std::uint64_t offset;        // file offset of the field
    std::string name;            // MissingResource: the name as stored
    std::int64_t number = 0;     // StringPastTable: the reference
    std::string message;         // one sentence, without the file name
    std::uint16_t type = 0;      // resource findings: the type looked for
    std::uint64_t tableSize = 0; // StringPastTable: the strings the table holds
};

// What orvandel-cli adds to dump and check when it is given a game folder (--game DIR): the texts
// of string references, and the resources and strings an item names that the game and the
// item's own folders lack.
class GameNotes {
public:
    // readResources: Inspect also opens each resource found and reports what cannot be read.
    explicit GameNotes(std::shared_ptr<const GameFolder> game, bool readResources = false);
    ~GameNotes();

    const std::shared_ptr<const GameFolder>& Game() const { return m_game; }

    // For dump: '"Long Sword"' for a string reference with a text (escaped as dump escapes
    // names, newlines as \n), empty for -1, an unused entry or a number past the table, and for
    // every field that is no string reference.
    std::string Describe(const ItemField& field, const std::uint8_t* record) const;
    // For check: the item's icons (inventory, ground, description, each ability's quick icon)
    // and replacement item found in none of the places looked in (only the places the game has:
    // without a readable index, the item's folders and override/), then each effect's resource
    // of the kind its type needs in family (a spell, an item, an EFF file, a creature) found
    // nowhere, then the header's string references past the end of the string table.
    std::vector<GameFinding> Inspect(COrvandelDoc& doc, const std::filesystem::path& itemFile,
                                     EffectFamily family = kDefaultEffectFamily) const;

    static const char* KindName(GameFinding::Kind kind);
    // How much a finding matters: the one place where each kind gets its severity.
    static FindingSeverity SeverityOf(GameFinding::Kind kind);
    static nlohmann::ordered_json ToJson(const GameFinding& finding);
    // A text as a dump line shows it: in quotes, with '"', '\' and control characters escaped.
    static std::string Quote(const std::string& utf8);
    // A name as stored, its bytes read as Windows-1252, in UTF-8.
    static std::string NameToUtf8(const std::string& stored);

private:
    std::shared_ptr<const GameFolder> m_game;
    bool m_bReadResources = false;
    // The finder of the last item's folder, kept for the next item of the same folder.
    mutable std::unique_ptr<ResourceFinder> m_finder;
    mutable std::filesystem::path m_finderFolder;
};
