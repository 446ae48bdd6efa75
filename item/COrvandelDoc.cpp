#include "item/COrvandelDoc.h"

#include "framework/core/CArchive.h"
#include "item/ItemLayout.h"

#include <cstring>

IMPLEMENT_DYNCREATE(COrvandelDoc, CDocument)

namespace {
constexpr std::size_t kMaxRecords = 65535;

// The error that makes a load or a save of an item the format cannot hold fail.
class UnrepresentableItem : public CFileException {
public:
    UnrepresentableItem() : CFileException("the item file format cannot hold this item") {}
};
} // namespace

COrvandelDoc::COrvandelDoc() : m_header(), m_equippedEffects(m_effectPool) { ResetHeader(); }

// Qualified: the lists must be empty before the pools they draw on are destroyed.
COrvandelDoc::~COrvandelDoc() { COrvandelDoc::DeleteContents(); }

void COrvandelDoc::ResetHeader()
{
    std::memset(RecordBytes(m_header), 0, sizeof m_header);
    std::memcpy(m_header.signature.bytes, "ITM ", 4);
    std::memcpy(m_header.version.bytes, "V1  ", 4);
}

bool COrvandelDoc::IsModified() { return CDocument::IsModified(); }

void COrvandelDoc::SetModifiedFlag(bool bModified) { CDocument::SetModifiedFlag(bModified); }

bool COrvandelDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

void COrvandelDoc::DeleteContents()
{
    for (int i = GetAbilityCount() - 1; i >= 0; --i)
        DeleteAbility(i);
    m_equippedEffects.RemoveAll();
    m_nAbilityEffects = 0;
    // Give the lists' room back too (without allocating), so that an item that filled the
    // memory leaves it free for the next one.
    std::vector<ItemAbility*>().swap(m_abilities);
    std::vector<EffectList>().swap(m_abilityEffects);
    ResetHeader();
}

bool COrvandelDoc::FitsFormat(std::size_t abilityCount, std::size_t equippedEffectCount,
                              const std::vector<std::size_t>& effectCounts)
{
    if (abilityCount > kMaxRecords || equippedEffectCount > kMaxRecords)
        return false;
    std::size_t running = equippedEffectCount;
    for (std::size_t count : effectCounts) {
        if (count > kMaxRecords || running > kMaxRecords)
            return false;
        running += count;
    }
    return true;
}

std::vector<std::size_t> COrvandelDoc::EffectCounts() const
{
    std::vector<std::size_t> counts;
    counts.reserve(m_abilityEffects.size());
    for (const auto& list : m_abilityEffects)
        counts.push_back(static_cast<std::size_t>(list.GetSize()));
    return counts;
}

bool COrvandelDoc::FitsFormat() const
{
    return FitsFormat(m_abilities.size(), static_cast<std::size_t>(m_equippedEffects.GetSize()),
                      EffectCounts());
}

int COrvandelDoc::AddAbility()
{
    // The new last ability's first effect index follows every effect the item holds.
    if (m_abilities.size() + 1 > kMaxRecords ||
        static_cast<std::size_t>(m_equippedEffects.GetSize()) + m_nAbilityEffects > kMaxRecords)
        return -1;
    int n = GetAbilityCount();
    // Room first, so that a failed allocation leaves both lists as they were.
    m_abilities.reserve(m_abilities.size() + 1 > m_abilities.capacity() ? m_abilities.size() * 2 + 8
                                                                        : m_abilities.capacity());
    m_abilityEffects.reserve(m_abilities.capacity());
    m_abilities.push_back(m_abilityPool.Allocate());
    m_abilityEffects.emplace_back(m_effectPool);
    return n;
}

void COrvandelDoc::DeleteAbility(int i)
{
    if (!IsValidAbility(i))
        return;
    ItemAbility* ability = m_abilities[static_cast<std::size_t>(i)];
    m_abilities.erase(m_abilities.begin() + i);
    m_abilityPool.Free(ability);
    m_nAbilityEffects -=
        static_cast<std::size_t>(m_abilityEffects[static_cast<std::size_t>(i)].GetSize());
    m_abilityEffects[static_cast<std::size_t>(i)].RemoveAll();
    m_abilityEffects.erase(m_abilityEffects.begin() + i);
}

