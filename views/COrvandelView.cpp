#include "views/COrvandelView.h"

#include "framework/AfxRes.h"
#include "framework/core/CDocument.h"
#include "views/CAbilityView.h"
#include "views/CGeneralView.h"
#include "views/CGraphicsView.h"
#include "views/CRestrictionsView.h"
#include "views/CStatsView.h"
#include "views/game/GameSession.h"
#include "views/game/PageExtras.h"

#include <QFile>

IMPLEMENT_DYNCREATE(COrvandelView, CTabCtrlView)

BEGIN_MESSAGE_MAP(COrvandelView, CTabCtrlView)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

COrvandelView::COrvandelView() = default;

COrvandelView::~COrvandelView() = default;

BOOL COrvandelView::PreCreateWindow(CREATESTRUCT& cs) { return CTabCtrlView::PreCreateWindow(cs); }

void COrvandelView::OnInitialUpdate()
{
    // New and Open end here, before the page on screen refreshes: the item's folder is where
    // its icons are looked for first.
    if (CDocument* doc = GetDocument())
        GameSession::Instance().SetItemFile(
            QFile::decodeName(QByteArray::fromStdString(doc->GetPathName())));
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

void COrvandelView::OnPageCreated(CView* pPage) { PageExtras::AttachTo(pPage); }

BOOL COrvandelView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void COrvandelView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void COrvandelView::OnEndPrinting(CDC*, CPrintInfo*) {}
