// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/ItemImport.h"

#include "record/BoundedJsonParser.h"
#include "record/JsonRelease.h"

#include "framework/core/CArchive.h"
#include "framework/core/CMemFile.h"
#include "item/COrvandelDoc.h"
#include "item/ItemFields.h"
#include "item/ItemLayout.h"
#include "item/ItemRecords.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string_view>

namespace {
using Json = ItemDump::Json;

// The key goes through AppendPointerToken because it may come from the document and hold "/" or
// "~", which are reserved in a JSON pointer.
std::string Child(const std::string& pointer, std::string_view key)
{
    std::string out = pointer + '/';
    AppendPointerToken(out, key);
    return out;
}

// An index needs no escaping: "/abilities" and 2 give "/abilities/2", the form that IndexAfter
// takes apart.
std::string Child(const std::string& pointer, std::size_t index)
{
    return pointer + '/' + std::to_string(index);
}

// A short picture of a value for a message: short values whole, long ones cut. A long string
// is cut before it is written out, so a huge one is never copied whole.
std::string Shown(const Json& value)
{
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        const std::string head = s.substr(0, 4 * BoundedJsonParser::kMaxQuoted);
        // The cut above can fall inside a UTF-8 sequence, on which dump would throw by default;
        // the replace handler puts a substitute character there, so that building a message does
        // not fail itself.
        std::string text = Json(head).dump(-1, ' ', false, Json::error_handler_t::replace);
        if (head.size() < s.size())
            text.pop_back(); // the closing quote of a text that goes on
        return Abbreviated(text);
    }
    // A list or object may be as large as the document: only its kind is shown.
    if (value.is_array())
        return value.empty() ? "[]" : "[...]";
    if (value.is_object())
        return value.empty() ? "{}" : "{...}";
    return Abbreviated(value.dump());
}

// The default covers signed and unsigned integers. Fractions get a name of their own because
// IntegerValue refuses them, even one like 3.0 that has a whole value.
const char* TypeName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::number_float:
        return "a fraction";
    default:
        return "a number";
    }
}

// Returns a reference into obj, valid as long as that document is. The error points at the object,
// with the field named in the message, since a missing field has no place of its own.
const Json& Member(const Json& obj, const std::string& pointer, const char* key)
{
    auto it = obj.find(key);
    if (it == obj.end())
        throw ImportError(pointer, std::string("missing field \"") + key + '"');
    return *it;
}

// Called before members are looked up, so that a value of the wrong type is reported as such and
// not as an object lacking a field.
void ExpectObject(const Json& value, const std::string& pointer)
{
    if (!value.is_object())
        throw ImportError(pointer, std::string("expected an object, found ") + TypeName(value));
}

// Needed even though an object has a size too: without it "abilities": {} would pass for an empty
// list.
void ExpectArray(const Json& value, const std::string& pointer)
{
    if (!value.is_array())
        throw ImportError(pointer, std::string("expected an array, found ") + TypeName(value));
}

// The limits follow from the field's width and sign: 2 bytes give -32768 to 32767 signed, or 0 to
// 65535 unsigned. Unlike ItemFieldPath::Store, a signed field takes no bit patterns here, as JSON
// numbers have no hexadecimal form.
std::int64_t IntegerValue(const ItemField& f, const Json& value, const std::string& pointer)
{
    const std::string kind(ItemFields::KindName(f.kind));
    if (!value.is_number_integer())
        throw ImportError(pointer, "expected an integer (" + kind + "), found " + TypeName(value) +
                                       " " + Shown(value));
    const unsigned bits = static_cast<unsigned>(8 * f.size);
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    if (ItemFields::IsSigned(f.kind)) {
        lo = -(std::int64_t{1} << (bits - 1));
        hi = (std::int64_t{1} << (bits - 1)) - 1;
    } else {
        hi = static_cast<std::int64_t>((std::uint64_t{1} << bits) - 1);
    }
    // An unsigned value is compared as unsigned: 18446744073709551615 read as int64_t would become
    // -1 and slip into a signed field.
    const bool tooBig = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                            : value.get<std::int64_t>() > hi;
    // The lower limit is tested for signed values only; an unsigned one is at least 0, and lo is
    // never above that.
    if (tooBig || (!value.is_number_unsigned() && value.get<std::int64_t>() < lo))
        throw ImportError(pointer, Shown(value) + " is out of range for " + kind + " (" +
                                       std::to_string(lo) + " to " + std::to_string(hi) + ")");
    return value.get<std::int64_t>();
}

