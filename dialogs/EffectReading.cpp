// SPDX-License-Identifier: GPL-3.0-or-later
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
        m_family = m_source ? m_source(true).value_or(kDefaultEffectFamily) : kDefaultEffectFamily;
    return *m_family;
}

std::optional<EffectFamily> EffectReading::KnownFamily()
{
    if (!m_family && !m_source)
        m_family = kDefaultEffectFamily;
    if (!m_family)
        m_family = m_source(false);
    return m_family;
}

void EffectReading::SetSource(Source source)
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
