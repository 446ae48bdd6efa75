// SPDX-License-Identifier: GPL-3.0-or-later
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

// ResetHeader fills every byte of the header.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
COrvandelDoc::COrvandelDoc() : m_equippedEffects(m_effectPool) { ResetHeader(); }

// The lists must be empty before the pools they draw on are destroyed; the rest (the pools'
// blocks, the tables, the history) goes with the members.
COrvandelDoc::~COrvandelDoc() { ForgetLists(); }

void COrvandelDoc::ForgetLists() noexcept
{
    for (EffectList& list : m_abilityEffects)
        list.Forget();
    m_equippedEffects.Forget();
}

namespace {
constexpr ItemHeader MakeEmptyHeader()
{
    ItemHeader h{};
    const char* code = "ITM V1  ";
    for (std::size_t i = 0; i < 4; ++i) {
        h.signature[i] = static_cast<std::uint8_t>(code[i]);
        h.version[i] = static_cast<std::uint8_t>(code[4 + i]);
    }
    return h;
}
// Copied rather than cleared and filled: a block copy of 114 bytes is the cheapest way there.
constexpr ItemHeader kEmptyHeader = MakeEmptyHeader();
} // namespace

void COrvandelDoc::ResetHeader()
{
    std::memcpy(RecordBytes(m_header), RecordBytes(kEmptyHeader), sizeof m_header);
}

bool COrvandelDoc::IsModified()
{
    if (!CDocument::IsModified())
        return false;
    return !m_history.BytesMatchSaved([this](const RecordRef& ref) { return BytesAt(ref); });
}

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
    ForgetRuns();
    // Every record goes, so the pools take them all back at once instead of one by one; the
    // lists give their room back too (without allocating), so that an item that filled the
    // memory leaves it free for the next one.
    ForgetLists();
    // Empty, shrinking frees without allocating.
    m_abilities.clear();
    m_abilities.shrink_to_fit();
    m_abilityEffects.clear();
    m_abilityEffects.shrink_to_fit();
    m_loadedTable.reset();
    m_abilityPool.FreeAll();
    m_effectPool.FreeAll();
    m_nAbilityEffects = 0;
    ResetHeader();
    m_history.Clear();
}

namespace {
// The rule of FitsFormat over any sequence of effect counts.
template <typename CountAt>
bool CountsFit(std::size_t abilityCount, std::size_t equippedEffectCount, CountAt countAt)
{
    if (abilityCount > kMaxRecords || equippedEffectCount > kMaxRecords)
        return false;
    std::size_t running = equippedEffectCount;
    for (std::size_t i = 0; i < abilityCount; ++i) {
        const std::size_t count = countAt(i);
        if (count > kMaxRecords || running > kMaxRecords)
            return false;
        running += count;
    }
    return true;
}
} // namespace

bool COrvandelDoc::FitsFormat(std::size_t abilityCount, std::size_t equippedEffectCount,
                              const std::vector<std::size_t>& effectCounts)
{
    return CountsFit(effectCounts.size(), equippedEffectCount,
                     [&effectCounts](std::size_t i) { return effectCounts[i]; }) &&
           abilityCount <= kMaxRecords;
}

bool COrvandelDoc::FitsFormat() const
{
    return CountsFit(
        m_abilities.size(), static_cast<std::size_t>(m_equippedEffects.GetSize()),
        [this](std::size_t i) { return static_cast<std::size_t>(m_abilityEffects[i].GetSize()); });
}

int COrvandelDoc::AddAbility()
{
    // The new last ability's first effect index follows every effect the item holds.
    if (m_abilities.size() + 1 > kMaxRecords ||
        static_cast<std::size_t>(m_equippedEffects.GetSize()) + m_nAbilityEffects > kMaxRecords)
        return -1;
    ForgetRuns();
    int n = GetAbilityCount();
    // Room first, so that a failed allocation leaves both lists as they were.
    m_abilities.reserve(m_abilities.size() + 1 > m_abilities.capacity() ? m_abilities.size() * 2 + 8
                                                                        : m_abilities.capacity());
    m_abilityEffects.reserve(m_abilities.capacity());
    m_abilities.push_back(m_abilityPool.Allocate());
    m_abilityEffects.emplace_back(m_effectPool);
    RecordInsert({RecordRef::List::Ability, -1, n}, "New Ability " + std::to_string(n));
    return n;
}