// Returns exactly size bytes or throws. The length is compared before any digit is read, which
// keeps the indexes 2 * i and 2 * i + 1 inside the string.
std::vector<std::uint8_t> HexBytes(const Json& value, std::size_t size, const std::string& pointer)
{
    const std::string expected =
        "expected " + std::to_string(2 * size) + " hex digits (" + std::to_string(size) + " bytes)";
    if (!value.is_string())
        throw ImportError(pointer, expected + ", found " + TypeName(value));
    const std::string& hex = value.get_ref<const std::string&>();
    if (hex.size() != 2 * size)
        throw ImportError(pointer, expected + ", found " + Shown(value));
    // Throws on a bad character where HexDigit-style code would return a marker, so two digits can
    // be joined without a test: "9f" is 9 << 4 | 15 = 159.
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        throw ImportError(pointer, expected + ", found " + Shown(value));
    };
    std::vector<std::uint8_t> out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(digit(hex[2 * i]) << 4 | digit(hex[2 * i + 1]));
    return out;
}

// UTF-8 text back to the Latin-1 bytes the dump made of it.
std::vector<std::uint8_t> Latin1(const std::string& text, const std::string& pointer)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        // A NUL ends the text within its field, so what follows it would not belong to the name;
        // the object form states such bytes explicitly.
        if (c == 0)
            throw ImportError(pointer, "a text may not hold a NUL character; give the bytes as "
                                       "{\"text\": ..., \"hex\": ...}");
        if (c < 0x80) {
            out.push_back(c);
            continue;
        }
        // The same two-byte forms that Latin-1 characters from 0x80 up have in UTF-8: 0xC2 0xA3
        // gives (2 << 6) | 0x23 = 0xA3. Any other lead byte, or a sequence cut short, ends in the
        // error below.
        if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
            (static_cast<std::uint8_t>(text[i + 1]) & 0xC0) == 0x80) {
            out.push_back(static_cast<std::uint8_t>(
                (c & 0x03) << 6 | (static_cast<std::uint8_t>(text[i + 1]) & 0x3F)));
            ++i;
            continue;
        }
        throw ImportError(pointer, "has a character beyond Latin-1 (the fields hold one byte "
                                   "per character, codes 1 to 255)");
    }
    return out;
}

// Accepts both forms that ItemDump::TextFieldToJson gives, a plain string or an object with text
// and hex. Either way the result is exactly f.size bytes, which RecordFromJson relies on when it
// copies them.
std::vector<std::uint8_t> TextBytes(const ItemField& f, const Json& value,
                                    const std::string& pointer)
{
    const std::string what = f.kind == FieldKind::ResourceName ? "a resource name" : "this code";
    if (value.is_string()) {
        std::vector<std::uint8_t> bytes = Latin1(value.get_ref<const std::string&>(), pointer);
        if (bytes.size() > f.size)
            throw ImportError(pointer, Shown(value) + " is " + std::to_string(bytes.size()) +
                                           " bytes; " + what + " holds at most " +
                                           std::to_string(f.size));
        // Pads with NULs up to the field's width. A text of exactly f.size bytes gets none and is
        // stored without a terminator.
        bytes.resize(f.size, 0);
        return bytes;
    }
    if (!value.is_object())
        throw ImportError(pointer, std::string("expected a string or {\"text\", \"hex\"}, found ") +
                                       TypeName(value));
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key() != "text" && it.key() != "hex")
            throw ImportError(Child(pointer, it.key()), "unknown field");
    // In the object form the hex digits alone supply the bytes; the text is only checked against
    // them. An edit to one without the other is thus reported instead of being silently dropped.
    std::vector<std::uint8_t> bytes =
        HexBytes(Member(value, pointer, "hex"), f.size, Child(pointer, "hex"));
    const Json& text = Member(value, pointer, "text");
    if (!text.is_string())
        throw ImportError(Child(pointer, "text"),
                          std::string("expected a string, found ") + TypeName(text));
    // For the bytes 41 42 00 43 n is 2 and the text has to be "AB". Without a NUL, n is the whole
    // field.
    std::size_t n = 0;
    while (n < bytes.size() && bytes[n] != 0)
        ++n;
    if (Latin1(text.get_ref<const std::string&>(), Child(pointer, "text")) !=
        std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)))
        throw ImportError(pointer, "\"text\" and \"hex\" disagree: the text must be the bytes "
                                   "before the first NUL");
    return bytes;
}

