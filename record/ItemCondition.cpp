// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/ItemCondition.h"

#include "game/GameFolder.h"
#include "item/COrvandelDoc.h"
#include "item/ItemRecords.h"
#include "record/ItemDump.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Only A to Z change, whatever the locale; the bytes of a UTF-8 character past ASCII stay as they
// are. Parse folds the value once and CompareText folds each field, so both sides meet in the same
// form.
std::string Folded(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// The result is a view into s, which must outlive it. Parse trims only the copy it reads as a
// number: "5 " is still 5, while m_value keeps its trailing blank for the text modes.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Operators and blanks are not in the set, so the scan in Parse ends where the field does:
// "abilities[].damageType!=0" splits before "!=" without needing a blank.
bool IsPathChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '[' || c == ']';
}

struct OpSpelling {
    std::string_view text;
    ItemCondition::Op op;
};
// Two-character operators first, so that "<=" is not read as "<" and a value "=...".
constexpr std::array<OpSpelling, 7> kOps = {{{"!=", ItemCondition::Op::NotEqual},
                                             {"<=", ItemCondition::Op::LessEqual},
                                             {">=", ItemCondition::Op::GreaterEqual},
                                             {"=", ItemCondition::Op::Equal},
                                             {"<", ItemCondition::Op::Less},
                                             {">", ItemCondition::Op::Greater},
                                             {"~", ItemCondition::Op::Contains}}};

// Sizes the scratch record in which Parse tries out values; it has to span the whole record so
// that f.offset lies inside it.
std::size_t RecordSize(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Header:
        return kHeaderSize;
    case RecordKind::Ability:
        return kAbilitySize;
    case RecordKind::Effect:
        return kEffectSize;
    }
    return kHeaderSize;
}

// Whether a page's name for a value is what the user typed: the whole text ("Bow/Sling/X-bow"),
// or the text after a leading code ("10 Dagger" for "dagger").
bool NameIs(const std::string& shown, const std::string& folded)
{
    // folded has to be in lower case already; only the shown text is folded here.
    const std::string text = Folded(ItemNames::Trimmed(shown));
    if (text == folded)
        return true;
    const std::size_t space = text.find(' ');
    if (space == std::string::npos || space == 0)
        return false;
    // The first word is dropped only if it is all hex digits: "10 dagger" answers to "dagger", but
    // "long sword" does not answer to "sword". The cast matters because isxdigit is undefined for
    // a negative char.
    for (std::size_t i = 0; i < space; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return text.substr(space + 1) == folded;
}

// The value as the field holds it: hex typed for a signed field reads as its two's
// complement, a negative number for an unsigned field as its unsigned form.
std::int64_t InFieldRange(const ItemField& f, std::int64_t v)
{
    // With 8 bytes the shift below would be by 64 bits, which is undefined, so such values pass
    // unchanged.
    if (f.size == 0 || f.size >= 8)
        return v;
    const unsigned bits = static_cast<unsigned>(8 * f.size);
    const std::int64_t span = std::int64_t{1} << bits;
    // For a signed byte span is 256, so 0xFF (255) is at least 128 and becomes -1.
    if (ItemFields::IsSigned(f.kind) && v >= span / 2 && v < span)
        return v - span;
    // For an unsigned two-byte field -1 becomes 65535. Negative numbers below half the span are
    // not converted.
    if (!ItemFields::IsSigned(f.kind) && v < 0 && v >= -span / 2)
        return v + span;
    // A number outside the field's range is kept, not cut: on an unsigned byte "=300" holds for no
    // value and "<300" for each one.
    return v;
}

} // namespace

std::string_view ItemCondition::OpText(Op op)
{
    for (const OpSpelling& s : kOps)
        if (s.op == op)
            return s.text;
    return {};
}

