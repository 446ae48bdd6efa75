// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ItemCheck.h"

#include "record/ItemDump.h"
#include "item/COrvandelDoc.h"
#include "item/ItemLayout.h"
#include "item/ItemRecords.h"

#include <cstring>

namespace {
// The highest effect index the two-byte firstEffectIndex field of an ability can hold.
constexpr std::uint64_t kMaxIndex = 65535;

// The header the reader ends up with: the file's bytes over the emptied header.
ItemHeader HeaderAsRead(const std::uint8_t* data, std::size_t size)
{
    // Fields the file does not reach keep these defaults: a file of four bytes yields its own
    // signature, the preset version and zero counts, so the later steps can run on it without
    // special cases.
    ItemHeader h{};
    std::memcpy(h.signature.bytes, "ITM ", 4);
    std::memcpy(h.version.bytes, "V1  ", 4);
    if (size > 0) // an empty file may come with no buffer at all
        std::memcpy(RecordBytes(h), data, std::min(size, kHeaderSize));
    return h;
}

// An ability as the reader builds it: zero where the file has no bytes.
ItemAbility AbilityAsRead(const std::uint8_t* data, std::size_t size, std::uint64_t at)
{
    // The test also keeps size - at from wrapping round when the ability starts past the end of
    // the file. One cut after 10 bytes keeps those 10 and has zeros for the rest.
    ItemAbility a{};
    if (at < size)
        std::memcpy(RecordBytes(a), data + at, std::min<std::uint64_t>(size - at, kAbilitySize));
    return a;
}

std::string Indexed(const char* list, std::uint64_t i)
{
    return std::string(list) + '[' + std::to_string(i) + ']';
}

std::string Quoted(const std::uint8_t* bytes, std::size_t n)
{
    // A single byte outside printable ASCII switches the whole value to hex, so that "ITM"
    // followed by a zero byte shows up in the message instead of looking like a plain "ITM". The
    // length is passed in because these fields have no terminator.
    std::string printable;
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i] < 0x20 || bytes[i] >= 0x7F)
            return "hex " + ItemDump::Hex(bytes, n);
    printable.assign(reinterpret_cast<const char*>(bytes), n);
    return '"' + printable + '"';
}

// The records of the file in file order, as paths and byte ranges, found from the counts.
class RecordWalk {
public:
    // The counts are held by reference, so the caller's vector must outlive the walk and stay
    // unchanged while it is used.
    RecordWalk(std::uint64_t abilities, std::uint64_t equipped,
               const std::vector<std::uint64_t>& counts)
        : m_abilities(abilities), m_equipped(equipped), m_counts(counts)
    {
    }
    std::uint64_t Total() const
    {
        // The 1 is the header. Two abilities, one equipped effect and ability counts of 1 and 2
        // make 1 + 2 + 1 + 3 = 7 records.
        std::uint64_t n = 1 + m_abilities + m_equipped;
        for (std::uint64_t c : m_counts)
            n += c;
        return n;
    }
    std::uint64_t End() const
    {
        // Equipped and ability effects share one table after the abilities, so only their sum
        // matters here. Two abilities without any effects end at 114 + 2 x 56 = 226.
        std::uint64_t effects = m_equipped;
        for (std::uint64_t c : m_counts)
            effects += c;
        return kHeaderSize + kAbilitySize * m_abilities + kEffectSize * effects;
    }
    // How many records end at or before offset.
    std::uint64_t CompleteBefore(std::uint64_t offset) const
    {
        // Short of a full header no record is complete, and the subtraction below would wrap
        // round.
        if (offset < kHeaderSize)
            return 0;
        std::uint64_t n = 1;
        std::uint64_t at = kHeaderSize;
        // Integer division drops a partly present record. At offset 200 with two abilities, (200 -
        // 114) / 56 gives 1, so the header and one ability are complete and the result is 2.
        const std::uint64_t abilities = std::min(m_abilities, (offset - at) / kAbilitySize);
        n += abilities;
        // Effects begin only after the last ability, so while an ability is still incomplete none
        // of them can count.
        if (abilities < m_abilities)
            return n;
        at += kAbilitySize * m_abilities;
        // At this point n covers the header and all abilities, so Total() - n is the number of
        // effects, which caps the result when the offset lies beyond the last one.
        const std::uint64_t effects = (offset - at) / kEffectSize;
        return n + std::min(effects, Total() - n);
    }
    // The path of the record that holds byte offset (or starts there).
    std::string PathAt(std::uint64_t offset) const
    {
        // Tests the ranges in file order: header, abilities, then the effect table, where the
        // index is first a position in the whole table.
        if (offset < kHeaderSize)
            return "header";
        std::uint64_t at = kHeaderSize;
        if (offset < at + kAbilitySize * m_abilities)
            return Indexed("abilities", (offset - at) / kAbilitySize);
        at += kAbilitySize * m_abilities;
        std::uint64_t index = (offset - at) / kEffectSize;
        if (index < m_equipped)
            return Indexed("equippedEffects", index);
        // Turns the table index into one within its owner by taking off each group passed. With
        // one equipped effect and ability counts of 0 and 2, index 2 becomes 1, skips the empty
        // ability 0 and gives abilities[1].effects[1].
        index -= m_equipped;
        for (std::size_t i = 0; i < m_counts.size(); ++i) {
            if (index < m_counts[i])
                return Indexed("abilities", i) + '.' + Indexed("effects", index);
            index -= m_counts[i];
        }
        // Reached when the offset lies at or past the end of the last record.
        return "end of file";
    }
    // Asks for the last byte of the last record, because End() itself already lies behind it and
    // would give "end of file".
    std::string LastPath() const { return End() == kHeaderSize ? "header" : PathAt(End() - 1); }

private:
    std::uint64_t m_abilities;
    std::uint64_t m_equipped;
    const std::vector<std::uint64_t>& m_counts;
};

