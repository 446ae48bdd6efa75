// SPDX-License-Identifier: GPL-3.0-or-later
#include "item/ItemHistory.h"

#include <algorithm>
#include <utility>

std::deque<ItemHistory::Step>& ItemHistory::Steps()
{
    if (m_steps == nullptr)
        m_steps = std::make_unique<std::deque<Step>>();
    return *m_steps;
}

void ItemHistory::Clear()
{
    // Every load clears the history, and nearly every one finds it never used: leave it then.
    if (m_steps == nullptr && m_position == 0 && m_saved == 0 && !m_bMergeOpen &&
        m_groupDepth == 0 && m_group.kind.empty() && m_group.changes.capacity() == 0 &&
        m_group.mergeKey == 0 && m_memory == 0)
        return;
    m_steps.reset();
    m_position = 0;
    m_saved = 0;
    m_bMergeOpen = false;
    m_groupDepth = 0;
    // In place: every load clears a history that mostly never had a group, and making and
    // moving a fresh step costs as much as reading a small item.
    m_group.kind.clear();
    std::vector<ItemChange>().swap(m_group.changes);
    m_group.mergeKey = 0;
    m_memory = 0;
}

namespace {
// What the allocator takes for a block of n bytes: a header beside it, rounded to its 16-byte
// granules, and never less than its smallest chunk. Many small steps (one effect each) hold
// more in these than in their bytes.
std::size_t Block(std::size_t n)
{
    if (n == 0)
        return 0;
    constexpr std::size_t kHeader = sizeof(void*);
    constexpr std::size_t kGranule = 16;
    constexpr std::size_t kSmallest = 4 * sizeof(void*);
    return std::max(kSmallest, (n + kHeader + kGranule - 1) / kGranule * kGranule);
}
} // namespace

std::size_t ItemHistory::SizeOf(const Step& step)
{
    // A short name lives inside the string itself.
    const std::size_t inlineName = std::string().capacity();
    std::size_t size = sizeof(Step) +
                       (step.kind.capacity() > inlineName ? Block(step.kind.capacity() + 1) : 0) +
                       Block(step.changes.capacity() * sizeof(ItemChange));
    for (const ItemChange& c : step.changes)
        size += Block(c.before.capacity()) + Block(c.after.capacity());
    return size;
}

void ItemHistory::DropRedoSteps()
{
    if (m_saved && *m_saved > m_position)
        m_saved.reset();
    while (Count() > m_position) {
        m_memory -= SizeOf(m_steps->back());
        m_steps->pop_back();
    }
}

void ItemHistory::KeepWithinLimit()
{
    while (m_memory > kMemoryLimit && Count() > 1 && m_position > 0) {
        m_memory -= SizeOf(m_steps->front());
        m_steps->pop_front();
        --m_position;
        if (m_saved) {
            if (*m_saved == 0)
                m_saved.reset();
            else
                --*m_saved;
        }
    }
}

void ItemHistory::Push(Step step)
{
    DropRedoSteps();
    m_bMergeOpen = step.mergeKey != 0;
    m_memory += SizeOf(step);
    Steps().push_back(std::move(step));
    ++m_position;
    KeepWithinLimit();
}