// The fields the writer derives from the lists; with --renumber a document may leave them out.
constexpr std::string_view kDerivedFields[] = {"abilityOffset",       "abilityCount",
                                               "effectOffset",        "equippedEffectCount",
                                               "effectCount",         "firstEffectIndex"};

bool IsDerived(std::string_view name)
{
    return std::find(std::begin(kDerivedFields), std::end(kDerivedFields), name) !=
           std::end(kDerivedFields);
}

// One record from its object: every field of the table, nothing else but the allowed extras.
// With optionalDerived, a derived field may be missing (it is left zero, to be derived).
template <typename Record>
Record RecordFromJson(std::span<const ItemField> table, const Json& obj, const std::string& pointer,
                      std::initializer_list<std::string_view> extras = {},
                      bool optionalDerived = false)
{
    ExpectObject(obj, pointer);
    // Keys are checked before any value is read, so a misspelt name is reported itself and not as
    // the absence of the right one.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = ItemFields::Find(table, it.key()) != nullptr;
        for (std::string_view extra : extras)
            known = known || it.key() == extra;
        if (!known)
            throw ImportError(Child(pointer, it.key()), "unknown field");
    }
    Record record{};
    std::uint8_t* bytes = RecordBytes(record);
    for (const ItemField& f : table) {
        const std::string name(f.name);
        const std::string at = Child(pointer, name);
        // Only absence is excused: a derived field that is present is still checked for type and
        // range.
        if (optionalDerived && IsDerived(name) && !obj.contains(name))
            continue;
        const Json& value = Member(obj, pointer, name.c_str());
        if (ItemFields::IsInteger(f.kind)) {
            ItemFields::SetInteger(f, bytes, IntegerValue(f, value, at));
            continue;
        }
        // Both helpers return exactly f.size bytes, which keeps the copy within the field.
        std::vector<std::uint8_t> raw =
            f.kind == FieldKind::Bytes ? HexBytes(value, f.size, at) : TextBytes(f, value, at);
        std::copy(raw.begin(), raw.end(), bytes + f.offset);
    }
    return record;
}

// A record that Parse checked while the text was read is held as its bytes: on its own, or for
// an ability beside its "effects" under this key, which no record has (an object with it in the
// text was refused as having an unknown field).
constexpr const char* kPackedKey = "";

template <typename Record>
Record RecordFrom(std::span<const ItemField> table, const Json& value, const std::string& pointer,
                  std::initializer_list<std::string_view> extras = {},
                  bool optionalDerived = false)
{
    // packed points at the value that may hold the bytes: the value itself for an effect, or the
    // entry beside "effects" for an ability. An object without that entry gives null and is read
    // field by field.
    const Json* packed = &value;
    if (value.is_object()) {
        auto it = value.find(kPackedKey);
        packed = it != value.end() ? &*it : nullptr;
    }
    // The size has to match so that the copy fills the record exactly. Anything else goes to
    // RecordFromJson, which lets FromJson take a plain document that never went through Parse.
    if (packed != nullptr && packed->is_binary() && packed->get_binary().size() == sizeof(Record)) {
        Record record{};
        std::copy(packed->get_binary().begin(), packed->get_binary().end(), RecordBytes(record));
        return record;
    }
    return RecordFromJson<Record>(table, value, pointer, extras, optionalDerived);
}

