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

void COrvandelDoc::SetModifiedFlag(bool bModified)
{
    // Cleared by the framework once the item and its file agree; set by whoever changed the
    // item, which leaves the saved point behind unless the change is in the history.
    if (!bModified)
        m_history.MarkSaved();
    else if (m_history.IsAtSaved())
        m_history.ForgetSaved();
    CDocument::SetModifiedFlag(bModified);
}

bool COrvandelDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

void COrvandelDoc::DeleteContents()
{
    for (int i = GetAbilityCount() - 1; i >= 0; --i)
        RemoveAbilityAt(i);
    m_equippedEffects.RemoveAll();
    m_nAbilityEffects = 0;
    ResetHeader();
    m_history.Clear();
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
    RecordInsert({RecordRef::List::Ability, -1, n}, "New Ability");
    return n;
}

void COrvandelDoc::DeleteAbility(int i)
{
    if (!IsValidAbility(i))
        return;
    const RecordRef ref{RecordRef::List::Ability, -1, i};
    m_history.AddRecords(ItemChange::Op::Remove, ref, RecordsAt(ref), "Delete Ability");
    RemoveAbilityAt(i);
}

void COrvandelDoc::RemoveAbilityAt(int i)
{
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
    const int j = list.Add();
    RecordInsert({RecordRef::List::AbilityEffect, i, j}, "New Effect");
    return j;
}

void COrvandelDoc::DeleteAbilityEffect(int i, int j)
{
    if (!IsValidAbility(i) || !m_abilityEffects[static_cast<std::size_t>(i)]->IsValidIndex(j))
        return;
    const RecordRef ref{RecordRef::List::AbilityEffect, i, j};
    m_history.AddRecords(ItemChange::Op::Remove, ref, RecordsAt(ref), "Delete Effect");
    RemoveEffectAt(ref);
}

int COrvandelDoc::AddEquippedEffect()
{
    const std::size_t equipped = static_cast<std::size_t>(m_equippedEffects.GetSize()) + 1;
    if (equipped > kMaxRecords ||
        (!m_abilities.empty() &&
         LastFirstEffectIndex(static_cast<int>(equipped), m_nAbilityEffects) > kMaxRecords))
        return -1;
    const int j = m_equippedEffects.Add();
    RecordInsert({RecordRef::List::Equipped, -1, j}, "New Effect");
    return j;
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
    const RecordRef ref{RecordRef::List::Equipped, -1, j};
    m_history.AddRecords(ItemChange::Op::Remove, ref, RecordsAt(ref), "Delete Effect");
    RemoveEffectAt(ref);
}

// --- history ----------------------------------------------------------------------------

void COrvandelDoc::RecordInsert(const RecordRef& ref, std::string_view kind)
{
    m_history.AddRecords(ItemChange::Op::Insert, ref, RecordsAt(ref), kind);
}

std::optional<RecordRef> COrvandelDoc::Locate(const void* record, std::size_t size) const
{
    if (record == &m_header && size == kHeaderSize)
        return RecordRef{RecordRef::List::Header, -1, 0};
    if (size == kAbilitySize) {
        for (std::size_t i = 0; i < m_abilities.size(); ++i)
            if (m_abilities[i] == record)
                return RecordRef{RecordRef::List::Ability, -1, static_cast<int>(i)};
    } else if (size == kEffectSize) {
        for (int j = 0; j < m_equippedEffects.GetSize(); ++j)
            if (&m_equippedEffects.GetAt(j) == record)
                return RecordRef{RecordRef::List::Equipped, -1, j};
        for (std::size_t i = 0; i < m_abilityEffects.size(); ++i) {
            const EffectList& list = *m_abilityEffects[i];
            for (int j = 0; j < list.GetSize(); ++j)
                if (&list.GetAt(j) == record)
                    return RecordRef{RecordRef::List::AbilityEffect, static_cast<int>(i), j};
        }
    }
    return std::nullopt;
}

void COrvandelDoc::RecordChanged(const void* record, const std::uint8_t* before, std::size_t size,
                                 std::string_view kind, int mergeKey)
{
    std::optional<RecordRef> ref = Locate(record, size);
    if (!ref) {
        SetModifiedFlag(true);
        return;
    }
    m_history.AddBytes(*ref, {before, size}, {static_cast<const std::uint8_t*>(record), size}, kind,
                       mergeKey);
    CDocument::SetModifiedFlag(!m_history.IsAtSaved());
}

std::uint8_t* COrvandelDoc::BytesAt(const RecordRef& ref)
{
    switch (ref.list) {
    case RecordRef::List::Header:
        return RecordBytes(m_header);
    case RecordRef::List::Equipped:
        return RecordBytes(m_equippedEffects.GetAt(ref.index));
    case RecordRef::List::Ability:
        return RecordBytes(GetAbility(ref.index));
    case RecordRef::List::AbilityEffect:
        return RecordBytes(GetAbilityEffect(ref.ability, ref.index));
    }
    return nullptr;
}

