// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/ItemFieldPath.h"

#include "item/COrvandelDoc.h"
#include "record/ItemDump.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Turns the textual name of an item field into a choice of records plus a field-table entry, and
// reads or writes the document's bytes through that pair. Parse picks the record list from the
// leading word, takes the indexes and looks the remainder up in the table for that kind of record;
// a name that fails goes to Nearest for suggestions. ForEach expands open indexes against the
// counts of a loaded document and hands out Match values, which hold raw pointers into it. Store
// and FieldText work on one such Match, so its document must still be there, with the record in
// place.
constexpr std::string_view kHeader = "header";
constexpr std::string_view kEquipped = "equippedEffects";
constexpr std::string_view kAbilities = "abilities";
constexpr std::string_view kEffects = "effects";
// Past any index an item can hold (65535 abilities, twice that many effects).
constexpr int kLargestIndex = 2 * 65535;

// Only A to Z change, whatever the locale; other bytes, those of UTF-8 sequences included, pass
// through.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Leaves rest untouched when the word is not there, so a caller can try one word after another. No
// boundary is checked after the word: "headers.x" gets past kHeader and is refused by the "." that
// Parse asks for next.
bool Consume(std::string_view& rest, std::string_view word)
{
    if (!rest.starts_with(word))
        return false;
    rest.remove_prefix(word.size());
    return true;
}

// "[]" or "[12]" at the start of rest.
bool ConsumeIndex(std::string_view& rest, int& index)
{
    if (!rest.starts_with('['))
        return false;
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos)
        return false;
    const std::string_view digits = rest.substr(1, close - 1);
    // AnyIndex is -1, a value the digits below cannot give because a sign is refused, so an open
    // index and a numbered one never mix.
    if (digits.empty()) {
        index = ItemFieldPath::AnyIndex;
    } else {
        // Six digits are enough for kLargestIndex (131070) and keep v below 1000000, so the sum
        // cannot overflow an int. Leading zeros count as digits: "[0000001]" is refused.
        if (digits.size() > 6)
            return false;
        int v = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        if (v > kLargestIndex)
            return false;
        index = v;
    }
    // rest moves only here, after the checks, so a refused index leaves it as it was.
    rest.remove_prefix(close + 1);
    return true;
}

// The path with each "[digits]" as "[]" and letters in lower case, as Nearest compares it.
std::string Normalized(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += Lower(text[i]);
        if (text[i] == '[') {
            // For "[12]" j stops on the "]", and i = j - 1 lets the loop's own ++i go on at that
            // bracket, which drops the digits. Without a closing bracket, as in "[12", the digits
            // stay and count as edits.
            std::size_t j = i + 1;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9')
                ++j;
            if (j < text.size() && text[j] == ']')
                i = j - 1;
        }
    }
    return out;
}

// Levenshtein distance with a single row in place of the full table: after pass i, row[j] is the
// cost of turning the first i characters of a into the first j of b. "typ" against "type" gives 1.
std::size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // diagonal keeps the previous pass's row[j - 1], which the inner loop has already
        // overwritten when the substitution cost needs it.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Writes an index in the form ConsumeIndex reads, so that a printed path can be parsed again.
std::string IndexText(int index)
{
    return index == ItemFieldPath::AnyIndex ? "[]" : "[" + std::to_string(index) + "]";
}

// The indexes an index of the path stands for among count records.
std::pair<int, int> Range(int index, int count)
{
    // The range is half open: among 3 records "[]" gives 0 to 3, "[1]" gives 1 to 2, and "[3]"
    // gives the empty 0 to 0, so that the caller's loop does not run at all.
    if (index == ItemFieldPath::AnyIndex)
        return {0, count};
    return index < count ? std::pair{index, index + 1} : std::pair{0, 0};
}

// Gives -1 for a character that is no hex digit, which callers test before they use the value.
// ParseNumber calls it for decimal numbers too and refuses digits at or above its base.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Lower(c);
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