// The path of the record of a layout read by offsets that ends at offset (for a gap or the
// trailing bytes after it).
std::string PathEndingAt(const ItemLayout& layout, std::uint64_t abilityCount, std::uint64_t offset)
{
    // The offset is where a record ends, so the quotients below are one more than the record's
    // index: with abilities at 200, offset 312 gives 112 / 56 - 1 = 1, the second ability. The
    // strict comparisons with the start offsets keep that subtraction from going below zero.
    if (offset == kHeaderSize)
        return "header";
    if (abilityCount > 0 && offset > layout.abilityOffset &&
        offset <= layout.abilityOffset + kAbilitySize * abilityCount &&
        (offset - layout.abilityOffset) % kAbilitySize == 0)
        return Indexed("abilities", (offset - layout.abilityOffset) / kAbilitySize - 1);
    if (offset > layout.effectOffset && (offset - layout.effectOffset) % kEffectSize == 0) {
        // This index counts from the start of the effect table, while each owner's range has its
        // own first index. Index 3 in a range that starts at 2 is therefore that owner's
        // effects[1].
        const std::uint64_t index = (offset - layout.effectOffset) / kEffectSize - 1;
        const ItemLayout::Range& e = layout.equipped;
        if (index >= e.first && index < e.End())
            return Indexed("equippedEffects", index - e.first);
        for (std::size_t k = 0; k < layout.abilityEffects.size(); ++k) {
            const ItemLayout::Range& r = layout.abilityEffects[k];
            if (index >= r.first && index < r.End())
                return Indexed("abilities", k) + '.' + Indexed("effects", index - r.first);
        }
    }
    // The fallback when no ability or effect ends exactly at the offset.
    return "header";
}

