// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class CFormView;
class CView;
class QWidget;

// What the game adds to one page (texts of string references, pictures of icons), kept apart
// from the page's own code: made when the page is made, gone with it. It finds out once per
// item whether there is anything to show; until there is, it adds nothing and looks nothing up.
class PageExtras : public QObject {
    Q_OBJECT
public:
    // The tab view's hook: gives a page just created the additions of its kind, if it has any.
    static void AttachTo(CView* page);

protected:
    explicit PageExtras(CFormView* page);
    // Adds and fills the additions when bSources, else takes them away.
    virtual void Show(bool bSources) = 0;

    QWidget* Form() const;
    // The widget of control id on the page.
    QWidget* Control(int id) const;
    bool IsShown() const { return m_bShown; }

private:
    void Refresh();

    CFormView* m_page;
    bool m_bShown = false;
};
