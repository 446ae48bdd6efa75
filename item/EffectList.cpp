#include "item/EffectList.h"

int EffectList::Add()
{
    // Room first, so that a failed allocation cannot lose a record drawn from the pool.
    if (m_effects.size() == m_effects.capacity())
        m_effects.reserve(m_effects.capacity() * 2 + 8);
    m_effects.push_back(m_pool.Allocate());
    return GetSize() - 1;
}

ItemEffect& EffectList::InsertAt(int j)
{
    if (m_effects.size() == m_effects.capacity())
        m_effects.reserve(m_effects.capacity() * 2 + 8);
    ItemEffect* effect = m_pool.Allocate();
    m_effects.insert(m_effects.begin() + j, effect);
    return *effect;
}

void EffectList::RemoveAt(int j)
{
    ItemEffect* effect = m_effects[static_cast<std::size_t>(j)];
    m_effects.erase(m_effects.begin() + j);
    m_pool.Free(effect);
}

void EffectList::RemoveAll()
{
    while (!m_effects.empty()) {
        ItemEffect* effect = m_effects.back();
        m_effects.pop_back();
        m_pool.Free(effect);
    }
}