void COrvandelDoc::DeleteAbility(int i)
{
    if (!IsValidAbility(i))
        return;
    const RecordRef ref{RecordRef::List::Ability, -1, i};
    m_history.AddRecords(ItemChange::Op::Remove, ref, RecordsAt(ref),
                         "Delete Ability " + std::to_string(i));
    RemoveAbilityAt(i);
}

void COrvandelDoc::RemoveAbilityAt(int i)
{
    ForgetRuns();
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
    ForgetRuns();
    ++m_nAbilityEffects;
    const int j = list.Add();
    RecordInsert({RecordRef::List::AbilityEffect, i, j}, "New Target Effect " + std::to_string(j));
    return j;
}

void COrvandelDoc::DeleteAbilityEffect(int i, int j)
{
    if (!IsValidAbility(i) || !m_abilityEffects[static_cast<std::size_t>(i)].IsValidIndex(j))
        return;
    const RecordRef ref{RecordRef::List::AbilityEffect, i, j};
    m_history.AddRecords(ItemChange::Op::Remove, ref, RecordsAt(ref),
                         "Delete Target Effect " + std::to_string(j));
    RemoveEffectAt(ref);
}

int COrvandelDoc::AddEquippedEffect()
{
    const std::size_t equipped = static_cast<std::size_t>(m_equippedEffects.GetSize()) + 1;
    if (equipped > kMaxRecords ||
        (!m_abilities.empty() &&
         LastFirstEffectIndex(static_cast<int>(equipped), m_nAbilityEffects) > kMaxRecords))
        return -1;
    ForgetRuns();
    const int j = m_equippedEffects.Add();
    RecordInsert({RecordRef::List::Equipped, -1, j}, "New Effect " + std::to_string(j));
    return j;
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
    const RecordRef ref{RecordRef::List::Equipped, -1, j};
    m_history.AddRecords(ItemChange::Op::Remove, ref, RecordsAt(ref),
                         "Delete Effect " + std::to_string(j));
    RemoveEffectAt(ref);
}

int COrvandelDoc::AppendRecords(const RecordRef& list, const std::vector<std::uint8_t>& records,
                                std::string_view kind)
{
    const bool ability = list.list == RecordRef::List::Ability;
    const std::size_t first = ability ? kAbilitySize : 0;
    if (records.size() < first || records.empty() || (records.size() - first) % kEffectSize != 0)
        return -1;
    if (list.list == RecordRef::List::AbilityEffect && !IsValidAbility(list.ability))
        return -1;
    if (list.list == RecordRef::List::Header)
        return -1;
    const std::size_t effects = (records.size() - first) / kEffectSize;
    std::vector<std::size_t> counts(m_abilityEffects.size());
    for (std::size_t i = 0; i < counts.size(); ++i)
        counts[i] = static_cast<std::size_t>(m_abilityEffects[i].GetSize());
    std::size_t equipped = static_cast<std::size_t>(m_equippedEffects.GetSize());
    if (ability)
        counts.push_back(effects);
    else if (list.list == RecordRef::List::AbilityEffect)
        counts[static_cast<std::size_t>(list.ability)] += effects;
    else
        equipped += effects;
    if (!FitsFormat(counts.size(), equipped, counts))
        return -1;

    int at = 0;
    if (ability) {
        // One record in the history: the ability with its effects, as a delete keeps it.
        at = GetAbilityCount();
        const RecordRef ref{RecordRef::List::Ability, -1, at};
        InsertRecords(ref, records);
        RecordInsert(ref, kind);
    } else {
        RecordRef ref = list;
        ref.index = list.list == RecordRef::List::Equipped ? m_equippedEffects.GetSize()
                                                           : GetAbilityEffectCount(list.ability);
        at = ref.index;
        m_history.BeginGroup(kind);
        for (std::size_t k = 0; k < effects; ++k, ++ref.index) {
            std::memcpy(RecordBytes(InsertEffectAt(ref)), records.data() + k * kEffectSize,
                        kEffectSize);
            RecordInsert(ref, kind);
        }
        m_history.EndGroup();
    }
    CDocument::SetModifiedFlag(!m_history.IsAtSaved());
    return at;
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
            const EffectList& list = m_abilityEffects[i];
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
        const EffectList& list = m_abilityEffects[static_cast<std::size_t>(ref.index)];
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
    ForgetRuns();
    // Room first in both lists, so that a failed allocation leaves them parallel.
    if (m_abilities.size() == m_abilities.capacity())
        m_abilities.reserve(m_abilities.capacity() * 2 + 8);
    m_abilityEffects.reserve(m_abilities.capacity());
    ItemAbility* ability = m_abilityPool.Allocate();
    m_abilities.insert(m_abilities.begin() + i, ability);
    m_abilityEffects.insert(m_abilityEffects.begin() + i, EffectList(m_effectPool));
    return *ability;
}

