#include "item/EffectList.h"

EffectList& EffectList::operator=(EffectList&& other) noexcept
{
    if (this != &other) {
        RemoveAll();
        m_pool = other.m_pool;
        m_effects = std::move(other.m_effects);
        other.m_effects.clear();
    }
    return *this;
}

int EffectList::Add()
{
    // Room first, so that a failed allocation cannot lose a record drawn from the pool.
    if (m_effects.size() == m_effects.capacity())
        m_effects.reserve(m_effects.capacity() * 2 + 8);
    m_effects.push_back(m_pool->Allocate());
    return GetSize() - 1;
}

ItemEffect& EffectList::InsertAt(int j)
{
    if (m_effects.size() == m_effects.capacity())
        m_effects.reserve(m_effects.capacity() * 2 + 8);
    ItemEffect* effect = m_pool->Allocate();
    m_effects.insert(m_effects.begin() + j, effect);
    return *effect;
}

void EffectList::AppendRun(ItemEffect* first, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        m_effects.push_back(first + i);
}

void EffectList::RemoveAt(int j)
{
    ItemEffect* effect = m_effects[static_cast<std::size_t>(j)];
    m_effects.erase(m_effects.begin() + j);
    m_pool->Free(effect);
}

void EffectList::RemoveAll()
{
    while (!m_effects.empty()) {
        ItemEffect* effect = m_effects.back();
        m_effects.pop_back();
        m_pool->Free(effect);
    }
    std::vector<ItemEffect*>().swap(m_effects);
}