// "/abilities/12" gives 12 after "/abilities/"; npos when text is not such a pointer.
std::size_t IndexAfter(std::string_view pointer, std::string_view prefix, std::string_view* rest)
{
    if (pointer.substr(0, prefix.size()) != prefix)
        return std::string_view::npos;
    std::size_t i = prefix.size();
    std::size_t index = 0;
    const std::size_t start = i;
    // Nine digits at most keep index below 1000000000. A tenth stays in rest, so a caller that
    // wants rest empty sees no match.
    while (i < pointer.size() && pointer[i] >= '0' && pointer[i] <= '9' && i - start < 9)
        index = index * 10 + static_cast<std::size_t>(pointer[i++] - '0');
    // Without a digit there is no index and rest is not written, so callers look at the result
    // before they look at rest.
    if (i == start)
        return std::string_view::npos;
    *rest = pointer.substr(i);
    return index;
}

// Stores the record's memory as it lies, sizeof(Record) bytes long, which is the length RecordFrom
// tests before it takes the bytes back.
template <typename Record>
Json Packed(const Record& record)
{
    const std::uint8_t* p = RecordBytes(record);
    return Json::binary(std::vector<std::uint8_t>(p, p + sizeof(Record)));
}

// Checks each effect and ability record as its object closes and keeps only its bytes, so that
// the document of a large item is a small part of its text.
void PackRecord(const std::string& pointer, Json& object, bool renumber)
{
    // An empty remainder after the index means that the pointer names a record itself. The object
    // form of a text, as at "/equippedEffects/0/resource", leaves "/resource" and is passed over;
    // its record checks it later, on closing.
    std::string_view rest;
    if (IndexAfter(pointer, "/equippedEffects/", &rest) != std::string_view::npos && rest.empty()) {
        object = Packed(RecordFromJson<ItemEffect>(ItemFields::Effect(), object, pointer));
        return;
    }
    if (IndexAfter(pointer, "/abilities/", &rest) == std::string_view::npos)
        return;
    // An object closes after the ones inside it, so the effects of this ability are already packed
    // and only its own fields are left to check. "effects" is allowed as an extra because it is no
    // field of the table.
    if (rest.empty()) {
        const ItemAbility ability =
            RecordFromJson<ItemAbility>(ItemFields::Ability(), object, pointer, {"effects"},
                                        renumber);
        Json packed = Json::object();
        // The list is moved, not copied. When it is absent nothing takes its place, and FromJson
        // reports the missing field.
        auto effects = object.find("effects");
        if (effects != object.end())
            packed["effects"] = std::move(*effects);
        packed[kPackedKey] = Packed(ability);
        // Comes last because the iterator above points into the old object, which this assignment
        // replaces together with its parsed fields.
        object = std::move(packed);
        return;
    }
    std::string_view effect;
    if (IndexAfter(rest, "/effects/", &effect) != std::string_view::npos && effect.empty())
        object = Packed(RecordFromJson<ItemEffect>(ItemFields::Effect(), object, pointer));
}

// Names the list that a stated count disagrees with: an abilityCount of 3 beside two listed
// abilities gives 'is 3, but "abilities" lists 2'.
void ExpectCount(std::uint64_t stated, std::size_t listed, const std::string& pointer,
                 const char* list)
{
    if (stated != listed)
        throw ImportError(pointer, "is " + std::to_string(stated) + ", but \"" + list +
                                       "\" lists " + std::to_string(listed));
}

