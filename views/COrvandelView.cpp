// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/COrvandelView.h"

#include "framework/AfxRes.h"
#include "framework/CDC.h"
#include "framework/CPrintInfo.h"
#include "framework/core/CDocument.h"
#include "views/CAbilityView.h"
#include "views/CGeneralView.h"
#include "views/CGraphicsView.h"
#include "views/CRestrictionsView.h"
#include "views/CStatsView.h"
#include "views/ItemSheet.h"
#include "views/PageSupport.h"
#include "views/game/GameSession.h"
#include "views/game/GameSheetExtras.h"
#include "views/game/PageExtras.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPainter>

IMPLEMENT_DYNCREATE(COrvandelView, CTabCtrlView)

BEGIN_MESSAGE_MAP(COrvandelView, CTabCtrlView)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

// The printed sheet shows the game's texts and pictures as the pages do.
COrvandelView::COrvandelView() { SetSheetExtras(&GameSheetExtras::Instance()); }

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

// The printer is known only now (the dialog may have changed it), so the sheet is laid out here
// and tells the job how many pages it prints.
void COrvandelView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_pSheet.reset();
    COrvandelDoc* doc = ItemDocumentOf(this);
    QPainter* painter = pDC->GetPainter();
    if (doc == nullptr || painter == nullptr || painter->device() == nullptr)
        return;
    const QString title = QFile::decodeName(QByteArray::fromStdString(doc->GetTitle()));
    m_pSheet = std::make_unique<ItemSheet>(*doc, title, m_pSheetExtras);
    m_pSheet->SetFooterDetails(QFile::decodeName(QByteArray::fromStdString(doc->GetPathName())),
                               QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    pInfo->SetMaxPage(
        static_cast<unsigned>(m_pSheet->Paginate(painter->device(), painter->viewport())));
}

void COrvandelView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pSheet == nullptr || pDC->GetPainter() == nullptr) {
        CTabCtrlView::OnPrint(pDC, pInfo);
        return;
    }
    m_pSheet->DrawPage(*pDC->GetPainter(), static_cast<int>(pInfo->m_nCurPage));
}

void COrvandelView::OnEndPrinting(CDC*, CPrintInfo*) { m_pSheet.reset(); }