std::vector<std::uint8_t> COrvandelDoc::RecordsAt(const RecordRef& ref)
{
    std::vector<std::uint8_t> bytes;
    if (ref.list == RecordRef::List::Ability) {
        const EffectList& list = *m_abilityEffects[static_cast<std::size_t>(ref.index)];
        bytes.reserve(kAbilitySize + kEffectSize * static_cast<std::size_t>(list.GetSize()));
        const std::uint8_t* a = RecordBytes(GetAbility(ref.index));
        bytes.insert(bytes.end(), a, a + kAbilitySize);
        for (int j = 0; j < list.GetSize(); ++j) {
            const std::uint8_t* e = RecordBytes(list.GetAt(j));
            bytes.insert(bytes.end(), e, e + kEffectSize);
        }
        return bytes;
    }
    const std::uint8_t* e = BytesAt(ref);
    bytes.assign(e, e + kEffectSize);
    return bytes;
}

ItemAbility& COrvandelDoc::InsertAbilityAt(int i)
{
    // Room first in both lists, so that a failed allocation leaves them parallel.
    if (m_abilities.size() == m_abilities.capacity())
        m_abilities.reserve(m_abilities.capacity() * 2 + 8);
    m_abilityEffects.reserve(m_abilities.capacity());
    auto list = std::make_unique<EffectList>(m_effectPool);
    ItemAbility* ability = m_abilityPool.Allocate();
    m_abilities.insert(m_abilities.begin() + i, ability);
    m_abilityEffects.insert(m_abilityEffects.begin() + i, std::move(list));
    return *ability;
}

ItemEffect& COrvandelDoc::InsertEffectAt(const RecordRef& ref)
{
    if (ref.list == RecordRef::List::Equipped)
        return m_equippedEffects.InsertAt(ref.index);
    ++m_nAbilityEffects;
    return m_abilityEffects[static_cast<std::size_t>(ref.ability)]->InsertAt(ref.index);
}

void COrvandelDoc::RemoveEffectAt(const RecordRef& ref)
{
    if (ref.list == RecordRef::List::Equipped) {
        m_equippedEffects.RemoveAt(ref.index);
        return;
    }
    m_abilityEffects[static_cast<std::size_t>(ref.ability)]->RemoveAt(ref.index);
    --m_nAbilityEffects;
}

void COrvandelDoc::InsertRecords(const RecordRef& ref, const std::vector<std::uint8_t>& records)
{
    if (ref.list != RecordRef::List::Ability) {
        std::memcpy(RecordBytes(InsertEffectAt(ref)), records.data(), kEffectSize);
        return;
    }
    std::memcpy(RecordBytes(InsertAbilityAt(ref.index)), records.data(), kAbilitySize);
    EffectList& list = *m_abilityEffects[static_cast<std::size_t>(ref.index)];
    for (std::size_t at = kAbilitySize; at + kEffectSize <= records.size(); at += kEffectSize) {
        std::memcpy(RecordBytes(list.GetAt(list.Add())), records.data() + at, kEffectSize);
        ++m_nAbilityEffects;
    }
}

void COrvandelDoc::RemoveRecords(const RecordRef& ref)
{
    if (ref.list == RecordRef::List::Ability)
        RemoveAbilityAt(ref.index);
    else
        RemoveEffectAt(ref);
}

void COrvandelDoc::Apply(const ItemChange& change, bool undo)
{
    switch (change.op) {
    case ItemChange::Op::Bytes: {
        const std::vector<std::uint8_t>& bytes = undo ? change.before : change.after;
        std::memcpy(BytesAt(change.ref) + change.offset, bytes.data(), bytes.size());
        break;
    }
    case ItemChange::Op::Insert:
        if (undo)
            RemoveRecords(change.ref);
        else
            InsertRecords(change.ref, change.before);
        break;
    case ItemChange::Op::Remove:
        if (undo)
            InsertRecords(change.ref, change.before);
        else
            RemoveRecords(change.ref);
        break;
    }
}

bool COrvandelDoc::Undo()
{
    const ItemHistory::Step* step = m_history.Undo();
    if (step == nullptr)
        return false;
    for (auto it = step->changes.rbegin(); it != step->changes.rend(); ++it)
        Apply(*it, true);
    CDocument::SetModifiedFlag(!m_history.IsAtSaved());
    return true;
}

bool COrvandelDoc::Redo()
{
    const ItemHistory::Step* step = m_history.Redo();
    if (step == nullptr)
        return false;
    for (const ItemChange& change : step->changes)
        Apply(change, false);
    CDocument::SetModifiedFlag(!m_history.IsAtSaved());
    return true;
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