// The findings of a file whose header places its records in another consistent order.
void InspectOtherOrder(const ItemLayout& layout, const ItemHeader& h, std::size_t size,
                       std::vector<CheckFinding>& findings)
{
    using Kind = CheckFinding::Kind;
    const std::uint64_t abilityCount = h.abilityCount;
    // Reported once for the whole file, at 0x64, the place of the header's ability offset, instead
    // of once for each offset or index that differs from the writer's order.
    findings.push_back({Kind::OtherOrder,
                        "header",
                        "",
                        0x64,
                        {},
                        {},
                        "records stored in another order: the abilities at " +
                            std::to_string(layout.abilityOffset) + ", the effects at " +
                            std::to_string(layout.effectOffset) +
                            ", the equipped effects from index " +
                            std::to_string(layout.equipped.first) +
                            "; the writer stores them in its order, every record kept"});
    // The format check takes plain counts, so where the ranges start plays no part in it.
    std::vector<std::size_t> counts;
    for (const ItemLayout::Range& r : layout.abilityEffects)
        counts.push_back(r.count);
    if (!COrvandelDoc::FitsFormat(abilityCount, layout.equipped.count, counts))
        findings.push_back({Kind::Unrepresentable,
                            "header",
                            "",
                            0,
                            {},
                            {},
                            "the counts are more than an item file can hold; the editor cannot "
                            "open this file"});
    // The size goes into found and 0 into expected; RewriteNote later reads found as the number of
    // bytes dropped.
    for (const ItemLayout::Gap& g : layout.gaps) {
        const std::string before = PathEndingAt(layout, abilityCount, g.offset);
        findings.push_back({Kind::Gap, before, "", g.offset, static_cast<std::int64_t>(g.size), 0,
                            std::to_string(g.size) + " bytes after " + before +
                                " belong to no record; the writer drops them"});
    }
    if (size > layout.end) {
        const std::string last = PathEndingAt(layout, abilityCount, layout.end);
        findings.push_back({Kind::TrailingBytes, last, "", layout.end,
                            static_cast<std::int64_t>(size - layout.end), 0,
                            std::to_string(size - layout.end) + " bytes follow the last record, " +
                                last + "; the writer drops them"});
    }
}
} // namespace