// Splits the text into field, operator and value, then lets the field's kind choose the mode that
// Holds follows later. Operators that make no sense for a mode are refused here, so Holds need not
// report errors. On failure error says why and nothing is returned.
std::optional<ItemCondition> ItemCondition::Parse(std::string_view text, bool withStrings,
                                                  std::string& error)
{
    const std::string quoted = "'" + std::string(text) + "'";
    std::string_view rest = text;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    std::size_t fieldEnd = 0;
    while (fieldEnd < rest.size() && IsPathChar(rest[fieldEnd]))
        ++fieldEnd;
    const std::string_view fieldText = rest.substr(0, fieldEnd);
    if (fieldText.empty()) {
        error = "no field in " + quoted + " (FIELD OP VALUE, FIELD as dump prints it)";
        return std::nullopt;
    }
    // ItemFieldPath::Parse is handed error itself, so its message goes to the user unchanged.
    std::optional<ItemFieldPath> path = ItemFieldPath::Parse(fieldText, error);
    if (!path)
        return std::nullopt;
    rest.remove_prefix(fieldEnd);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    const OpSpelling* spelling = nullptr;
    // The first spelling that fits wins, which is why the order of kOps matters.
    for (const OpSpelling& s : kOps)
        if (rest.starts_with(s.text)) {
            spelling = &s;
            break;
        }
    if (spelling == nullptr) {
        error = "no operator in " + quoted + " (one of = != < <= > >= ~)";
        return std::nullopt;
    }
    ItemCondition c(*path, spelling->op);
    // Blanks after the operator are layout; a text's own trailing blanks ("ITM ") are kept.
    std::string_view value = rest.substr(spelling->text.size());
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    c.m_value = std::string(value);
    c.m_foldedValue = Folded(c.m_value);
    const ItemField& f = path->Field();
    const bool ordering = c.m_op != Op::Equal && c.m_op != Op::NotEqual && c.m_op != Op::Contains;
    // m_number is filled in before the mode is known; it counts only if the Number mode is chosen
    // below.
    const bool isNumber = ItemFieldPath::ParseNumber(Trim(c.m_value), c.m_number);
    const std::string fieldName = path->Text();

    if (f.kind == FieldKind::ResourceName || f.kind == FieldKind::Chars ||
        f.kind == FieldKind::Bytes) {
        // This branch comes before the number test, so digits given for a name or code stay text:
        // "=10" looks for the text "10". An empty value is accepted too, and "=" then finds fields
        // with no text.
        if (ordering) {
            error = std::string(OpText(c.m_op)) + " compares numbers; " + fieldName +
                    " is a text (use = != or ~)";
            return std::nullopt;
        }
        c.m_mode = f.kind == FieldKind::Bytes ? Mode::Hex : Mode::Text;
        return c;
    }
    // An integer field, or a string reference.
    if (isNumber && c.m_op != Op::Contains) {
        // With ~ a string reference skips this branch, so digits are searched for in its text
        // instead of being compared with the reference number.
        c.m_mode = Mode::Number;
        c.m_number = InFieldRange(f, c.m_number);
        return c;
    }
    if (f.kind == FieldKind::StringRef) {
        if (ordering) {
            error =
                std::string(OpText(c.m_op)) + " compares numbers; '" + c.m_value + "' is not one";
            return std::nullopt;
        }
        // Refused while reading the condition, since without a string table no reference would
        // have a text and the search would quietly find nothing.
        if (!withStrings) {
            error = quoted + " compares the text of " + fieldName +
                    ", which needs the game's string table (--game DIR)";
            return std::nullopt;
        }
        c.m_mode = Mode::StringText;
        return c;
    }
    if (c.m_op == Op::Contains) {
        error = "~ compares texts; " + fieldName + " is a number (use = != < <= > >=)";
        return std::nullopt;
    }
    if (c.m_value.empty()) {
        error = quoted + " has no value";
        return std::nullopt;
    }
    // The name search below tries each value the field can hold: 256 for one byte, 65536 for two.
    // Four bytes would mean over four billion, and a name has no order for < or >.
    if (ordering || f.size > 2) {
        error = "'" + c.m_value + "' is not a number";
        return std::nullopt;
    }
    // A name: the values of the field that a page shows by that name.
    std::vector<std::uint8_t> record(RecordSize(path->Kind()), 0);
    const std::int64_t count = std::int64_t{1} << (8 * f.size);
    for (std::int64_t v = 0; v < count; ++v) {
        ItemFields::SetInteger(f, record.data(), v);
        // The value is read back instead of storing v, because Holds compares with what GetInteger
        // returns: 255 in a signed byte comes back as -1. Several values may share a name, and all
        // of them are kept.
        if (NameIs(ItemNames::Describe(path->Kind(), f, record.data()), c.m_foldedValue))
            c.m_namedValues.push_back(ItemFields::GetInteger(f, record.data()));
    }
    if (c.m_namedValues.empty()) {
        error = "'" + c.m_value + "' is neither a number nor the name of a value of " + fieldName;
        return std::nullopt;
    }
    // Values read back from a signed field are not in ascending order, and the binary search in
    // Holds needs them sorted.
    std::sort(c.m_namedValues.begin(), c.m_namedValues.end());
    c.m_mode = Mode::NamedValues;
    return c;
}