int COrvandelDoc::AddAbilityEffect(int i)
{
    if (!IsValidAbility(i))
        return -1;
    EffectList& list = m_abilityEffects[static_cast<std::size_t>(i)];
    if (static_cast<std::size_t>(list.GetSize()) + 1 > kMaxRecords)
        return -1;
    // Only the abilities after i move their first index; the last one moves furthest.
    if (i != GetAbilityCount() - 1 &&
        LastFirstEffectIndex(m_equippedEffects.GetSize(), m_nAbilityEffects + 1) > kMaxRecords)
        return -1;
    ++m_nAbilityEffects;
    return list.Add();
}

void COrvandelDoc::DeleteAbilityEffect(int i, int j)
{
    if (!IsValidAbility(i) || !m_abilityEffects[static_cast<std::size_t>(i)].IsValidIndex(j))
        return;
    m_abilityEffects[static_cast<std::size_t>(i)].RemoveAt(j);
    --m_nAbilityEffects;
}

int COrvandelDoc::AddEquippedEffect()
{
    const std::size_t equipped = static_cast<std::size_t>(m_equippedEffects.GetSize()) + 1;
    if (equipped > kMaxRecords ||
        (!m_abilities.empty() &&
         LastFirstEffectIndex(static_cast<int>(equipped), m_nAbilityEffects) > kMaxRecords))
        return -1;
    return m_equippedEffects.Add();
}

std::size_t COrvandelDoc::LastFirstEffectIndex(int equippedCount, std::size_t abilityEffects) const
{
    std::size_t last =
        m_abilityEffects.empty() ? 0 : static_cast<std::size_t>(m_abilityEffects.back().GetSize());
    return static_cast<std::size_t>(equippedCount) + abilityEffects - last;
}

void COrvandelDoc::DeleteEquippedEffect(int j)
{
    if (!m_equippedEffects.IsValidIndex(j))
        return;
    m_equippedEffects.RemoveAt(j);
}

void COrvandelDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreItem(ar);
    else
        LoadItem(ar);
}

void COrvandelDoc::StoreItem(CArchive& ar)
{
    // Refuse before anything is recomputed or written: counts cut to 16 bits would corrupt it.
    if (!FitsFormat())
        throw UnrepresentableItem();

    m_header.abilityOffset = static_cast<std::uint32_t>(kHeaderSize);
    m_header.abilityCount = static_cast<std::uint16_t>(m_abilities.size());
    m_header.effectOffset =
        static_cast<std::uint32_t>(kHeaderSize + kAbilitySize * m_header.abilityCount.get());
    m_header.equippedEffectCount = static_cast<std::uint16_t>(m_equippedEffects.GetSize());

    std::uint32_t running = m_header.equippedEffectCount;
    for (std::size_t i = 0; i < m_abilities.size(); ++i) {
        ItemAbility& ability = *m_abilities[i];
        ability.firstEffectIndex = static_cast<std::uint16_t>(running);
        ability.effectCount = static_cast<std::uint16_t>(m_abilityEffects[i].GetSize());
        running += ability.effectCount;
    }
    ar.WillWrite(kHeaderSize + kAbilitySize * m_abilities.size() + kEffectSize * running);

    // Records that lie one after another in memory, as a load leaves them, go out together.
    ar.Write(RecordBytes(m_header), kHeaderSize);
    ForEachRun(m_abilities.data(), m_abilities.size(), [&ar](ItemAbility* first, std::size_t n) {
        ar.Write(RecordBytes(*first), kAbilitySize * n);
    });
    auto writeEffects = [&ar](ItemEffect* first, std::size_t n) {
        ar.Write(RecordBytes(*first), kEffectSize * n);
    };
    m_equippedEffects.ForEachRun(writeEffects);
    for (const EffectList& list : m_abilityEffects)
        list.ForEachRun(writeEffects);
}

namespace {
// Reads n bytes; what the file no longer holds is zero, as in a record created zero-filled.
void ReadFilling(CArchive& ar, void* bytes, std::size_t n)
{
    if (n == 0)
        return;
    const std::size_t got = ar.Read(bytes, n);
    std::memset(static_cast<std::uint8_t*>(bytes) + got, 0, n - got);
}
} // namespace

