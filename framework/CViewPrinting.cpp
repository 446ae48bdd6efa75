// The print machinery of CView: the job loop shared by Print, direct print and preview.
#include "framework/CView.h"

#include "framework/AfxMessageBox.h"
#include "framework/AfxPrintDialog.h"
#include "framework/AppSettings.h"
#include "framework/CDC.h"
#include "framework/CPrintInfo.h"
#include "framework/CWinApp.h"
#include "framework/CFrameWnd.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <algorithm>

BOOL CView::OnPreparePrinting(CPrintInfo*) { return TRUE; }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    if (pInfo != nullptr && pInfo->GetMaxPage() == 0xFFFF && pInfo->m_nCurPage > 1)
        pInfo->m_bContinuePrinting = false;
}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return FALSE;
    pInfo->m_pPrinter = &app->GetPrinter();
    if (pInfo->m_bDirect || pInfo->m_bPreview)
        return TRUE;
    QWidget* parent = GetSafeHwnd() != nullptr ? GetSafeHwnd()->window() : nullptr;
    return AfxRunPrintDialog(*pInfo->m_pPrinter, parent, false) ? TRUE : FALSE;
}

void CView::PrintPages(QPrinter* printer, CPrintInfo& info)
{
    if (!info.m_bPreview)
        AfxPreparePrintJob(*printer);
    QPainter painter;
    if (!painter.begin(printer)) {
        if (info.m_bPreview)
            return;
        if (CWinApp* app = AfxGetApp())
            app->ReportPrintFailure();
        else
            AfxMessageBox(CWinApp::PrintFailureMessage());
        return;
    }
    CDC dc(&painter, true);
    info.m_pPrinter = printer;
    OnBeginPrinting(&dc, &info);
    // The pages the user chose in this job's print dialog; a preview shows them all.
    const bool range = !info.m_bPreview && !info.m_bDirect &&
                       printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0;
    const unsigned from = range ? static_cast<unsigned>(printer->fromPage()) : 0;
    const unsigned to =
        range ? static_cast<unsigned>(std::max(printer->fromPage(), printer->toPage())) : 0;
    bool printed = false;
    for (info.m_nCurPage = info.GetMinPage(); info.m_nCurPage <= info.GetMaxPage();
         ++info.m_nCurPage) {
        if (range && info.m_nCurPage < from)
            continue;
        if (range && info.m_nCurPage > to)
            break;
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        if (printed)
            printer->newPage();
        printed = true;
        info.m_rectDraw = painter.viewport();
        OnPrint(&dc, &info);
    }
    OnEndPrinting(&dc, &info);
    painter.end();
}

void CView::PrintJob(bool bDirect)
{
    CPrintInfo info;
    info.m_bDirect = bDirect;
    if (!OnPreparePrinting(&info) || info.m_pPrinter == nullptr)
        return;
    PrintPages(info.m_pPrinter, info);
    // A page range belongs to the job it was chosen for; the next dialog starts at all pages.
    info.m_pPrinter->setPrintRange(QPrinter::AllPages);
    info.m_pPrinter->setFromTo(0, 0);
}

void CView::OnFilePrint() { PrintJob(false); }

void CView::OnFilePrintDirect() { PrintJob(true); }

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = true;
    if (!OnPreparePrinting(&info) || info.m_pPrinter == nullptr)
        return;
    QWidget* parent = GetSafeHwnd() != nullptr ? GetSafeHwnd()->window() : nullptr;
    QPrintPreviewDialog preview(info.m_pPrinter, parent);
    preview.setObjectName(QStringLiteral("printpreview"));
    auto* widget = preview.findChild<QPrintPreviewWidget*>();
    if (widget != nullptr && AppSettings::PreviewPages() == 2)
        widget->setViewMode(QPrintPreviewWidget::FacingPagesView);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* printer) {
                         CPrintInfo page;
                         page.m_bPreview = true;
                         PrintPages(printer, page);
                     });
    preview.exec();
    if (widget != nullptr)
        AppSettings::SetPreviewPages(
            widget->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1);
}
