#pragma once

#include "item/ItemRecords.h"
#include "item/RecordPool.h"

#include <vector>

// An ordered list of owned effect records addressed by index; a record keeps its address
// until it is removed or the list is emptied, also when the list itself is moved. Its records
// come from the document's pool.
class EffectList {
public:
    explicit EffectList(RecordPool<ItemEffect>& pool) : m_pool(&pool) {}
    ~EffectList() { RemoveAll(); }
    EffectList(const EffectList&) = delete;
    EffectList& operator=(const EffectList&) = delete;
    EffectList(EffectList&& other) noexcept
        : m_pool(other.m_pool), m_effects(std::move(other.m_effects))
    {
        other.m_effects.clear();
    }
    EffectList& operator=(EffectList&& other) noexcept;

    int GetSize() const { return static_cast<int>(m_effects.size()); }
    bool IsValidIndex(int j) const { return j >= 0 && j < GetSize(); }
    ItemEffect& GetAt(int j) { return *m_effects[static_cast<std::size_t>(j)]; }
    const ItemEffect& GetAt(int j) const { return *m_effects[static_cast<std::size_t>(j)]; }
    // Appends a zero-filled record and returns its index.
    int Add();
    // Puts a zero-filled record at position j (0 to the size) and returns it.
    ItemEffect& InsertAt(int j);
    void RemoveAt(int j);
    // Releases the records from the last to the first.
    void RemoveAll();

    // Makes room for n more records, so that AppendRun cannot fail.
    void Reserve(std::size_t n) { m_effects.reserve(m_effects.size() + n); }
    // Takes n records that follow one another in memory (one run of the pool) as its last ones.
    void AppendRun(ItemEffect* first, std::size_t n);
    // f(first, count) for each run of records adjacent in memory, in list order.
    template <typename F>
    void ForEachRun(F f) const
    {
        ::ForEachRun(m_effects.data(), m_effects.size(), f);
    }

private:
    RecordPool<ItemEffect>* m_pool;
    std::vector<ItemEffect*> m_effects;
};
