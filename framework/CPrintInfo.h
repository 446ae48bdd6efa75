// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QPrinter;

// What a print job tells the view: direct or with a dialog, preview or paper, the printer,
// the page being printed and its drawing rectangle.
class CPrintInfo {
public:
    void SetMaxPage(unsigned nMaxPage) { m_nMaxPage = nMaxPage; }
    unsigned GetMaxPage() const { return m_nMaxPage; }
    unsigned GetMinPage() const { return 1; }

    bool m_bDirect = false;
    bool m_bPreview = false;
    bool m_bContinuePrinting = true;
    unsigned m_nCurPage = 1;
    QPrinter* m_pPrinter = nullptr;
    QRect m_rectDraw;

private:
    // Unknown: the job prints the first page and stops unless the view says more.
    unsigned m_nMaxPage = 0xFFFF;
};