// UTF-8 text as Latin-1 bytes; false when it holds a character beyond U+00FF or is not UTF-8.
bool ToLatin1(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            // Only the lead bytes 0xC2 and 0xC3 encode U+0080 to U+00FF. Their low two bits become
            // the top of the result: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9.
            out += static_cast<char>(((b & 0x03) << 6) |
                                     (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

// Equipped effects and the effects of an ability share RecordKind::Effect, so a negative ability
// is what tells them apart and has to be tested before the last branch. field must not be null.
std::string ItemFieldPath::Match::Path() const
{
    std::string out;
    if (kind == RecordKind::Header)
        out = kHeader;
    else if (ability < 0)
        out = std::string(kEquipped) + IndexText(effect);
    else if (kind == RecordKind::Ability)
        out = std::string(kAbilities) + IndexText(ability);
    else
        out = std::string(kAbilities) + IndexText(ability) + '.' + std::string(kEffects) +
              IndexText(effect);
    out += '.';
    out += field->name;
    return out;
}

// A wrong record word, a bad index and an unknown field name all leave m_field null, so one test
// below covers them. error is written only on failure.
std::optional<ItemFieldPath> ItemFieldPath::Parse(std::string_view text, std::string& error)
{
    ItemFieldPath path;
    std::string_view rest = text;
    bool ok = false;
    if (Consume(rest, kHeader)) {
        path.m_records = Records::Header;
        ok = Consume(rest, ".");
    } else if (Consume(rest, kEquipped)) {
        path.m_records = Records::EquippedEffects;
        ok = ConsumeIndex(rest, path.m_effect) && Consume(rest, ".");
    } else if (Consume(rest, kAbilities)) {
        path.m_records = Records::Abilities;
        ok = ConsumeIndex(rest, path.m_ability) && Consume(rest, ".");
        // The bracket is part of the test so that only an indexed list moves on to the effects;
        // anything else is looked up whole as a field of the ability.
        if (ok && rest.starts_with(std::string(kEffects) + "[")) {
            rest.remove_prefix(kEffects.size());
            path.m_records = Records::AbilityEffects;
            ok = ConsumeIndex(rest, path.m_effect) && Consume(rest, ".");
        }
    }
    // Kind() follows m_records, which therefore has to be set by now: it selects the table.
    // "abilities[2].speed" leaves "speed" to be found among the ability fields.
    if (ok)
        path.m_field = ItemFields::Find(ItemNames::Fields(path.Kind()), rest);
    if (path.m_field == nullptr) {
        error = "unknown field '" + std::string(text) + "'";
        const std::vector<std::string> nearest = Nearest(text);
        for (std::size_t i = 0; i < nearest.size(); ++i)
            error += (i == 0 ? " (nearest known: " : ", ") + nearest[i];
        if (!nearest.empty())
            error += ')';
        return std::nullopt;
    }
    return path;
}

RecordKind ItemFieldPath::Kind() const
{
    // Both effect lists fall to the default, since they have the same record layout and field
    // table.
    switch (m_records) {
    case Records::Header:
        return RecordKind::Header;
    case Records::Abilities:
        return RecordKind::Ability;
    default:
        return RecordKind::Effect;
    }
}

std::string ItemFieldPath::Text() const
{
    std::string out;
    switch (m_records) {
    case Records::Header:
        out = kHeader;
        break;
    case Records::EquippedEffects:
        out = std::string(kEquipped) + IndexText(m_effect);
        break;
    case Records::Abilities:
        out = std::string(kAbilities) + IndexText(m_ability);
        break;
    case Records::AbilityEffects:
        out = std::string(kAbilities) + IndexText(m_ability) + '.' + std::string(kEffects) +
              IndexText(m_effect);
        break;
    }
    out += '.';
    out += m_field->name;
    return out;
}

bool ItemFieldPath::ForEach(COrvandelDoc& doc, const std::function<bool(const Match&)>& visit) const
{
    // One Match serves the whole walk and is overwritten before each visit, so a visitor that
    // wants to keep one must copy it, not its address.
    Match m{m_field, Kind(), nullptr, -1, -1};
    switch (m_records) {
    case Records::Header:
        m.record = RecordBytes(doc.GetHeader());
        return visit(m);
    case Records::EquippedEffects: {
        const auto [first, end] = Range(m_effect, doc.GetEquippedEffectCount());
        for (int j = first; j < end; ++j) {
            m.effect = j;
            m.record = RecordBytes(doc.GetEquippedEffect(j));
            if (!visit(m))
                return false;
        }
        return true;
    }
    case Records::Abilities:
    case Records::AbilityEffects: {
        const auto [first, end] = Range(m_ability, doc.GetAbilityCount());
        for (int i = first; i < end; ++i) {
            m.ability = i;
            if (m_records == Records::Abilities) {
                m.record = RecordBytes(doc.GetAbility(i));
                if (!visit(m))
                    return false;
                continue;
            }
            // Worked out anew for each ability, because each has its own count:
            // "abilities[].effects[2].type" passes over abilities with fewer than three effects.
            const auto [firstEffect, endEffect] = Range(m_effect, doc.GetAbilityEffectCount(i));
            for (int j = firstEffect; j < endEffect; ++j) {
                m.effect = j;
                m.record = RecordBytes(doc.GetAbilityEffect(i, j));
                if (!visit(m))
                    return false;
            }
        }
        return true;
    }
    }
    return true;
}

bool ItemFieldPath::ParseNumber(std::string_view text, std::int64_t& value)
{
    bool negative = false;
    if (text.starts_with('-') || text.starts_with('+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The size test asks for a digit after the prefix: a bare "0x" is treated as decimal and fails
    // on its x.
    const bool hex = text.size() > 2 && text[0] == '0' && Lower(text[1]) == 'x';
    if (hex)
        text.remove_prefix(2);
    if (text.empty())
        return false;
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t v = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0 || static_cast<std::uint64_t>(d) >= base)
            return false;
        // Tested before the multiplication, because unsigned arithmetic would wrap silently to a
        // smaller number that looks valid.
        if (v > (std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(d)) / base)
            return false;
        v = v * base + static_cast<std::uint64_t>(d);
    }
    // The negative side reaches one further: 9223372036854775808 is accepted with a minus sign and
    // refused without one.
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (v > limit + (negative ? 1 : 0))
        return false;
    // Negated while still unsigned, since the lowest value has no positive counterpart to negate
    // as a signed number. value is written only here, so a refused text leaves it alone.
    value = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
    return true;
}

std::string ItemFieldPath::FieldText(const Match& match)
{
    const std::uint8_t* bytes = match.record + match.field->offset;
    std::size_t n = 0;
    // The size bound matters for a text that fills its field: it has no NUL, and the bytes after
    // it are not part of the field.
    while (n < match.field->size && bytes[n] != 0)
        ++n;
    return ItemDump::Latin1ToUtf8(bytes, n);
}

bool ItemFieldPath::Store(const Match& match, std::string_view value, std::string& error)
{
    const ItemField& f = *match.field;
    std::uint8_t* bytes = match.record + f.offset;
    if (ItemFields::IsInteger(f.kind)) {
        std::int64_t v = 0;
        // For a signed field of 2 bytes, bits is 16 and lowest is -32768, while highest is 32767
        // for a decimal value and 65535 for a hexadecimal one.
        const unsigned bits = static_cast<unsigned>(8 * f.size);
        const bool isSigned = ItemFields::IsSigned(f.kind);
        const std::int64_t lowest = isSigned ? -(std::int64_t{1} << (bits - 1)) : 0;
        // A signed field takes a hexadecimal value as its bit pattern (0xFFFFFFFF is -1), but a
        // decimal number as itself: 4294967295 is no price, and would be stored as -1.
        const bool hex = value.find("0x") != std::string_view::npos ||
                         value.find("0X") != std::string_view::npos;
        const std::int64_t highest =
            isSigned && !hex ? (std::int64_t{1} << (bits - 1)) - 1
                             : static_cast<std::int64_t>((std::uint64_t{1} << bits) - 1);
        if (!ParseNumber(value, v)) {
            error = "'" + std::string(value) + "' is not a number";
            return false;
        }
        if (v < lowest || v > highest) {
            error = std::to_string(v) + " does not fit in " + match.Path() + " (" +
                    std::to_string(lowest) + " to " + std::to_string(highest) + ")";
            return false;
        }
        ItemFields::SetInteger(f, match.record, v);
        return true;
    }
    if (f.kind == FieldKind::Bytes) {
        if (value.size() != 2 * f.size) {
            error = match.Path() + " takes " + std::to_string(2 * f.size) + " hex digits";
            return false;
        }
        // Collected in a buffer of its own, so that a bad digit halfway through leaves the field
        // unchanged. The high digit comes first: "1f" is 1 * 16 + 15 = 31.
        std::vector<std::uint8_t> out(f.size);
        for (std::size_t i = 0; i < f.size; ++i) {
            const int hi = HexDigit(value[2 * i]);
            const int lo = HexDigit(value[2 * i + 1]);
            if (hi < 0 || lo < 0) {
                error = "'" + std::string(value) + "' is not hex";
                return false;
            }
            out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        std::memcpy(bytes, out.data(), f.size);
        return true;
    }
    // The kinds left are texts. The length is checked after the conversion because the field
    // counts Latin-1 bytes: an accented letter that takes two bytes in UTF-8 takes one here.
    std::string latin1;
    if (!ToLatin1(value, latin1)) {
        error = "'" + std::string(value) + "' has characters a name cannot hold";
        return false;
    }
    if (latin1.size() > f.size) {
        error = "'" + std::string(value) + "' is longer than " + match.Path() + "'s " +
                std::to_string(f.size) + " characters";
        return false;
    }
    // A fixed-width field: NUL-padded, with no terminator when the text fills it.
    std::fill(bytes, bytes + f.size, std::uint8_t{0});
    std::copy(latin1.begin(), latin1.end(), bytes);
    return true;
}

const std::vector<std::string>& ItemFieldPath::KnownPaths()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference.
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        auto add = [&out](const std::string& prefix, std::span<const ItemField> table) {
            for (const ItemField& f : table)
                out.push_back(prefix + '.' + std::string(f.name));
        };
        add(std::string(kHeader), ItemFields::Header());
        add(std::string(kEquipped) + "[]", ItemFields::Effect());
        add(std::string(kAbilities) + "[]", ItemFields::Ability());
        add(std::string(kAbilities) + "[]." + std::string(kEffects) + "[]", ItemFields::Effect());
        return out;
    }();
    return paths;
}

std::vector<std::string> ItemFieldPath::Nearest(std::string_view text, std::size_t count)
{
    // Far longer than any path; the cost of the comparison stays in proportion to the paths.
    const std::string wanted = Normalized(text.substr(0, 100));
    std::vector<std::pair<std::size_t, std::size_t>> ranked; // distance, position
    const std::vector<std::string>& paths = KnownPaths();
    for (std::size_t i = 0; i < paths.size(); ++i)
        ranked.emplace_back(EditDistance(wanted, Normalized(paths[i])), i);
    // A stable sort keeps paths of equal distance in KnownPaths order, so header fields come
    // before effect fields with the same distance.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i)
        out.push_back(paths[ranked[i].second]);
    return out;
}
