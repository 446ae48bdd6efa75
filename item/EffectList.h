#pragma once

#include "item/ItemRecords.h"

#include <memory>
#include <vector>

// An ordered list of owned effect records addressed by index; a record keeps its address
// until it is removed or the list is emptied.
class EffectList {
public:
    int GetSize() const { return static_cast<int>(m_effects.size()); }
    bool IsValidIndex(int j) const { return j >= 0 && j < GetSize(); }
    ItemEffect& GetAt(int j) { return *m_effects[static_cast<std::size_t>(j)]; }
    const ItemEffect& GetAt(int j) const { return *m_effects[static_cast<std::size_t>(j)]; }
    // Appends a zero-filled record and returns its index.
    int Add();
    void RemoveAt(int j);
    // Releases the records from the last to the first.
    void RemoveAll();

private:
    std::vector<std::unique_ptr<ItemEffect>> m_effects;
};