ItemEffect& COrvandelDoc::InsertEffectAt(const RecordRef& ref)
{
    ForgetRuns();
    if (ref.list == RecordRef::List::Equipped)
        return m_equippedEffects.InsertAt(ref.index);
    ++m_nAbilityEffects;
    return m_abilityEffects[static_cast<std::size_t>(ref.ability)].InsertAt(ref.index);
}

void COrvandelDoc::RemoveEffectAt(const RecordRef& ref)
{
    ForgetRuns();
    if (ref.list == RecordRef::List::Equipped) {
        m_equippedEffects.RemoveAt(ref.index);
        return;
    }
    m_abilityEffects[static_cast<std::size_t>(ref.ability)].RemoveAt(ref.index);
    --m_nAbilityEffects;
}

void COrvandelDoc::InsertRecords(const RecordRef& ref, const std::vector<std::uint8_t>& records)
{
    if (ref.list != RecordRef::List::Ability) {
        std::memcpy(RecordBytes(InsertEffectAt(ref)), records.data(), kEffectSize);
        return;
    }
    std::memcpy(RecordBytes(InsertAbilityAt(ref.index)), records.data(), kAbilitySize);
    EffectList& list = m_abilityEffects[static_cast<std::size_t>(ref.index)];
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

bool COrvandelDoc::Undo(const ItemHistory::Step** applied)
{
    const ItemHistory::Step* step = m_history.Undo();
    if (applied != nullptr)
        *applied = step;
    if (step == nullptr)
        return false;
    for (auto it = step->changes.rbegin(); it != step->changes.rend(); ++it)
        Apply(*it, true);
    CDocument::SetModifiedFlag(!m_history.IsAtSaved());
    return true;
}

bool COrvandelDoc::Redo(const ItemHistory::Step** applied)
{
    const ItemHistory::Step* step = m_history.Redo();
    if (applied != nullptr)
        *applied = step;
    if (step == nullptr)
        return false;
    for (const ItemChange& change : step->changes)
        Apply(change, false);
    CDocument::SetModifiedFlag(!m_history.IsAtSaved());
    return true;
}

void COrvandelDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreItem(ar);
        return;
    }
    LoadItem(ar);
    // A loaded item starts a history of its own.
    m_history.Clear();
}

void COrvandelDoc::StoreItem(CArchive& ar)
{
    // Refuse before anything is recomputed or written: counts cut to 16 bits would corrupt it.
    // Lists unchanged since the load still fit as the load found them.
    if (!m_bInLoadedRuns && !FitsFormat())
        throw UnrepresentableItem();

    const std::uint32_t running = ItemLayout::StoreWriterFields(
        m_header, m_abilities.size(), m_equippedEffects.GetSize(),
        [this](std::size_t i) -> ItemAbility& { return *m_abilities[i]; },
        [this](std::size_t i) { return m_abilityEffects[i].GetSize(); });
    ar.WillWrite(kHeaderSize + kAbilitySize * m_abilities.size() + kEffectSize * running);

    ar.Write(RecordBytes(m_header), kHeaderSize);
    // A loaded item whose lists have not changed goes out as it came in: one block per table.
    if (m_bInLoadedRuns) {
        if (!m_abilities.empty())
            ar.Write(RecordBytes(*m_pLoadedAbilities), kAbilitySize * m_abilities.size());
        if (running > 0)
            ar.Write(RecordBytes(*m_pLoadedEffects), kEffectSize * running);
        return;
    }
    // Otherwise records that lie one after another in memory still go out together.
    ForEachRun(m_abilities.data(), m_abilities.size(), [&ar](ItemAbility* first, std::size_t n) {
        ar.Write(RecordBytes(*first), kAbilitySize * n);
    });
    // Effects that lie one after another in memory go out together, across lists too.
    ItemEffect* pending = nullptr;
    std::size_t pendingCount = 0;
    auto add = [&](ItemEffect* effect) {
        if (pending != nullptr && pending + pendingCount == effect) {
            ++pendingCount;
            return;
        }
        if (pending != nullptr)
            ar.Write(RecordBytes(*pending), kEffectSize * pendingCount);
        pending = effect;
        pendingCount = 1;
    };
    for (int j = 0; j < m_equippedEffects.GetSize(); ++j)
        add(&m_equippedEffects.GetAt(j));
    for (EffectList& list : m_abilityEffects)
        for (int j = 0; j < list.GetSize(); ++j)
            add(&list.GetAt(j));
    if (pending != nullptr)
        ar.Write(RecordBytes(*pending), kEffectSize * pendingCount);
}