// The header is judged first, then the layout picks the path: a file in another consistent order
// goes to InspectOtherOrder and is done, any other is measured against the sequential reading.
// There the ability loop builds the effect counts that the effect offset, format and length checks
// after it depend on.
std::vector<CheckFinding> ItemCheck::Inspect(const std::uint8_t* data, std::size_t size)
{
    using Kind = CheckFinding::Kind;
    std::vector<CheckFinding> findings;
    // Only fields whose bytes the file holds are judged; the rest is the truncation's story.
    auto present = [size](std::uint64_t at, std::uint64_t n) { return at + n <= size; };

    const ItemHeader h = HeaderAsRead(data, size);
    if (present(0, 4) && std::memcmp(h.signature.bytes, "ITM ", 4) != 0)
        findings.push_back({Kind::Signature,
                            "header",
                            "signature",
                            0,
                            {},
                            {},
                            "is " + Quoted(h.signature.bytes, 4) + ", not \"ITM \""});
    if (present(4, 4) && std::memcmp(h.version.bytes, "V1  ", 4) != 0)
        findings.push_back({Kind::Version,
                            "header",
                            "version",
                            4,
                            {},
                            {},
                            "is " + Quoted(h.version.bytes, 4) + ", not \"V1  \""});

    const ItemLayout layout = ItemLayout::Describe(data, size);
    // Must return here, because the checks below expect the writer's order and would report
    // offsets that are valid in this one.
    if (layout.kind == ItemLayout::Kind::OtherOrder) {
        InspectOtherOrder(layout, h, size, findings);
        return findings;
    }

    const std::uint64_t abilityCount = h.abilityCount;
    const std::uint64_t equippedCount = h.equippedEffectCount;
    // In a file whose records stand where the sequential reading takes them, the offsets and
    // indexes the game reads by lead to the same records; otherwise to other bytes.
    const bool misplaced = layout.kind != ItemLayout::Kind::Sequential;
    // The two size checks before each field keep zeros filled in for a short file from being
    // reported as wrong values. The last argument is gameReads: a wrong offset matters to the game
    // only if records are misplaced and there is an ability to read.
    if (present(0x64, 4) && h.abilityOffset.get() != kHeaderSize)
        findings.push_back({Kind::AbilityOffset, "header", "abilityOffset", 0x64,
                            h.abilityOffset.get(), static_cast<std::int64_t>(kHeaderSize),
                            "is " + std::to_string(h.abilityOffset.get()) +
                                "; the abilities start at 114, which the writer stores",
                            misplaced && abilityCount > 0});
    // Effects start right behind the abilities: with two of them, at 114 + 2 x 56 = 226.
    const std::uint64_t effectOffset = kHeaderSize + kAbilitySize * abilityCount;
    // Remembers where an effect offset finding would land, as its gameReads can be settled only
    // after the loop has counted all effects. An index stays valid when later findings make the
    // vector grow; a pointer might not.
    const std::size_t effectOffsetFinding = findings.size();
    if (present(0x6A, 4) && h.effectOffset.get() != effectOffset)
        findings.push_back({Kind::EffectOffset, "header", "effectOffset", 0x6A,
                            h.effectOffset.get(), static_cast<std::int64_t>(effectOffset),
                            "is " + std::to_string(h.effectOffset.get()) + "; with " +
                                std::to_string(abilityCount) + " abilities the effects start at " +
                                std::to_string(effectOffset) + ", which the writer stores"});

    std::vector<std::uint64_t> counts;
    counts.reserve(abilityCount);
    // The index at which the next ability's effects must start. With two equipped effects and
    // abilities holding 3 and 1, the expected indexes are 2 and 5, and the final value 6 is the
    // number of all effects.
    std::uint64_t running = equippedCount;
    bool reportedUnrepresentable = false;
    for (std::uint64_t k = 0; k < abilityCount; ++k) {
        const std::uint64_t at = kHeaderSize + kAbilitySize * k;
        const ItemAbility a = AbilityAsRead(data, size, at);
        const std::string record = Indexed("abilities", k);
        // Tested ahead of the stored index, since a start of 65536 or more cannot be stored in the
        // field. The flag lets only the first ability past the limit report it.
        if (running > kMaxIndex && !reportedUnrepresentable) {
            reportedUnrepresentable = true;
            findings.push_back({Kind::Unrepresentable, record, "firstEffectIndex", at + 0x20,
                                static_cast<std::int64_t>(running),
                                static_cast<std::int64_t>(kMaxIndex),
                                "its first effect would be effect " + std::to_string(running) +
                                    ", beyond the 65535 an item file can index; the editor "
                                    "cannot open this file"});
        } else if (present(at + 0x20, 2) && a.firstEffectIndex.get() != running) {
            // An ability without effects never has its index followed to a record, so a wrong
            // value there leaves gameReads false.
            findings.push_back({Kind::FirstEffectIndex, record, "firstEffectIndex", at + 0x20,
                                a.firstEffectIndex.get(), static_cast<std::int64_t>(running),
                                "is " + std::to_string(a.firstEffectIndex.get()) +
                                    "; its effects follow the " + std::to_string(running) +
                                    " before them, so the writer stores " +
                                    std::to_string(running),
                                misplaced && a.effectCount > 0});
        }
        // An ability the file does not reach was filled with zeros and so adds no effects; the end
        // worked out below rests on the counts that are present.
        counts.push_back(a.effectCount);
        running += a.effectCount;
    }
    // The effect offset is read for any effect at all.
    if (effectOffsetFinding < findings.size() &&
        findings[effectOffsetFinding].kind == Kind::EffectOffset && misplaced && running > 0)
        findings[effectOffsetFinding].gameReads = true;
    // The loop looks only at where each ability's effects begin, not at where the last ones end,
    // so the counts as a whole are put to the format check too. It is skipped if the loop already
    // reported this kind.
    std::vector<std::size_t> sizes(counts.begin(), counts.end());
    if (!reportedUnrepresentable && !COrvandelDoc::FitsFormat(abilityCount, equippedCount, sizes))
        findings.push_back({Kind::Unrepresentable,
                            "header",
                            "",
                            0,
                            {},
                            {},
                            "the counts are more than an item file can hold; the editor cannot "
                            "open this file"});

    // Refers to counts, which must not change from here on.
    const RecordWalk walk(abilityCount, equippedCount, counts);
    const std::uint64_t end = walk.End();
    // A cut record counts as missing. With two abilities, no effects and 150 bytes, the end is 226
    // and only the header is complete, so 2 of 3 records are missing and the path is abilities[0].
    if (size < end) {
        const std::uint64_t total = walk.Total();
        const std::uint64_t missing = total - walk.CompleteBefore(size);
        findings.push_back({Kind::Truncated, walk.PathAt(size), "", size,
                            static_cast<std::int64_t>(size), static_cast<std::int64_t>(end),
                            "the file ends here, where " + walk.PathAt(size) +
                                " should be; its counts need " + std::to_string(end) +
                                " bytes: " + std::to_string(missing) + " of " +
                                std::to_string(total) + " records are missing or cut"});
    } else if (size > end) {
        // Found holds the number of surplus bytes, which RewriteNote prints, and the offset is
        // where the last record ends.
        findings.push_back({Kind::TrailingBytes, walk.LastPath(), "", end,
                            static_cast<std::int64_t>(size - end), 0,
                            std::to_string(size - end) + " bytes follow the last record, " +
                                walk.LastPath() + "; the writer drops them"});
    }
    return findings;
}