// Appends the record's memory unchanged, so the layout of the record structs is the layout of the
// file, and a change to one changes the other.
template <typename Record>
void Append(std::vector<std::uint8_t>& out, const Record& r)
{
    const std::uint8_t* p = RecordBytes(r);
    out.insert(out.end(), p, p + sizeof(Record));
}

// The records the reader takes from a file image, in file order.
std::vector<std::uint8_t> RecordsAsRead(const std::vector<std::uint8_t>& file)
{
    // Loads the image through the document's own reader, then lists the records in the order in
    // which FromJson appends them. ExpectReadBackAsListed compares the two byte for byte, so both
    // orders have to change together.
    COrvandelDoc doc;
    CMemFile device(file);
    CArchive ar(device, CArchive::load);
    doc.Serialize(ar);
    std::vector<std::uint8_t> out;
    Append(out, doc.GetHeader());
    for (int i = 0; i < doc.GetAbilityCount(); ++i)
        Append(out, doc.GetAbility(i));
    for (int j = 0; j < doc.GetEquippedEffectCount(); ++j)
        Append(out, doc.GetEquippedEffect(j));
    for (int i = 0; i < doc.GetAbilityCount(); ++i)
        for (int j = 0; j < doc.GetAbilityEffectCount(i); ++j)
            Append(out, doc.GetAbilityEffect(i, j));
    return out;
}

// The records are written in sequence with the offsets and indexes as given. When those describe
// another consistent order, the reader takes the records from where they point instead, and the
// file would open as other records than the ones listed: refused rather than written.
void ExpectReadBackAsListed(const std::vector<std::uint8_t>& file)
{
    bool same = false;
    try {
        same = RecordsAsRead(file) == file;
    } catch (const CFileException&) {
        // A file that the reader refuses counts as one that does not read back. Exceptions of
        // other types pass through to the caller.
        same = false;
    }
    if (same)
        return;
    // Needed only for the message, so it is worked out after the comparison has failed. The
    // offsets are named when the layout is recognised as another order; otherwise where stays
    // empty.
    const ItemLayout layout = ItemLayout::Describe(file.data(), file.size());
    std::string where;
    if (layout.kind == ItemLayout::Kind::OtherOrder)
        where = " (abilities at " + std::to_string(layout.abilityOffset) + ", effects at " +
                std::to_string(layout.effectOffset) + ")";
    throw ImportError("/header", "the offsets and effect indexes place the records elsewhere" +
                                     where +
                                     ", so the file would not read back as the records listed; "
                                     "give the offsets and indexes of the order listed");
}
} // namespace

