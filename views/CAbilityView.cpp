#include "views/CAbilityView.h"

IMPLEMENT_DYNCREATE(CAbilityView, CFormView)

BEGIN_MESSAGE_MAP(CAbilityView, CFormView)
END_MESSAGE_MAP()

CAbilityView::CAbilityView() : CFormView(IDD) {}

CAbilityView::~CAbilityView() = default;
