// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/ItemDump.h"

#include "record/GameNotes.h"
#include "record/JsonRelease.h"
#include "names/EffectMeanings.h"
#include "names/EffectTables.h"
#include "names/ItemNames.h"
#include "item/COrvandelDoc.h"

#include <cstring>
#include <string>

namespace {
// Where the text of a name or code ends: its first NUL, or its full size.
std::size_t TextLength(const std::uint8_t* bytes, std::size_t size)
{
    // The size bound is needed because a text that fills its field has no NUL.
    std::size_t n = 0;
    while (n < size && bytes[n] != 0)
        ++n;
    return n;
}

// Tells whether the text before from says all there is about the field. When the text fills the
// field, from equals size and the answer is true.
bool TailIsZero(const std::uint8_t* bytes, std::size_t from, std::size_t size)
{
    for (std::size_t i = from; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// A quoted text value for the line format; characters below 0x20, '"' and '\' are escaped so
// that a line never breaks and the value's ends stay visible.
std::string QuoteText(const std::uint8_t* bytes, std::size_t n)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t b = bytes[i];
        if (b == '"' || b == '\\') {
            // Escaping the backslash as well keeps a real backslash apart from the start of an
            // escape.
            out += '\\';
            out += static_cast<char>(b);
        } else if (b < 0x20 || b == 0x7F) {
            // Always two digits, so the escape has a fixed length: a newline gives \x0a.
            out += "\\x";
            out += kDigits[b >> 4];
            out += kDigits[b & 0xF];
        } else {
            // Bytes from 0x80 up are shown as characters, not escaped: 0xE9 comes out as the two
            // UTF-8 bytes C3 A9.
            out += ItemDump::Latin1ToUtf8(&b, 1);
        }
    }
    out += '"';
    return out;
}

// What the family's tables add to an effect's line: the type's name past the dialog's list,
// and the meaning of the parameters, the resource and the special word.
std::string EffectNote(const ItemField& f, const std::uint8_t* record, EffectFamily family)
{
    // Copied instead of cast, so record needs no particular alignment. It must hold a full effect,
    // which is why WriteFieldLines calls this for effects only.
    ItemEffect effect;
    std::memcpy(&effect, record, sizeof effect);
    // For a type below the limit the empty result makes WriteFieldLines fall back to ItemNames.
    if (f.name == "type")
        return effect.type.get() >= kFirstUnknownEffectType
                   ? EffectMeanings::TypeName(family, effect.type.get())
                   : std::string();
    return EffectMeanings::FieldNote(family, effect, f.name);
}

void WriteFieldLines(std::ostream& out, const std::string& prefix, RecordKind kind,
                     std::span<const ItemField> table, const std::uint8_t* record,
                     const GameNotes* game, EffectFamily family)
{
    for (const ItemField& f : table) {
        out << prefix << '.' << f.name << " = " << ItemDump::FormatValue(f, record);
        // Up to three sources are asked in turn and the first text that isn't empty wins: the
        // effect tables, the page's own names, then the game's strings. The value before the #
        // doesn't depend on any of them.
        std::string name;
        if (kind == RecordKind::Effect)
            name = EffectNote(f, record, family);
        if (name.empty())
            name = ItemNames::Describe(kind, f, record);
        // game is null when no game folder was given.
        if (name.empty() && game)
            name = game->Describe(f, record);
        if (!name.empty())
            out << "  # " << name;
        out << '\n';
    }
}
} // namespace

// Two lower-case digits for each byte in stored order, with no prefix or separators: 0A FF gives
// "0aff". Conditions on fields of unknown bytes are compared with this same text.
std::string ItemDump::Hex(const std::uint8_t* bytes, std::size_t size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xF];
    }
    return out;
}

