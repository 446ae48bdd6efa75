// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPainter;

// A device context: the painter a view draws on, for the screen or a printed page.
class CDC {
public:
    explicit CDC(QPainter* painter, bool bPrinting = false)
        : m_pPainter(painter), m_bPrinting(bPrinting)
    {
    }
    QPainter* GetPainter() const { return m_pPainter; }
    bool IsPrinting() const { return m_bPrinting; }

private:
    QPainter* m_pPainter;
    bool m_bPrinting;
};
