// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ItemSheetContent.h"

#include "dialogs/EffectReading.h"
#include "item/COrvandelDoc.h"
#include "item/ItemFields.h"
#include "names/ItemNames.h"
#include "names/RestrictionsTables.h"
#include "views/ItemSheetExtras.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <string_view>

namespace {
// Turns an item's record into one flat list of blocks (title, headings, fields, game texts) that
// the sheet lays out from first to last, so the order in which blocks are appended is the order on
// paper. Build runs the section helpers, which all append to the same vector. They read named
// fields from the record directly and pass its raw bytes to the field tables, which turn a value
// into words. Game texts come through the extras pointer, which may be null, and the sheet then
// shows numbers alone. The blocks hold finished text; fonts, widths and page breaks are left to
// the layout.
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The 64-bit parameter takes signed and unsigned fields of up to 32 bits without changing their
// value, and makes a byte print as a number rather than as a character: 65 gives "65", not "A".
QString Number(std::int64_t value) { return QString::number(value); }

// Resource names are one byte per character, Latin-1.
QString Resource(const ResourceName& name)
{
    const std::string text = name.GetText();
    if (text.empty())
        return QStringLiteral("(none)");
    // Latin-1 maps each byte to the character of the same code, so no byte is invalid here: E9h
    // becomes "é", where a UTF-8 reading would reject it. The rest of the sheet's narrow text goes
    // through Utf8 instead.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A choice as the page shows it; a stored value no page lists keeps its number, written as the
// list writes its values (the item types' list leads with two hex digits: "23 Wand").
QString Named(RecordKind kind, const char* field, const std::uint8_t* record)
{
    // An empty description is the sign that no list names the stored value.
    const std::string name = ItemNames::Describe(kind, field, record);
    if (!name.empty())
        return Utf8(name);
    // The result is dereferenced without a check, so field must be a name from the table of this
    // kind, spelled as the table has it.
    const ItemField* f = ItemFields::Find(ItemNames::Fields(kind), field);
    const std::int64_t value = ItemFields::GetInteger(*f, record);
    // Only the header's item type is written in hex. A stored 35 that no list names gives "23 (not
    // in the list)" there and "35 (not in the list)" for another field; a stored 5 gives "05" as
    // item type, padded to two digits.
    const bool hex = kind == RecordKind::Header && std::string_view(field) == "itemType";
    const QString number =
        hex ? QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'))
            : Number(value);
    return number + QStringLiteral(" (not in the list)");
}

// The uninterpreted bytes of a record in decimal, as the unknown-bytes dialogs edit them:
// "19h: 0 0 0, 24h: 0 0".
QString UnknownBytes(RecordKind kind, const std::uint8_t* record, bool* allZero = nullptr)
{
    QStringList runs;
    // Stays true if the record has no byte fields; once a nonzero byte is met, it stays false for
    // the rest of the record.
    bool zero = true;
    for (const ItemField& f : ItemNames::Fields(kind)) {
        if (f.kind != FieldKind::Bytes)
            continue;
        // The offset is in hex but the bytes after it are decimal: offset 25 holding 0 and 16
        // reads "19h: 0 16".
        QString run = QString::number(f.offset, 16).toUpper().rightJustified(2, QLatin1Char('0')) +
                      QStringLiteral("h:");
        for (std::size_t i = 0; i < f.size; ++i) {
            run += QLatin1Char(' ') + Number(record[f.offset + i]);
            zero = zero && record[f.offset + i] == 0;
        }
        runs << run;
    }
    if (allZero != nullptr)
        *allZero = zero;
    return runs.join(QStringLiteral(", "));
}

// A class list wraps between its classes, never inside "Fighter/Mage/Thief": a word joiner
// after each slash takes away the break a slash allows.
QString Unbroken(QString names)
{
    names.replace(QLatin1Char('/'), QStringLiteral("/\u2060"));
    return names;
}

void AddGroup(std::vector<SheetBlock>& blocks, const QString& text)
{
    // The initializers are kind, text, fields and columns, in that order. A group heading also
    // ends the run of one-column fields whose labels share a width, so adding or removing one
    // changes how the fields around it line up.
    blocks.push_back({SheetBlock::Kind::Group, text, {}, 1});
}

void AddFields(std::vector<SheetBlock>& blocks, std::vector<SheetField> fields, int columns)
{
    // With one column the layout gives labels a column of their own; with more, each label runs in
    // bold straight into its value and the fields fill the rows from left to right.
    blocks.push_back({SheetBlock::Kind::Fields, {}, std::move(fields), columns});
}

// A list of effects: its last effect never starts a page alone.
void AddEffectFields(std::vector<SheetBlock>& blocks, std::vector<SheetField> effects)
{
    AddFields(blocks, std::move(effects), 1);
    // Must follow the call above directly, since back() is the block it has just pushed. The
    // layout then ties the last effect to the line before it; a list of one effect has no such
    // line and is unaffected.
    blocks.back().lastRowNotAlone = true;
}

// A string reference's number, and its game text below it when there is one.
void AddStringRef(std::vector<SheetBlock>& blocks, const QString& label, std::int32_t strref,
                  const ItemSheetExtras* extras)
{
    // The number is pushed first and its text right after it: the layout keeps a text block with
    // whatever line precedes it, so a block put between them would take the number's place.
    AddFields(blocks, {{label, Number(strref)}}, 1);
    if (extras == nullptr)
        return;
    // No text and an empty text are treated alike: the number stands alone, with no blank line
    // under it.
    if (std::optional<std::string> text = extras->Text(strref); text && !text->empty())
        blocks.push_back({SheetBlock::Kind::Text, Utf8(*text), {}, 1});
}

void AddSection(std::vector<SheetBlock>& blocks, const QString& text)
{
    // Besides its larger type, a section gets a rule below it, and the first one on the sheet is
    // pushed down below the icons.
    blocks.push_back({SheetBlock::Kind::Section, text, {}, 1});
}

void AddGeneral(std::vector<SheetBlock>& blocks, const ItemHeader& h, const ItemSheetExtras* extras)
{
    const std::uint8_t* bytes = RecordBytes(h);
    AddSection(blocks, QStringLiteral("General"));
    // The page's group box says "Indentified"; the sheet spells it.
    AddGroup(blocks, QStringLiteral("Identified"));
    AddStringRef(blocks, QStringLiteral("Name:"), h.identifiedName, extras);
    AddStringRef(blocks, QStringLiteral("Description:"), h.identifiedDescription, extras);
    AddGroup(blocks, QStringLiteral("Unidentified"));
    AddStringRef(blocks, QStringLiteral("Name:"), h.unidentifiedName, extras);
    AddStringRef(blocks, QStringLiteral("Description:"), h.unidentifiedDescription, extras);
    AddGroup(blocks, QStringLiteral("Attributes and type"));
    // The attributes' whole value follows their names in decimal, so it can be read whichever bits
    // the description names.
    AddFields(blocks,
              {{QStringLiteral("Attributes:"),
                Utf8(ItemNames::Describe(RecordKind::Header, "attributes", bytes)) +
                    QStringLiteral(" (%1)").arg(h.attributes.get())},
               {QStringLiteral("Type:"), Named(RecordKind::Header, "itemType", bytes)}},
              1);
}

void AddGraphics(std::vector<SheetBlock>& blocks, const ItemHeader& h)
{
    const std::uint8_t* bytes = RecordBytes(h);
    AddSection(blocks, QStringLiteral("Graphics"));
    QString animation = Utf8(ItemNames::Describe(RecordKind::Header, "animationType", bytes));
    // The explicit length keeps NUL bytes in the string, which the count below relies on. With one
    // NUL and one letter the count is 1 of 2, so the code is still shown; the NUL itself is
    // dropped when the sheet is drawn.
    const QString code = QString::fromLatin1(reinterpret_cast<const char*>(h.animationType.bytes),
                                             static_cast<qsizetype>(h.animationType.size()));
    // Two NULs, as a new item has them: no code, so nothing to name.
    if (code.count(QChar(0)) == code.size())
        animation.clear();
    else
        animation = (animation.isEmpty() ? QStringLiteral("not in the list") : animation) +
                    QStringLiteral(" (\"%1\")").arg(code);
    AddFields(blocks,
              {{QStringLiteral("Inventory graphic:"), Resource(h.inventoryIcon)},
               {QStringLiteral("Ground graphic:"), Resource(h.groundIcon)},
               {QStringLiteral("Description graphic:"), Resource(h.descriptionIcon)},
               {QStringLiteral("Character graphic:"), animation}},
              2);
}

void AddRestrictions(std::vector<SheetBlock>& blocks, const ItemHeader& h)
{
    // One plain 32-bit copy of the mask serves the row lists and the test for uncovered bits.
    const std::uint32_t unusable = h.unusableBy;
    AddSection(blocks, QStringLiteral("Restrictions"));
    AddGroup(blocks, QStringLiteral("Usable by"));
    // Alignment comes from two row tables, prefixes and suffixes, and is shown as two lists with a
    // bar between them.
    std::vector<SheetField> usable = {
        {QStringLiteral("Class:"), Unbroken(Utf8(ItemNames::UsableRows(kClassRows, unusable)))},
        {QStringLiteral("Alignment:"),
         Utf8(ItemNames::UsableRows(kAlignmentPrefixRows, unusable)) + QStringLiteral(" | ") +
             Utf8(ItemNames::UsableRows(kAlignmentSuffixRows, unusable))},
        {QStringLiteral("Race:"), Utf8(ItemNames::UsableRows(kRaceRows, unusable))},
    };
    // Bits no list shows still decide who may use the item in the game.
    if (const std::uint32_t other = unusable & kUsabilityUncoveredBits; other != 0) {
        // Bits are counted from the lowest: a remainder of 80000001h reads "bit 0, bit 31". The
        // unsigned shift stays in range, as bit never exceeds 31.
        QStringList bits;
        for (unsigned bit = 0; bit < 32; ++bit)
            if ((other >> bit) & 1U)
                bits << QStringLiteral("bit %1").arg(bit);
        usable.push_back({QStringLiteral("Also set:"), bits.join(QStringLiteral(", "))});
    }
    AddFields(blocks, std::move(usable), 1);
    AddGroup(blocks, QStringLiteral("Minimum ability score requirements"));
    // Seven fields in four columns make two rows: STR to WIS, then DEX to CHA.
    AddFields(blocks,
              {{QStringLiteral("STR:"), Number(h.minStrength)},
               {QStringLiteral("STR bonus:"), Number(h.minStrengthBonus)},
               {QStringLiteral("INT:"), Number(h.minIntelligence)},
               {QStringLiteral("WIS:"), Number(h.minWisdom)},
               {QStringLiteral("DEX:"), Number(h.minDexterity)},
               {QStringLiteral("CON:"), Number(h.minConstitution)},
               {QStringLiteral("CHA:"), Number(h.minCharisma)}},
              4);
}

void AddStatistics(std::vector<SheetBlock>& blocks, COrvandelDoc& doc)
{
    const ItemHeader& h = doc.GetHeader();
    AddSection(blocks, QStringLiteral("Statistics/Effects"));
    AddFields(blocks,
              {{QStringLiteral("Price:"), Number(h.price)},
               {QStringLiteral("Max. quantity:"), Number(h.maxQuantity)},
               {QStringLiteral("Lore to id:"), Number(h.loreToIdentify)},
               {QStringLiteral("Weight:"), Number(h.weight)},
               {QStringLiteral("When destroyed display this item:"), Resource(h.replacementItem)}},
              2);
    // A block of its own, because a long run of bytes needs the full width to wrap in. It is shown
    // even when all the bytes are zero, unlike the unknown bytes of an effect.
    AddFields(blocks,
              {{QStringLiteral("Unknown bytes in Item Header:"),
                UnknownBytes(RecordKind::Header, RecordBytes(h))}},
              1);
    const int count = doc.GetEquippedEffectCount();
    AddGroup(blocks, QStringLiteral("Effects when equipped by character (%1)").arg(count));
    std::vector<SheetField> effects;
    // At least one place is reserved, for the "(none)" entry that stands in for an empty list.
    effects.reserve(static_cast<std::size_t>(std::max(count, 1)));
    // Effects are numbered from 0, so a heading that says (3) is followed by Effect 0 to Effect 2.
    for (int j = 0; j < count; ++j)
        effects.push_back({QStringLiteral("Effect %1").arg(j),
                           ItemSheetContent::EffectLine(doc.GetEquippedEffect(j))});
    if (effects.empty())
        effects.push_back({QStringLiteral("(none)"), {}});
    AddEffectFields(blocks, std::move(effects));
}

void AddAbility(std::vector<SheetBlock>& blocks, COrvandelDoc& doc, int i)
{
    // i must be below the document's ability count; the loop in Build keeps to that.
    const ItemAbility& a = doc.GetAbility(i);
    const std::uint8_t* bytes = RecordBytes(a);
    AddSection(blocks, QStringLiteral("Item Ability %1").arg(i));
    // Twelve fields in two columns make six rows, read across. Damage joins three fields, so 1, 8
    // and 2 give "1d8+2". Any nonzero identification flag counts as yes, with its stored value in
    // brackets.
    AddFields(
        blocks,
        {{QStringLiteral("Attack type:"), Named(RecordKind::Ability, "attackType", bytes)},
         {QStringLiteral("Target:"), Named(RecordKind::Ability, "target", bytes)},
         {QStringLiteral("Range:"), Number(a.range)},
         {QStringLiteral("Ammo type:"), Named(RecordKind::Ability, "ammoType", bytes)},
         {QStringLiteral("Speed:"), Number(a.speed)},
         {QStringLiteral("THAC0 modifier:"), Number(a.thac0Modifier)},
         {QStringLiteral("Damage:"), QStringLiteral("%1d%2+%3")
                                         .arg(a.damageDiceCount.get())
                                         .arg(a.damageDiceSides.get())
                                         .arg(a.damageBonus.get())},
         {QStringLiteral("Damage type:"), Number(a.damageType)},
         {QStringLiteral("Charges:"), Number(a.charges)},
         {QStringLiteral("Quick icon:"), Resource(a.quickIcon)},
         {QStringLiteral("Animation:"), Named(RecordKind::Ability, "projectileAnimation", bytes)},
         {QStringLiteral("Force identification before use:"),
          a.forceIdentify.get() != 0 ? QStringLiteral("Yes (%1)").arg(a.forceIdentify.get())
                                     : QStringLiteral("No")}},
        2);
    AddFields(blocks,
              {{QStringLiteral("Unknown bytes:"), UnknownBytes(RecordKind::Ability, bytes)}}, 1);
    const int count = doc.GetAbilityEffectCount(i);
    AddGroup(blocks, QStringLiteral("Effects on target when ability above used (%1)").arg(count));
    std::vector<SheetField> effects;
    effects.reserve(static_cast<std::size_t>(std::max(count, 1)));
    // j counts within this ability alone and starts at 0 again for the next one.
    for (int j = 0; j < count; ++j)
        effects.push_back({QStringLiteral("Target Effect %1").arg(j),
                           ItemSheetContent::EffectLine(doc.GetAbilityEffect(i, j))});
    if (effects.empty())
        effects.push_back({QStringLiteral("(none)"), {}});
    AddEffectFields(blocks, std::move(effects));
}
} // namespace

std::vector<SheetBlock> ItemSheetContent::Build(COrvandelDoc& doc, const QString& title,
                                                const ItemSheetExtras* extras)
{
    std::vector<SheetBlock> blocks;
    const ItemHeader& h = doc.GetHeader();
    blocks.push_back({SheetBlock::Kind::Title, title, {}, 1});
    // The subtitle is the identified name's text, which appears again under General beside its
    // number. Without extras, or with an empty text, the title is followed directly by the first
    // section.
    if (extras != nullptr)
        if (std::optional<std::string> name = extras->Text(h.identifiedName);
            name && !name->empty())
            blocks.push_back({SheetBlock::Kind::Subtitle, Utf8(*name), {}, 1});
    AddGeneral(blocks, h, extras);
    AddGraphics(blocks, h);
    AddRestrictions(blocks, h);
    AddStatistics(blocks, doc);
    const int abilities = doc.GetAbilityCount();
    AddSection(blocks, QStringLiteral("Abilities (%1)").arg(abilities));
    // Gives the heading something to stand over when there are no abilities; otherwise each
    // ability opens a section of its own.
    if (abilities == 0)
        AddFields(blocks, {{QStringLiteral("(none)"), {}}}, 1);
    for (int i = 0; i < abilities; ++i)
        AddAbility(blocks, doc, i);
    return blocks;
}

std::vector<std::string> ItemSheetContent::IconResources(COrvandelDoc& doc)
{
    const ItemHeader& h = doc.GetHeader();
    std::vector<std::string> names;
    // The order is the order on paper: the sheet places icons from the right edge starting with
    // the last, so they read inventory, ground, description. Empty names are skipped, but a name
    // used by two fields is listed twice. The bytes stay as stored, since they serve to look up
    // the icon.
    for (const ResourceName* icon : {&h.inventoryIcon, &h.groundIcon, &h.descriptionIcon})
        if (std::string text = icon->GetText(); !text.empty())
            names.push_back(std::move(text));
    return names;
}

QString ItemSheetContent::EffectLine(const ItemEffect& e)
{
    const std::uint8_t* record = RecordBytes(e);
    QStringList parts;
    QString type = Utf8(ItemNames::Describe(RecordKind::Effect, "type", record));
    // The number leads whether or not the type has a name, which is why Named is not used here.
    // The type's name is filled in last, so a percent sign in it is not taken for a place marker.
    parts << (type.isEmpty() ? QStringLiteral("%1 (not in the list)").arg(e.type.get())
                             : QStringLiteral("%1 %2").arg(e.type.get()).arg(type));
    parts << QStringLiteral("Target: ") + Named(RecordKind::Effect, "target", record);
    parts << QStringLiteral("Parameter 1: ") + Number(e.parameter1);
    parts << QStringLiteral("Parameter 2: ") + Number(e.parameter2);
    parts << QStringLiteral("Time mode: ") + Named(RecordKind::Effect, "timeMode", record);
    parts << QStringLiteral("Time length: ") + Number(e.timeLength);
    // The second percent sign has no digit after it, so it is kept as text: 50 gives "Probability:
    // 50 %".
    parts << QStringLiteral("Probability: %1 %").arg(e.probability.get());
    parts << QStringLiteral("File: ") + Resource(e.resource);
    parts << QStringLiteral("Dice: %1d%2").arg(e.diceCount.get()).arg(e.diceSides.get());
    parts << QStringLiteral("Saving throw: ") +
                 Utf8(ItemNames::Describe(RecordKind::Effect, "savingThrow", record));
    parts << QStringLiteral("Save bonus: ") + Number(e.saveBonus);
    bool zero = true;
    const QString unknown = UnknownBytes(RecordKind::Effect, record, &zero);
    // Bytes that are all zero are left out to keep the line short; a single nonzero byte brings
    // back every run, zeros included.
    if (!zero)
        parts << QStringLiteral("Unknown bytes: ") + unknown;
    parts << QStringLiteral("Meaning: ") + EffectReading::Sentence(e);
    // The whole effect is one value, so the layout wraps it as a single paragraph beside its
    // label.
    return parts.join(QStringLiteral("; "));
}
