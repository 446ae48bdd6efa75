// SPDX-License-Identifier: GPL-3.0-or-later
#include "names/EffectMeanings.h"

#include "names/EffectTypeNames.h"

#include <algorithm>

namespace {

// Turns an effect's raw numbers into readable text with the help of constant tables. Sentence and
// FieldNote fetch the type's row through Meaning, then hand each field to ValueText or ValueNote,
// which choose the wording by the parameter's kind. Parameters 1 and 2 travel with each other's
// meaning and value, because an IDS value may take its file name from its partner. The helpers in
// the unnamed namespace do the lookups and formatting, and no state is kept between calls.
const char* NameOf(std::span<const EffectValueName> values, std::uint32_t value)
{
    for (const EffectValueName& v : values)
        if (v.value == value)
            return v.name;
    return nullptr;
}

void Append(std::string& list, std::string_view name, std::string_view separator = ", ")
{
    if (!list.empty())
        list += separator;
    list += name;
}

// The names of the set bits of value; a bit without a name is shown by its number.
std::string BitNames(std::span<const EffectValueName> values, std::uint32_t value)
{
    // Zero has no set bits, so the loop below would return an empty string. A table may name zero
    // itself; otherwise it reads "none".
    if (value == 0) {
        const char* zero = NameOf(values, 0);
        return zero ? zero : "none";
    }
    std::string list;
    for (unsigned bit = 0; bit < 32; ++bit) {
        // The one is unsigned so that shifting it up to bit 31 is well defined.
        const std::uint32_t mask = std::uint32_t{1} << bit;
        if ((value & mask) == 0)
            continue;
        const char* name = NameOf(values, mask);
        // The fallback shows the bit's position, not its mask: value 5 in a table that names 1 but
        // not 4 gives the name of 1, then "bit 2".
        Append(list, name ? std::string(name) : "bit " + std::to_string(bit));
    }
    return list;
}

std::string DamageTypes(std::uint32_t value)
{
    // The types sit in the upper 16 bits; ValueNote reads the mode from the lower 16. Without the
    // mask, mode bits would be listed as damage types: 0x00010003 must keep only 0x00010000.
    const std::uint32_t types = value & 0xFFFF0000U;
    return types == 0 ? std::string("crushing") : BitNames(effect_values::kDamageTypes, types);
}

// to_string already writes the minus, so only the plus is added; zero becomes "+0".
std::string Signed(std::int64_t value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

// Parameter 1 applied in the mode parameter 2 gives.
std::string Modifier(std::int32_t amount, std::int32_t mode)
{
    switch (mode) {
    case 0:
        return Signed(amount);
    case 1:
        return "set to " + std::to_string(amount);
    case 2:
        return "at " + std::to_string(amount) + "%";
    default:
        // An unlisted mode keeps both numbers in the text, so nothing from the effect is lost.
        return "by " + std::to_string(amount) + " (mode " + std::to_string(mode) + ")";
    }
}

std::string Dice(const ItemEffect& e)
{
    const std::int32_t count = e.diceCount.get();
    const std::int32_t sides = e.diceSides.get();
    const std::int32_t amount = e.parameter1.get();
    // Without both a count and sides there is no roll, and the flat amount stands alone, even when
    // it is 0.
    if (count <= 0 || sides <= 0)
        return std::to_string(amount);
    std::string text = std::to_string(count) + "d" + std::to_string(sides);
    // Signed supplies the joining sign: 2 dice of 6 with amount -1 give "2d6-1", and amount 0 adds
    // nothing.
    if (amount != 0)
        text += Signed(amount);
    return text;
}

std::string ResourceText(const ItemEffect& e)
{
    std::string name;
    // A zero byte ends the name early, but a name that fills the whole field has no terminator, so
    // the array's size is the other limit.
    for (std::uint8_t b : e.resource.bytes) {
        if (b == 0)
            break;
        // Only ASCII a to z are raised, independent of locale; other bytes pass through unchanged.
        name += static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
    }
    return name.empty() ? std::string("(none)") : name;
}

std::string IdsFileName(const EffectParamMeaning& meaning, const EffectParamMeaning& otherMeaning,
                        std::int32_t other)
{
    // A label fixed in the table wins. Only without one does the other parameter, if it selects an
    // IDS file, decide the name.
    if (meaning.label)
        return meaning.label;
    if (otherMeaning.kind == EffectParamKind::IdsFile) {
        if (const char* file = NameOf(otherMeaning.values, static_cast<std::uint32_t>(other)))
            return file;
        return "IDS file " + std::to_string(other);
    }
    return "an IDS file";
}

} // namespace

bool EffectMeanings::Knows(EffectFamily family, std::int64_t type)
{
    // Both limits matter: the family's last type and the size of the shared name table. TypeName
    // relies on this check to index that table without one of its own.
    return type >= 0 && type <= EffectFamilyInfo(family).lastType &&
           type < static_cast<std::int64_t>(kEffectTypeNames.size());
}

std::string EffectMeanings::TypeName(EffectFamily family, std::int64_t type)
{
    return Knows(family, type) ? kEffectTypeNames[static_cast<std::size_t>(type)] : "";
}

const EffectMeaningRow* EffectMeanings::Meaning(EffectFamily family, std::int64_t type)
{
    if (!Knows(family, type))
        return nullptr;
    // Family rows are searched first, so they override the shared row of the same type. One row
    // can serve several families through its bit mask, and the first match wins.
    for (const EffectFamilyMeaningRow& own : kFamilyEffectMeaningRows) {
        if (own.row.type == type && (own.families & EffectFamilyBit(family)) != 0)
            return &own.row;
    }
    // The binary search needs kEffectMeaningRows sorted by ascending type; a row out of order
    // could be missed. It finds the first type not below the wanted one, hence the equality test
    // afterwards.
    const auto* row =
        std::lower_bound(kEffectMeaningRows.begin(), kEffectMeaningRows.end(), type,
                         [](const EffectMeaningRow& r, std::int64_t t) { return r.type < t; });
    return row != kEffectMeaningRows.end() && row->type == type ? &*row : nullptr;
}

std::int32_t EffectMeanings::Special(const ItemEffect& e)
{
    const auto& b = e.unknown2C.bytes;
    // Each byte is widened to unsigned before shifting, so a high top byte cannot overflow a
    // signed int. Bytes FE FF FF FF give -2.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
        static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

const char* EffectMeanings::ResourceKindName(EffectResourceKind kind)
{
    switch (kind) {
    case EffectResourceKind::None:
        return "";
    case EffectResourceKind::Spell:
        return "spell";
    case EffectResourceKind::Item:
        return "item";
    case EffectResourceKind::Creature:
        return "creature";
    case EffectResourceKind::EffFile:
        return "EFF file";
    case EffectResourceKind::Animation:
        return "animation";
    case EffectResourceKind::Sound:
        return "sound";
    case EffectResourceKind::Script:
        return "script";
    case EffectResourceKind::Movie:
        return "movie";
    case EffectResourceKind::Table:
        return "2DA table";
    case EffectResourceKind::Portrait:
        return "portrait";
    }
    return "";
}

std::string EffectMeanings::ValueText(EffectFamily family, const EffectParamMeaning& meaning,
                                      std::int32_t value, const EffectParamMeaning& otherMeaning,
                                      std::int32_t other)
{
    // Tables hold unsigned values, so a negative parameter is looked up by its bit pattern: -1 as
    // 0xFFFFFFFF.
    const auto bits = static_cast<std::uint32_t>(value);
    switch (meaning.kind) {
    case EffectParamKind::None:
        return {};
    case EffectParamKind::Amount:
        return std::to_string(value);
    case EffectParamKind::Mode:
    case EffectParamKind::ValueList: {
        const char* name = NameOf(meaning.values, bits);
        return name ? name : "value " + std::to_string(value);
    }
    case EffectParamKind::DamageType:
        // Only the types are given here; the damage mode appears in ValueNote alone.
        return DamageTypes(bits);
    case EffectParamKind::Bits:
        return BitNames(meaning.values, bits);
    case EffectParamKind::IdsFile: {
        const char* name = NameOf(meaning.values, bits);
        return name ? name : "IDS file " + std::to_string(value);
    }
    case EffectParamKind::IdsValue:
        return IdsFileName(meaning, otherMeaning, other) + " " + std::to_string(value);
    case EffectParamKind::StringRef:
        return "string " + std::to_string(value);
    case EffectParamKind::EffectType: {
        // The value is itself an effect number, so it is named within the same family. A number
        // the family does not know is shown bare.
        const std::string name = TypeName(family, value);
        return name.empty() ? std::to_string(value) : std::to_string(value) + " (" + name + ")";
    }
    }
    return {};
}

std::string EffectMeanings::ValueNote(EffectFamily family, const EffectParamMeaning& meaning,
                                      std::int32_t value, const EffectParamMeaning& otherMeaning,
                                      std::int32_t other)
{
    const auto bits = static_cast<std::uint32_t>(value);
    switch (meaning.kind) {
    case EffectParamKind::None:
        return {};
    case EffectParamKind::Amount:
        return meaning.label ? meaning.label : "";
    case EffectParamKind::Mode: {
        const char* name = NameOf(meaning.values, bits);
        return "mode: " + (name ? std::string(name) : std::to_string(value));
    }
    case EffectParamKind::ValueList: {
        const char* name = NameOf(meaning.values, bits);
        // An unnamed value gets no note, whereas ValueText would write "value 7".
        return name ? std::string(name) : std::string();
    }
    case EffectParamKind::DamageType: {
        std::string note = DamageTypes(bits) + " damage";
        // The lower half is the mode. Mode 0 is left out even if the table names it, so a plain
        // hit reads just "crushing damage".
        if (const char* mode = NameOf(effect_values::kDamageModes, bits & 0xFFFFU);
            mode && (bits & 0xFFFFU) != 0)
            note += std::string(", ") + mode;
        return note;
    }
    case EffectParamKind::Bits:
        return BitNames(meaning.values, bits);
    case EffectParamKind::IdsFile:
        return ValueText(family, meaning, value, otherMeaning, other);
    case EffectParamKind::IdsValue:
        // Names only the file, unlike ValueText, which also appends the number.
        return "value in " + IdsFileName(meaning, otherMeaning, other);
    case EffectParamKind::StringRef:
        return "string reference";
    case EffectParamKind::EffectType: {
        const std::string name = TypeName(family, value);
        return name.empty() ? std::string("effect type") : "effect: " + name;
    }
    }
    return {};
}

std::string EffectMeanings::Sentence(EffectFamily family, const ItemEffect& e)
{
    const std::int64_t type = e.type.get();
    // Tested before Meaning, whose null result would not tell an unknown type from a known one
    // without a row.
    if (!Knows(family, type))
        return "Effect type " + std::to_string(type) + ", unknown to " +
               EffectFamilyInfo(family).name + " games";
    const EffectMeaningRow* row = Meaning(family, type);
    if (!row)
        return TypeName(family, type);
    const std::int32_t p1 = e.parameter1.get();
    const std::int32_t p2 = e.parameter2.get();
    const std::int32_t special = Special(e);
    std::string out;
    // The view shrinks from the front as text is consumed. For "Strength {m}" with parameters 2
    // and 0, "Strength " is copied first, then Modifier adds "+2".
    for (std::string_view s = row->sentence; !s.empty();) {
        const std::size_t open = s.find('{');
        const std::size_t close = open == std::string_view::npos ? open : s.find('}', open);
        // True when either brace is missing; the remaining text is then copied as it stands.
        if (close == std::string_view::npos) {
            out += s;
            break;
        }
        out += s.substr(0, open);
        const std::string_view key = s.substr(open + 1, close - open - 1);
        // The key stays valid after this, since it points into the row's text and not into s
        // itself.
        s.remove_prefix(close + 1);
        // A key that matches no branch adds nothing. Key "+1" writes parameter 1 as a signed
        // number whatever its kind, while "1" follows the kind.
        if (key == "1")
            out += ValueText(family, row->parameter1, p1, row->parameter2, p2);
        else if (key == "+1")
            out += Signed(p1);
        else if (key == "2")
            out += ValueText(family, row->parameter2, p2, row->parameter1, p1);
        else if (key == "s")
            out += ValueText(family, row->special, special, {}, 0);
        else if (key == "r")
            out += ResourceText(e);
        else if (key == "m")
            out += Modifier(p1, p2);
        else if (key == "d")
            out += Dice(e);
        else if (key == "n")
            out += TypeName(family, type);
    }
    return out;
}

std::string EffectMeanings::FieldNote(EffectFamily family, const ItemEffect& e,
                                      std::string_view fieldName)
{
    // Null covers both an unknown type and one without a row, so either yields an empty note.
    const EffectMeaningRow* row = Meaning(family, e.type.get());
    if (!row)
        return {};
    const std::int32_t p1 = e.parameter1.get();
    const std::int32_t p2 = e.parameter2.get();
    if (fieldName == "parameter1")
        return ValueNote(family, row->parameter1, p1, row->parameter2, p2);
    if (fieldName == "parameter2")
        return ValueNote(family, row->parameter2, p2, row->parameter1, p1);
    if (fieldName == "unknown2C")
        return ValueNote(family, row->special, Special(e), {}, 0);
    // A first byte of zero means an empty name, which gets no note even when the row gives a
    // resource kind.
    if (fieldName == "resource" && e.resource.bytes[0] != 0)
        return ResourceKindName(row->resource);
    return {};
}
