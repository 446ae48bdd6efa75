// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/GameNotes.h"

#include "record/ItemDump.h"
#include "game/BamDecoder.h"
#include "game/GameFolder.h"
#include "game/ResourceFinder.h"
#include "game/ResourceType.h"
#include "game/StringTable.h"
#include "item/COrvandelDoc.h"
#include "item/ItemRecords.h"
#include "names/EffectMeanings.h"

#include <cstddef>
#include <cstring>
#include <system_error>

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

// The resource type an effect's resource kind is looked up as; 0 for kinds check does not look
// up.
std::uint16_t LookedUpType(EffectResourceKind kind)
{
    switch (kind) {
    case EffectResourceKind::Spell:
        return ResourceType::Spl;
    case EffectResourceKind::Item:
        return ResourceType::Itm;
    case EffectResourceKind::Creature:
        return ResourceType::Cre;
    case EffectResourceKind::EffFile:
        return ResourceType::Eff;
    default:
        return 0;
    }
}

// "the item's folders, the game's override/ or its archives", as far as the game has them.
std::string PlacesLookedIn(const GameFolder* game)
{
    if (game == nullptr)
        return "in none of the item's folders";
    if (game->HasIndex())
        return "in none of the item's folders, the game's override/ or its archives";
    return "in none of the item's folders or the game's override/ (its archives were not "
           "searched: " +
           game->IndexProblem() + ")";
}

GameFinding::Kind KindOfFault(ResourceLookup::Fault fault)
{
    switch (fault) {
    case ResourceLookup::Fault::ArchiveMissing:
        return GameFinding::Kind::ArchiveMissing;
    case ResourceLookup::Fault::ArchiveDamaged:
        return GameFinding::Kind::ArchiveDamaged;
    case ResourceLookup::Fault::NotInArchive:
        return GameFinding::Kind::NotInArchive;
    default:
        return GameFinding::Kind::ResourceDamaged;
    }
}

} // namespace

GameNotes::GameNotes(std::shared_ptr<const GameFolder> game, bool readResources)
    : m_game(std::move(game)), m_bReadResources(readResources)
{
}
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

std::string GameNotes::NameToUtf8(const std::string& stored)
{
    return StringTable::Windows1252ToUtf8(stored);
}

