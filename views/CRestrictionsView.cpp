#include "views/CRestrictionsView.h"

IMPLEMENT_DYNCREATE(CRestrictionsView, CFormView)

BEGIN_MESSAGE_MAP(CRestrictionsView, CFormView)
END_MESSAGE_MAP()

CRestrictionsView::CRestrictionsView() : CFormView(IDD) {}

CRestrictionsView::~CRestrictionsView() = default;
