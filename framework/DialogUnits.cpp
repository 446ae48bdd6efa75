// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/DialogUnits.h"

#include "framework/DialogTemplate.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <cmath>

namespace {
int mulDiv(int a, int b, int c)
{
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}
} // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    QFontMetrics fm(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_baseX = static_cast<int>(std::lround(fm.horizontalAdvance(letters) / 52.0));
    m_baseY = fm.height();
    if (m_baseX <= 0)
        m_baseX = 6;
    if (m_baseY <= 0)
        m_baseY = 13;
}

QFont DialogUnits::TemplateFont(const DialogTemplate& tmpl)
{
    QFont font;
    const QString family = QString::fromLatin1(tmpl.fontName);
    // Where the template's family is missing, the closest sans families stand in, in order.
    QStringList families;
    families << family << QStringLiteral("Microsoft Sans Serif") << QStringLiteral("Arial")
             << QStringLiteral("Liberation Sans") << QStringLiteral("Noto Sans")
             << QStringLiteral("DejaVu Sans");
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(tmpl.pointSize);
    return font;
}

int DialogUnits::mapX(int x) const { return mulDiv(x, m_baseX, 4); }
int DialogUnits::mapY(int y) const { return mulDiv(y, m_baseY, 8); }

QRect DialogUnits::map(int x, int y, int cx, int cy) const
{
    return QRect(mapX(x), mapY(y), mapX(cx), mapY(cy));
}

QSize DialogUnits::mapSize(int cx, int cy) const { return QSize(mapX(cx), mapY(cy)); }
