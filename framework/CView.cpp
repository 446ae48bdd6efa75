#include "framework/CView.h"

#include <QObject>

IMPLEMENT_DYNAMIC(CView, CWnd)

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) {}

void CView::OnDraw(CDC*) {}

QWidget* CView::CreateViewWidget(QWidget* parent, unsigned) { return new QWidget(parent); }

bool CView::Create(const char*, const char*, unsigned dwStyle, const QRect& rect,
                   CWnd* pParentWnd, int nID, CCreateContext* pContext)
{
    QWidget* parent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    if (pParentWnd != nullptr && parent == nullptr)
        return false;
    m_pParentWnd = pParentWnd;
    if (pContext != nullptr)
        m_pDocument = pContext->m_pCurrentDoc;
    SetDlgCtrlID(nID);
    QWidget* w = CreateViewWidget(parent, dwStyle);
    if (w == nullptr)
        return false;
    w->setGeometry(rect);
    AttachViewWidget(w);
    if (dwStyle & WS_VISIBLE)
        w->show();
    return true;
}

void CView::AttachViewWidget(QWidget* widget)
{
    Attach(widget);
    QObject::connect(widget, &QObject::destroyed, widget, [this] {
        Detach();
        PostNcDestroy();
    });
}

void CView::DestroyWindow()
{
    delete GetSafeHwnd();
}

void CView::PostNcDestroy() { delete this; }