std::vector<GameFinding> GameNotes::Inspect(COrvandelDoc& doc,
                                            const std::filesystem::path& itemFile,
                                            EffectFamily family) const
{
    std::vector<GameFinding> findings;
    // Items of one folder share a finder, and the finders the game's listings: a run lists each
    // folder once and looks names up in memory.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(itemFile, ec).parent_path();
    if (m_finder == nullptr || folder != m_finderFolder) {
        m_finder = std::make_unique<ResourceFinder>(m_game, itemFile);
        m_finderFolder = folder;
    }
    const ResourceFinder& finder = *m_finder;
    const std::string places = PlacesLookedIn(m_game.get());
    auto look = [&](const std::string& record, std::uint64_t recordOffset,
                    std::span<const ItemField> table, const std::uint8_t* bytes,
                    std::span<const NamedResource> names) {
        for (const NamedResource& n : names) {
            const ItemField* f = FieldNamed(table, n.field);
            if (!f)
                continue;
            const std::string name = NameText(*f, bytes);
            if (name.empty())
                continue;
            const std::string shown = NameToUtf8(ResourceType::DisplayName(name, n.type));
            GameFinding finding{GameFinding::Kind::MissingResource,
                                record,
                                std::string(f->name),
                                recordOffset + f->offset,
                                name,
                                0,
                                {}};
            finding.type = n.type;
            if (!finder.Exists(name, n.type)) {
                finding.message = shown;
                finding.message += " is ";
                finding.message += places;
                findings.push_back(std::move(finding));
                continue;
            }
            if (!m_bReadResources)
                continue;
            const ResourceLookup r = finder.Find(name, n.type);
            if (r.status == ResourceLookup::Status::Damaged) {
                finding.kind = KindOfFault(r.fault);
                finding.message = shown + ": " + NameToUtf8(r.reason);
                findings.push_back(std::move(finding));
                continue;
            }
            const std::string from = r.origin.empty() ? std::string() : " from " + r.origin;
            if (n.type == ResourceType::Bam) {
                const IconImage icon = BamDecoder::DecodeIcon(r.bytes.data(), r.bytes.size());
                if (icon.IsShown())
                    continue;
                finding.kind = icon.status == IconImage::Status::NotShown
                                   ? GameFinding::Kind::IconNotShown
                                   : GameFinding::Kind::ResourceDamaged;
                finding.message = shown + from + ": " + icon.reason;
                findings.push_back(std::move(finding));
            } else if (n.type == ResourceType::Itm &&
                       (r.bytes.size() < 8 || std::memcmp(r.bytes.data(), "ITM V1  ", 8) != 0)) {
                finding.kind = GameFinding::Kind::ResourceDamaged;
                finding.message = shown + from + " is not an item file (ITM V1)";
                findings.push_back(std::move(finding));
            }
        }
    };
    const ItemHeader& header = doc.GetHeader();
    look("header", 0, ItemFields::Header(), RecordBytes(header), kHeaderResources);
    const std::uint64_t abilityOffset = header.abilityOffset.get();
    for (int i = 0; i < doc.GetAbilityCount(); ++i)
        look("abilities[" + std::to_string(i) + "]",
             abilityOffset + static_cast<std::uint64_t>(i) * sizeof(ItemAbility),
             ItemFields::Ability(), RecordBytes(doc.GetAbility(i)), kAbilityResources);

    // Effects follow the abilities in the order the reader takes them.
    std::uint64_t effectOffset = header.effectOffset.get();
    const ItemField* resourceField = FieldNamed(ItemFields::Effect(), "resource");
    auto lookEffect = [&](const ItemEffect& effect, const std::string& record) {
        const std::uint64_t at = effectOffset;
        effectOffset += sizeof(ItemEffect);
        const EffectMeaningRow* row = EffectMeanings::Meaning(family, effect.type.get());
        const std::uint16_t type = row ? LookedUpType(row->resource) : 0;
        const std::string name = effect.resource.GetText();
        if (type == 0 || name.empty() || !resourceField || finder.Exists(name, type))
            return;
        GameFinding finding{GameFinding::Kind::MissingResource,
                            record,
                            "resource",
                            at + resourceField->offset,
                            name,
                            0,
                            std::string("the ") + EffectMeanings::ResourceKindName(row->resource) +
                                " " + NameToUtf8(ResourceType::DisplayName(name, type)) +
                                " of effect type " + std::to_string(effect.type.get()) + " (" +
                                EffectMeanings::TypeName(family, effect.type.get()) + ") is " +
                                places};
        finding.type = type;
        findings.push_back(std::move(finding));
    };
    for (int j = 0; j < doc.GetEquippedEffectCount(); ++j)
        lookEffect(doc.GetEquippedEffect(j), "equippedEffects[" + std::to_string(j) + "]");
    for (int i = 0; i < doc.GetAbilityCount(); ++i)
        for (int j = 0; j < doc.GetAbilityEffectCount(i); ++j)
            lookEffect(doc.GetAbilityEffect(i, j),
                       "abilities[" + std::to_string(i) + "].effects[" + std::to_string(j) + "]");

    if (m_game && m_game->HasStrings()) {
        for (const ItemField& f : ItemFields::Header()) {
            if (f.kind != FieldKind::StringRef)
                continue;
            const std::int64_t ref = ItemFields::GetInteger(f, RecordBytes(header));
            if (!m_game->IsPastStringTable(ref))
                continue;
            GameFinding finding{GameFinding::Kind::StringPastTable,
                                "header",
                                std::string(f.name),
                                f.offset,
                                std::string(),
                                ref,
                                "string reference " + std::to_string(ref) +
                                    " is past the end of the string table (" +
                                    std::to_string(m_game->StringCount()) + " strings)"};
            finding.tableSize = m_game->StringCount();
            findings.push_back(std::move(finding));
        }
    }
    return findings;
}

const char* GameNotes::KindName(GameFinding::Kind kind)
{
    switch (kind) {
    case GameFinding::Kind::MissingResource:
        return "missingResource";
    case GameFinding::Kind::StringPastTable:
        return "stringPastTable";
    case GameFinding::Kind::ArchiveMissing:
        return "archiveMissing";
    case GameFinding::Kind::ArchiveDamaged:
        return "archiveDamaged";
    case GameFinding::Kind::NotInArchive:
        return "notInArchive";
    case GameFinding::Kind::ResourceDamaged:
        return "resourceDamaged";
    case GameFinding::Kind::IconNotShown:
        return "iconNotShown";
    }
    return "?";
}

FindingSeverity GameNotes::SeverityOf(GameFinding::Kind kind)
{
    switch (kind) {
    // The game may find the resource where check does not look (a mod installs it later).
    case GameFinding::Kind::MissingResource:
    // What --read-resources finds wrong with the game's own files: a fault of the game folder
    // the check was given more than of the item.
    case GameFinding::Kind::ArchiveMissing:
    case GameFinding::Kind::ArchiveDamaged:
    case GameFinding::Kind::NotInArchive:
    case GameFinding::Kind::ResourceDamaged:
        return FindingSeverity::Warning;
    // The game shows it; only this program does not.
    case GameFinding::Kind::IconNotShown:
        return FindingSeverity::Note;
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
    if (f.kind == GameFinding::Kind::StringPastTable) {
        j["found"] = f.number;
        j["tableSize"] = f.tableSize;
    } else {
        j["name"] = NameToUtf8(f.name);
        j["type"] = std::string(ResourceType::Extension(f.type));
    }
    j["message"] = f.message;
    return j;
}