// Builds the file image in stages: top-level keys, header, abilities with their effects, equipped
// effects, then the derived fields when renumbering, and finally the bytes. Records may come as
// JSON objects or as the bytes that Parse packed. What this code finds wrong is thrown as an
// ImportError with a JSON pointer to the place, and the image is returned only after it has read
// back identically.
std::vector<std::uint8_t> ItemImport::FromJson(const Json& root, Options options)
{
    const bool renumber = options.renumber;
    ExpectObject(root, "");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "header" && it.key() != "equippedEffects" && it.key() != "abilities")
            throw ImportError(Child("", it.key()), "unknown field");

    ItemHeader header = RecordFromJson<ItemHeader>(
        ItemFields::Header(), Member(root, "", "header"), "/header", {}, renumber);
    const Json& equippedJson = Member(root, "", "equippedEffects");
    ExpectArray(equippedJson, "/equippedEffects");
    const Json& abilitiesJson = Member(root, "", "abilities");
    ExpectArray(abilitiesJson, "/abilities");
    // With renumber the counts may have been left out and be zero here, so comparing them would
    // refuse a valid document.
    if (!renumber) {
        ExpectCount(header.abilityCount, abilitiesJson.size(), "/header/abilityCount",
                    "abilities");
        ExpectCount(header.equippedEffectCount, equippedJson.size(),
                    "/header/equippedEffectCount", "equippedEffects");
    }

    std::vector<ItemAbility> abilities;
    std::vector<std::vector<ItemEffect>> abilityEffects;
    std::vector<std::size_t> counts;
    for (std::size_t i = 0; i < abilitiesJson.size(); ++i) {
        const std::string at = Child("/abilities", i);
        // A packed ability is taken without another check for missing fields, so Parse and
        // FromJson need the same renumber option. Packed with it and read without it, a derived
        // field left out of the text would count as a stated 0.
        abilities.push_back(RecordFrom<ItemAbility>(ItemFields::Ability(), abilitiesJson[i], at,
                                                    {"effects"}, renumber));
        const Json& effectsJson = Member(abilitiesJson[i], at, "effects");
        ExpectArray(effectsJson, at + "/effects");
        if (!renumber)
            ExpectCount(abilities.back().effectCount, effectsJson.size(), at + "/effectCount",
                        "effects");
        std::vector<ItemEffect> effects;
        for (std::size_t j = 0; j < effectsJson.size(); ++j)
            effects.push_back(RecordFrom<ItemEffect>(ItemFields::Effect(), effectsJson[j],
                                                     Child(at + "/effects", j)));
        // Kept beside the lists because both FitsFormat and StoreWriterFields ask for the number
        // of effects per ability.
        counts.push_back(effects.size());
        abilityEffects.push_back(std::move(effects));
    }
    std::vector<ItemEffect> equipped;
    for (std::size_t j = 0; j < equippedJson.size(); ++j)
        equipped.push_back(RecordFrom<ItemEffect>(ItemFields::Effect(), equippedJson[j],
                                                  Child("/equippedEffects", j)));
    // Comes before the renumbering, so offsets and indexes are derived only for lists that the
    // format can hold.
    if (!COrvandelDoc::FitsFormat(abilities.size(), equipped.size(), counts))
        throw ImportError("/abilities", "the item has more effects than an item file can index "
                                        "(at most 65535 before any ability's first effect)");
    if (renumber) {
        // As the editor's writer stores them; the equipped effects start the effect table, so
        // their first index (which the writer keeps as it was read) is 0.
        ItemLayout::StoreWriterFields(
            header, abilities.size(), equipped.size(),
            [&abilities](std::size_t i) -> ItemAbility& { return abilities[i]; },
            [&counts](std::size_t i) { return counts[i]; });
        // Without equipped effects there is no first index to set, and these two bytes stay as the
        // document gave them.
        if (!equipped.empty()) {
            header.unknown6E[0] = 0;
            header.unknown6E[1] = 0;
        }
    }

    // Header, abilities, equipped effects, then the other effects grouped by ability: the offsets
    // and indexes in the records have to describe this sequence, whether they were given or
    // derived.
    std::vector<std::uint8_t> out;
    Append(out, header);
    for (const ItemAbility& a : abilities)
        Append(out, a);
    for (const ItemEffect& e : equipped)
        Append(out, e);
    for (const auto& list : abilityEffects)
        for (const ItemEffect& e : list)
            Append(out, e);
    // Runs for renumbered documents too, so derived fields are put to the same test as given ones.
    ExpectReadBackAsListed(out);
    return out;
}

// The callback packs effects and abilities while the text is being read, so their field errors are
// thrown from here, while the header and the stated counts wait for FromJson. The result is meant
// for FromJson: dumped as JSON, its packed records would not give the text back.
ItemDump::Json ItemImport::Parse(std::string_view text, Options options)
{
    return BoundedJsonParser::Parse(text, [renumber = options.renumber](const std::string& pointer,
                                                                        Json& object) {
        PackRecord(pointer, object, renumber);
    });
}

std::vector<std::uint8_t> ItemImport::FromText(std::string_view text, Options options)
{
    Json root = Parse(text, options);
    // Declared after root and therefore destroyed before it, so root still exists when the
    // releaser's destructor runs, also when FromJson throws.
    JsonReleaser release(root);
    return FromJson(root, options);
}
