#include "views/CStatsView.h"

IMPLEMENT_DYNCREATE(CStatsView, CFormView)

BEGIN_MESSAGE_MAP(CStatsView, CFormView)
END_MESSAGE_MAP()

CStatsView::CStatsView() : CFormView(IDD) {}

CStatsView::~CStatsView() = default;
