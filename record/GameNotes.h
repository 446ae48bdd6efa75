#pragma once

#include "item/ItemFields.h"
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

// One thing check --game reports about an item: a resource it names that is found nowhere, or a
// string reference past the end of the game's string table.
struct GameFinding {
    enum class Kind : std::uint8_t { MissingResource, StringPastTable };
    Kind kind;
    std::string record;      // "header", "abilities[1]"
    std::string field;       // "inventoryIcon", "identifiedName", ...
    std::uint64_t offset;    // file offset of the field
    std::string name;        // MissingResource: the name as stored
    std::int64_t number = 0; // StringPastTable: the reference
    std::string message;     // one sentence, without the file name
};

// What orvandel-cli adds to dump and check when it is given a game folder (--game DIR): the texts
// of string references, and the resources and strings an item names that the game and the
// item's own folders lack.
class GameNotes {
public:
    explicit GameNotes(std::shared_ptr<const GameFolder> game);
    ~GameNotes();

    const std::shared_ptr<const GameFolder>& Game() const { return m_game; }

    // For dump: '"Long Sword"' for a string reference with a text (escaped as dump escapes
    // names, newlines as \n), empty for -1, an unused entry or a number past the table, and for
    // every field that is no string reference.
    std::string Describe(const ItemField& field, const std::uint8_t* record) const;
    // For check: the item's icons (inventory, ground, description, each ability's quick icon)
    // and replacement item found in none of the places looked in, then the header's string
    // references past the end of the string table.
    std::vector<GameFinding> Inspect(COrvandelDoc& doc,
                                     const std::filesystem::path& itemFile) const;

    static const char* KindName(GameFinding::Kind kind);
    // How much a finding matters: the one place where each kind gets its severity.
    static FindingSeverity SeverityOf(GameFinding::Kind kind);
    static nlohmann::ordered_json ToJson(const GameFinding& finding);
    // A text as a dump line shows it: in quotes, with '"', '\' and control characters escaped.
    static std::string Quote(const std::string& utf8);

private:
    std::shared_ptr<const GameFolder> m_game;
};
