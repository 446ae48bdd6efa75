#include "record/GameNotes.h"

#include "record/ItemDump.h"
#include "game/GameFolder.h"
#include "game/ResourceFinder.h"
#include "game/ResourceType.h"
#include "item/COrvandelDoc.h"
#include "item/ItemRecords.h"

#include <cstddef>

namespace {

// The fields whose names check --game looks up, with the type each names.
struct NamedResource {
    std::string_view field;
    std::uint16_t type;
};
constexpr NamedResource kHeaderResources[] = {
    {"replacementItem", ResourceType::Itm},
    {"inventoryIcon", ResourceType::Bam},
    {"groundIcon", ResourceType::Bam},
    {"descriptionIcon", ResourceType::Bam},
};
constexpr NamedResource kAbilityResources[] = {{"quickIcon", ResourceType::Bam}};

const ItemField* FieldNamed(std::span<const ItemField> table, std::string_view name)
{
    for (const ItemField& f : table)
        if (f.name == name)
            return &f;
    return nullptr;
}

std::string NameText(const ItemField& f, const std::uint8_t* record)
{
    return ResourceType::NameOf(
        std::string_view(reinterpret_cast<const char*>(record + f.offset), f.size));
}

} // namespace

GameNotes::GameNotes(std::shared_ptr<const GameFolder> game) : m_game(std::move(game)) {}
GameNotes::~GameNotes() = default;

std::string GameNotes::Quote(const std::string& utf8)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += ch;
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b == '\t') {
            out += "\\t";
        } else if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kDigits[b >> 4];
            out += kDigits[b & 0xF];
        } else {
            out += ch;
        }
    }
    return out + '"';
}

std::string GameNotes::Describe(const ItemField& field, const std::uint8_t* record) const
{
    if (field.kind != FieldKind::StringRef || !m_game)
        return {};
    const std::optional<std::string> text =
        m_game->StringText(ItemFields::GetInteger(field, record));
    return text ? Quote(*text) : std::string();
}

std::vector<GameFinding> GameNotes::Inspect(COrvandelDoc& doc,
                                            const std::filesystem::path& itemFile) const
{
    std::vector<GameFinding> findings;
    const ResourceFinder finder(m_game, itemFile);
    auto look = [&](const std::string& record, std::uint64_t recordOffset,
                    std::span<const ItemField> table, const std::uint8_t* bytes,
                    std::span<const NamedResource> names) {
        for (const NamedResource& n : names) {
            const ItemField* f = FieldNamed(table, n.field);
            if (!f)
                continue;
            const std::string name = NameText(*f, bytes);
            if (name.empty() || finder.Exists(name, n.type))
                continue;
            findings.push_back({GameFinding::Kind::MissingResource, record, std::string(f->name),
                                recordOffset + f->offset, name, 0,
                                ResourceType::DisplayName(name, n.type) +
                                    " is in none of the item's folders, the game's override/ "
                                    "or its archives"});
        }
    };
    const ItemHeader& header = doc.GetHeader();
    look("header", 0, ItemFields::Header(), RecordBytes(header), kHeaderResources);
    const std::uint64_t abilityOffset = header.abilityOffset.get();
    for (int i = 0; i < doc.GetAbilityCount(); ++i)
        look("abilities[" + std::to_string(i) + "]",
             abilityOffset + static_cast<std::uint64_t>(i) * sizeof(ItemAbility),
             ItemFields::Ability(), RecordBytes(doc.GetAbility(i)), kAbilityResources);

    if (m_game && m_game->HasStrings()) {
        for (const ItemField& f : ItemFields::Header()) {
            if (f.kind != FieldKind::StringRef)
                continue;
            const std::int64_t ref = ItemFields::GetInteger(f, RecordBytes(header));
            if (!m_game->IsPastStringTable(ref))
                continue;
            findings.push_back({GameFinding::Kind::StringPastTable, "header", std::string(f.name),
                                f.offset, std::string(), ref,
                                "string reference " + std::to_string(ref) +
                                    " is past the end of the string table (" +
                                    std::to_string(m_game->StringCount()) + " strings)"});
        }
    }
    return findings;
}

const char* GameNotes::KindName(GameFinding::Kind kind)
{
    return kind == GameFinding::Kind::MissingResource ? "missingResource" : "stringPastTable";
}

FindingSeverity GameNotes::SeverityOf(GameFinding::Kind kind)
{
    switch (kind) {
    // The game may find the resource where check does not look (a mod installs it later).
    case GameFinding::Kind::MissingResource:
        return FindingSeverity::Warning;
    // The game shows another text than the item means, or none.
    case GameFinding::Kind::StringPastTable:
        return FindingSeverity::Error;
    }
    return FindingSeverity::Error;
}

nlohmann::ordered_json GameNotes::ToJson(const GameFinding& f)
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["kind"] = KindName(f.kind);
    j["severity"] = FindingSeverities::Name(SeverityOf(f.kind));
    j["record"] = f.record;
    j["field"] = f.field;
    j["offset"] = f.offset;
    if (f.kind == GameFinding::Kind::MissingResource)
        j["name"] = ItemDump::Latin1ToUtf8(reinterpret_cast<const std::uint8_t*>(f.name.data()),
                                           f.name.size());
    else
        j["found"] = f.number;
    j["message"] = f.message;
    return j;
}
