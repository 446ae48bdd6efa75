// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

struct DialogTemplate;

// Converts dialog units to pixels from a font's base units: the average width of the 52
// letters and the character height, so forms keep their proportions at any font size.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    // The template's font, or the nearest sans font where that family is missing.
    static QFont TemplateFont(const DialogTemplate& tmpl);

    int baseX() const { return m_baseX; }
    int baseY() const { return m_baseY; }
    QRect map(int x, int y, int cx, int cy) const;
    QSize mapSize(int cx, int cy) const;
    int mapX(int x) const;
    int mapY(int y) const;

private:
    int m_baseX;
    int m_baseY;
};
