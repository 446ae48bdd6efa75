#include "cli/ItemDiff.h"

#include "names/ItemNames.h"
#include "item/COrvandelDoc.h"
#include "item/ItemFields.h"

#include <cstring>

namespace {
using Json = ItemDump::Json;

std::string Indexed(const std::string& prefix, const char* list, int i)
{
    return prefix + list + '[' + std::to_string(i) + ']';
}

// Counts what it passes on to the sink.
struct Emitter {
    const ItemDiff::Sink& sink;
    std::size_t count = 0;
    void Emit(const ItemDifference& d)
    {
        ++count;
        sink(d);
    }
};

void CompareRecords(Emitter& out, const std::string& record, RecordKind kind,
                    std::span<const ItemField> table, const std::uint8_t* a, const std::uint8_t* b)
{
    for (const ItemField& f : table) {
        if (std::memcmp(a + f.offset, b + f.offset, f.size) == 0)
            continue;
        ItemDifference d{ItemDifference::Change::Field,
                         record,
                         std::string(f.name),
                         ItemDump::FormatValue(f, a),
                         ItemDump::FormatValue(f, b),
                         ItemNames::Describe(kind, f, a),
                         ItemNames::Describe(kind, f, b),
                         ItemDump::FieldToJson(f, a),
                         ItemDump::FieldToJson(f, b)};
        out.Emit(d);
    }
}

void AddRecord(Emitter& out, ItemDifference::Change change, const std::string& record,
               int effects = 0)
{
    ItemDifference d{change, record, {}, {}, {}, {}, {}, {}, {}};
    d.effects = effects;
    out.Emit(d);
}
} // namespace

std::vector<ItemDifference> ItemDiff::Compare(COrvandelDoc& a, COrvandelDoc& b)
{
    std::vector<ItemDifference> out;
    Compare(a, b, [&out](const ItemDifference& d) { out.push_back(d); });
    return out;
}

std::size_t ItemDiff::Compare(COrvandelDoc& a, COrvandelDoc& b, const Sink& sink)
{
    using Change = ItemDifference::Change;
    Emitter out{sink};
    CompareRecords(out, "header", RecordKind::Header, ItemFields::Header(),
                   RecordBytes(a.GetHeader()), RecordBytes(b.GetHeader()));

    const int equippedA = a.GetEquippedEffectCount();
    const int equippedB = b.GetEquippedEffectCount();
    for (int j = 0; j < std::max(equippedA, equippedB); ++j) {
        const std::string record = Indexed("", "equippedEffects", j);
        if (j >= equippedA)
            AddRecord(out, Change::Added, record);
        else if (j >= equippedB)
            AddRecord(out, Change::Removed, record);
        else
            CompareRecords(out, record, RecordKind::Effect, ItemFields::Effect(),
                           RecordBytes(a.GetEquippedEffect(j)),
                           RecordBytes(b.GetEquippedEffect(j)));
    }

    const int abilitiesA = a.GetAbilityCount();
    const int abilitiesB = b.GetAbilityCount();
    for (int i = 0; i < std::max(abilitiesA, abilitiesB); ++i) {
        const std::string record = Indexed("", "abilities", i);
        if (i >= abilitiesA) {
            AddRecord(out, Change::Added, record, b.GetAbilityEffectCount(i));
            continue;
        }
        if (i >= abilitiesB) {
            AddRecord(out, Change::Removed, record, a.GetAbilityEffectCount(i));
            continue;
        }
        CompareRecords(out, record, RecordKind::Ability, ItemFields::Ability(),
                       RecordBytes(a.GetAbility(i)), RecordBytes(b.GetAbility(i)));
        const int effectsA = a.GetAbilityEffectCount(i);
        const int effectsB = b.GetAbilityEffectCount(i);
        for (int j = 0; j < std::max(effectsA, effectsB); ++j) {
            const std::string effect = Indexed(record + '.', "effects", j);
            if (j >= effectsA)
                AddRecord(out, Change::Added, effect);
            else if (j >= effectsB)
                AddRecord(out, Change::Removed, effect);
            else
                CompareRecords(out, effect, RecordKind::Effect, ItemFields::Effect(),
                               RecordBytes(a.GetAbilityEffect(i, j)),
                               RecordBytes(b.GetAbilityEffect(i, j)));
        }
    }
    return out.count;
}

std::string ItemDiff::ToText(const ItemDifference& d)
{
    std::string text;
    switch (d.change) {
    case ItemDifference::Change::Field:
        text += d.record + '.' + d.field + ": " + d.oldText + " -> " + d.newText;
        if (!d.oldName.empty() || !d.newName.empty())
            text += "  # " + (d.oldName.empty() ? "?" : d.oldName) + " -> " +
                    (d.newName.empty() ? "?" : d.newName);
        break;
    case ItemDifference::Change::Added:
    case ItemDifference::Change::Removed:
        text += d.change == ItemDifference::Change::Added ? "+ " : "- ";
        text += d.record;
        if (d.record.find('.') == std::string::npos && d.record.rfind("abilities", 0) == 0)
            text += " (" + std::to_string(d.effects) + (d.effects == 1 ? " effect)" : " effects)");
        break;
    case ItemDifference::Change::TrailingBytes:
    case ItemDifference::Change::GapBytes:
        text += d.record +
                (d.change == ItemDifference::Change::TrailingBytes
                     ? ": the bytes after the last record differ ("
                     : ": the bytes between records differ (") +
                d.oldValue.dump() + " bytes -> " + d.newValue.dump() + " bytes)";
        break;
    }
    return text;
}

std::string ItemDiff::ToText(const std::vector<ItemDifference>& differences)
{
    std::string text;
    for (const ItemDifference& d : differences)
        text += ToText(d) + '\n';
    return text;
}

Json ItemDiff::ToJson(const ItemDifference& d)
{
    Json entry = Json::object();
    entry["record"] = d.record;
    switch (d.change) {
    case ItemDifference::Change::Field:
        entry["change"] = "field";
        entry["field"] = d.field;
        entry["old"] = d.oldValue;
        entry["new"] = d.newValue;
        if (!d.oldName.empty())
            entry["oldName"] = d.oldName;
        if (!d.newName.empty())
            entry["newName"] = d.newName;
        break;
    case ItemDifference::Change::Added:
    case ItemDifference::Change::Removed:
        entry["change"] = d.change == ItemDifference::Change::Added ? "added" : "removed";
        if (d.record.find('.') == std::string::npos && d.record.rfind("abilities", 0) == 0)
            entry["effects"] = d.effects;
        break;
    case ItemDifference::Change::TrailingBytes:
    case ItemDifference::Change::GapBytes:
        entry["change"] =
            d.change == ItemDifference::Change::TrailingBytes ? "trailingBytes" : "gapBytes";
        entry["old"] = d.oldValue;
        entry["new"] = d.newValue;
        break;
    }
    return entry;
}

Json ItemDiff::ToJson(const std::vector<ItemDifference>& differences)
{
    Json list = Json::array();
    for (const ItemDifference& d : differences)
        list.push_back(ToJson(d));
    return list;
}
