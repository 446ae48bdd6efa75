#include "dialogs/EffectReading.h"

#include "names/EffectMeanings.h"

EffectReading& EffectReading::Instance()
{
    static EffectReading reading;
    return reading;
}

EffectFamily EffectReading::Family()
{
    if (!m_family)
        m_family = m_source ? m_source() : kDefaultEffectFamily;
    return *m_family;
}

void EffectReading::SetSource(std::function<EffectFamily()> source)
{
    m_source = std::move(source);
    Invalidate();
}

void EffectReading::Invalidate()
{
    m_family.reset();
    emit FamilyChanged();
}

QString EffectReading::Sentence(const ItemEffect& effect)
{
    // Names and sentences are ASCII but for resource names, which are Latin-1.
    return QString::fromLatin1(EffectMeanings::Sentence(Instance().Family(), effect));
}
