#pragma once

#include "item/ItemRecords.h"
#include "item/RecordPool.h"

#include <vector>

// An ordered list of owned effect records addressed by index; a record keeps its address
// until it is removed or the list is emptied. Its records come from the document's pool.
class EffectList {
public:
    explicit EffectList(RecordPool<ItemEffect>& pool) : m_pool(pool) {}
    ~EffectList() { RemoveAll(); }
    EffectList(const EffectList&) = delete;
    EffectList& operator=(const EffectList&) = delete;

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

private:
    RecordPool<ItemEffect>& m_pool;
    std::vector<ItemEffect*> m_effects;
};
