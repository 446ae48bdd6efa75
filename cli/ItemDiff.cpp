// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ItemDiff.h"

#include "cli/RecordPairing.h"
#include "names/ItemNames.h"
#include "item/COrvandelDoc.h"
#include "item/ItemFields.h"

#include <cstring>
#include <sstream>
#include <utility>

namespace {
using Json = ItemDump::Json;
using Step = RecordPairing::Step;

std::string Indexed(const std::string& prefix, const char* list, std::size_t i)
{
    return prefix + list + '[' + std::to_string(i) + ']';
}

template <typename Record>
std::vector<std::uint8_t> BytesOf(const Record& r)
{
    const std::uint8_t* p = RecordBytes(r);
    return {p, p + sizeof(Record)};
}

// The fields of an ability that the writer derives from the lists: no part of what it holds.
bool IsDerived(const ItemField& f)
{
    return f.name == "effectCount" || f.name == "firstEffectIndex";
}

// An ability's own bytes without its derived fields.
std::string AbilityContent(const ItemAbility& a)
{
    ItemAbility copy = a;
    copy.effectCount = static_cast<std::uint16_t>(0);
    copy.firstEffectIndex = static_cast<std::uint16_t>(0);
    const std::uint8_t* p = RecordBytes(copy);
    return {p, p + sizeof copy};
}

std::string EffectContent(const ItemEffect& e)
{
    const std::uint8_t* p = RecordBytes(e);
    return {p, p + sizeof e};
}

// How many fields of the table two records share, derived fields left out.
int SameFields(std::span<const ItemField> table, const std::uint8_t* a, const std::uint8_t* b)
{
    int same = 0;
    for (const ItemField& f : table)
        if (!IsDerived(f) && std::memcmp(a + f.offset, b + f.offset, f.size) == 0)
            ++same;
    return same;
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
               RecordKind kind, std::vector<std::uint8_t> bytes, int effects = 0)
{
    ItemDifference d{change, record, {}, {}, {}, {}, {}, {}, {}};
    d.effects = effects;
    d.kind = kind;
    d.bytes = std::move(bytes);
    out.Emit(d);
}

void AddMove(Emitter& out, const std::string& from, const std::string& to)
{
    ItemDifference d{ItemDifference::Change::Moved, to, {}, {}, {}, {}, {}, {}, {}};
    d.from = from;
    out.Emit(d);
}

// Two lists of effects, each given by its count and its records.
struct EffectLists {
    std::size_t countA = 0;
    std::function<const ItemEffect&(std::size_t)> a;
    std::size_t countB = 0;
    std::function<const ItemEffect&(std::size_t)> b;
};

// prefixA and prefixB: the owners' paths in the old and new items ("abilities[1].", or "").
void CompareEffects(Emitter& out, const EffectLists& lists, const std::string& prefixA,
                    const std::string& prefixB, const char* listName)
{
    const RecordPairing::Side oldSide{
        lists.countA, [&](std::size_t i) { return EffectContent(lists.a(i)); },
        [&](std::size_t i) { return static_cast<int>(lists.a(i).type.get()); }};
    const RecordPairing::Side newSide{
        lists.countB, [&](std::size_t j) { return EffectContent(lists.b(j)); },
        [&](std::size_t j) { return static_cast<int>(lists.b(j).type.get()); }};
    const auto similarity = [&](std::size_t i, std::size_t j) {
        return SameFields(ItemFields::Effect(), RecordBytes(lists.a(i)), RecordBytes(lists.b(j)));
    };
    for (const Step& s : RecordPairing::Pair(oldSide, newSide, similarity)) {
        const std::string pathA = Indexed(prefixA, listName, s.oldIndex);
        const std::string pathB = Indexed(prefixB, listName, s.newIndex);
        switch (s.kind) {
        case Step::Kind::Removed:
            AddRecord(out, ItemDifference::Change::Removed, pathA, RecordKind::Effect,
                      BytesOf(lists.a(s.oldIndex)));
            break;
        case Step::Kind::Added:
            AddRecord(out, ItemDifference::Change::Added, pathB, RecordKind::Effect,
                      BytesOf(lists.b(s.newIndex)));
            break;
        case Step::Kind::Paired:
            if (s.moved)
                AddMove(out, pathA, pathB);
            CompareRecords(out, pathB, RecordKind::Effect, ItemFields::Effect(),
                           RecordBytes(lists.a(s.oldIndex)), RecordBytes(lists.b(s.newIndex)));
            break;
        }
    }
}

// An ability added or removed, with each of its effects.
void AddAbility(Emitter& out, ItemDifference::Change change, COrvandelDoc& doc, std::size_t i,
                const std::string& path)
{
    const int index = static_cast<int>(i);
    const int effects = doc.GetAbilityEffectCount(index);
    AddRecord(out, change, path, RecordKind::Ability, BytesOf(doc.GetAbility(index)), effects);
    for (int j = 0; j < effects; ++j)
        AddRecord(out, change, Indexed(path + '.', "effects", static_cast<std::size_t>(j)),
                  RecordKind::Effect, BytesOf(doc.GetAbilityEffect(index, j)));
}

// The bytes of each ability's effects, made once: what equal abilities share besides their own.
std::vector<std::string> EffectsOfAbilities(COrvandelDoc& doc)
{
    std::vector<std::string> out(static_cast<std::size_t>(doc.GetAbilityCount()));
    for (int i = 0; i < doc.GetAbilityCount(); ++i)
        for (int j = 0; j < doc.GetAbilityEffectCount(i); ++j)
            out[static_cast<std::size_t>(i)] += EffectContent(doc.GetAbilityEffect(i, j));
    return out;
}

std::vector<std::size_t> Hashes(const std::vector<std::string>& texts)
{
    std::vector<std::size_t> out;
    out.reserve(texts.size());
    for (const std::string& t : texts)
        out.push_back(std::hash<std::string>{}(t));
    return out;
}

void AppendFieldLines(std::string& text, char sign, const ItemDifference& d)
{
    std::ostringstream lines;
    ItemDump::WriteRecordText(lines, d.record, d.kind, d.bytes.data());
    std::istringstream in(lines.str());
    for (std::string line; std::getline(in, line);)
        text += std::string("\n") + sign + ' ' + line;
}

bool IsAbility(const ItemDifference& d) { return d.kind == RecordKind::Ability; }

std::span<const ItemField> TableOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Header:
        return ItemFields::Header();
    case RecordKind::Ability:
        return ItemFields::Ability();
    case RecordKind::Effect:
        return ItemFields::Effect();
    }
    return ItemFields::Effect();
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

    CompareEffects(out,
                   {static_cast<std::size_t>(a.GetEquippedEffectCount()),
                    [&a](std::size_t j) -> const ItemEffect& {
                        return a.GetEquippedEffect(static_cast<int>(j));
                    },
                    static_cast<std::size_t>(b.GetEquippedEffectCount()),
                    [&b](std::size_t j) -> const ItemEffect& {
                        return b.GetEquippedEffect(static_cast<int>(j));
                    }},
                   "", "", "equippedEffects");

    // An ability is its own fields and its effects.
    std::vector<std::string> effectsA = EffectsOfAbilities(a);
    std::vector<std::string> effectsB = EffectsOfAbilities(b);
    const std::vector<std::size_t> hashA = Hashes(effectsA);
    const std::vector<std::size_t> hashB = Hashes(effectsB);
    const auto abilityKey = [](COrvandelDoc& doc, std::vector<std::string>& effects,
                               std::size_t i) {
        std::string key = AbilityContent(doc.GetAbility(static_cast<int>(i)));
        key += std::exchange(effects[i], {}); // each key is asked for once
        return key;
    };
    const auto attackType = [](COrvandelDoc& doc, std::size_t i) {
        return static_cast<int>(doc.GetAbility(static_cast<int>(i)).attackType);
    };
    const RecordPairing::Side oldSide{
        effectsA.size(), [&](std::size_t i) { return abilityKey(a, effectsA, i); },
        [&](std::size_t i) { return attackType(a, i); }};
    const RecordPairing::Side newSide{
        effectsB.size(), [&](std::size_t j) { return abilityKey(b, effectsB, j); },
        [&](std::size_t j) { return attackType(b, j); }};
    const auto similarity = [&](std::size_t i, std::size_t j) {
        // Alike fields count twice, and the same effects once.
        return 2 * SameFields(ItemFields::Ability(), RecordBytes(a.GetAbility(static_cast<int>(i))),
                              RecordBytes(b.GetAbility(static_cast<int>(j)))) +
               (hashA[i] == hashB[j] ? 1 : 0);
    };
    for (const Step& s : RecordPairing::Pair(oldSide, newSide, similarity)) {
        const std::string pathA = Indexed("", "abilities", s.oldIndex);
        const std::string pathB = Indexed("", "abilities", s.newIndex);
        switch (s.kind) {
        case Step::Kind::Removed:
            AddAbility(out, Change::Removed, a, s.oldIndex, pathA);
            break;
        case Step::Kind::Added:
            AddAbility(out, Change::Added, b, s.newIndex, pathB);
            break;
        case Step::Kind::Paired: {
            const int ia = static_cast<int>(s.oldIndex);
            const int jb = static_cast<int>(s.newIndex);
            if (s.moved)
                AddMove(out, pathA, pathB);
            CompareRecords(out, pathB, RecordKind::Ability, ItemFields::Ability(),
                           RecordBytes(a.GetAbility(ia)), RecordBytes(b.GetAbility(jb)));
            CompareEffects(out,
                           {static_cast<std::size_t>(a.GetAbilityEffectCount(ia)),
                            [&a, ia](std::size_t j) -> const ItemEffect& {
                                return a.GetAbilityEffect(ia, static_cast<int>(j));
                            },
                            static_cast<std::size_t>(b.GetAbilityEffectCount(jb)),
                            [&b, jb](std::size_t j) -> const ItemEffect& {
                                return b.GetAbilityEffect(jb, static_cast<int>(j));
                            }},
                           pathA + '.', pathB + '.', "effects");
            break;
        }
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
    case ItemDifference::Change::Removed: {
        const char sign = d.change == ItemDifference::Change::Added ? '+' : '-';
        text += std::string(1, sign) + ' ' + d.record;
        if (IsAbility(d))
            text += " (" + std::to_string(d.effects) + (d.effects == 1 ? " effect)" : " effects)");
        AppendFieldLines(text, sign, d);
        break;
    }
    case ItemDifference::Change::Moved:
        text += "~ moved from " + d.from + " to " + d.record;
        break;
    case ItemDifference::Change::Truncated:
        text += d.record + ": the records are cut short (" + d.oldText + " -> " + d.newText + ")";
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
        if (IsAbility(d))
            entry["effects"] = d.effects;
        entry["fields"] = ItemDump::RecordToJson(TableOf(d.kind), d.bytes.data());
        break;
    case ItemDifference::Change::Moved:
        entry["change"] = "moved";
        entry["from"] = d.from;
        break;
    case ItemDifference::Change::Truncated:
    case ItemDifference::Change::TrailingBytes:
    case ItemDifference::Change::GapBytes:
        entry["change"] = d.change == ItemDifference::Change::Truncated       ? "truncated"
                          : d.change == ItemDifference::Change::TrailingBytes ? "trailingBytes"
                                                                              : "gapBytes";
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