// In Latin-1 a byte is its own code point, so any input gives valid UTF-8. The JSON code counts on
// that, as dump throws by default on a string that is not valid UTF-8.
std::string ItemDump::Latin1ToUtf8(const std::uint8_t* bytes, std::size_t size)
{
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        std::uint8_t b = bytes[i];
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            // Two bytes are enough up to 0xFF: the top two bits go into the lead byte and the low
            // six into the next.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// The result is a plain string when only zeros follow the text, otherwise an object that also
// holds the full bytes, so nothing stored is lost. The bytes 41 00 42 give text "A" and hex
// "410042". Readers of the JSON must accept both shapes.
ItemDump::Json ItemDump::TextFieldToJson(const std::uint8_t* bytes, std::size_t size)
{
    std::size_t n = TextLength(bytes, size);
    std::string text = Latin1ToUtf8(bytes, n);
    if (TailIsZero(bytes, n, size))
        return Json(text);
    Json value = Json::object();
    value["text"] = text;
    value["hex"] = Hex(bytes, size);
    return value;
}

// The line form of what FieldToJson gives: bytes left after the NUL are added as hex, so 41 00 42
// prints as "A" (hex 410042).
std::string ItemDump::FormatValue(const ItemField& f, const std::uint8_t* record)
{
    const std::uint8_t* bytes = record + f.offset;
    switch (f.kind) {
    case FieldKind::ResourceName:
    case FieldKind::Chars: {
        std::size_t n = TextLength(bytes, f.size);
        std::string text = QuoteText(bytes, n);
        if (!TailIsZero(bytes, n, f.size))
            text += " (hex " + Hex(bytes, f.size) + ')';
        return text;
    }
    case FieldKind::Bytes:
        return Hex(bytes, f.size);
    // The remaining kinds are integers, string references among them; these print as the bare
    // reference number.
    default:
        return std::to_string(ItemFields::GetInteger(f, record));
    }
}

// Has to treat the kinds as FormatValue does, so that text and JSON dumps agree. Unknown bytes
// become a string of hex, integers a JSON number.
ItemDump::Json ItemDump::FieldToJson(const ItemField& f, const std::uint8_t* record)
{
    const std::uint8_t* bytes = record + f.offset;
    switch (f.kind) {
    case FieldKind::ResourceName:
    case FieldKind::Chars:
        return TextFieldToJson(bytes, f.size);
    case FieldKind::Bytes:
        return Hex(bytes, f.size);
    default:
        return ItemFields::GetInteger(f, record);
    }
}

ItemDump::Json ItemDump::RecordToJson(std::span<const ItemField> table, const std::uint8_t* record)
{
    Json obj = Json::object();
    JsonReleaser release(obj);
    for (const ItemField& f : table)
        obj[std::string(f.name)] = FieldToJson(f, record);
    // Called only once every field is in, so an exception in the loop still has the half-built
    // object released.
    release.Keep();
    return obj;
}

// Builds the whole item as one tree in memory. WriteJson writes the same members piece by piece,
// so a change to the layout has to be made in both.
ItemDump::Json ItemDump::ToJson(COrvandelDoc& doc)
{
    // Each part is released if building the rest runs out of memory.
    Json root = Json::object();
    JsonReleaser releaseRoot(root);
    root["header"] = RecordToJson(ItemFields::Header(), RecordBytes(doc.GetHeader()));
    Json equipped = Json::array();
    JsonReleaser releaseEquipped(equipped);
    for (int j = 0; j < doc.GetEquippedEffectCount(); ++j)
        equipped.push_back(
            RecordToJson(ItemFields::Effect(), RecordBytes(doc.GetEquippedEffect(j))));
    // The move leaves equipped null, so its releaser has nothing of root's to release later.
    root["equippedEffects"] = std::move(equipped);
    Json abilities = Json::array();
    JsonReleaser releaseAbilities(abilities);
    for (int i = 0; i < doc.GetAbilityCount(); ++i) {
        Json ability = RecordToJson(ItemFields::Ability(), RecordBytes(doc.GetAbility(i)));
        JsonReleaser releaseAbility(ability);
        Json effects = Json::array();
        JsonReleaser releaseEffects(effects);
        for (int j = 0; j < doc.GetAbilityEffectCount(i); ++j)
            effects.push_back(
                RecordToJson(ItemFields::Effect(), RecordBytes(doc.GetAbilityEffect(i, j))));
        // Added after the ability's own fields, where WriteJson also puts it.
        ability["effects"] = std::move(effects);
        abilities.push_back(std::move(ability));
    }
    root["abilities"] = std::move(abilities);
    // The other parts have been moved into root by now, so it is the only one to keep.
    releaseRoot.Keep();
    return root;
}

namespace {
// Writes text that dump(2) laid out, each of its lines after the first indented by indent more.
void WriteIndented(std::ostream& out, const std::string& text, std::size_t indent)
{
    // dump escapes every newline inside strings, so each raw newline starts a line to indent.
    const std::string pad(indent, ' ');
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
        // The newline goes out with its line and the padding follows it, so the first line gets
        // none: the caller has already placed it.
        out.write(text.data() + start, static_cast<std::streamsize>(nl + 1 - start));
        out << pad;
        start = nl + 1;
    }
    // The last line has no newline; a text of one line is written here whole.
    out.write(text.data() + start, static_cast<std::streamsize>(text.size() - start));
}

std::string RecordText(std::span<const ItemField> table, const std::uint8_t* record)
{
    ItemDump::Json json = ItemDump::RecordToJson(table, record);
    // Keep is not called, since only the text leaves this function and the tree is done with on
    // return.
    JsonReleaser release(json);
    return json.dump(2, ' ', false);
}

// A list of effects as the value of a member at indent.
template <typename EffectAt>
void WriteEffects(std::ostream& out, int count, EffectAt effectAt, std::size_t indent)
{
    // dump(2) also writes an empty array as "[]" on one line.
    if (count == 0) {
        out << "[]";
        return;
    }
    // Elements sit one step deeper than their member: 4 blanks for equipped effects (indent 2), 8
    // for an ability's effects (indent 6).
    const std::string pad(indent + 2, ' ');
    out << "[\n";
    for (int j = 0; j < count; ++j) {
        // The comma comes before each element but the first, so none is left over at the end.
        out << (j == 0 ? "" : ",\n") << pad;
        WriteIndented(out, RecordText(ItemFields::Effect(), effectAt(j)), indent + 2);
    }
    out << '\n' << std::string(indent, ' ') << ']';
}
} // namespace

