#pragma once

#include "framework/CFormView.h"

// The "Graphics" page of the item view.
class CGraphicsView : public CFormView {
    DECLARE_DYNCREATE(CGraphicsView)
public:
    enum { IDD = 131 };
    CGraphicsView();
    ~CGraphicsView() override;

protected:
    DECLARE_MESSAGE_MAP()
};
