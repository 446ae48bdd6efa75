#include "item/COrvandelDoc.h"

#include "framework/core/CArchive.h"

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
        counts.push_back(static_cast<std::size_t>(list->GetSize()));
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
    auto list = std::make_unique<EffectList>(m_effectPool);
    m_abilities.push_back(m_abilityPool.Allocate());
    m_abilityEffects.push_back(std::move(list));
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
        static_cast<std::size_t>(m_abilityEffects[static_cast<std::size_t>(i)]->GetSize());
    m_abilityEffects[static_cast<std::size_t>(i)]->RemoveAll();
    m_abilityEffects.erase(m_abilityEffects.begin() + i);
}

int COrvandelDoc::AddAbilityEffect(int i)
{
    if (!IsValidAbility(i))
        return -1;
    EffectList& list = *m_abilityEffects[static_cast<std::size_t>(i)];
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
    if (!IsValidAbility(i) || !m_abilityEffects[static_cast<std::size_t>(i)]->IsValidIndex(j))
        return;
    m_abilityEffects[static_cast<std::size_t>(i)]->RemoveAt(j);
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
        m_abilityEffects.empty() ? 0 : static_cast<std::size_t>(m_abilityEffects.back()->GetSize());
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
    ar.Write(RecordBytes(m_header), kHeaderSize);

    std::uint32_t running = m_header.equippedEffectCount;
    for (std::size_t i = 0; i < m_abilities.size(); ++i) {
        ItemAbility& ability = *m_abilities[i];
        ability.firstEffectIndex = static_cast<std::uint16_t>(running);
        ability.effectCount = static_cast<std::uint16_t>(m_abilityEffects[i]->GetSize());
        ar.Write(RecordBytes(ability), kAbilitySize);
        running += ability.effectCount;
    }
    for (int j = 0; j < m_equippedEffects.GetSize(); ++j)
        ar.Write(RecordBytes(m_equippedEffects.GetAt(j)), kEffectSize);
    for (const auto& list : m_abilityEffects)
        for (int j = 0; j < list->GetSize(); ++j)
            ar.Write(RecordBytes(list->GetAt(j)), kEffectSize);
}

void COrvandelDoc::LoadItem(CArchive& ar)
{
    // A short read leaves the rest of a record as it was: zero, or the emptied header.
    ar.Read(RecordBytes(m_header), kHeaderSize);

    const std::size_t abilityCount = m_header.abilityCount;
    m_abilities.reserve(abilityCount);
    m_abilityEffects.reserve(abilityCount);
    for (std::size_t i = 0; i < abilityCount; ++i) {
        m_abilities.push_back(m_abilityPool.Allocate());
        ar.Read(RecordBytes(*m_abilities.back()), kAbilitySize);
        m_abilityEffects.push_back(std::make_unique<EffectList>(m_effectPool));
    }

    // The counts come from the file; one that the format cannot hold must not make us
    // create billions of records.
    std::vector<std::size_t> counts;
    counts.reserve(abilityCount);
    for (const auto& ability : m_abilities)
        counts.push_back(ability->effectCount);
    if (!FitsFormat(abilityCount, m_header.equippedEffectCount, counts))
        throw UnrepresentableItem();

    for (std::size_t j = 0; j < m_header.equippedEffectCount; ++j) {
        int k = m_equippedEffects.Add();
        ar.Read(RecordBytes(m_equippedEffects.GetAt(k)), kEffectSize);
    }
    for (std::size_t i = 0; i < abilityCount; ++i) {
        EffectList& list = *m_abilityEffects[i];
        for (std::size_t j = 0; j < counts[i]; ++j) {
            int k = list.Add();
            ++m_nAbilityEffects;
            ar.Read(RecordBytes(list.GetAt(k)), kEffectSize);
        }
    }
}
