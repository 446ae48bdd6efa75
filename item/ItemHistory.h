// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <map>
#include <tuple>
#include <memory>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where a record sat in the item when it changed: positions, not addresses, since an undone
// delete brings a record back at a new address.
struct RecordRef {
    enum class List : std::uint8_t { Header, Equipped, Ability, AbilityEffect };
    List list = List::Header;
    int ability = -1; // AbilityEffect: the ability whose list holds the effect
    int index = 0;    // Equipped, Ability, AbilityEffect: the position in its list

    bool operator==(const RecordRef&) const = default;
};

// One change of the item: bytes of one record rewritten, or a record put into or taken out of
// its list (an ability together with its effects).
struct ItemChange {
    enum class Op : std::uint8_t { Bytes, Insert, Remove };
    Op op = Op::Bytes;
    RecordRef ref;
    // Bytes: where the changed range starts in the record.
    std::uint32_t offset = 0;
    // Bytes: the range before the change. Insert and Remove: the records themselves (an
    // ability's 56 bytes followed by its effects' 48 bytes each).
    std::vector<std::uint8_t> before;
    // Bytes: the range after the change.
    std::vector<std::uint8_t> after;
};

// The undo history of one item: the steps done and undone, each a list of changes, where the
// item was last saved, and the merging of typed characters into one step. It holds only what
// changed; the document applies the changes.
class ItemHistory {
public:
    struct Step {
        std::string kind;
        std::vector<ItemChange> changes;
        // Non-zero when a following change of the same key and record joins this step.
        int mergeKey = 0;
    };

    // The history never holds more than this; the oldest steps go first.
    static constexpr std::size_t kMemoryLimit = 32u << 20;

    void Clear();

    // A record's bytes went from before to after (both the whole record). Joins the open group,
    // or merges into the last step when mergeKey matches and nothing came between, else makes
    // a step of its own named kind. Equal bytes record nothing.
    void AddBytes(const RecordRef& ref, std::span<const std::uint8_t> before,
                  std::span<const std::uint8_t> after, std::string_view kind, int mergeKey);
    // A record was put in (Insert) or taken out (Remove) at ref; records are its bytes.
    void AddRecords(ItemChange::Op op, const RecordRef& ref, std::vector<std::uint8_t> records,
                    std::string_view kind);

    // Changes between Begin and End make one step named by the outermost Begin's kind. Groups
    // nest; an empty group leaves no step.
    void BeginGroup(std::string_view kind);
    void EndGroup();

    bool CanUndo() const { return m_position > 0 && m_groupDepth == 0; }
    bool CanRedo() const { return m_position < Count() && m_groupDepth == 0; }
    // The kind of the step Undo or Redo would apply; empty when there is none.
    std::string UndoKind() const;
    std::string RedoKind() const;
    // Moves back (forward) over one step and returns it for the document to apply in reverse
    // (in order); nullptr when there is none.
    const Step* Undo();
    const Step* Redo();

    // The next typed change starts a step of its own (the focus left the box).
    void CloseMerge() { m_bMergeOpen = false; }

    // The item as it is now is the one in its file.
    void MarkSaved();
    // The item changed in a way the history does not hold: no undo reaches the saved state.
    void ForgetSaved() { m_saved.reset(); }
    // An open group that holds changes is a step on its way.
    bool IsAtSaved() const
    {
        return m_saved && *m_saved == m_position && (m_groupDepth == 0 || m_group.changes.empty());
    }

    // Whether the item's bytes are those of the saved point again, though steps lie between:
    // true when every step between changed bytes only (no record came or went) and each byte
    // they touched holds its saved value now. bytesAt gives a record's bytes as they are now.
    template <typename BytesAt>
    bool BytesMatchSaved(BytesAt bytesAt) const;

    std::size_t StepCount() const { return Count(); }
    // What the history holds, in bytes, as allocated (with the allocator's own share of each
    // block).
    std::size_t MemoryUsed() const { return m_memory; }

private:
    void Push(Step step);
    static std::size_t SizeOf(const Step& step);
    void DropRedoSteps();
    void KeepWithinLimit();
    bool TryMerge(const RecordRef& ref, std::span<const std::uint8_t> before,
                  std::span<const std::uint8_t> after, int mergeKey);

    // Made with the first step: an empty deque allocates, and most documents (every item
    // opened only to be read or saved again) never get a step.
    std::deque<Step>& Steps();
    std::size_t Count() const { return m_steps != nullptr ? m_steps->size() : 0; }

    std::unique_ptr<std::deque<Step>> m_steps;
    // Steps before it are done, steps from it on are undone.
    std::size_t m_position = 0;
    std::optional<std::size_t> m_saved = 0;
    // The last step takes merges only until something else happens.
    bool m_bMergeOpen = false;
    int m_groupDepth = 0;
    Step m_group;
    std::size_t m_memory = 0;
};

template <typename BytesAt>
bool ItemHistory::BytesMatchSaved(BytesAt bytesAt) const
{
    if (!m_saved || m_groupDepth != 0)
        return false;
    const std::size_t lo = std::min(*m_saved, m_position);
    const std::size_t hi = std::max(*m_saved, m_position);
    for (std::size_t s = lo; s < hi; ++s)
        for (const ItemChange& c : (*m_steps)[s].changes)
            if (c.op != ItemChange::Op::Bytes)
                return false;
    // A byte's saved value: before the first change after the save that touched it, or after
    // the last change before the save (undone since) that did.
    const bool undone = *m_saved > m_position;
    std::map<std::tuple<int, int, int, std::size_t>, std::uint8_t> saved;
    const auto note = [&](const ItemChange& c) {
        for (std::size_t k = 0; k < c.before.size(); ++k)
            saved.try_emplace(
                {static_cast<int>(c.ref.list), c.ref.ability, c.ref.index, c.offset + k},
                undone ? c.after[k] : c.before[k]);
    };
    for (std::size_t n = 0; n < hi - lo; ++n) {
        const Step& step = (*m_steps)[undone ? hi - 1 - n : lo + n];
        if (undone)
            std::for_each(step.changes.rbegin(), step.changes.rend(), note);
        else
            std::for_each(step.changes.begin(), step.changes.end(), note);
    }
    for (const auto& [where, value] : saved) {
        const RecordRef ref{static_cast<RecordRef::List>(std::get<0>(where)), std::get<1>(where),
                            std::get<2>(where)};
        if (bytesAt(ref)[std::get<3>(where)] != value)
            return false;
    }
    return true;
}
