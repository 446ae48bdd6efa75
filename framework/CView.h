// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CWnd.h"

#include <QRect>

class CDocument;
class CView;
class CFrameWnd;
class CDC;
class CPrintInfo;
class QPrinter;
struct CREATESTRUCT;

// What a view's creation is told: its class, its document, the view it replaces, its frame.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    void* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Window styles a view's creation names.
enum : unsigned {
    WS_CHILD = 1u << 0,
    WS_VISIBLE = 1u << 1,
    WS_BORDER = 1u << 2,
    WS_VSCROLL_VIEW = 1u << 3
};

// A window that shows the document. Like every view it deletes itself when its window is
// destroyed.
class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CDocument* GetDocument() const { return m_pDocument; }

    // Default: calls OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC);

    // May adjust the window's position, size and style before it is made; false stops the
    // creation. The default changes nothing.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Creates the view's window as a child of pParentWnd at rect, with the document of the
    // context. Returns false when the window cannot be created (or PreCreateWindow refuses).
    virtual bool Create(const char* lpszClassName, const char* lpszWindowName, unsigned dwStyle,
                        const QRect& rect, CWnd* pParentWnd, int nID,
                        CCreateContext* pContext = nullptr);
    // Destroys the window and, with it, this object.
    void DestroyWindow();
    // Printing, called in this order by the print commands. The defaults: OnPreparePrinting
    // prepares nothing (a view calls DoPreparePrinting for the dialog), OnPrepareDC ends the
    // job after the first page when the view names no page count, OnPrint calls OnDraw.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The print dialog (not for a direct job or a preview); false when cancelled.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The standard print commands: with the dialog, straight to the printer, and preview.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // The view whose window widget is, or nullptr (the frame finds the active view by it).
    static CView* FromWidget(const QWidget* widget);

protected:
    CView() = default;
    // Builds the widget of the view; the base builds a plain child widget.
    virtual QWidget* CreateViewWidget(QWidget* parent, unsigned dwStyle);
    virtual void PostNcDestroy();
    // Takes widget as this view's window: the view dies with it.
    void AttachViewWidget(QWidget* widget);

    CDocument* m_pDocument = nullptr;

private:
    // One print job with the dialog unless bDirect; false when it was not started.
    bool PrintJob(bool bDirect);
    void PrintPages(QPrinter* printer, CPrintInfo& info);
};