namespace {
// Reads n bytes; what the file no longer holds is zero, as in a record created zero-filled.
void ReadFilling(CArchive& ar, void* bytes, std::size_t n)
{
    if (n == 0)
        return;
    const std::size_t got = ar.Read(bytes, n);
    if (got < n)
        std::memset(static_cast<std::uint8_t*>(bytes) + got, 0, n - got);
}
} // namespace

void COrvandelDoc::LoadItem(CArchive& ar)
{
    // A load replaces the item. The loaded lists take slots from one shared table sized for the
    // file, so records held before must not stay in them.
    if (!m_abilities.empty() || m_equippedEffects.GetSize() > 0)
        DeleteContents();
    ForgetRuns();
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
                RemoveAbilityAt(i);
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

void COrvandelDoc::ForgetRuns() { m_bInLoadedRuns = false; }

void COrvandelDoc::ReadAbilities(CArchive& ar, std::size_t count)
{
    // The lists hold the records before the read, so that a failing read loses none of them.
    const bool wasEmpty = m_abilities.empty();
    m_abilities.reserve(count);
    m_abilityEffects.reserve(count);
    ItemAbility* run = m_abilityPool.AllocateRun(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_abilities.push_back(run + i);
        m_abilityEffects.emplace_back(m_effectPool);
    }
    m_pLoadedAbilities = wasEmpty ? run : nullptr;
    if (count > 0)
        ReadFilling(ar, RecordBytes(*run), kAbilitySize * count);
}

void COrvandelDoc::LoadEffectsInSequence(CArchive& ar)
{
    // The counts come from the file; one that the format cannot hold must not make us
    // create billions of records.
    const std::size_t abilityCount = m_abilities.size();
    auto countAt = [this](std::size_t i) -> std::size_t { return m_abilities[i]->effectCount; };
    if (!CountsFit(abilityCount, m_header.equippedEffectCount, countAt))
        throw UnrepresentableItem();

    // All effects follow one another in the file: one run of records, one read, and one table
    // of their addresses that the lists share.
    std::size_t total = m_header.equippedEffectCount;
    for (std::size_t i = 0; i < abilityCount; ++i)
        total += countAt(i);
    if (total > kInlineTable)
        m_loadedTable = std::make_unique_for_overwrite<ItemEffect*[]>(total);
    ItemEffect** table = total > kInlineTable ? m_loadedTable.get() : m_inlineTable;
    // Every allocation is made before a list changes; then each list gets its slots and records.
    ItemEffect* run = m_effectPool.AllocateRun(total);
    std::size_t at = m_header.equippedEffectCount;
    m_equippedEffects.Lend(table, at);
    m_equippedEffects.AppendRun(run, at);
    for (std::size_t i = 0; i < abilityCount; ++i) {
        const std::size_t count = countAt(i);
        EffectList& list = m_abilityEffects[i];
        list.Lend(table + at, count);
        list.AppendRun(run + at, count);
        at += count;
    }
    m_nAbilityEffects += total - m_header.equippedEffectCount;
    if (total > 0)
        ReadFilling(ar, RecordBytes(*run), kEffectSize * total);
    // Each table now lies in one run, in list order, when the item was empty before.
    m_pLoadedEffects = run;
    m_bInLoadedRuns =
        (m_pLoadedAbilities != nullptr || abilityCount == 0) &&
        m_abilities.size() == m_header.abilityCount &&
        static_cast<std::size_t>(m_equippedEffects.GetSize()) == m_header.equippedEffectCount &&
        m_nAbilityEffects == total - m_header.equippedEffectCount;
}

bool COrvandelDoc::LoadEffectsByOffsets(CArchive& ar, std::uint64_t fileSize)
{
    if (ItemLayout::IsSequential(m_header, m_abilities.data()))
        return false;
    const ItemLayout layout = ItemLayout::Describe(m_header, m_abilities.data(), fileSize);
    if (layout.kind != ItemLayout::Kind::OtherOrder)
        return false;
    if (!CountsFit(m_abilities.size(), layout.equipped.count,
                   [&layout](std::size_t i) { return layout.abilityEffects[i].count; }))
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
