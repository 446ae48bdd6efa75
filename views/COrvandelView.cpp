#include "views/COrvandelView.h"

#include "views/CAbilityView.h"
#include "views/CGeneralView.h"
#include "views/CGraphicsView.h"
#include "views/CRestrictionsView.h"
#include "views/CStatsView.h"

IMPLEMENT_DYNCREATE(COrvandelView, CTabCtrlView)

BEGIN_MESSAGE_MAP(COrvandelView, CTabCtrlView)
END_MESSAGE_MAP()

COrvandelView::COrvandelView() = default;

COrvandelView::~COrvandelView() = default;

void COrvandelView::OnInitialUpdate()
{
    CTabCtrlView::OnInitialUpdate();
    if (GetTabCount() != 0)
        return;
    InsertTab(0, "General", RUNTIME_CLASS(CGeneralView));
    InsertTab(1, "Graphics", RUNTIME_CLASS(CGraphicsView));
    InsertTab(2, "Restrictions", RUNTIME_CLASS(CRestrictionsView));
    InsertTab(3, "Statistics/Effects", RUNTIME_CLASS(CStatsView));
    InsertTab(4, "Abilities", RUNTIME_CLASS(CAbilityView));
}

void COrvandelView::OnUpdate(CView*, LPARAM, CObject*) {}
