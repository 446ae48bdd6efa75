// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "item/ItemRecords.h"
#include "item/RecordPool.h"

#include <cstddef>
#include <cstdint>

// An ordered list of owned effect records addressed by index; a record keeps its address
// until it is removed or the list is emptied, also when the list itself is moved. Its records
// come from the document's pool; the table of their addresses may be lent by the document
// (a loaded item's lists share one), and the list takes its own once it outgrows it.
class EffectList {
public:
    explicit EffectList(RecordPool<ItemEffect>& pool) : m_pool(&pool) {}
    ~EffectList()
    {
        // Most lists are emptied by their owner first (see Forget): nothing to call then.
        if (m_size > 0 || m_ownsTable)
            RemoveAll();
    }
    EffectList(const EffectList&) = delete;
    EffectList& operator=(const EffectList&) = delete;
    EffectList(EffectList&& other) noexcept { TakeFrom(other); }
    EffectList& operator=(EffectList&& other) noexcept;

    int GetSize() const { return static_cast<int>(m_size); }
    bool IsValidIndex(int j) const { return j >= 0 && j < GetSize(); }
    ItemEffect& GetAt(int j) { return *m_data[static_cast<std::size_t>(j)]; }
    const ItemEffect& GetAt(int j) const { return *m_data[static_cast<std::size_t>(j)]; }
    // Appends a zero-filled record and returns its index.
    int Add();
    // Puts a zero-filled record at position j (0 to the size) and returns it.
    ItemEffect& InsertAt(int j);
    void RemoveAt(int j);
    // Releases the records from the last to the first.
    void RemoveAll();
    // Empties the list without giving its records back, for an owner that frees the whole pool.
    void Forget() noexcept;

    // Makes room for n more records, so that AppendRun cannot fail.
    void Reserve(std::size_t n);
    // An empty list without a table of its own uses the n slots at table, which the caller
    // keeps alive for as long as the list may use them.
    void Lend(ItemEffect** table, std::size_t n);
    // Takes n records that follow one another in memory (one run of the pool) as its last ones.
    void AppendRun(ItemEffect* first, std::size_t n);

private:
    void Grow(std::size_t capacity);
    void DropTable() noexcept;
    void TakeFrom(EffectList& other) noexcept;

    RecordPool<ItemEffect>* m_pool = nullptr;
    ItemEffect** m_data = nullptr;
    // 32 bits are plenty (a list holds at most 65535 records) and keep the list small, as an
    // item may have 65535 of them.
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 0;
    bool m_ownsTable = false;
};
