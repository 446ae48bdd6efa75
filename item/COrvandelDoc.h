// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/core/CDocument.h"
#include "item/EffectList.h"
#include "item/InlineFirstAllocator.h"
#include "item/ItemHistory.h"
#include "item/ItemRecords.h"
#include "item/RecordPool.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one item in memory: the header, the equipped effects, the abilities and each ability's
// effects. It owns every record and moves the item to and from a file.
class COrvandelDoc : public CDocument {
    DECLARE_DYNCREATE(COrvandelDoc)
public:
    COrvandelDoc();
    ~COrvandelDoc() override;

    void Serialize(CArchive& ar) override;
    bool IsModified() override;
    void SetModifiedFlag(bool bModified = true) override;
    void DeleteContents() override;
    bool OnNewDocument() override;

    ItemHeader& GetHeader() { return m_header; }
    int GetAbilityCount() const { return static_cast<int>(m_abilities.size()); }
    ItemAbility& GetAbility(int i) { return *m_abilities[static_cast<std::size_t>(i)]; }
    int GetAbilityEffectCount(int i) const
    {
        return m_abilityEffects[static_cast<std::size_t>(i)].GetSize();
    }
    ItemEffect& GetAbilityEffect(int i, int j)
    {
        return m_abilityEffects[static_cast<std::size_t>(i)].GetAt(j);
    }
    int GetEquippedEffectCount() const { return m_equippedEffects.GetSize(); }
    ItemEffect& GetEquippedEffect(int j) { return m_equippedEffects.GetAt(j); }

    // The adds return the new record's index, or -1 when the owner does not exist or the item
    // could then no longer be stored (see FitsFormat).
    int AddAbility();
    void DeleteAbility(int i);
    int AddAbilityEffect(int i);
    void DeleteAbilityEffect(int i, int j);
    int AddEquippedEffect();
    void DeleteEquippedEffect(int j);

    // Appends records as one step named kind: at list.list == Ability a new last ability with
    // its effects (56 bytes, then 48 for each effect), else effects of 48 bytes each at the end
    // of the equipped list or of ability list.ability's. Returns the index of the first new
    // record, or -1, changing nothing, when the records are no whole ones or the item could
    // not hold them (see FitsFormat).
    int AppendRecords(const RecordRef& list, const std::vector<std::uint8_t>& records,
                      std::string_view kind);

    // The one rule of what an item file can hold: at most 65535 records in every list, and every
    // ability's first effect index (the equipped effects plus the effects of the abilities
    // before it) at most 65535. Loading, adding and saving all apply it.
    static bool FitsFormat(std::size_t abilityCount, std::size_t equippedEffectCount,
                           const std::vector<std::size_t>& effectCounts);
    bool FitsFormat() const;

    // Modified only while the bytes differ from the saved ones: a change made and made back in
    // other steps (a box ticked and unticked) leaves nothing to save.
    // The undo history. The adds and deletes above record themselves; a page records a
    // change of a record's bytes through RecordChanged. New and Open clear it, saving marks
    // where the file stands, and IsModified follows undo and redo to and from that point.
    void RecordChanged(const void* record, const std::uint8_t* before, std::size_t size,
                       std::string_view kind, int mergeKey = 0);
    // Everything recorded until the matching EndStep is one step named kind.
    void BeginStep(std::string_view kind) { m_history.BeginGroup(kind); }
    void EndStep() { m_history.EndGroup(); }
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    std::string UndoKind() const { return m_history.UndoKind(); }
    std::string RedoKind() const { return m_history.RedoKind(); }
    // applied, when given, is set to the step taken back or done again (valid until the next
    // change of the item).
    bool Undo(const ItemHistory::Step** applied = nullptr);
    bool Redo(const ItemHistory::Step** applied = nullptr);
    // The next typed character starts a step of its own.
    void EndTyping() { m_history.CloseMerge(); }
    const ItemHistory& History() const { return m_history; }
    // Where record sits now, or nothing when it is not one of this item's records.
    std::optional<RecordRef> Locate(const void* record, std::size_t size) const;

private:
    // The list operations without a trace in the history, for loading, emptying and undo.
    ItemAbility& InsertAbilityAt(int i);
    void RemoveAbilityAt(int i);
    ItemEffect& InsertEffectAt(const RecordRef& ref);
    void RemoveEffectAt(const RecordRef& ref);
    std::vector<std::uint8_t> RecordsAt(const RecordRef& ref);
    void InsertRecords(const RecordRef& ref, const std::vector<std::uint8_t>& records);
    void RemoveRecords(const RecordRef& ref);
    std::uint8_t* BytesAt(const RecordRef& ref);
    void Apply(const ItemChange& change, bool undo);
    void RecordInsert(const RecordRef& ref, std::string_view kind);

    void LoadItem(CArchive& ar);
    void ReadAbilities(CArchive& ar, std::size_t count);
    void LoadEffectsInSequence(CArchive& ar);
    bool LoadEffectsByOffsets(CArchive& ar, std::uint64_t fileSize);
    void StoreItem(CArchive& ar);
    // Called by every change of a list: the loaded runs no longer describe the lists.
    void ForgetRuns();
    // Empties every list without giving its records back to the pools.
    void ForgetLists() noexcept;
    void ResetHeader();
    bool IsValidAbility(int i) const
    {
        return i >= 0 && i < GetAbilityCount() && i < static_cast<int>(m_abilityEffects.size());
    }
    // The first effect index the writer would give the last ability.
    std::size_t LastFirstEffectIndex(int equippedCount, std::size_t abilityEffects) const;

    // Where the records live; declared first so that the lists below can draw on them. The
    // destructor empties every list before the pools go.
    RecordPool<ItemAbility> m_abilityPool;
    RecordPool<ItemEffect> m_effectPool;

    // The table of effect addresses that a load lends to the lists, freed with them; a small
    // item's fits in the document.
    static constexpr std::size_t kInlineTable = 64;
    std::unique_ptr<ItemEffect*[]> m_loadedTable;
    ItemEffect* m_inlineTable[kInlineTable];

    ItemHeader m_header;
    EffectList m_equippedEffects;
    // Most items have a few abilities: their two tables then live in the document.
    static constexpr std::size_t kInlineAbilities = 4;
    InlineArena<ItemAbility*, kInlineAbilities> m_abilityArena;
    InlineArena<EffectList, kInlineAbilities> m_listArena;
    std::vector<ItemAbility*, InlineFirstAllocator<ItemAbility*, kInlineAbilities>> m_abilities{
        InlineFirstAllocator<ItemAbility*, kInlineAbilities>(&m_abilityArena)};
    std::vector<EffectList, InlineFirstAllocator<EffectList, kInlineAbilities>> m_abilityEffects{
        InlineFirstAllocator<EffectList, kInlineAbilities>(&m_listArena)};
    // The sum of the ability effect lists' sizes, so that an add checks the limits at once.
    std::size_t m_nAbilityEffects = 0;
    // While a loaded item's lists are unchanged, its abilities and its effects (in list order,
    // the equipped ones first) each lie in one run of records, which the writer sends at once.
    bool m_bInLoadedRuns = false;
    ItemAbility* m_pLoadedAbilities = nullptr;
    ItemEffect* m_pLoadedEffects = nullptr;
    ItemHistory m_history;
};