bool ItemHistory::TryMerge(const RecordRef& ref, std::span<const std::uint8_t> before,
                           std::span<const std::uint8_t> after, int mergeKey)
{
    if (!m_bMergeOpen || mergeKey == 0 || m_position == 0 || m_position != Count() || IsAtSaved())
        return false;
    Step& top = m_steps->back();
    if (top.mergeKey != mergeKey || top.changes.size() != 1)
        return false;
    ItemChange& old = top.changes.front();
    if (old.op != ItemChange::Op::Bytes || !(old.ref == ref) ||
        old.offset + old.before.size() > before.size())
        return false;

    // The bytes outside the old range were not touched by it, so their state before the
    // new change is also their state before the step.
    const std::size_t oldEnd = old.offset + old.before.size();
    std::size_t lo = old.offset;
    std::size_t hi = oldEnd;
    for (std::size_t p = 0; p < before.size(); ++p)
        if (before[p] != after[p]) {
            lo = std::min(lo, p);
            hi = std::max(hi, p + 1);
        }
    std::vector<std::uint8_t> mergedBefore(before.begin() + static_cast<std::ptrdiff_t>(lo),
                                           before.begin() + static_cast<std::ptrdiff_t>(hi));
    std::copy(old.before.begin(), old.before.end(),
              mergedBefore.begin() + static_cast<std::ptrdiff_t>(old.offset - lo));
    std::vector<std::uint8_t> mergedAfter(after.begin() + static_cast<std::ptrdiff_t>(lo),
                                          after.begin() + static_cast<std::ptrdiff_t>(hi));

    m_memory -= SizeOf(top);
    if (mergedBefore == mergedAfter) {
        // Typed and taken back: the step changes nothing any more.
        m_steps->pop_back();
        --m_position;
        m_bMergeOpen = false;
        return true;
    }
    old.offset = static_cast<std::uint32_t>(lo);
    old.before = std::move(mergedBefore);
    old.after = std::move(mergedAfter);
    m_memory += SizeOf(top);
    return true;
}

void ItemHistory::AddBytes(const RecordRef& ref, std::span<const std::uint8_t> before,
                           std::span<const std::uint8_t> after, std::string_view kind, int mergeKey)
{
    if (before.size() != after.size())
        return;
    std::size_t lo = 0;
    while (lo < before.size() && before[lo] == after[lo])
        ++lo;
    if (lo == before.size())
        return;
    std::size_t hi = before.size();
    while (hi > lo && before[hi - 1] == after[hi - 1])
        --hi;

    if (m_groupDepth == 0 && TryMerge(ref, before, after, mergeKey))
        return;
    ItemChange change;
    change.op = ItemChange::Op::Bytes;
    change.ref = ref;
    change.offset = static_cast<std::uint32_t>(lo);
    change.before.assign(before.begin() + static_cast<std::ptrdiff_t>(lo),
                         before.begin() + static_cast<std::ptrdiff_t>(hi));
    change.after.assign(after.begin() + static_cast<std::ptrdiff_t>(lo),
                        after.begin() + static_cast<std::ptrdiff_t>(hi));
    if (m_groupDepth > 0) {
        m_group.changes.push_back(std::move(change));
        return;
    }
    Step step;
    step.kind = std::string(kind);
    step.mergeKey = mergeKey;
    step.changes.push_back(std::move(change));
    Push(std::move(step));
}

void ItemHistory::AddRecords(ItemChange::Op op, const RecordRef& ref,
                             std::vector<std::uint8_t> records, std::string_view kind)
{
    ItemChange change;
    change.op = op;
    change.ref = ref;
    change.before = std::move(records);
    if (m_groupDepth > 0) {
        m_group.changes.push_back(std::move(change));
        return;
    }
    Step step;
    step.kind = std::string(kind);
    step.changes.push_back(std::move(change));
    Push(std::move(step));
}

void ItemHistory::BeginGroup(std::string_view kind)
{
    if (m_groupDepth++ == 0) {
        m_group = Step();
        m_group.kind = std::string(kind);
    }
}

void ItemHistory::EndGroup()
{
    if (m_groupDepth == 0 || --m_groupDepth > 0)
        return;
    Step group = std::move(m_group);
    m_group = Step();
    if (!group.changes.empty())
        Push(std::move(group));
    m_bMergeOpen = false;
}

std::string ItemHistory::UndoKind() const
{
    return CanUndo() ? (*m_steps)[m_position - 1].kind : std::string();
}

std::string ItemHistory::RedoKind() const
{
    return CanRedo() ? (*m_steps)[m_position].kind : std::string();
}

const ItemHistory::Step* ItemHistory::Undo()
{
    if (!CanUndo())
        return nullptr;
    m_bMergeOpen = false;
    return &(*m_steps)[--m_position];
}

const ItemHistory::Step* ItemHistory::Redo()
{
    if (!CanRedo())
        return nullptr;
    m_bMergeOpen = false;
    return &(*m_steps)[m_position++];
}

void ItemHistory::MarkSaved()
{
    m_saved = m_position;
    m_bMergeOpen = false;
}