const char* ItemCheck::KindName(CheckFinding::Kind kind)
{
    using Kind = CheckFinding::Kind;
    // A new kind needs its own case here; without one it would come out as "?".
    switch (kind) {
    case Kind::Signature:
        return "signature";
    case Kind::Version:
        return "version";
    case Kind::AbilityOffset:
        return "abilityOffset";
    case Kind::EffectOffset:
        return "effectOffset";
    case Kind::FirstEffectIndex:
        return "firstEffectIndex";
    case Kind::Truncated:
        return "truncated";
    case Kind::TrailingBytes:
        return "trailingBytes";
    case Kind::Unrepresentable:
        return "unrepresentable";
    case Kind::TooLarge:
        return "tooLarge";
    case Kind::UnknownEffectType:
        return "unknownEffectType";
    case Kind::OtherOrder:
        return "otherOrder";
    case Kind::Gap:
        return "gap";
    }
    return "?";
}

FindingSeverity ItemCheck::SeverityOf(const CheckFinding& finding)
{
    using Kind = CheckFinding::Kind;
    // Depends on the kind alone except for the three layout fields, where gameReads decides as
    // well.
    switch (finding.kind) {
    // The game reads something else than the file means, or refuses it.
    case Kind::Signature:
    case Kind::Version:
    case Kind::Truncated:
    case Kind::Unrepresentable:
    // Records are not judged past the largest item: nothing vouches for the file.
    case Kind::TooLarge:
        return FindingSeverity::Error;
    // The records are all reachable through the header, so this ranks below the errors, yet above
    // a note because a rewrite moves them.
    case Kind::OtherOrder:
    // The engine of that family ignores the effect; another family may know it.
    case Kind::UnknownEffectType:
        return FindingSeverity::Warning;
    // Layout only, unless the game reads by the field.
    case Kind::AbilityOffset:
    case Kind::EffectOffset:
    case Kind::FirstEffectIndex:
        // A wrong effect offset in a file with no effects, or with its records in sequence, is
        // only a note; it becomes an error when the game would follow it to other bytes.
        return finding.gameReads ? FindingSeverity::Error : FindingSeverity::Note;
    case Kind::TrailingBytes:
    case Kind::Gap:
        return FindingSeverity::Note;
    }
    // A kind without a case above is treated as the gravest.
    return FindingSeverity::Error;
}

bool ItemCheck::BlocksRewrite(const CheckFinding& finding)
{
    // In these cases the records cannot all be taken from the file: some are cut off, the editor
    // cannot open the counts, or only the first part of the file was read.
    return finding.kind == CheckFinding::Kind::Truncated ||
           finding.kind == CheckFinding::Kind::Unrepresentable ||
           finding.kind == CheckFinding::Kind::TooLarge;
}

bool ItemCheck::WriterChanges(const CheckFinding& finding)
{
    // Defined by exclusion, so a newly added kind counts as changed by the writer unless it is
    // named here or in BlocksRewrite.
    return finding.kind != CheckFinding::Kind::Signature &&
           finding.kind != CheckFinding::Kind::Version &&
           finding.kind != CheckFinding::Kind::UnknownEffectType && !BlocksRewrite(finding);
}

std::string ItemCheck::RewriteNote(const CheckFinding& finding)
{
    // Meant for findings that pass WriterChanges. The dropped bytes and the reordering get their
    // own wording because they have no field with an old and a new value.
    switch (finding.kind) {
    case CheckFinding::Kind::TrailingBytes:
        return std::to_string(finding.found.value_or(0)) + " bytes after the last record dropped";
    case CheckFinding::Kind::Gap:
        return std::to_string(finding.found.value_or(0)) + " bytes at offset " +
               std::to_string(finding.offset) + " between records dropped";
    case CheckFinding::Kind::OtherOrder:
        return "records put in the writer's order, every record kept";
    default:
        // Gives the field with its old and new value, such as "header.abilityOffset 120 -> 114". A
        // value that was not set prints as 0.
        return finding.record + '.' + finding.field + ' ' +
               std::to_string(finding.found.value_or(0)) + " -> " +
               std::to_string(finding.expected.value_or(0));
    }
}
