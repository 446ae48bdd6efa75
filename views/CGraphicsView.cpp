#include "views/CGraphicsView.h"

IMPLEMENT_DYNCREATE(CGraphicsView, CFormView)

BEGIN_MESSAGE_MAP(CGraphicsView, CFormView)
END_MESSAGE_MAP()

CGraphicsView::CGraphicsView() : CFormView(IDD) {}

CGraphicsView::~CGraphicsView() = default;
