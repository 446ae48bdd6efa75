#include "views/CGeneralView.h"

IMPLEMENT_DYNCREATE(CGeneralView, CFormView)

BEGIN_MESSAGE_MAP(CGeneralView, CFormView)
END_MESSAGE_MAP()

CGeneralView::CGeneralView() : CFormView(IDD) {}

CGeneralView::~CGeneralView() = default;
