// SPDX-License-Identifier: GPL-3.0-or-later
#include "item/EffectList.h"

#include <algorithm>

EffectList& EffectList::operator=(EffectList&& other) noexcept
{
    if (this != &other) {
        RemoveAll();
        TakeFrom(other);
    }
    return *this;
}

void EffectList::TakeFrom(EffectList& other) noexcept
{
    m_pool = other.m_pool;
    m_data = other.m_data;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    m_ownsTable = other.m_ownsTable;
    other.m_data = nullptr;
    other.m_size = 0;
    other.m_capacity = 0;
    other.m_ownsTable = false;
}

void EffectList::Grow(std::size_t capacity)
{
    auto** table = new ItemEffect*[capacity];
    std::copy(m_data, m_data + m_size, table);
    DropTable();
    m_data = table;
    m_capacity = static_cast<std::uint32_t>(capacity);
    m_ownsTable = true;
}

void EffectList::DropTable() noexcept
{
    if (m_ownsTable)
        delete[] m_data;
    m_data = nullptr;
    m_capacity = 0;
    m_ownsTable = false;
}

void EffectList::Reserve(std::size_t n)
{
    if (m_size + n > m_capacity)
        Grow(m_size + n);
}

void EffectList::Lend(ItemEffect** table, std::size_t n)
{
    if (m_size == 0 && m_data == nullptr) {
        m_data = table;
        m_capacity = static_cast<std::uint32_t>(n);
        m_ownsTable = false;
    }
}

int EffectList::Add()
{
    // Room first, so that a failed allocation cannot lose a record drawn from the pool.
    if (m_size == m_capacity)
        Grow(std::size_t{m_capacity} * 2 + 8);
    m_data[m_size] = m_pool->Allocate();
    return static_cast<int>(m_size++);
}

ItemEffect& EffectList::InsertAt(int j)
{
    // Room first, as in Add.
    if (m_size == m_capacity)
        Grow(std::size_t{m_capacity} * 2 + 8);
    ItemEffect* effect = m_pool->Allocate();
    const auto at = static_cast<std::size_t>(j);
    std::copy_backward(m_data + at, m_data + m_size, m_data + m_size + 1);
    m_data[at] = effect;
    ++m_size;
    return *effect;
}

void EffectList::AppendRun(ItemEffect* first, std::size_t n)
{
    // Through a local cursor: a store to the size per record would keep the loop from running
    // at the speed of the table.
    ItemEffect** out = m_data + m_size;
    for (std::size_t i = 0; i < n; ++i)
        out[i] = first + i;
    m_size += static_cast<std::uint32_t>(n);
}

void EffectList::RemoveAt(int j)
{
    const auto at = static_cast<std::size_t>(j);
    ItemEffect* effect = m_data[at];
    std::copy(m_data + at + 1, m_data + m_size, m_data + at);
    --m_size;
    m_pool->Free(effect);
}

void EffectList::RemoveAll()
{
    while (m_size > 0)
        m_pool->Free(m_data[--m_size]);
    DropTable();
}

void EffectList::Forget() noexcept
{
    m_size = 0;
    DropTable();
}
