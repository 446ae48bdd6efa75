#include "item/EffectList.h"

int EffectList::Add()
{
    m_effects.push_back(std::make_unique<ItemEffect>()); // value-initialised: all bytes zero
    return GetSize() - 1;
}

void EffectList::RemoveAt(int j) { m_effects.erase(m_effects.begin() + j); }

void EffectList::RemoveAll()
{
    while (!m_effects.empty())
        m_effects.pop_back();
}