// Only one record's tree exists at a time, so memory use does not grow with the number of effects
// as it does in ToJson. Output starts before the later records are read, so an exception midway
// leaves partial JSON in out.
void ItemDump::WriteJson(COrvandelDoc& doc, std::ostream& out)
{
    out << "{\n  \"header\": ";
    WriteIndented(out, RecordText(ItemFields::Header(), RecordBytes(doc.GetHeader())), 2);
    out << ",\n  \"equippedEffects\": ";
    WriteEffects(
        out, doc.GetEquippedEffectCount(),
        [&doc](int j) { return RecordBytes(doc.GetEquippedEffect(j)); }, 2);
    out << ",\n  \"abilities\": ";
    if (doc.GetAbilityCount() == 0) {
        out << "[]";
    } else {
        out << "[\n";
        for (int i = 0; i < doc.GetAbilityCount(); ++i) {
            out << (i == 0 ? "" : ",\n") << "    ";
            // The ability's fields without its closing "\n}", then its effects as its last
            // member.
            std::string text = RecordText(ItemFields::Ability(), RecordBytes(doc.GetAbility(i)));
            // Removes exactly the "\n}" that dump(2) puts at the end of an object with members.
            // This needs at least one ability field, as an empty object would be "{}".
            text.erase(text.size() - 2);
            // Shifting by 4 brings the fields from 2 blanks to 6, in line with the "effects"
            // member written next.
            WriteIndented(out, text, 4);
            out << ",\n      \"effects\": ";
            WriteEffects(
                out, doc.GetAbilityEffectCount(i),
                [&doc, i](int j) { return RecordBytes(doc.GetAbilityEffect(i, j)); }, 6);
            // Closes the object whose own brace was cut off above.
            out << "\n    }";
        }
        out << "\n  ]";
    }
    out << "\n}\n";
}

// record must point to a record of the given kind, because the table chosen here sets which
// offsets are read.
void ItemDump::WriteRecordText(std::ostream& out, const std::string& prefix, RecordKind kind,
                               const std::uint8_t* record, const GameNotes* game,
                               EffectFamily family)
{
    switch (kind) {
    case RecordKind::Header:
        WriteFieldLines(out, prefix, kind, ItemFields::Header(), record, game, family);
        break;
    case RecordKind::Ability:
        WriteFieldLines(out, prefix, kind, ItemFields::Ability(), record, game, family);
        break;
    case RecordKind::Effect:
        WriteFieldLines(out, prefix, kind, ItemFields::Effect(), record, game, family);
        break;
    }
}

void ItemDump::WriteText(COrvandelDoc& doc, std::ostream& out, const GameNotes* game,
                         EffectFamily family)
{
    // Lines follow the order of the JSON: header, equipped effects, then each ability directly
    // before its own effects.
    WriteRecordText(out, "header", RecordKind::Header, RecordBytes(doc.GetHeader()), game, family);
    for (int j = 0; j < doc.GetEquippedEffectCount(); ++j)
        WriteRecordText(out, "equippedEffects[" + std::to_string(j) + "]", RecordKind::Effect,
                        RecordBytes(doc.GetEquippedEffect(j)), game, family);
    for (int i = 0; i < doc.GetAbilityCount(); ++i) {
        const std::string ability = "abilities[" + std::to_string(i) + "]";
        WriteRecordText(out, ability, RecordKind::Ability, RecordBytes(doc.GetAbility(i)), game,
                        family);
        // The prefix grows with the nesting, so each line names its field in full, with indexes
        // from 0, as in "abilities[0].effects[1].type".
        for (int j = 0; j < doc.GetAbilityEffectCount(i); ++j)
            WriteRecordText(out, ability + ".effects[" + std::to_string(j) + "]",
                            RecordKind::Effect, RecordBytes(doc.GetAbilityEffect(i, j)), game,
                            family);
    }
}
