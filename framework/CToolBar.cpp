// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CToolBar.h"

#include "framework/CFrameWnd.h"
#include "framework/MenuResource.h"

#include <QAction>
#include <QEvent>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {
// Holds back the tips a bar's style does not ask for.
class TipFilter : public QObject {
public:
    explicit TipFilter(CToolBar* bar) : QObject(bar->GetSafeHwnd()), m_bar(bar) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip)
            return (m_bar->GetBarStyle() & CBRS_TOOLTIPS) == 0;
        if (e->type() == QEvent::StatusTip)
            return (m_bar->GetBarStyle() & CBRS_FLYBY) == 0;
        return false;
    }

private:
    CToolBar* m_bar;
};
} // namespace

bool CToolBar::CreateEx(CFrameWnd* pParentWnd, unsigned dwCtrlStyle, unsigned dwStyle, const QRect&,
                        int nID)
{
    if (pParentWnd == nullptr || pParentWnd->GetSafeHwnd() == nullptr)
        return false;
    auto* bar = new QToolBar(pParentWnd->GetSafeHwnd());
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (dwCtrlStyle & TBSTYLE_FLAT)
        bar->setStyleSheet(QString());
    m_dwStyle = dwStyle | dwCtrlStyle;
    if (!AttachBar(pParentWnd, bar, nID))
        return false;
    bar->setVisible((dwStyle & WS_VISIBLE) != 0);
    return true;
}

bool CToolBar::LoadToolBar(int nIDResource)
{
    auto* bar = qobject_cast<QToolBar*>(GetSafeHwnd());
    const ToolBarResource* res = AfxFindToolBar(nIDResource);
    if (bar == nullptr || res == nullptr)
        return false;
    const QPixmap strip = AfxFindToolBarBitmap(nIDResource);
    const int w = res->bar.buttonWidth;
    const int h = res->bar.buttonHeight;
    bar->setIconSize(QSize(w, h));
    int image = 0;
    for (int id : res->bar.buttons) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* a = m_pDockSite->GetCommandAction(id);
        if (!strip.isNull())
            a->setIcon(QIcon(strip.copy(image * w, 0, w, h)));
        a->setIconVisibleInMenu(false);
        ++image;
        bar->addAction(a);
        if (QWidget* button = bar->widgetForAction(a)) {
            button->setObjectName(QString::number(id));
            // Read out as its tooltip; the button's own text is the menu item's, with its
            // shortcut after a tab.
            button->setAccessibleName(a->toolTip());
            button->installEventFilter(new TipFilter(this));
        }
    }
    return true;
}

void CToolBar::SetBarStyle(unsigned dwStyle) { m_dwStyle = dwStyle; }
