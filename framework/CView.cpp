// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CView.h"

#include "framework/CFrameWnd.h"

#include <QObject>
#include <QVariant>

IMPLEMENT_DYNAMIC(CView, CWnd)

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) {}

void CView::OnDraw(CDC*) {}

QWidget* CView::CreateViewWidget(QWidget* parent, unsigned) { return new QWidget(parent); }

BOOL CView::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

bool CView::Create(const char*, const char*, unsigned dwStyle, const QRect& rect, CWnd* pParentWnd,
                   int nID, CCreateContext* pContext)
{
    QWidget* parent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    if (pParentWnd != nullptr && parent == nullptr)
        return false;
    CREATESTRUCT cs;
    cs.x = rect.x();
    cs.y = rect.y();
    cs.cx = rect.width();
    cs.cy = rect.height();
    cs.style = dwStyle;
    if (!PreCreateWindow(cs))
        return false;
    dwStyle = cs.style;
    const QRect placed(cs.x, cs.y, cs.cx, cs.cy);
    m_pParentWnd = pParentWnd;
    if (pContext != nullptr)
        m_pDocument = pContext->m_pCurrentDoc;
    SetDlgCtrlID(nID);
    QWidget* w = CreateViewWidget(parent, dwStyle);
    if (w == nullptr)
        return false;
    w->setGeometry(placed);
    AttachViewWidget(w);
    if (dwStyle & WS_VISIBLE)
        w->show();
    return true;
}

namespace {
constexpr const char* kViewProperty = "orvandelView";
} // namespace

CView* CView::FromWidget(const QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    auto* view = static_cast<CView*>(widget->property(kViewProperty).value<void*>());
    return view != nullptr && view->GetSafeHwnd() == widget ? view : nullptr;
}

void CView::AttachViewWidget(QWidget* widget)
{
    Attach(widget);
    widget->setProperty(kViewProperty, QVariant::fromValue(static_cast<void*>(this)));
    QObject::connect(widget, &QObject::destroyed, widget, [this] {
        Detach();
        PostNcDestroy();
    });
}

void CView::DestroyWindow() { delete GetSafeHwnd(); }

void CView::PostNcDestroy() { delete this; }