void COrvandelDoc::LoadItem(CArchive& ar)
{
    // A short read leaves the rest of a record as it was: zero, or the emptied header.
    ar.Read(RecordBytes(m_header), kHeaderSize);
    const std::size_t abilityCount = m_header.abilityCount;
    const bool canSeek = ar.CanSeek();
    const std::uint64_t fileSize = canSeek ? ar.GetLength() : 0;

    // The records are read where the header places them only when it describes a consistent
    // layout that the sequential reading would get wrong; otherwise strictly in sequence.
    const std::uint64_t abilityOffset = m_header.abilityOffset.get();
    if (abilityCount > 0 && abilityOffset != kHeaderSize) {
        if (canSeek && abilityOffset >= kHeaderSize &&
            abilityOffset + kAbilitySize * abilityCount <= fileSize) {
            ar.Seek(abilityOffset);
            ReadAbilities(ar, abilityCount);
            if (LoadEffectsByOffsets(ar, fileSize))
                return;
            for (int i = GetAbilityCount() - 1; i >= 0; --i)
                DeleteAbility(i);
            ar.Seek(kHeaderSize);
        }
        ReadAbilities(ar, abilityCount);
        LoadEffectsInSequence(ar);
        return;
    }
    ReadAbilities(ar, abilityCount);
    if (canSeek && LoadEffectsByOffsets(ar, fileSize))
        return;
    LoadEffectsInSequence(ar);
}

void COrvandelDoc::ReadAbilities(CArchive& ar, std::size_t count)
{
    // The lists hold the records before the read, so that a failing read loses none of them.
    m_abilities.reserve(count);
    m_abilityEffects.reserve(count);
    ItemAbility* run = m_abilityPool.AllocateRun(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_abilities.push_back(run + i);
        m_abilityEffects.emplace_back(m_effectPool);
    }
    if (count > 0)
        ReadFilling(ar, RecordBytes(*run), kAbilitySize * count);
}

void COrvandelDoc::LoadEffectsInSequence(CArchive& ar)
{
    // The counts come from the file; one that the format cannot hold must not make us
    // create billions of records.
    const std::size_t abilityCount = m_abilities.size();
    std::vector<std::size_t> counts;
    counts.reserve(abilityCount);
    std::size_t total = m_header.equippedEffectCount;
    for (const ItemAbility* ability : m_abilities) {
        counts.push_back(ability->effectCount);
        total += counts.back();
    }
    if (!FitsFormat(abilityCount, m_header.equippedEffectCount, counts))
        throw UnrepresentableItem();

    // All effects follow one another in the file: one run of records, one read.
    m_equippedEffects.Reserve(m_header.equippedEffectCount);
    for (std::size_t i = 0; i < abilityCount; ++i)
        m_abilityEffects[i].Reserve(counts[i]);
    ItemEffect* run = m_effectPool.AllocateRun(total);
    std::size_t at = m_header.equippedEffectCount;
    m_equippedEffects.AppendRun(run, at);
    for (std::size_t i = 0; i < abilityCount; ++i) {
        m_abilityEffects[i].AppendRun(run + at, counts[i]);
        at += counts[i];
    }
    m_nAbilityEffects += total - m_header.equippedEffectCount;
    if (total > 0)
        ReadFilling(ar, RecordBytes(*run), kEffectSize * total);
}

bool COrvandelDoc::LoadEffectsByOffsets(CArchive& ar, std::uint64_t fileSize)
{
    const ItemLayout layout = ItemLayout::Describe(m_header, m_abilities.data(), fileSize);
    if (layout.kind != ItemLayout::Kind::OtherOrder)
        return false;
    std::vector<std::size_t> counts;
    counts.reserve(layout.abilityEffects.size());
    for (const ItemLayout::Range& r : layout.abilityEffects)
        counts.push_back(r.count);
    if (!FitsFormat(m_abilities.size(), layout.equipped.count, counts))
        throw UnrepresentableItem();

    auto readRange = [&](const ItemLayout::Range& range, EffectList& list) {
        if (range.count == 0)
            return;
        list.Reserve(range.count);
        ItemEffect* run = m_effectPool.AllocateRun(range.count);
        list.AppendRun(run, range.count);
        ar.Seek(layout.EffectAt(range.first));
        ReadFilling(ar, RecordBytes(*run), kEffectSize * range.count);
    };
    readRange(layout.equipped, m_equippedEffects);
    for (std::size_t i = 0; i < m_abilities.size(); ++i) {
        readRange(layout.abilityEffects[i], m_abilityEffects[i]);
        m_nAbilityEffects += layout.abilityEffects[i].count;
    }
    // Where the writer puts the equipped effects: first in the table.
    m_header.unknown6E[0] = 0;
    m_header.unknown6E[1] = 0;
    return true;
}
