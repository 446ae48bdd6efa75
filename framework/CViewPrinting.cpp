// SPDX-License-Identifier: GPL-3.0-or-later
// The print machinery of CView: the job loop shared by Print, direct print and preview.
#include "framework/CView.h"

#include "framework/AfxMessageBox.h"
#include "framework/AfxPrintDialog.h"
#include "framework/AppSettings.h"
#include "framework/CDC.h"
#include "framework/CPrintInfo.h"
#include "framework/CWinApp.h"
#include "framework/CFrameWnd.h"
#include "framework/core/CDocument.h"

#include <QAction>
#include <QApplication>
#include <QFile>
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
    // The job, the PDF's title and the print dialog's file name are named after the document.
    if (CDocument* doc = GetDocument())
        pInfo->m_pPrinter->setDocName(
            QFile::decodeName(QByteArray::fromStdString(doc->GetTitle())));
    if (pInfo->m_bDirect || pInfo->m_bPreview)
        return TRUE;
    // From Print Preview the dialog belongs to the preview, which is modal.
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr && GetSafeHwnd() != nullptr)
        parent = GetSafeHwnd()->window();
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
    const unsigned from = range ? static_cast<unsigned>(printer->fromPage()) : info.GetMinPage();
    const unsigned to =
        range ? std::min(static_cast<unsigned>(std::max(printer->fromPage(), printer->toPage())),
                         info.GetMaxPage())
              : info.GetMaxPage();
    // A printer that makes no copies itself (a PDF file) gets each copy as pages of its own,
    // all pages per copy when collated, each page n times otherwise.
    const int copies = info.m_bPreview || printer->supportsMultipleCopies()
                           ? 1
                           : std::max(1, printer->copyCount());
    const bool collate = printer->collateCopies();
    bool printed = false;
    const auto printPage = [&](unsigned page) {
        info.m_nCurPage = page;
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            return false;
        if (printed)
            printer->newPage();
        printed = true;
        info.m_rectDraw = painter.viewport();
        OnPrint(&dc, &info);
        return true;
    };
    const int outer = collate ? copies : 1;
    const int inner = collate ? 1 : copies;
    for (int copy = 0; copy < outer; ++copy) {
        info.m_bContinuePrinting = true;
        bool more = true;
        for (unsigned page = from; more && page >= from && page <= to; ++page)
            for (int n = 0; more && n < inner; ++n)
                more = printPage(page);
    }
    OnEndPrinting(&dc, &info);
    painter.end();
}

bool CView::PrintJob(bool bDirect)
{
    CPrintInfo info;
    info.m_bDirect = bDirect;
    if (!OnPreparePrinting(&info) || info.m_pPrinter == nullptr)
        return false;
    PrintPages(info.m_pPrinter, info);
    // A page range and copies belong to the job they were chosen for; the next dialog starts
    // at all pages, one copy.
    info.m_pPrinter->setPrintRange(QPrinter::AllPages);
    info.m_pPrinter->setFromTo(0, 0);
    info.m_pPrinter->setCopyCount(1);
    return true;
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
    // Qt adds the job's name to the caption; the dialog's caption is its own.
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    auto* widget = preview.findChild<QPrintPreviewWidget*>();
    if (widget != nullptr && AppSettings::PreviewPages() == 2)
        widget->setViewMode(QPrintPreviewWidget::FacingPagesView);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* printer) {
                         CPrintInfo page;
                         page.m_bPreview = true;
                         PrintPages(printer, page);
                     });
    // The preview's Print button is File > Print: the same dialog, page range, copies and job.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (action->text() != printText)
            continue;
        QObject::disconnect(action, nullptr, &preview, nullptr);
        QObject::connect(action, &QAction::triggered, &preview, [this, &preview] {
            if (PrintJob(false))
                preview.accept();
        });
    }
    preview.exec();
    if (widget != nullptr)
        AppSettings::SetPreviewPages(
            widget->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1);
}