// Both sides are in the field's own range, as InFieldRange has already converted m_number.
bool ItemCondition::Compare(std::int64_t v) const
{
    switch (m_op) {
    case Op::Equal:
        return v == m_number;
    case Op::NotEqual:
        return v != m_number;
    case Op::Less:
        return v < m_number;
    case Op::LessEqual:
        return v <= m_number;
    case Op::Greater:
        return v > m_number;
    case Op::GreaterEqual:
        return v >= m_number;
    // Not reached through Parse, which never pairs ~ with the Number mode.
    case Op::Contains:
        return false;
    }
    return false;
}

// An empty value is contained in every text, so ~ with nothing after it holds for each field that
// has a text.
bool ItemCondition::CompareText(const std::string& field) const
{
    const std::string folded = Folded(field);
    switch (m_op) {
    case Op::Equal:
        return folded == m_foldedValue;
    case Op::NotEqual:
        return folded != m_foldedValue;
    case Op::Contains:
        return folded.find(m_foldedValue) != std::string::npos;
    default:
        return false;
    }
}

bool ItemCondition::Holds(const ItemFieldPath::Match& match, const GameFolder* strings) const
{
    const ItemField& f = *match.field;
    switch (m_mode) {
    case Mode::Number:
        return Compare(ItemFields::GetInteger(f, match.record));
    case Mode::NamedValues: {
        const bool named = std::binary_search(m_namedValues.begin(), m_namedValues.end(),
                                              ItemFields::GetInteger(f, match.record));
        // Parse lets only = and != through with a name. When several values share it, != holds
        // only if the field has none of them.
        return m_op == Op::Equal ? named : !named;
    }
    case Mode::Text:
        return CompareText(ItemFieldPath::FieldText(match));
    case Mode::Hex:
        return CompareText(ItemDump::Hex(match.record + f.offset, f.size));
    case Mode::StringText: {
        // Without a string table each reference counts as having no text, so only != can hold.
        std::optional<std::string> text =
            strings ? strings->StringText(ItemFields::GetInteger(f, match.record)) : std::nullopt;
        // A reference without a text has none to equal or contain the value.
        if (!text)
            return m_op == Op::NotEqual;
        return CompareText(*text);
    }
    }
    return false;
}

bool ItemCondition::Matches(COrvandelDoc& doc, const GameFolder* strings) const
{
    bool found = false;
    // The callback returns false at the first hit to end the walk, so a later field cannot
    // overwrite found. With no such record it is never called and found stays false, even for !=.
    m_path.ForEach(doc, [&](const ItemFieldPath::Match& m) {
        found = Holds(m, strings);
        return !found;
    });
    return found;
}
